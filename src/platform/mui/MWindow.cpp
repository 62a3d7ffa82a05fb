/*
 * Implements MWindow as a thin front over a shared WindowCore, which holds the handle, geometry,
 * flags, timers and modal-loop state under one recursive mutex, together with the Qt WindowWidget
 * that shows the window. Create registers the core in WindowRegistry to get a handle, builds the
 * widget, then calls OnCreate, InitUI and OnInitDialog; DestroyWindow takes these steps apart
 * again. Work that touches Qt is run or posted on the UI thread. Posted work holds only a weak
 * pointer to the core and does nothing once the core is freed. OnWindowMessage maps the standard
 * messages onto the overridable On* handlers, most of which default to doing nothing.
 */
#include "platform/mui/MWindow.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "platform/mui/DrawScale.h"
#include "platform/mui/Manager.h"
#include "platform/mui/UiThread.h"
#include "platform/mui/WindowCore.h"
#include "platform/mui/WindowOwnership.h"
#include "platform/mui/WindowRegistry.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

// The back-pointer lets FromHandle get from a handle to this object; the destructor clears it
// again.
MWindow::MWindow() : core_(std::make_shared<WindowCore>()) { core_->window = this; }

MWindow::~MWindow()
{
    // Derived parts are gone already: tear the window down without calling overrides.
    MWindow::DestroyWindow();
    // The core can outlive this object, because posted tasks and the registry share it. Clearing
    // the back-pointer under the lock makes FromHandle return none, and makes the `window == this`
    // checks fail from now on.
    std::lock_guard lock(core_->mutex);
    core_->window = nullptr;
}

const wchar_t* MWindow::GetWindowClassName() const { return L"MWindow"; }
const wchar_t* MWindow::GetSuperClassName() const { return nullptr; }

bool MWindow::ShowWindow(int command) { return core_->Show(command); }

LRESULT MWindow::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Signed halves of lParam, as the mouse messages pack them; the other messages ignore x and y.
    const int x = LowWordSigned(lParam);
    const int y = HighWordSigned(lParam);
    switch (message) {
        // OnClose runs first. Then a running modal loop ends with wParam as its result; without
        // one, the window is destroyed.
        case WM_CLOSE: {
            OnClose();
            if (IsModalRunning())
                EndModal(static_cast<int>(wParam));
            else
                DestroyWindow();
            return 0;
        }
        case WM_TIMER:
            OnTimer(static_cast<unsigned>(wParam));
            return 0;
        case WM_SIZE: {
            // Unsigned 16-bit halves: for example, lParam 0x01E00280 gives 640 x 480.
            const int width = static_cast<int>(lParam & 0xFFFF);
            const int height = static_cast<int>((lParam >> 16) & 0xFFFF);
            OnSize(wParam, width, height);
            // UISize gets the new client rectangle for every size change except minimising.
            if (wParam != SIZE_MINIMIZED) UISize(RECT{0, 0, width, height});
            return 0;
        }
        case WM_NCLBUTTONDOWN:
            // Only a press on the caption starts a widget move; presses on other hit codes are
            // taken and ignored.
            if (static_cast<int>(wParam) == HTCAPTION) {
                if (WindowWidget* w = core_->widget) w->BeginMove();
            }
            return 0;
        case WM_NCACTIVATE:
            return OnNcActivate(wParam != 0);
        case WM_NCHITTEST:
            return OnNcHitTest(x, y);
        case WM_SYSCOMMAND:
            // The low four bits of a system command are masked off before the comparison.
            switch (wParam & 0xFFF0) {
                case SC_MINIMIZE:
                    ShowWindow(SW_MINIMIZE);
                    break;
                case SC_MAXIMIZE:
                    ShowWindow(SW_MAXIMIZE);
                    break;
                case SC_RESTORE:
                    ShowWindow(SW_RESTORE);
                    break;
                case SC_CLOSE:
                    // Posted rather than handled at once, so the close goes through the WM_CLOSE
                    // path above, OnClose included, on a later turn of the queue.
                    PostMessage(WM_CLOSE);
                    break;
                default:
                    break;
            }
            return 0;
        case WM_MOUSEMOVE:
            return OnMouseMove(wParam, x, y);
        case WM_MOUSELEAVE:
            return OnMouseLeave();
        case WM_MOUSEHOVER:
            return OnMouseHover(wParam, x, y);
        case WM_MOUSEWHEEL:
            // The low word holds the key flags and the high word a signed delta: 0xFF880000 gives
            // a delta of -120.
            return OnMouseWheel(wParam & 0xFFFF, static_cast<std::int16_t>((wParam >> 16) & 0xFFFF),
                                x, y);
        case WM_LBUTTONDOWN:
            return OnLButtonDown(wParam, x, y);
        case WM_LBUTTONUP:
            return OnLButtonUp(wParam, x, y);
        case WM_LBUTTONDBLCLK:
            return OnLButtonDblClk(wParam, x, y);
        case WM_RBUTTONDOWN:
            return OnRButtonDown(wParam, x, y);
        case WM_RBUTTONUP:
            return OnRButtonUp(wParam, x, y);
        case WM_RBUTTONDBLCLK:
            return OnRButtonDblClk(wParam, x, y);
        case WM_KEYDOWN:
            return OnKeyDown(wParam, lParam);
        case WM_PAINT:
            return OnPaint();
        case WM_NCPAINT:
            return OnNcPaint();
        default:
            // Any other message is taken and returns 0.
            return 0;
    }
}

