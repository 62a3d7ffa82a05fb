#include "platform/mui/Application.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QScreen>
#include <algorithm>
#include <string>

namespace MUI {

namespace {

double g_fitFactor = 1.0;

}  // namespace

double FitFactorFor(int areaWidth, int areaHeight, int designWidth, int designHeight)
{
    if (areaWidth <= 0 || areaHeight <= 0 || designWidth <= 0 || designHeight <= 0) return 1.0;
    return std::min({1.0, static_cast<double>(areaWidth) / designWidth,
                     static_cast<double>(areaHeight) / designHeight});
}

Application::Application(int& argc, char** argv, int designWidth, int designHeight)
    : application_(std::make_unique<QApplication>(argc, argv))
{
    g_fitFactor = 1.0;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) return;
    // The work area in window coordinates, the desktop's own display scale already applied.
    const QRect area = screen->availableGeometry();
    // The library draws every window smaller by this factor itself (DrawScale): Qt's own scale
    // factor cannot, as its painters never paint at a device pixel ratio below 1.
    g_fitFactor = FitFactorFor(area.width(), area.height(), designWidth, designHeight);
}

Application::~Application() = default;

void Application::SetIdentity(const std::string& windowClass, const std::string& desktopEntry)
{
    QCoreApplication::setApplicationName(QString::fromStdString(windowClass));
    QGuiApplication::setDesktopFileName(QString::fromStdString(desktopEntry));
}

void* Application::Instance() { return QCoreApplication::instance(); }

double Application::FitFactor() { return g_fitFactor; }

bool Application::SetWindowIcon(const std::vector<std::wstring>& pictures)
{
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return false;
    QIcon icon;
    for (const std::wstring& picture : pictures) {
        const QPixmap pixmap(QString::fromStdWString(picture));
        if (!pixmap.isNull()) icon.addPixmap(pixmap);
    }
    if (icon.isNull()) return false;
    QApplication::setWindowIcon(icon);
    return true;
}

}  // namespace MUI
