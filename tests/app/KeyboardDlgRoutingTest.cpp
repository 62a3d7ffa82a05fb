/*
 * Tests how the keyboard window routes input through the MainWindowTest fixture: the close button,
 * tray commands and exit messages, control notifications, tab changes and private messages. Each
 * test sets `exit_mode` in the registry where needed, builds the window with `CreateWindow` and
 * drives it through `OnMessage` or `SendMessage`. It then checks the side effects: exit codes
 * recorded by `Exits()`, the tray record, window visibility, the worker's step count and the
 * commands taken from the worker queue with `TakeQueue()`.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindowTestSupport.h"
#include "app/RegistrySettings.h"
#include "platform/mui/MWindow.h"
#include "platform/mui/Manager.h"
#include "platform/mui/WindowServices.h"
#include "platform/os/ShellOpen.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWindowTest;

constexpr unsigned kCloseButton = MainId::kCloseButton;
constexpr unsigned kTabControl = MainId::kTabCtrl;
// Tab indexes in the tab order 1, 7, 2, 3, 4, 6.
constexpr int kKeysTab = 0;
constexpr int kPerformanceTab = 1;
constexpr int kLightingTab = 4;
constexpr int kSettingsTab = 5;

class KeyboardDlgRoutingTest : public MainWindowTest {};

// With `exit_mode` 1, the close button only hides the window. The tray icon and the worker thread
// stay alive until a tray click brings the window back.
TEST_F(KeyboardDlgRoutingTest, CloseWithExitModeOneHidesAndTheWorkerGoesOn)
{
    SetRegString(L"exit_mode", L"1");
    CreateWindow(false);
    dlg->ShowWindow(SW_SHOW);
    EXPECT_EQ(dlg->OnMessage(kCloseButton, MUI::kNotifyClick, 0), 1);
    EXPECT_FALSE(dlg->IsWindowVisible());
    EXPECT_TRUE(Exits().empty());
    EXPECT_NE(dlg->tray.icon, nullptr) << "the program stays in the tray";
    // Snapshot the step count, then require more than five further steps, so the worker is shown
    // to keep running while the window is hidden.
    const uint64_t steps = dlg->worker.steps.load();
    EXPECT_TRUE(WaitFor([&] { return dlg->worker.steps.load() > steps + 5; }));
    // A left click on the tray icon shows the window again.
    dlg->SendMessage(WM_TRAY_NOTIFY, kTrayIconId, WM_LBUTTONDOWN);
    EXPECT_TRUE(dlg->IsWindowVisible());
}

TEST_F(KeyboardDlgRoutingTest, EveryExitRemovesTheTrayIconAndEndsTheProcess)
{
    // `exits` means exactly one recorded exit with code 0. `message` 0 routes the case through the
    // close-button click instead of `SendMessage`.
    struct Case {
        const wchar_t* exitMode;
        UINT message;  // 0: the close button
        WPARAM wParam;
        LPARAM lParam;
        bool exits;
    };
    // Modes "0" and "2" exit from the close button. Under mode "1", only the tray exit command and
    // `WM_APP_EXIT` carrying `kAppExitCode` in `lParam` end the process; other `lParam` values or
    // another command id change nothing.
    const Case cases[] = {
        {L"0", 0, 0, 0, true},
        {L"2", 0, 0, 0, true},
        {L"1", WM_COMMAND, kTrayExitCommand, 0, true},
        {L"1", WM_APP_EXIT, 0, kAppExitCode, true},
        {L"1", WM_APP_EXIT, 0, 611, false},
        {L"1", WM_APP_EXIT, 0, 0, false},
        {L"1", WM_COMMAND, 101, 0, false},
    };
    for (const Case& c : cases) {
        SetRegString(L"exit_mode", c.exitMode);
        CreateWindow();
        dlg->ShowWindow(SW_SHOW);
        if (c.message == 0) {
            dlg->OnMessage(kCloseButton, MUI::kNotifyClick, 0);
        } else {
            dlg->SendMessage(c.message, c.wParam, c.lParam);
        }
        EXPECT_EQ(Exits(), c.exits ? std::vector<int>{0} : std::vector<int>{})
            << c.message << " " << c.lParam;
        EXPECT_EQ(dlg->tray.icon == nullptr, c.exits);
        // An exit hides the window at once, before the worker's step and batch are ended.
        EXPECT_EQ(dlg->IsWindowVisible(), !c.exits);
        // Destroy the window and clear the recorded exits so that each case starts from a fresh
        // window and an empty exit list.
        dlg.reset();
        exits.clear();
    }
}

TEST_F(KeyboardDlgRoutingTest, TrayExitClosesOpenPopupsFirst)
{
    CreateWindow();
    // A popup titled "CustomKeyDKSDlg" is open when the tray exit arrives. It must be gone
    // afterwards, checked by searching for that title under the "MWindow" class.
    MUI::MWindow popup;
    ASSERT_NE(popup.Create(nullptr, L"CustomKeyDKSDlg", WS_POPUP, 0, RECT{0, 0, 50, 50}), nullptr);
    dlg->SendMessage(WM_COMMAND, kTrayExitCommand, 0);
    EXPECT_EQ(Exits(), std::vector<int>{0});
    EXPECT_TRUE(WaitFor([] { return MUI::FindWindow(L"MWindow", L"CustomKeyDKSDlg") == nullptr; }));
}

TEST_F(KeyboardDlgRoutingTest, ControlsOfPagesNotBuiltAndOtherCodesAnswerZero)
{
    std::vector<std::wstring> opened;
    // The shell-open handler is replaced so that the store link's target is recorded instead of
    // opened. It is cleared before the assertions so later tests get the default handler.
    os::SetShellOpenHandler([&](const std::wstring& target) {
        opened.push_back(target);
        return true;
    });
    CreateWindow();
    struct Case {
        unsigned id;
        int code;
        int answer;
    };
    // Only a click on the store link answers 1. Ids of unbuilt pages, unknown ids and other
    // notification codes on known controls answer 0.
    const Case cases[] = {
        {AdvKeyPageId::kKeyboard, MUI::kNotifyClick, 0},
        {MainId::kSetFactoryReset, 7, 0},
        {999, MUI::kNotifyClick, 0},
        {MainId::kCloseButton, 7, 0},
        {MainId::kStoreLink, MUI::kNotifyClick, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(dlg->OnMessage(c.id, c.code, 0), c.answer) << c.id << " " << c.code;
    }
    os::SetShellOpenHandler({});
    EXPECT_TRUE(Exits().empty());
    EXPECT_EQ(opened, std::vector<std::wstring>{L"https://store.example.com/tolvenic/"});
}

TEST_F(KeyboardDlgRoutingTest, PageChangesRememberTheTabAndWriteSettingsAroundPerformance)
{
    CreateWindow();
    // Discard whatever creation queued, so each step compares only the commands its own tab change
    // added.
    TakeQueue();
    struct Step {
        int tab;
        int page;
        std::vector<int> queued;
    };
    // Each write comes from entering or leaving the performance page. The final move from settings
    // to keys touches neither and queues nothing.
    const Step steps[] = {
        {kPerformanceTab, PAGE_PERFORMANCE, {QCMD_WRITE_SETTINGS}},
        {kLightingTab, PAGE_LIGHTING, {QCMD_WRITE_SETTINGS}},  // leaving performance
        {kPerformanceTab, PAGE_PERFORMANCE, {QCMD_WRITE_SETTINGS}},
        {kSettingsTab, PAGE_SETTINGS, {QCMD_WRITE_SETTINGS}},
        {kKeysTab, PAGE_KEYS, {}},
    };
    for (const Step& s : steps) {
        // The tab control notification passes the new tab index as the third argument and answers
        // 1.
        EXPECT_EQ(dlg->OnMessage(kTabControl, 5, s.tab), 1);
        EXPECT_EQ(dlg->page.currentPage.load(), s.page);
        EXPECT_EQ(dlg->page.rememberedTab.load(), s.tab);
        EXPECT_EQ(TakeQueue(), s.queued) << "tab " << s.tab;
    }
}

TEST_F(KeyboardDlgRoutingTest, PrivateMessagesAnswerAsTheirHandlersDo)
{
    CreateWindow();
    EXPECT_EQ(dlg->SendMessage(WM_CALIBRATION_KEY, 0x41, 0), 1);
    EXPECT_EQ(dlg->SendMessage(WM_UPGRADE_PROGRESS, 42, 0), 1);
    EXPECT_EQ(dlg->popups.reportedPercent.load(), 42);
    // The progress display climbs by one a tick, up to the reported percent.
    dlg->popups.reportedPercent = 2;
    for (int tick = 0; tick < 5; ++tick) {
        dlg->OnTimer(kUpgradeProgressTimer);
    }
    EXPECT_EQ(dlg->popups.displayedCounter, 3);
}

TEST_F(KeyboardDlgRoutingTest, WindowCarriesTheInstanceMarkAndTheTrayRecord)
{
    CreateWindow();
    // The window property keyed by the device name holds 1.
    EXPECT_EQ(MUI::GetProp(dlg->GetHWND(), MUI::Manager::GetDeviceName()), 1);
    EXPECT_EQ(dlg->tray.id, 109u);
    EXPECT_EQ(dlg->tray.callbackMessage, 0x69Au);
    EXPECT_EQ(dlg->tray.tip, MUI::Manager::GetDeviceName());
    EXPECT_NE(dlg->tray.icon, nullptr);
    // `RemoveTrayIcon` clears the icon, and a second call still reports success though nothing
    // remains.
    EXPECT_TRUE(dlg->RemoveTrayIcon());
    EXPECT_EQ(dlg->tray.icon, nullptr);
    EXPECT_TRUE(dlg->RemoveTrayIcon()) << "nothing left to remove";
}

}  // namespace