bool MWindow::PreTranslateMessage(UINT, WPARAM, LPARAM) { return false; }
int MWindow::OnInitDialog() { return 1; }
int MWindow::OnDestroyMessage() { return 0; }
POINT MWindow::GetAirBladderPoint() { return POINT{}; }
void MWindow::OnMinimize() { ShowWindow(SW_MINIMIZE); }
void MWindow::OnMaximize() { ShowWindow(IsZoomed() ? SW_RESTORE : SW_MAXIMIZE); }
void MWindow::InitUI(const RECT&) {}
void MWindow::UISize(const RECT&) {}
int MWindow::OnMessage(unsigned, int, LPARAM) { return 0; }
bool MWindow::OnUserCloseWindow() { return true; }
int MWindow::OnCreate() { return 0; }
void MWindow::OnSize(WPARAM, int, int) {}
int MWindow::OnMouseMove(WPARAM, int, int) { return 0; }
int MWindow::OnMouseLeave() { return 0; }
int MWindow::OnMouseHover(WPARAM, int, int) { return 0; }
int MWindow::OnMouseWheel(WPARAM, int, int, int) { return 0; }
int MWindow::OnLButtonDown(WPARAM, int, int) { return 0; }
int MWindow::OnLButtonUp(WPARAM, int, int) { return 0; }
int MWindow::OnLButtonDblClk(WPARAM, int, int) { return 0; }
int MWindow::OnRButtonDown(WPARAM, int, int) { return 0; }
int MWindow::OnRButtonUp(WPARAM, int, int) { return 0; }
int MWindow::OnRButtonDblClk(WPARAM, int, int) { return 0; }
int MWindow::OnKeyDown(WPARAM, LPARAM) { return 0; }
// By default every point counts as client area.
LRESULT MWindow::OnNcHitTest(int, int) { return HTCLIENT; }
int MWindow::OnGetMinMaxInfo(void*) { return 0; }
int MWindow::OnNcCalcSize(WPARAM, LPARAM) { return 0; }
LRESULT MWindow::OnNcActivate(bool) { return 1; }
int MWindow::OnWindowPosChanging(void*) { return 0; }
int MWindow::OnWindowPosChanged(void*) { return 0; }
int MWindow::OnPaint() { return 0; }
void MWindow::OnTimer(unsigned) {}
int MWindow::OnNcPaint() { return 0; }
void MWindow::OnClose() {}
int MWindow::OnDestroy() { return 0; }
void MWindow::PostNcDestroy() {}

