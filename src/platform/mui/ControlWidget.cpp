/*
 * Turns Qt's paint and mouse events on a control's widget into calls on the MControl reached
 * through a shared ControlLink. Each handler first resolves the control through a
 * ControlLink::Guard and does nothing when the link yields none. It then converts the Qt event
 * into a MouseEvent in design coordinates with MakeMouseEvent. Left press and release keep the
 * control's pressed_ flag, enter and leave keep hovered_, and OnClick is made from a release that
 * ends a left press inside the widget. Painting holds the control's lock and paints through a
 * painter scaled by DrawScale.
 */
#include "platform/mui/ControlWidget.h"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/mui/DrawScale.h"
#include "platform/mui/WindowMessages.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

namespace {

// Returns the linked control, or null when the link has none. The guard ends on return, so a
// caller that runs a handler able to destroy the control resolves it again afterwards, as
// mouseReleaseEvent does.
MControl* Current(ControlLink& link)
{
    ControlLink::Guard guard(link);
    return guard.get();
}

}  // namespace

ControlWidget::ControlWidget(std::shared_ptr<ControlLink> link, QWidget* parent)
    : QWidget(parent), link_(std::move(link))
{
    // Mouse tracking makes Qt send move events with no button held, so OnMouseMove also sees plain
    // hovering.
    setMouseTracking(true);
}

MouseEvent ControlWidget::MakeMouseEvent(const QWidget* widget, const QPointF& local,
                                         Qt::MouseButton button, Qt::MouseButtons buttons,
                                         Qt::KeyboardModifiers modifiers, int wheelDelta)
{
    MouseEvent e;
    // The widget-local position is divided by DrawScale and truncated. For example, at scale 0.8
    // the widget point (40, 20) becomes (50, 25).
    const QPointF design = FromWidgetPoint(local);
    e.x = static_cast<int>(design.x());
    e.y = static_cast<int>(design.y());
    const QWidget* window = widget;
    while (window && !dynamic_cast<const WindowWidget*>(window)) window = window->parentWidget();
    const QPoint p = local.toPoint();
    const QPointF client = FromWidgetPoint(window ? widget->mapTo(window, p) : p);
    const QPointF screen = FromWidgetPoint(widget->mapToGlobal(p));
    e.client = POINT{static_cast<int>(client.x()), static_cast<int>(client.y())};
    e.screen = POINT{static_cast<int>(screen.x()), static_cast<int>(screen.y())};
    // Only left, right and middle map to a button; any other button reports kNone.
    switch (button) {
        case Qt::LeftButton:
            e.button = MouseEvent::kLeft;
            break;
        case Qt::RightButton:
            e.button = MouseEvent::kRight;
            break;
        case Qt::MiddleButton:
            e.button = MouseEvent::kMiddle;
            break;
        default:
            e.button = MouseEvent::kNone;
            break;
    }
    // keys is built like a Windows mouse wParam: the held buttons plus Shift and Control. Alt has
    // no bit here.
    if (buttons & Qt::LeftButton) e.keys |= MK_LBUTTON;
    if (buttons & Qt::RightButton) e.keys |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) e.keys |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) e.keys |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) e.keys |= MK_CONTROL;
    e.wheelDelta = wheelDelta;
    return e;
}

void ControlWidget::paintEvent(QPaintEvent*)
{
    // Unlike the event handlers, paint keeps the guard, and the control's own lock, for the whole
    // time Paint runs.
    ControlLink::Guard control(*link_);
    if (!control) return;
    auto lock = control->Lock();
    QPainter painter(this);
    // The scaled painter lets Paint draw in design coordinates; at factor 1 the scaling has no
    // effect.
    painter.scale(DrawScale(), DrawScale());
    control->Paint(painter);
}

void ControlWidget::mousePressEvent(QMouseEvent* event)
{
    MControl* control = Current(*link_);
    if (!control) return;
    // Only the left button arms the pressed state that a later release turns into OnClick.
    // Invalidate repaints the pressed look.
    if (event->button() == Qt::LeftButton) {
        control->pressed_.store(true);
        control->Invalidate();
    }
    control->OnMouseDown(MakeMouseEvent(this, event->position(), event->button(), event->buttons(),
                                        event->modifiers()));
}

void ControlWidget::mouseReleaseEvent(QMouseEvent* event)
{
    MControl* control = Current(*link_);
    if (!control) return;
    const MouseEvent e = MakeMouseEvent(this, event->position(), event->button(), event->buttons(),
                                        event->modifiers());
    bool wasPressed = false;
    if (event->button() == Qt::LeftButton) {
        // exchange clears the flag and reports whether this release ends a left press begun on
        // this widget. A release with no matching press gives no click.
        wasPressed = control->pressed_.exchange(false);
        control->Invalidate();
    }
    control->OnMouseUp(e);
    // The handler may have destroyed the window and the control with it.
    control = Current(*link_);
    // A click needs the control to still exist, a press on it, a release point still inside the
    // widget and an enabled control. Pressing, dragging off and releasing gives OnMouseUp but no
    // OnClick.
    if (control && wasPressed && rect().contains(event->position().toPoint()) &&
        control->IsEnabled())
        control->OnClick(e);
}

void ControlWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    MControl* control = Current(*link_);
    if (!control) return;
    control->OnMouseDoubleClick(MakeMouseEvent(this, event->position(), event->button(),
                                               event->buttons(), event->modifiers()));
}

void ControlWidget::mouseMoveEvent(QMouseEvent* event)
{
    MControl* control = Current(*link_);
    if (!control) return;
    // A move reports no changing button, only the held set in keys.
    control->OnMouseMove(MakeMouseEvent(this, event->position(), Qt::NoButton, event->buttons(),
                                        event->modifiers()));
}

void ControlWidget::enterEvent(QEnterEvent*)
{
    MControl* control = Current(*link_);
    if (!control) return;
    // The flag is set before the repaint, so the hover look is painted, and only then is the
    // handler told.
    control->hovered_.store(true);
    control->Invalidate();
    control->OnMouseEnter();
}

void ControlWidget::leaveEvent(QEvent*)
{
    MControl* control = Current(*link_);
    if (!control) return;
    control->hovered_.store(false);
    control->Invalidate();
    control->OnMouseLeave();
}

void ControlWidget::wheelEvent(QWheelEvent* event)
{
    MControl* control = Current(*link_);
    if (!control) return;
    // angleDelta().y() is the vertical wheel turn in eighths of a degree, 120 per notch on a usual
    // wheel. Horizontal turns are not passed on.
    control->OnMouseWheel(MakeMouseEvent(this, event->position(), Qt::NoButton, event->buttons(),
                                         event->modifiers(), event->angleDelta().y()));
}

}  // namespace MUI
