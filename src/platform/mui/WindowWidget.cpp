/*
 * WindowWidget is the QWidget behind a library window. It turns Qt mouse, wheel, key, resize,
 * activation and close events into window messages and passes them through Send to
 * WindowCore::Dispatch, with positions in design coordinates. While applying is clear, it copies
 * the widget's geometry and its minimized/maximized state into the core. It also drags the whole
 * window: a left press records the cursor and window positions, and mouse moves shift the window
 * by the cursor's offset until the left button is released.
 */
#include "platform/mui/WindowWidget.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "platform/mui/DialogCore.h"
#include "platform/mui/DrawScale.h"
#include "platform/mui/MWindow.h"
#include "platform/mui/WindowCore.h"
#include "platform/mui/WindowMessages.h"
#include "platform/mui/WindowRegistry.h"

namespace MUI {

namespace {

// Builds the Win32 key-state word from Qt's held buttons and modifiers; Alt has no MK_ flag and is
// left out.
WPARAM KeyFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    WPARAM flags = 0;
    if (buttons & Qt::LeftButton) flags |= MK_LBUTTON;
    if (buttons & Qt::RightButton) flags |= MK_RBUTTON;
    if (buttons & Qt::MiddleButton) flags |= MK_MBUTTON;
    if (modifiers & Qt::ShiftModifier) flags |= MK_SHIFT;
    if (modifiers & Qt::ControlModifier) flags |= MK_CONTROL;
    return flags;
}

// A widget's (or the screen's) point as the library's design coordinates.
LPARAM Position(const QPointF& widget)
{
    const QPointF p = FromWidgetPoint(widget);
    // The int casts truncate fractions before MakeLParam packs x and y.
    return MakeLParam(static_cast<int>(p.x()), static_cast<int>(p.y()));
}

}  // namespace

WindowWidget::WindowWidget(std::shared_ptr<WindowCore> core, QWidget* parent, Qt::WindowFlags flags)
    : QWidget(parent, flags), core_(std::move(core))
{
    // Mouse tracking makes Qt deliver moves with no button held, so WM_MOUSEMOVE also reaches the
    // window on hover.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
}

LRESULT WindowWidget::Send(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Keeps the state alive even when the handler destroys the window.
    std::shared_ptr<WindowCore> core = core_;
    return core->Dispatch(message, wParam, lParam);
}

void WindowWidget::BeginMove()
{
    // Only while the press that asked for the move is still held.
    if (!leftDown_) return;
    // Records the press's global cursor position and the window's position at that moment;
    // mouseMoveEvent moves the window by the cursor's offset from the former.
    moving_ = true;
    moveStartCursor_ = lastPressGlobal_;
    moveStartPos_ = pos();
}

void WindowWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Painting is in design units: the painter scales by DrawScale, and the background gets the
    // widget's size converted back from widget pixels.
    painter.scale(DrawScale(), DrawScale());
    const RECT area = FromWidgetRect(rect());
    PaintDialogBackground(core_->window, painter, QRect(0, 0, RectWidth(area), RectHeight(area)));
}

void WindowWidget::StoreGeometry()
{
    // While applying is set, the geometry comes from the core itself and is not written back.
    if (applying) return;
    const RECT g = FromWidgetRect(geometry());
    std::lock_guard lock(core_->mutex);
    // A minimized window's geometry is not stored, so rect keeps the last geometry the window had
    // before it was minimized.
    if (core_->minimized) return;
    core_->rect = g;
    // normalRect keeps the last unmaximized geometry for restoring.
    if (!core_->maximized) core_->normalRect = core_->rect;
}

void WindowWidget::resizeEvent(QResizeEvent*)
{
    StoreGeometry();
    const SIZE size{FromWidgetLength(width()), FromWidgetLength(height())};
    // WM_SIZE goes out only when the client size in design units changed, so a resize that rounds
    // to the same size sends nothing.
    if (size.cx == core_->lastClientSize.cx && size.cy == core_->lastClientSize.cy) return;
    core_->lastClientSize = size;
    WPARAM type = SIZE_RESTORED;
    {
        std::lock_guard lock(core_->mutex);
        if (core_->maximized) type = SIZE_MAXIMIZED;
        // Minimized is checked last, so it wins when both flags are set.
        if (core_->minimized) type = SIZE_MINIMIZED;
    }
    Send(WM_SIZE, type, MakeLParam(size.cx, size.cy));
}

void WindowWidget::moveEvent(QMoveEvent*) { StoreGeometry(); }