bool MWindow::DestroyWindow()
{
    // Nothing to hand to the UI thread when no window exists (handles are made only there).
    if (!GetHWND()) return false;
    // Off the UI thread, the same non-virtual teardown runs there and this call waits for its
    // result.
    if (!IsUiThread()) {
        bool done = false;
        RunOnUiThread([&] { done = MWindow::DestroyWindow(); });
        return done;
    }
    HWND hwnd;
    {
        std::lock_guard lock(core_->mutex);
        hwnd = core_->hwnd;
    }
    if (!hwnd) return false;
    // The destroy hooks and PostNcDestroy run only while the core still names this object as its
    // window.
    if (core_->window == this) {
        OnDestroyMessage();
        OnDestroy();
    }
    WindowWidget* widget = core_->widget;
    {
        std::lock_guard lock(core_->mutex);
        core_->hwnd = nullptr;
        core_->timers.clear();
        core_->visible = false;
        // If a modal loop is running, a result already set by EndModal is kept; otherwise the
        // result is 0. The loop then exits, so ShowModal can return.
        if (core_->loop) {
            if (!core_->endPending) {
                core_->endPending = true;
                core_->endResult = 0;
            }
            core_->loop->exit(0);
        }
    }
    // After this, FindCore and FromHandle no longer resolve the handle.
    WindowRegistry::Remove(hwnd);
    // The Qt timers are stopped as well as the timer table being cleared, so no OnTimer runs after
    // destruction.
    for (auto& entry : core_->qtTimers)
        if (entry.second) entry.second->stop();
    core_->qtTimers.clear();
    core_->widget = nullptr;
    if (widget) {
        widget->hide();
        // Later: the widget may be inside one of its own event handlers right now.
        widget->deleteLater();
    }
    // No member of this object is used after this call.
    if (core_->window == this) PostNcDestroy();
    return true;
}

HWND MWindow::Create(HWND parent, std::wstring_view title, unsigned style, unsigned exStyle,
                     const RECT& rect)
{
    EnsureApplication();
    if (!IsUiThread()) {
        HWND created = nullptr;
        const std::wstring name(title);
        RunOnUiThread([&] { created = Create(parent, name, style, exStyle, rect); });
        return created;
    }
    {
        std::lock_guard lock(core_->mutex);
        // An object that already has a live window gets none back, and its state is left
        // untouched.
        if (core_->hwnd) return nullptr;
        core_->parent = parent;
        core_->className = GetWindowClassName();
        core_->name = std::wstring(title);
        core_->style = style;
        core_->exStyle = exStyle;
        core_->rect = rect;
        core_->normalRect = rect;
        core_->visible = false;
        core_->enabled = (style & WS_DISABLED) == 0;
        core_->minimized = false;
        core_->maximized = false;
        core_->topmost = (exStyle & WS_EX_TOPMOST) != 0;
        // For example, rect {100, 100, 500, 400} gives 400 x 300.
        core_->lastClientSize = SIZE{RectWidth(rect), RectHeight(rect)};
    }
    const HWND hwnd = WindowRegistry::Add(core_);
    QWidget* parentWidget = nullptr;
    if (auto parentCore = FindCore(parent)) parentWidget = parentCore->widget;
    // WS_CHILD makes a child only when the parent has a widget. Otherwise the window is top-level,
    // and WS_CHILD is dropped from the stored style below.
    const bool child = (style & WS_CHILD) != 0 && parentWidget;
    const Qt::WindowFlags flags =
        child ? Qt::WindowFlags() : TopLevelFlags(exStyle, OwnerWindowOf(parent) != nullptr);
    auto* widget = new WindowWidget(core_, child ? parentWidget : nullptr, flags);
    // Until the window says otherwise, the desktop shows the program's name: the window's own
    // name is how the program finds it, not a text for the user.
    std::wstring shownTitle = Manager::GetDeviceName();
    // An empty device name falls back to the title that was passed in.
    if (shownTitle.empty()) shownTitle = std::wstring(title);
    {
        std::lock_guard lock(core_->mutex);
        core_->title = shownTitle;
    }
    widget->setWindowTitle(QString::fromStdWString(shownTitle));
    widget->applying = true;
    widget->setGeometry(ToWidgetRect(rect));
    widget->applying = false;
    {
        std::lock_guard lock(core_->mutex);
        // The handle is stored only after the widget is configured, so GetHWND returns none while
        // the window is still being built.
        core_->hwnd = hwnd;
        if (!child) core_->style &= ~WS_CHILD;
    }
    core_->widget = widget;

    // Fixed order: OnCreate, then InitUI with the client rectangle, then OnInitDialog.
    OnCreate();
    InitUI(GetClientRect());
    OnInitDialog();
    // Timers set while the window was being built start now that it has a widget.
    std::vector<unsigned> ids;
    {
        std::lock_guard lock(core_->mutex);
        for (const auto& entry : core_->timers) ids.push_back(entry.first);
    }
    for (unsigned id : ids) core_->ApplyTimer(id);
    return hwnd;
}

HWND MWindow::GetHWND() const
{
    std::lock_guard lock(core_->mutex);
    return core_->hwnd;
}

