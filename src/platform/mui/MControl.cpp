/*
 * Implements the base control that a dialog owns: it keeps its state (rect, text, font, colours,
 * image, flags) under the owning dialog's recursive mutex and mirrors it into a Qt widget on the
 * UI thread. Every setter changes state under Lock() and calls Invalidate(), which posts at most
 * one pending RunSync task at a time. RunSync either builds the dialog's missing widgets through
 * SyncDialogControls or pushes the state into the existing widget with SyncWidget. Posted tasks
 * reach the control only through the shared ControlLink, which the destructor detaches. Mouse
 * hooks are empty here, and OnClick reports a click to the owning window through Notify.
 */
#include "platform/mui/MControl.h"

#include <QPainter>
#include <QWidget>

#include "platform/mui/ControlWidget.h"
#include "platform/mui/DialogCore.h"
#include "platform/mui/DrawScale.h"
#include "platform/mui/MDialog.h"
#include "platform/mui/Painting.h"
#include "platform/mui/SkinImages.h"
#include "platform/mui/UiThread.h"
#include "platform/mui/WindowCore.h"

namespace MUI {

MControl::MControl() : link_(std::make_shared<ControlLink>(this)) {}

MControl::~MControl()
{
    // Detach the link first so tasks already queued with it no longer reach this control once it
    // is gone.
    link_->Detach();
    // The widget is only scheduled for deletion, and only when on the UI thread.
    if (IsUiThread() && widget_) widget_->deleteLater();
}

HWND MControl::GetOwnerHwnd() const { return owner_ ? owner_->GetHWND() : nullptr; }

void MControl::Attach(MDialog* owner, MControl* parent, unsigned id, std::wstring className,
                      bool area)
{
    owner_ = owner;
    parent_ = parent;
    id_ = id;
    className_ = std::move(className);
    area_ = area;
    // From here on every Lock() uses the owner's mutex, so control state and dialog state share
    // one lock.
    mutex_ = &owner->Mutex();
}

std::unique_lock<std::recursive_mutex> MControl::Lock() const
{
    // The mutex is recursive because locked calls nest, such as SetRect calling Invalidate, or
    // IsShown calling the parent's IsShown while already holding the same lock.
    return std::unique_lock<std::recursive_mutex>(*mutex_);
}

void MControl::SetRect(const RECT& rect)
{
    bool moveChildren;
    {
        auto lock = Lock();
        // Children move only when the rect really changed and CreateChild has marked this control
        // as a parent.
        moveChildren = hasChildren_ && !(rect_ == rect);
        rect_ = rect;
        Invalidate();
    }
    // Children are placed relative to their container's widget.
    if (moveChildren && owner_)
        for (MControl* control : owner_->GetControls())
            if (control->parent_ == this) control->Invalidate();
}

void MControl::SetRect(int left, int top, int right, int bottom)
{
    SetRect(RECT{left, top, right, bottom});
}

RECT MControl::GetRect() const
{
    auto lock = Lock();
    return rect_;
}

void MControl::SetVisible(bool visible)
{
    auto lock = Lock();
    visible_ = visible;
    Invalidate();
}

bool MControl::IsVisible() const
{
    auto lock = Lock();
    return visible_;
}

bool MControl::IsShown() const
{
    auto lock = Lock();
    // A control counts as shown only if it and every ancestor are visible.
    return visible_ && (!parent_ || parent_->IsShown());
}

void MControl::SetEnabled(bool enabled)
{
    auto lock = Lock();
    enabled_ = enabled;
    Invalidate();
}

bool MControl::IsEnabled() const
{
    auto lock = Lock();
    return enabled_;
}

void MControl::SetTooltip(std::wstring_view text)
{
    auto lock = Lock();
    tooltip_ = text;
    Invalidate();
}

std::wstring MControl::GetTooltip() const
{
    auto lock = Lock();
    return tooltip_;
}

void MControl::SetTitle(std::wstring_view title)
{
    auto lock = Lock();
    title_ = title;
    Invalidate();
}

std::wstring MControl::GetTitle() const
{
    auto lock = Lock();
    return title_;
}

void MControl::SetFont(std::wstring_view face, int size, int style)
{
    auto lock = Lock();
    font_ = FontSpec{std::wstring(face), size, style};
    Invalidate();
}

void MControl::SetTextSize(int size)
{
    auto lock = Lock();
    font_.size = size;
    Invalidate();
}

FontSpec MControl::GetFont() const
{
    auto lock = Lock();
    return font_;
}

void MControl::SetTextColor(ARGB color)
{
    auto lock = Lock();
    textColor_ = color;
    Invalidate();
}

ARGB MControl::GetTextColor() const
{
    auto lock = Lock();
    return textColor_;
}

void MControl::SetBkColor(ARGB color)
{
    auto lock = Lock();
    bkColor_ = color;
    Invalidate();
}

ARGB MControl::GetBkColor() const
{
    auto lock = Lock();
    return bkColor_;
}

void MControl::SetAlignment(int align)
{
    auto lock = Lock();
    align_ = align;
    Invalidate();
}

void MControl::SetVAlignment(int valign)
{
    auto lock = Lock();
    valign_ = valign;
    Invalidate();
}

int MControl::GetAlignment() const
{
    auto lock = Lock();
    return align_;
}

int MControl::GetVAlignment() const
{
    auto lock = Lock();
    return valign_;
}

void MControl::SetMultiLine(bool multiLine)
{
    auto lock = Lock();
    multiLine_ = multiLine;
    Invalidate();
}

bool MControl::IsMultiLine() const
{
    auto lock = Lock();
    return multiLine_;
}

void MControl::SetStyle(int style)
{
    auto lock = Lock();
    style_ = style;
    Invalidate();
}

int MControl::GetStyle() const
{
    auto lock = Lock();
    return style_;
}

void MControl::SetImage(std::wstring_view name, int states)
{
    auto lock = Lock();
    image_ = name;
    // States below 1 are raised to 1, which Paint treats as a single-frame image.
    imageStates_ = states < 1 ? 1 : states;
    Invalidate();
}

std::wstring MControl::GetImage() const
{
    auto lock = Lock();
    return image_;
}

int MControl::GetImageStates() const
{
    auto lock = Lock();
    return imageStates_;
}

void MControl::UpdateControl(bool, bool) { Invalidate(); }

void MControl::PaintInto(QPainter& painter)
{
    auto lock = Lock();
    Paint(painter);
}

int MControl::ButtonState() const
{
    // Frame index into a multi-state image: 3 disabled, 2 pressed, 1 hovered, 0 normal; disabled
    // takes priority over pressed and hovered.
    if (!IsEnabled()) return 3;
    if (pressed_.load()) return 2;
    if (hovered_.load()) return 1;
    return 0;
}

QWidget* MControl::Widget() const { return widget_.data(); }

void MControl::Invalidate()
{
    if (!owner_) return;
    // Coalesces updates: if a sync is already pending, further setter calls before it runs add no
    // more tasks.
    if (syncPending_.exchange(true)) return;
    PostToUiThread([link = link_] {
        ControlLink::Guard control(*link);
        if (control) control->RunSync();
    });
}

void MControl::RunSync()
{
    // The flag is cleared before syncing, so a change made during the sync posts a fresh task.
    syncPending_.store(false);
    if (!widget_) {
        // Creates the widgets of this control and of every one made before it, then syncs them.
        if (owner_) SyncDialogControls(owner_);
        return;
    }
    auto lock = Lock();
    SyncWidget(widget_);
}

void MControl::DetachWidget()
{
    // The widget is not deleted here; hover and press are reset so ButtonState does not report a
    // stale frame.
    widget_ = nullptr;
    hovered_.store(false);
    pressed_.store(false);
}

void MControl::Notify(int code, LPARAM value)
{
    if (!owner_) return;
    const HWND hwnd = owner_->GetHWND();
    if (!hwnd) return;
    const unsigned id = id_;
    // Captures the window handle and id by value rather than this, and looks the window up again
    // at delivery, so a window gone by then gets nothing.
    auto deliver = [hwnd, id, code, value] {
        auto core = FindCore(hwnd);
        if (!core) return;
        MWindow* window;
        {
            std::lock_guard lock(core->mutex);
            window = core->window;
        }
        if (window) window->OnMessage(id, code, value);
    };
    // On the UI thread the message is delivered at once; from other threads it is posted.
    if (IsUiThread())
        deliver();
    else
        PostToUiThread(deliver);
}

QWidget* MControl::CreateWidget(QWidget* parent) { return new ControlWidget(link_, parent); }

void MControl::SyncWidget(QWidget* widget)
{
    RECT r = rect_;
    if (parent_) {
        const RECT p = parent_->GetRect();
        // Child rects are in dialog coordinates but the widget sits inside the parent widget.
        // Parent at (100,50), child (110,60,150,80) gives (10,10,50,30).
        r = RECT{r.left - p.left, r.top - p.top, r.right - p.left, r.bottom - p.top};
    }
    widget->setGeometry(ToWidgetRect(r));
    widget->setEnabled(enabled_);
    widget->setToolTip(ToQString(tooltip_));
    // Area controls let mouse events pass through to what lies beneath.
    widget->setAttribute(Qt::WA_TransparentForMouseEvents, area_);
    widget->setVisible(visible_);
    widget->update();
}

void MControl::Paint(QPainter& painter)
{
    const QRect area(0, 0, RectWidth(rect_), RectHeight(rect_));
    // The fill is skipped when the alpha byte is zero.
    if (bkColor_ >> 24) painter.fillRect(area, ToQColor(bkColor_));
    if (!image_.empty()) {
        // Single-state images always draw frame 0; multi-state ones follow ButtonState.
        const int frame = imageStates_ > 1 ? ButtonState() : 0;
        DrawStateImage(painter, area, LoadSkinImage(image_), imageStates_, frame);
    }
    DrawControlText(painter, area, title_, font_, textColor_, align_, valign_, multiLine_, style_);
}

void MControl::OnMouseDown(const MouseEvent&) {}
void MControl::OnMouseUp(const MouseEvent&) {}
void MControl::OnMouseDoubleClick(const MouseEvent&) {}
void MControl::OnMouseMove(const MouseEvent&) {}
void MControl::OnMouseEnter() {}
void MControl::OnMouseLeave() {}
void MControl::OnMouseWheel(const MouseEvent&) {}
void MControl::OnClick(const MouseEvent&) { Notify(kNotifyClick, 0); }

void MControl::SetAnimated(bool animated)
{
    // exchange returns the previous flag, so the owner is told only when the flag actually flips.
    if (animated_.exchange(animated) != animated && owner_ != nullptr) {
        owner_->OnControlAnimationChanged();
    }
}
void MControl::OnAnimationTick() {}
void MControl::OnCreated() {}

}  // namespace MUI
