#include "platform/mui/ControlClick.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include "platform/mui/ControlWidget.h"
#include "platform/mui/DrawScale.h"

namespace MUI {

namespace {

// Fine enough for the smallest targets the controls have (a key cap, a layer segment).
constexpr int kScanStep = 2;

void SendMouse(QWidget* widget, QEvent::Type type, QPointF at, Qt::MouseButton button,
               Qt::MouseButtons held)
{
    QMouseEvent event(type, at, widget->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// The point the control is given for a click at `at`: the click lands on a whole pixel of the
// widget, which a smaller drawing scale maps back to a nearby point, not always `at` itself.
POINT Received(const MControl& control, POINT at)
{
    const QWidget* widget = control.Widget();
    if (widget == nullptr) return at;
    const MouseEvent event = ControlWidget::MakeMouseEvent(
        widget, ToWidgetPoint(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    return POINT{event.x, event.y};
}

}  // namespace

std::optional<POINT> FindControlPoint(const MControl& control,
                                      const std::function<bool(int x, int y)>& hit)
{
    const RECT rect = control.GetRect();
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    for (int y = kScanStep / 2; y < height; y += kScanStep) {
        for (int x = kScanStep / 2; x < width; x += kScanStep) {
            const POINT received = Received(control, POINT{x, y});
            if (hit(received.x, received.y)) return POINT{x, y};
        }
    }
    return std::nullopt;
}

bool ClickControl(MControl& control, POINT at, bool right)
{
    QWidget* widget = control.Widget();
    if (widget == nullptr) return false;
    const QPointF point = ToWidgetPoint(at);
    const Qt::MouseButton button = right ? Qt::RightButton : Qt::LeftButton;
    SendMouse(widget, QEvent::MouseButtonPress, point, button, button);
    SendMouse(widget, QEvent::MouseButtonRelease, point, button, Qt::NoButton);
    return true;
}

}  // namespace MUI
