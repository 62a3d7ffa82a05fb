#include "platform/mui/ShownWindowFit.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <algorithm>

#include "platform/mui/DrawScale.h"
#include "platform/mui/PopupPlacement.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

namespace {

constexpr const char* kFilterName = "ShownWindowFit";

// Sees every window just before it comes on screen: a show event reaches the widget before its
// platform window is shown.
class ShownWindowFit : public QObject {
public:
    explicit ShownWindowFit(QObject* parent) : QObject(parent) { setObjectName(kFilterName); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Show || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        // The library's windows are placed by their window state (WindowCore).
        if (!widget->isWindow() || dynamic_cast<WindowWidget*>(widget) != nullptr) return false;
        // In the library's design coordinates, as the work area is given.
        const RECT rect = FromWidgetRect(widget->geometry());
        RECT area;
        if (!GetWorkAreaOf(rect, area)) return false;
        RECT fitted = MoveIntoArea(rect, area);
        fitted.right = std::min(fitted.right, area.right);
        fitted.bottom = std::min(fitted.bottom, area.bottom);
        if (fitted != rect) widget->setGeometry(ToWidgetRect(fitted));
        return false;
    }
};

}  // namespace

void KeepShownWindowsInWorkArea()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (application == nullptr ||
        application->findChild<QObject*>(kFilterName, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    application->installEventFilter(new ShownWindowFit(application));
}

}  // namespace MUI
