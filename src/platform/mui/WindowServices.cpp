/*
 * Win32-style window calls on top of the library's window objects. Each call first looks up the
 * handle's shared WindowCore through FindCore and returns false, 0 or null when there is none.
 * Flags, rectangles and props are read or written under the core's mutex on the calling thread.
 * Work that runs a handler or touches a Qt widget goes to the UI thread. Calls that need a result
 * use RunOnUiThread and read back what the lambda sets by reference. The others post a task
 * holding only a weak_ptr, so a window destroyed before the task runs is skipped.
 */
#include "platform/mui/WindowServices.h"

#include <QCursor>
#include <QWidget>

#include "platform/mui/DrawScale.h"
#include "platform/mui/MWindow.h"
#include "platform/mui/UiThread.h"
#include "platform/mui/WindowCore.h"
#include "platform/mui/WindowRegistry.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

namespace {

// The object behind a live handle, or none.
MWindow* Object(const std::shared_ptr<WindowCore>& core)
{
    std::lock_guard lock(core->mutex);
    // A cleared hwnd marks a destroyed window, so its MWindow pointer is not handed out even if it
    // is still set.
    return core->hwnd ? core->window : nullptr;
}

}  // namespace

bool PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    // The weak_ptr keeps the queued task from holding a destroyed window's state alive; if the
    // core is gone when it runs, the message is dropped while true has already been returned.
    PostToUiThread([weak = std::weak_ptr<WindowCore>(core), message, wParam, lParam] {
        if (auto c = weak.lock()) c->Dispatch(message, wParam, lParam);
    });
    return true;
}

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto core = FindCore(hwnd);
    // 0 for an unknown handle is also a value a handler may return, so callers cannot tell the two
    // apart.
    if (!core) return 0;
    LRESULT result = 0;
    RunOnUiThread([&] { result = core->Dispatch(message, wParam, lParam); });
    return result;
}

HWND FindWindow(std::wstring_view className, std::wstring_view windowName)
{
    return WindowRegistry::FindByName(className, windowName);
}

bool IsWindow(HWND hwnd) { return FindCore(hwnd) != nullptr; }

bool IsWindowVisible(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    return core->visible;
}

bool IsIconic(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    return core->minimized;
}

bool IsWindowEnabled(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    return core->enabled;
}

bool ShowWindow(HWND hwnd, int command)
{
    auto core = FindCore(hwnd);
    return core && core->Show(command);
}

bool EnableWindow(HWND hwnd, bool enable)
{
    auto core = FindCore(hwnd);
    return core && core->Enable(enable);
}

bool DestroyWindow(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    bool done = false;
    RunOnUiThread([&] {
        // Object is checked again on the UI thread, because the window may have been destroyed
        // after FindCore; done then stays false.
        if (MWindow* window = Object(core)) done = window->DestroyWindow();
    });
    return done;
}

bool UpdateWindow(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    PostToUiThread([weak = std::weak_ptr<WindowCore>(core)] {
        if (auto c = weak.lock())
            if (c->widget) c->widget->update();
    });
    return true;
}

bool BringWindowToTop(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    PostToUiThread([weak = std::weak_ptr<WindowCore>(core)] {
        if (auto c = weak.lock()) c->Raise(false);
    });
    return true;
}

bool SetForegroundWindow(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    // The registry's foreground is set at once, so GetForegroundWindow reports this window before
    // the posted raise has run.
    WindowRegistry::SetForeground(hwnd);
    PostToUiThread([weak = std::weak_ptr<WindowCore>(core)] {
        if (auto c = weak.lock()) c->Raise(true);
    });
    return true;
}

HWND GetForegroundWindow()
{
    const HWND hwnd = WindowRegistry::Foreground();
    // A recorded foreground handle whose window no longer exists reads as null.
    return FindCore(hwnd) ? hwnd : nullptr;
}

bool GetWindowRect(HWND hwnd, RECT* rect)
{
    auto core = FindCore(hwnd);
    if (!core || !rect) return false;
    *rect = core->ScreenRect();
    return true;
}

bool GetClientRect(HWND hwnd, RECT* rect)
{
    auto core = FindCore(hwnd);
    if (!core || !rect) return false;
    *rect = core->ClientRect();
    return true;
}

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    // Unlike DestroyWindow, this runs on the caller's thread, and it fails once the window has
    // been destroyed.
    MWindow* window = Object(core);
    return window && window->SetWindowPos(insertAfter, x, y, cx, cy, flags);
}

bool ClientToScreen(HWND hwnd, POINT* point)
{
    auto core = FindCore(hwnd);
    if (!core || !point) return false;
    // Offsets by the top-left of the screen rectangle: with left 100 and top 50, the client point
    // (10, 20) becomes (110, 70).
    const RECT r = core->ScreenRect();
    point->x += r.left;
    point->y += r.top;
    return true;
}

bool ScreenToClient(HWND hwnd, POINT* point)
{
    auto core = FindCore(hwnd);
    if (!core || !point) return false;
    const RECT r = core->ScreenRect();
    point->x -= r.left;
    point->y -= r.top;
    return true;
}

bool GetCursorPos(POINT* point)
{
    if (!point) return false;
    QPointF p;
    // The cursor is read on the UI thread and converted by FromWidgetPoint; the int casts
    // truncate, so 12.7 becomes 12.
    RunOnUiThread([&] { p = FromWidgetPoint(QCursor::pos()); });
    *point = POINT{static_cast<int>(p.x()), static_cast<int>(p.y())};
    return true;
}

bool SetProp(HWND hwnd, std::wstring_view name, LPARAM value)
{
    auto core = FindCore(hwnd);
    if (!core) return false;
    std::lock_guard lock(core->mutex);
    // Setting an existing name overwrites its value; names are matched exactly, case included.
    core->props[std::wstring(name)] = value;
    return true;
}

LPARAM GetProp(HWND hwnd, std::wstring_view name)
{
    auto core = FindCore(hwnd);
    if (!core) return 0;
    std::lock_guard lock(core->mutex);
    auto it = core->props.find(name);
    // A missing name gives 0, so a stored 0 and no prop read the same.
    return it == core->props.end() ? 0 : it->second;
}

LPARAM RemoveProp(HWND hwnd, std::wstring_view name)
{
    auto core = FindCore(hwnd);
    if (!core) return 0;
    std::lock_guard lock(core->mutex);
    auto it = core->props.find(name);
    // Nothing to remove also gives 0.
    if (it == core->props.end()) return 0;
    const LPARAM value = it->second;
    core->props.erase(it);
    return value;
}

bool SetTimer(HWND hwnd, unsigned id, unsigned elapseMs)
{
    auto core = FindCore(hwnd);
    return core && core->StartTimer(id, elapseMs);
}

bool KillTimer(HWND hwnd, unsigned id)
{
    auto core = FindCore(hwnd);
    return core && core->StopTimer(id);
}

}  // namespace MUI