void WindowWidget::mousePressEvent(QMouseEvent* event)
{
    // On a press, Qt's buttons() already includes the pressed button, so its MK_ flag is set.
    const WPARAM flags = KeyFlags(event->buttons(), event->modifiers());
    const LPARAM pos = Position(event->position());
    if (event->button() == Qt::LeftButton) {
        // Set before BeginMove, which refuses to start a move without it.
        leftDown_ = true;
        lastPressGlobal_ = event->globalPosition().toPoint();
        // The drag starts before WM_LBUTTONDOWN is sent, and the handler still receives the press.
        if (IsDialogDraggedByBody(core_->window)) BeginMove();
        Send(WM_LBUTTONDOWN, flags, pos);
    } else if (event->button() == Qt::RightButton) {
        Send(WM_RBUTTONDOWN, flags, pos);
    } else if (event->button() == Qt::MiddleButton) {
        Send(WM_MBUTTONDOWN, flags, pos);
    }
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event)
{
    // On a release, buttons() no longer includes the released button, so its MK_ flag is clear.
    const WPARAM flags = KeyFlags(event->buttons(), event->modifiers());
    const LPARAM pos = Position(event->position());
    if (event->button() == Qt::LeftButton) {
        // Releasing the left button ends any drag.
        moving_ = false;
        leftDown_ = false;
        Send(WM_LBUTTONUP, flags, pos);
    } else if (event->button() == Qt::RightButton) {
        Send(WM_RBUTTONUP, flags, pos);
    } else if (event->button() == Qt::MiddleButton) {
        Send(WM_MBUTTONUP, flags, pos);
    }
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    const WPARAM flags = KeyFlags(event->buttons(), event->modifiers());
    const LPARAM pos = Position(event->position());
    // A middle-button double-click sends no message.
    if (event->button() == Qt::LeftButton)
        Send(WM_LBUTTONDBLCLK, flags, pos);
    else if (event->button() == Qt::RightButton)
        Send(WM_RBUTTONDBLCLK, flags, pos);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (moving_) {
        // A move with the left button no longer held ends a drag whose release was missed, and is
        // then passed on as a normal move.
        if (!(event->buttons() & Qt::LeftButton)) {
            moving_ = false;
        } else {
            // With the press at global (500, 300) and the window at (200, 100), a cursor at (520,
            // 310) moves the window to (220, 110); drag moves are not sent as WM_MOUSEMOVE.
            move(moveStartPos_ + (event->globalPosition().toPoint() - moveStartCursor_));
            return;
        }
    }
    Send(WM_MOUSEMOVE, KeyFlags(event->buttons(), event->modifiers()), Position(event->position()));
}

void WindowWidget::leaveEvent(QEvent*) { Send(WM_MOUSELEAVE, 0, 0); }

void WindowWidget::wheelEvent(QWheelEvent* event)
{
    const int delta = event->angleDelta().y();
    // The low word holds the key flags and the high word the wheel delta as a 16-bit
    // two's-complement value: a delta of -120 becomes 0xFF88.
    const WPARAM flags = KeyFlags(event->buttons(), event->modifiers()) |
                         (static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16);
    const QPointF global = event->globalPosition();
    // The position is taken from the global point, not the widget point.
    Send(WM_MOUSEWHEEL, flags, Position(global));
}

void WindowWidget::keyPressEvent(QKeyEvent* event)
{
    const int vk = QtKeyToVirtualKey(event->key());
    // Keys without a virtual-key code send nothing; lParam carries no repeat count or scan code.
    if (vk) Send(WM_KEYDOWN, static_cast<WPARAM>(vk), 0);
}

void WindowWidget::closeEvent(QCloseEvent* event)
{
    // Closing is the window's own decision, reached through WM_CLOSE.
    event->ignore();
    MWindow* window = core_->window;
    // OnUserCloseWindow decides whether WM_CLOSE is sent at all; without an MWindow the close
    // request is simply dropped.
    if (window && window->OnUserCloseWindow()) Send(WM_CLOSE, 0, 0);
}

void WindowWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        HWND hwnd;
        {
            std::lock_guard lock(core_->mutex);
            // hwnd is copied under the mutex, and the mutex is released before the registry and
            // Send are called.
            hwnd = core_->hwnd;
        }
        if (isActiveWindow()) {
            // The registry's foreground is updated before WM_NCACTIVATE, so the handler already
            // sees the new foreground.
            WindowRegistry::SetForeground(hwnd);
            Send(WM_NCACTIVATE, 1, 0);
        } else {
            WindowRegistry::ClearForeground(hwnd);
            Send(WM_NCACTIVATE, 0, 0);
        }
    } else if (event->type() == QEvent::WindowStateChange && !applying) {
        // State changes made while applying are the core's own and are not copied back.
        std::lock_guard lock(core_->mutex);
        core_->minimized = isMinimized();
        core_->maximized = isMaximized();
    }
    QWidget::changeEvent(event);
}

int QtKeyToVirtualKey(int key)
{
    // Letters and digits map to their ASCII codes: Qt::Key_C gives 'C'.
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
    // Function keys run on from 0x70 for F1, so F5 gives 0x74.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return 0x70 + (key - Qt::Key_F1);
    switch (key) {
        case Qt::Key_Backspace:
            return 0x08;
        case Qt::Key_Tab:
            return 0x09;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return 0x0D;
        case Qt::Key_Shift:
            return 0x10;
        case Qt::Key_Control:
            return 0x11;
        case Qt::Key_Alt:
            return 0x12;
        case Qt::Key_Pause:
            return 0x13;
        case Qt::Key_CapsLock:
            return 0x14;
        case Qt::Key_Escape:
            return 0x1B;
        case Qt::Key_Space:
            return 0x20;
        case Qt::Key_PageUp:
            return 0x21;
        case Qt::Key_PageDown:
            return 0x22;
        case Qt::Key_End:
            return 0x23;
        case Qt::Key_Home:
            return 0x24;
        case Qt::Key_Left:
            return 0x25;
        case Qt::Key_Up:
            return 0x26;
        case Qt::Key_Right:
            return 0x27;
        case Qt::Key_Down:
            return 0x28;
        case Qt::Key_Insert:
            return 0x2D;
        case Qt::Key_Delete:
            return 0x2E;
        default:
            // Any key not listed, punctuation included, gives 0 and is not sent.
            return 0;
    }
}

}  // namespace MUI
