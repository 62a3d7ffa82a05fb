/*
 * Calls from any thread change the window state under the window lock and then post work to the UI
 * thread. There, ApplyToWidget and ApplyTimer bring the Qt widget and its timers in line with the
 * fields as they are at that moment. Each posted task holds only a weak reference, so a window
 * destroyed in the meantime drops it. Messages reach the window object through Dispatch, where
 * PreTranslateMessage may end them early.
 */
#include "platform/mui/WindowCore.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/mui/DrawScale.h"
#include "platform/mui/MWindow.h"
#include "platform/mui/PopupPlacement.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/UiThread.h"
#include "platform/mui/WindowMessages.h"
#include "platform/mui/WindowOwnership.h"
#include "platform/mui/WindowRegistry.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

bool WindowCore::IsChild() const { return (style & WS_CHILD) != 0; }

RECT WindowCore::ScreenRect()
{
    RECT r;
    HWND parentHwnd;
    bool child;
    {
        std::lock_guard lock(mutex);
        r = rect;
        parentHwnd = parent;
        child = IsChild();
    }
    // The lock is released before the parent is asked, so two windows' locks are never held
    // together. For example, a child at (10, 20, 60, 40) in a parent at (100, 200, …) gives (110,
    // 220, 160, 240); nested children add every ancestor's position.
    if (child) {
        if (auto parentCore = FindCore(parentHwnd)) {
            const RECT p = parentCore->ScreenRect();
            r = RECT{r.left + p.left, r.top + p.top, r.right + p.left, r.bottom + p.top};
        }
    }
    return r;
}

RECT WindowCore::ClientRect()
{
    std::lock_guard lock(mutex);
    // Widths and heights below zero become 0; the origin is always 0, 0.
    return RECT{0, 0, std::max(0, RectWidth(rect)), std::max(0, RectHeight(rect))};
}

// Returns whether the window was visible before; returns false, with nothing changed, when it has
// no handle.
bool WindowCore::Show(int command)
{
    bool wasVisible;
    bool activate = false;
    HWND self;
    {
        std::lock_guard lock(mutex);
        if (!hwnd) return false;
        self = hwnd;
        wasVisible = visible;
        switch (command) {
            case SW_HIDE:
                visible = false;
                break;
            case SW_SHOWMINIMIZED:
            case SW_MINIMIZE:
            case SW_SHOWMINNOACTIVE:
                visible = true;
                minimized = true;
                break;
            case SW_MAXIMIZE:
                // Only the first maximise saves the normal rectangle, so maximising twice still
                // restores the size from before either.
                if (!maximized) normalRect = rect;
                visible = true;
                minimized = false;
                maximized = true;
                activate = true;
                break;
            case SW_SHOWNORMAL:
                if (maximized) rect = normalRect;
                visible = true;
                minimized = false;
                maximized = false;
                activate = true;
                break;
            case SW_RESTORE:
                // Restore undoes one step: from minimised back to the earlier state (a maximised
                // window stays maximised), otherwise from maximised to the normal rectangle.
                if (minimized)
                    minimized = false;
                else if (maximized) {
                    maximized = false;
                    rect = normalRect;
                }
                visible = true;
                activate = true;
                break;
            case SW_SHOWNOACTIVATE:
            case SW_SHOWNA:
                visible = true;
                break;
            default:  // SW_SHOW and anything else
                visible = true;
                activate = true;
                break;
        }
    }
    // Hiding gives up the registry's foreground; an activating show makes a top-level window the
    // foreground one.
    if (command == SW_HIDE) WindowRegistry::ClearForeground(self);
    if (activate && !IsChild()) WindowRegistry::SetForeground(self);
    PostApply();
    if (activate) {
        // Queued behind the apply task posted just before it, so the widget is shown before it is
        // raised.
        PostToUiThread([weak = weak_from_this()] {
            if (auto core = weak.lock()) core->Raise(true);
        });
    }
    return wasVisible;
}

bool WindowCore::Enable(bool enable)
{
    bool wasDisabled;
    {
        std::lock_guard lock(mutex);
        if (!hwnd) return false;
        wasDisabled = !enabled;
        enabled = enable;
    }
    PostApply();
    // Returns whether the window was disabled before, not the new state.
    return wasDisabled;
}

void WindowCore::SetRect(const RECT& r)
{
    {
        std::lock_guard lock(mutex);
        rect = r;
        // While the window is maximised only the current rectangle changes, so restoring returns
        // to the rectangle from before maximising.
        if (!maximized) normalRect = r;
    }
    PostApply();
}

void WindowCore::SetTopmost(bool on)
{
    {
        std::lock_guard lock(mutex);
        topmost = on;
    }
    PostApply();
}

bool WindowCore::StartTimer(unsigned id, unsigned period)
{
    {
        std::lock_guard lock(mutex);
        if (!hwnd) return false;
        // A period of 0 becomes 1 ms, since a Qt timer of 0 fires on every pass of the event loop;
        // starting an existing id again replaces its period.
        timers[id] = Timer{std::max(1u, period), ++timerGeneration};
    }
    PostToUiThread([weak = weak_from_this(), id] {
        if (auto core = weak.lock()) core->ApplyTimer(id);
    });
    return true;
}

bool WindowCore::StopTimer(unsigned id)
{
    bool existed;
    {
        std::lock_guard lock(mutex);
        existed = timers.erase(id) > 0;
    }
    if (existed) {
        PostToUiThread([weak = weak_from_this(), id] {
            if (auto core = weak.lock()) core->ApplyTimer(id);
        });
    }
    return existed;
}

