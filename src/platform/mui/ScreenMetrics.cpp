#include "platform/mui/ScreenMetrics.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/mui/DrawScale.h"

namespace MUI {

bool GetPrimaryScreenPixels(int& width, int& height)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return false;
    }
    const double ratio = screen->devicePixelRatio();
    width = static_cast<int>(std::lround(screen->geometry().width() * ratio));
    height = static_cast<int>(std::lround(screen->geometry().height() * ratio));
    return true;
}

bool GetWorkArea(RECT& area)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return false;
    }
    // In the library's design coordinates: larger than the screen's pixels when the windows
    // are drawn smaller.
    area = FromWidgetRect(screen->availableGeometry());
    return true;
}

bool GetWorkAreaOf(const RECT& rect, RECT& area)
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    // The rectangle and the area are in the library's design coordinates, the screens in the
    // widgets' own.
    const QPoint centre = ToWidgetRect(rect).center();
    const QScreen* chosen = nullptr;
    long long nearest = std::numeric_limits<long long>::max();
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect g = screen->geometry();
        // Distance from the centre to the screen, 0 inside it.
        const long long dx = std::max({g.left() - centre.x(), 0, centre.x() - g.right()});
        const long long dy = std::max({g.top() - centre.y(), 0, centre.y() - g.bottom()});
        if (dx * dx + dy * dy < nearest) {
            nearest = dx * dx + dy * dy;
            chosen = screen;
        }
    }
    if (chosen == nullptr) {
        return false;
    }
    area = FromWidgetRect(chosen->availableGeometry());
    return true;
}

int GetEffectiveScreenDpi()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return 0;
    }
    QScreen* screen = QGuiApplication::screenAt(QPoint(1, 1));
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return 0;
    }
    // Qt reports the scale as a device pixel ratio over 96-DPI logical pixels.
    return static_cast<int>(
        std::lround(screen->logicalDotsPerInchX() * screen->devicePixelRatio()));
}

}  // namespace MUI