HWND MWindow::GetParentHwnd() const
{
    std::lock_guard lock(core_->mutex);
    return core_->parent;
}

std::wstring MWindow::GetWindowName() const
{
    std::lock_guard lock(core_->mutex);
    return core_->name;
}

void MWindow::SetWindowTitle(std::wstring_view title)
{
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->hwnd) return;
        core_->title = std::wstring(title);
    }
    // The task reads the title when it runs, so several queued updates all show the latest title.
    const auto apply = [weak = std::weak_ptr<WindowCore>(core_)] {
        auto core = weak.lock();
        if (!core || !core->widget) return;
        QString text;
        {
            std::lock_guard lock(core->mutex);
            text = QString::fromStdWString(core->title);
        }
        core->widget->setWindowTitle(text);
    };
    // On the UI thread at once, so that a window titled while it is built comes on screen with
    // its title.
    if (IsUiThread())
        apply();
    else
        PostToUiThread(apply);
}

std::wstring MWindow::GetWindowTitle() const
{
    std::lock_guard lock(core_->mutex);
    return core_->title;
}

unsigned MWindow::GetStyle() const
{
    std::lock_guard lock(core_->mutex);
    return core_->style;
}

unsigned MWindow::GetExStyle() const
{
    std::lock_guard lock(core_->mutex);
    return core_->exStyle;
}

void MWindow::CenterWindow(HWND reference)
{
    if (!IsUiThread()) {
        RunOnUiThread([&] { CenterWindow(reference); });
        return;
    }
    RECT own;
    HWND parent;
    bool child;
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->hwnd) return;
        own = core_->rect;
        parent = core_->parent;
        child = core_->IsChild();
    }
    RECT area;
    auto refCore = FindCore(reference ? reference : parent);
    // A child centres within the reference's client rectangle (its own coordinates), a top-level
    // window within the reference's screen rectangle. With no reference it uses the primary
    // screen's available area, or 0,0 to 1920,1080 when there is no screen.
    if (child && refCore) {
        area = refCore->ClientRect();
    } else if (refCore) {
        area = refCore->ScreenRect();
    } else {
        QScreen* screen = QGuiApplication::primaryScreen();
        area = screen ? FromWidgetRect(screen->availableGeometry()) : RECT{0, 0, 1920, 1080};
    }
    const int w = RectWidth(own), h = RectHeight(own);
    // For example, an area of {0, 0, 1920, 1080} and a 400 x 300 window give left 760 and top 390.
    const int left = area.left + (RectWidth(area) - w) / 2;
    const int top = area.top + (RectHeight(area) - h) / 2;
    core_->SetRect(RECT{left, top, left + w, top + h});
}

int MWindow::ShowModal(int command)
{
    if (!IsUiThread()) {
        int result = -1;
        RunOnUiThread([&] { result = ShowModal(command); });
        return result;
    }
    HWND parent;
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->hwnd) return -1;
        parent = core_->parent;
    }
    // Like a Windows dialog: the owner takes no input while the dialog runs.
    std::shared_ptr<WindowCore> owner = core_->IsChild() ? nullptr : FindCore(parent);
    // The owner is enabled again at the end only when this Enable(false) call returned false.
    const bool disabledOwner = owner && owner->Enable(false) == false;

    std::shared_ptr<WindowCore> core = core_;  // the object may be deleted by a handler
    ShowWindow(command);
    bool run;
    {
        std::lock_guard lock(core->mutex);
        // An EndModal or a destruction that came before this point, even during ShowWindow, skips
        // the loop entirely.
        run = !core->endPending && core->hwnd;
    }
    if (run) {
        QEventLoop loop;
        {
            std::lock_guard lock(core->mutex);
            // The loop is published and the state checked again under one lock, so an EndModal
            // between the two checks is not lost.
            core->loop = &loop;
            run = !core->endPending && core->hwnd;
        }
        if (run) loop.exec();
        std::lock_guard lock(core->mutex);
        core->loop = nullptr;
    }
    int result;
    bool alive;
    {
        std::lock_guard lock(core->mutex);
        // The result is taken and the pending flag cleared, so the next ShowModal starts fresh.
        result = core->endResult;
        core->endPending = false;
        core->endResult = 0;
        // The window is destroyed here only if it still has a handle and the core still belongs to
        // this object.
        alive = core->hwnd != nullptr && core->window == this;
    }
    if (disabledOwner) owner->Enable(true);
    if (alive) DestroyWindow();
    return result;
}