void WindowCore::ApplyTimer(unsigned id)
{
    unsigned period = 0;
    bool active;
    {
        std::lock_guard lock(mutex);
        auto it = timers.find(id);
        active = it != timers.end();
        if (active) period = it->second.period;
    }
    // operator[] makes an empty entry when none exists; it is erased below when the timer is
    // stopped or the widget is gone.
    QPointer<QTimer>& timer = qtTimers[id];
    if (!active || !widget) {
        if (timer) timer->deleteLater();
        qtTimers.erase(id);
        return;
    }
    if (!timer) {
        timer = new QTimer(widget);
        // The widget is the connection's context, so the connection ends with it; the lambda holds
        // only a weak reference to the state.
        QObject::connect(timer, &QTimer::timeout, widget, [weak = weak_from_this(), id] {
            auto core = weak.lock();
            if (!core) return;
            {
                // A timer killed from another thread must not fire again.
                std::lock_guard lock(core->mutex);
                if (!core->timers.count(id)) return;
            }
            core->Dispatch(WM_TIMER, id, 0);
        });
    }
    timer->start(static_cast<int>(period));
}

void WindowCore::EndModal(int result)
{
    {
        std::lock_guard lock(mutex);
        // Only the first end counts: later results are dropped while one is pending.
        if (!endPending) {
            endPending = true;
            endResult = result;
        }
        if (!loop) return;  // remembered for the next loop
    }
    PostToUiThread([weak = weak_from_this()] {
        auto core = weak.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        // The loop exits with 0; the result stays in endResult for the loop's owner.
        if (core->loop) core->loop->exit(0);
    });
}

void WindowCore::Raise(bool activate)
{
    if (!widget || IsChild()) return;
    // The headless platform has no stacking and warns on every raise.
    if (QGuiApplication::platformName() != QLatin1String("offscreen")) widget->raise();
    if (activate) widget->activateWindow();
}

void WindowCore::PostApply()
{
    PostToUiThread([weak = weak_from_this()] {
        if (auto core = weak.lock()) core->ApplyToWidget();
    });
}

void WindowCore::ApplyToWidget()
{
    WindowWidget* w = widget;
    if (!w) return;
    RECT r;
    bool isVisible, isEnabled, isMinimized, isMaximized, isTopmost, child;
    HWND parentHwnd;
    {
        std::lock_guard lock(mutex);
        r = rect;
        isVisible = visible;
        isEnabled = enabled;
        isMinimized = minimized;
        isMaximized = maximized;
        isTopmost = topmost;
        child = IsChild();
        parentHwnd = parent;
    }
    // Only a top-level window in normal state that is not yet on screen is fitted, so a shown
    // window moved off the work area stays where it is.
    if (isVisible && !child && !isMinimized && !isMaximized && !w->isVisible()) {
        // A window coming on screen (a dialog centred on its owner, a popup placed by hand)
        // lies wholly inside the work area of its screen.
        RECT area;
        if (GetWorkAreaOf(r, area)) {
            const RECT fitted = MoveIntoArea(r, area);
            if (fitted != r) {
                r = fitted;
                std::lock_guard lock(mutex);
                // The fitted rectangle also becomes the normal one, so a later restore does not
                // bring back the old position.
                rect = r;
                normalRect = r;
            }
        }
    }
    w->applying = true;
    if (!child) {
        const bool hasTop = w->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
        // Changing window flags hides a top-level Qt window; the show calls below bring it back.
        if (hasTop != isTopmost) w->setWindowFlag(Qt::WindowStaysOnTopHint, isTopmost);
    }
    // A minimised or maximised window keeps the geometry the platform gives it.
    if (!isMaximized && !isMinimized) w->setGeometry(ToWidgetRect(r));
    w->setEnabled(isEnabled);
    if (isVisible) {
        if (!child && !w->windowHandle()) {
            // Popups stay above the top-level window that owns them.
            w->createWinId();
            if (QWidget* owner = OwnerWindowOf(parentHwnd); owner && w->windowHandle()) {
                owner->createWinId();
                w->windowHandle()->setTransientParent(owner->windowHandle());
            }
        }
        // Done before the window is first mapped, so these states join the ones Qt adds when it
        // maps the window.
        if (!child && !w->isVisible()) MarkOffTaskbar(*w);
        if (child)
            w->show();
        else if (isMinimized)
            w->showMinimized();
        else if (isMaximized)
            w->showMaximized();
        else if (w->isMinimized() || w->isMaximized())
            w->showNormal();
        else
            w->show();
    } else {
        w->hide();
    }
    w->applying = false;
    if (isMaximized && !isMinimized) {
        // The maximised geometry is the screen's; keep it as the window's rectangle.
        const RECT g = FromWidgetRect(w->geometry());
        std::lock_guard lock(mutex);
        rect = g;
    }
}

LRESULT WindowCore::Dispatch(UINT message, WPARAM wParam, LPARAM lParam)
{
    MWindow* target;
    {
        std::lock_guard lock(mutex);
        // Returns 0 when the handle is gone or when the object has been destroyed.
        if (!hwnd) return 0;
        target = window;
    }
    if (!target) return 0;
    // A true result from PreTranslateMessage swallows the message, and the result is 0.
    if (target->PreTranslateMessage(message, wParam, lParam)) return 0;
    return target->OnWindowMessage(message, wParam, lParam);
}

}  // namespace MUI