void MWindow::EndModal(int result) { core_->EndModal(result); }

bool MWindow::IsModalRunning() const
{
    std::lock_guard lock(core_->mutex);
    return core_->loop != nullptr;
}

bool MWindow::EnableWindow(bool enable) { return core_->Enable(enable); }

bool MWindow::IsWindowEnabled() const
{
    std::lock_guard lock(core_->mutex);
    return core_->hwnd && core_->enabled;
}

bool MWindow::IsWindowVisible() const
{
    std::lock_guard lock(core_->mutex);
    return core_->hwnd && core_->visible;
}

bool MWindow::IsIconic() const
{
    std::lock_guard lock(core_->mutex);
    return core_->hwnd && core_->minimized;
}

bool MWindow::IsZoomed() const
{
    std::lock_guard lock(core_->mutex);
    return core_->hwnd && core_->maximized;
}

bool MWindow::SetTimer(unsigned id, unsigned elapseMs) { return core_->StartTimer(id, elapseMs); }
bool MWindow::KillTimer(unsigned id) { return core_->StopTimer(id); }

bool MWindow::PostMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    {
        std::lock_guard lock(core_->mutex);
        // Only a live window takes posts; the task does nothing if the core is freed before it
        // runs.
        if (!core_->hwnd) return false;
    }
    PostToUiThread([weak = std::weak_ptr<WindowCore>(core_), message, wParam, lParam] {
        if (auto core = weak.lock()) core->Dispatch(message, wParam, lParam);
    });
    return true;
}

LRESULT MWindow::SendMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<WindowCore> core = core_;
    LRESULT result = 0;
    // Runs on the UI thread and waits; there is no handle check here.
    RunOnUiThread([&] { result = core->Dispatch(message, wParam, lParam); });
    return result;
}

RECT MWindow::GetWindowRect() const { return core_->ScreenRect(); }
RECT MWindow::GetClientRect() const { return core_->ClientRect(); }

bool MWindow::SetWindowPos(HWND insertAfter, int x, int y, int cx, int cy, UINT flags)
{
    RECT r;
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->hwnd) return false;
        r = core_->rect;
    }
    // SWP_NOMOVE keeps the position and SWP_NOSIZE the size. With neither flag, x=10, y=20,
    // cx=300, cy=200 gives {10, 20, 310, 220}.
    if (!(flags & SWP_NOMOVE)) r = RECT{x, y, x + RectWidth(r), y + RectHeight(r)};
    if (!(flags & SWP_NOSIZE)) r = RECT{r.left, r.top, r.left + cx, r.top + cy};
    // The rectangle is applied only when it moved or was resized.
    if ((flags & (SWP_NOMOVE | SWP_NOSIZE)) != (SWP_NOMOVE | SWP_NOSIZE)) core_->SetRect(r);
    if (!(flags & SWP_NOZORDER)) {
        // HWND_TOP raises the window through a posted task; any other insertAfter value changes
        // nothing.
        if (insertAfter == HWND_TOPMOST)
            core_->SetTopmost(true);
        else if (insertAfter == HWND_NOTOPMOST)
            core_->SetTopmost(false);
        else if (insertAfter == HWND_TOP)
            PostToUiThread([weak = std::weak_ptr<WindowCore>(core_)] {
                if (auto core = weak.lock()) core->Raise(false);
            });
    }
    // If both flags are given, the window is shown and then hidden.
    if (flags & SWP_SHOWWINDOW) core_->Show((flags & SWP_NOACTIVATE) ? SW_SHOWNA : SW_SHOW);
    if (flags & SWP_HIDEWINDOW) core_->Show(SW_HIDE);
    return true;
}

bool MWindow::MoveWindow(const RECT& rect)
{
    {
        std::lock_guard lock(core_->mutex);
        if (!core_->hwnd) return false;
    }
    core_->SetRect(rect);
    return true;
}

std::recursive_mutex& MWindow::Mutex() const { return core_->mutex; }

QWidget* MWindow::GetWidget() const { return core_->widget; }

MWindow* MWindow::FromHandle(HWND hwnd)
{
    auto core = FindCore(hwnd);
    if (!core) return nullptr;
    std::lock_guard lock(core->mutex);
    // This is none once the window object has been destroyed.
    return core->window;
}

}  // namespace MUI
