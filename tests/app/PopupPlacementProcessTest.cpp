// The real program on screens of the sizes users have, against a virtual-keyboard process: every
// popup it opens (the profile menus, each drop-down list of each page, the advanced-key editor
// of each type with its explanations and stroke picker, a message box, the macro list's menu, the
// key tester) lies wholly inside the work area of the screen, with the scale factor that fits the
// window to a small screen applied, and has a size.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/CUIMessageBox.h"
#include "app/ChildProgram.h"
#include "app/MainWindowControls.h"
#include "app/ProgramStates.h"
#include "app/advanced_keys/AdvKeyPageControls.h"
#include "app/keys/KeyPageControls.h"
#include "app/lighting/LightPageControls.h"
#include "app/macros/MacroPageControls.h"
#include "app/performance/PerfPageControls.h"
#include "keys/AdvKeyEditorIds.h"
#include "platform/os/SingleInstance.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kTimeout = apptest::kProgramTimeout;
constexpr const wchar_t* kDeviceName = apptest::kProgramDeviceName;
// The main window's design size, which a smaller screen draws smaller.
constexpr int kDesignWidth = 1600;
constexpr int kDesignHeight = 970;

// Pages by their tab, and the profile menu button of each page that has one.
constexpr unsigned kTabs = MainId::kTabCtrl;
constexpr struct {
    int page;
    unsigned profileMenu;  // 0: none
} kPages[] = {{1, KeyPageId::kProfileMenu},    {7, PerfPageId::kProfileMenu},
              {2, AdvKeyPageId::kProfileMenu}, {3, MacroPageId::kProfileMenu},
              {4, LightPageId::kProfileMenu},  {6, 0}};
constexpr int kAdvancedKeyPage = 2;
constexpr int kMacroPage = 3;
constexpr int kSettingsPage = 6;
// The advanced-key page: the six type buttons and the key view.
constexpr unsigned kFirstTypeButton = AdvKeyPageId::kFirstTypeButton;
constexpr unsigned kLastTypeButton = AdvKeyPageId::kLastTypeButton;
constexpr unsigned kAdvancedKeyView = AdvKeyPageId::kKeyboard;
constexpr int kKeyA = 0x04;
// The editor: its next step, its explanations, its reset button, and the message box's button.
constexpr const char* kEditor = "CustomKeyDKSDlg";
constexpr unsigned kEditorNext = AdvKeyEditorId::kNext;
constexpr unsigned kEditorTips = AdvKeyEditorId::kTips;
constexpr unsigned kEditorReset = AdvKeyEditorId::kCancel;
// The DKS grid and its first travel point, whose click opens the stroke picker.
constexpr unsigned kEditorGrid = AdvKeyEditorId::kDks;
constexpr int kFirstTravelPoint = 4;
constexpr unsigned kMessageBoxButton = kMessageBoxFirstButtonId;
// The macro list and the settings page's key tester button.
constexpr unsigned kMacroList = MacroPageId::kMacroList;
constexpr unsigned kKeyTester = MainId::kSetKeyTestButton;

struct Screen {
    int width, height;
};

struct Window {
    int left, top, right, bottom;
    int areaLeft, areaTop, areaRight, areaBottom;
    std::string name;
};

class PopupPlacementProcessTest : public ::testing::TestWithParam<Screen> {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tvpp.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        const Screen screen = GetParam();
        const std::string config = dir_ + "/screen.json";
        std::ofstream(config) << "{\"screens\": [{\"name\": \"Screen\", \"x\": 0, \"y\": 0, "
                              << "\"width\": " << screen.width << ", \"height\": " << screen.height
                              << ", \"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}";
        keyboard_ = std::make_unique<apptest::ChildProgram>(
            TV_VIRTUAL_KEYBOARD_PATH, std::vector<std::string>{"--dir", dir_},
            std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_TRUE(keyboard_->WaitForLine("ready", kTimeout));
        program_ = std::make_unique<apptest::ChildProgram>(
            TV_PROGRAM_PATH, std::vector<std::string>{},
            std::vector<std::string>{"XDG_DATA_HOME=" + dir_ + "/data",
                                     "XDG_CONFIG_HOME=" + dir_ + "/config", "TV_STARTUP_REPORT=1",
                                     "TV_TEST_ENTRY=1", "ASAN_OPTIONS=detect_leaks=0",
                                     "QT_QPA_PLATFORM=offscreen:configfile=" + config,
                                     "TOLVENIC_VIRTUAL_KEYBOARD_DIR=" + dir_});
        ASSERT_TRUE(apptest::WaitForProgramState(*program_, apptest::kStateLoaded));
        // The work area in window coordinates: the screen, drawn smaller by the factor that fits
        // the window's design to it.
        const double factor = std::min({1.0, static_cast<double>(screen.width) / kDesignWidth,
                                        static_cast<double>(screen.height) / kDesignHeight});
        areaWidth_ = screen.width / factor;
        areaHeight_ = screen.height / factor;
    }

    void TearDown() override
    {
        if (program_) {
            os::SendInstanceCommand(kDeviceName, "exit 610");
            program_->WaitForExit(kTimeout);
        }
        program_.reset();
        keyboard_.reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Send(const std::string& command)
    {
        ASSERT_TRUE(os::SendInstanceCommand(kDeviceName, command)) << command;
    }

    std::vector<Window> Windows()
    {
        std::vector<Window> windows;
        if (!os::SendInstanceCommand(kDeviceName, "windows")) return windows;
        const std::optional<std::string> head = program_->WaitForLine("windows ", kTimeout);
        if (!head) return windows;
        const int count = std::stoi(head->substr(8));
        for (int i = 0; i < count; ++i) {
            const std::optional<std::string> line = program_->WaitForLine("window ", kTimeout);
            if (!line) break;
            Window w{};
            int consumed = 0;
            std::sscanf(line->c_str(), "window %d,%d,%d,%d area %d,%d,%d,%d %n", &w.left, &w.top,
                        &w.right, &w.bottom, &w.areaLeft, &w.areaTop, &w.areaRight, &w.areaBottom,
                        &consumed);
            w.name = line->substr(static_cast<size_t>(consumed));
            windows.push_back(w);
        }
        return windows;
    }

    // Waits until a window named `name` is on screen (or, with `shown` false, none is); the
    // windows then on screen.
    std::vector<Window> WaitForWindow(const std::string& name, bool shown = true)
    {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::vector<Window> windows;
        do {
            windows = Windows();
            const bool found = std::any_of(windows.begin(), windows.end(),
                                           [&](const Window& w) { return w.name == name; });
            if (found == shown) return windows;
        } while (std::chrono::steady_clock::now() < end);
        std::string onScreen;
        for (const Window& w : windows) {
            onScreen += " " + w.name + "@" + std::to_string(w.left) + "," + std::to_string(w.top) +
                        "," + std::to_string(w.right) + "," + std::to_string(w.bottom);
        }
        ADD_FAILURE() << name << (shown ? " never opened" : " never closed")
                      << "; on screen:" << onScreen;
        return windows;
    }

    // Opens a popup with `command`, checks every window then on screen, and closes the popup
    // with `close`.
    void CheckPopup(const std::string& what, const std::string& command, const std::string& name,
                    const std::string& close)
    {
        Send(command);
        const std::vector<Window> windows = WaitForWindow(name);
        for (const Window& w : windows) {
            const std::string where = what + ": " + w.name + " at " + std::to_string(w.left) + "," +
                                      std::to_string(w.top) + "," + std::to_string(w.right) + "," +
                                      std::to_string(w.bottom);
            EXPECT_GT(w.right - w.left, 0) << where << " has no width";
            EXPECT_GT(w.bottom - w.top, 0) << where << " has no height";
            EXPECT_TRUE(w.left >= w.areaLeft && w.top >= w.areaTop && w.right <= w.areaRight &&
                        w.bottom <= w.areaBottom)
                << where << " is not inside the work area " << w.areaLeft << "," << w.areaTop << ","
                << w.areaRight << "," << w.areaBottom;
            EXPECT_NEAR(w.areaRight - w.areaLeft, areaWidth_, 2.0) << where;
            EXPECT_NEAR(w.areaBottom - w.areaTop, areaHeight_, 2.0) << where;
        }
        ++checked_;
        if (!close.empty()) {
            Send(close);
            WaitForWindow(name, false);
        }
    }

    std::vector<unsigned> Lists()
    {
        std::vector<unsigned> ids;
        Send("lists");
        const std::optional<std::string> line = program_->WaitForLine("lists", kTimeout);
        if (!line) return ids;
        std::istringstream words(line->substr(5));
        for (unsigned id = 0; words >> id;) ids.push_back(id);
        return ids;
    }

    static std::string ShowPage(int page)
    {
        return "click main " + std::to_string(kTabs) + " " + std::to_string(page);
    }

    std::string dir_;
    std::unique_ptr<apptest::ChildProgram> keyboard_;
    std::unique_ptr<apptest::ChildProgram> program_;
    double areaWidth_ = 0;
    double areaHeight_ = 0;
    int checked_ = 0;
};

TEST_P(PopupPlacementProcessTest, EveryPopupOpensInsideTheWorkArea)
{
    // The window alone first.
    CheckPopup("main window", "where 0", "Tolvenic", "");
    std::set<unsigned> listsOpened;
    for (const auto& page : kPages) {
        const std::string tab = "page " + std::to_string(page.page);
        Send(ShowPage(page.page));
        for (const unsigned id : Lists()) {
            // The frame's lists are the same on every page.
            if (!listsOpened.insert(id).second) continue;
            CheckPopup(tab + " list " + std::to_string(id), "click main " + std::to_string(id),
                       "ComboWnd", "escape popup");
        }
        if (page.profileMenu != 0) {
            CheckPopup(tab + " profile menu", "click main " + std::to_string(page.profileMenu),
                       "Menu Window", "escape Menu_Window");
        }
    }
    EXPECT_GE(listsOpened.size(), 8u) << "the pages' drop-down lists were not all found";

    // Each advanced-key editor. The DKS one, given a key, shows its value page with its
    // explanations and stroke picker, and is left with its reset button; a pair's one asked to
    // go on with one key only tells so in a message box.
    Send(ShowPage(kAdvancedKeyPage));
    const std::string editor = std::string("click ") + kEditor + " ";
    CheckPopup("advanced-key editor " + std::to_string(kFirstTypeButton),
               "click main " + std::to_string(kFirstTypeButton), kEditor, "");
    Send("click main " + std::to_string(kAdvancedKeyView) + " " + std::to_string(kKeyA));
    Send(editor + std::to_string(kEditorNext));
    // The key clicked on the drawn-smaller view reached the editor: it goes on without asking
    // for a key first.
    const std::vector<Window> afterNext = Windows();
    EXPECT_TRUE(std::none_of(afterNext.begin(), afterNext.end(), [](const Window& w) {
        return w.name == "MessageBox";
    })) << "the click on key A did not reach the editor";
    CheckPopup("editor explanations", editor + std::to_string(kEditorTips), "CustomKeyDKSTipsDlg",
               "close CustomKeyDKSTipsDlg");
    CheckPopup("stroke picker",
               editor + std::to_string(kEditorGrid) + " " + std::to_string(kFirstTravelPoint),
               "CustomKeyStrokeDlg", "close CustomKeyStrokeDlg");
    Send(editor + std::to_string(kEditorReset));
    WaitForWindow(kEditor, false);
    for (unsigned button = kFirstTypeButton + 1; button <= kLastTypeButton; ++button) {
        CheckPopup("advanced-key editor " + std::to_string(button),
                   "click main " + std::to_string(button), kEditor, "");
    }
    CheckPopup("message box", editor + std::to_string(kEditorNext), "MessageBox",
               "click MessageBox " + std::to_string(kMessageBoxButton));

    Send(ShowPage(kMacroPage));
    CheckPopup("macro list menu", "rclick main " + std::to_string(kMacroList) + " 0", "Menu Window",
               "escape Menu_Window");

    Send(ShowPage(kSettingsPage));
    CheckPopup("key tester", "click main " + std::to_string(kKeyTester), "KeyTestDlg",
               "close KeyTestDlg");
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, PopupPlacementProcessTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1366, 768}, Screen{1600, 970},
                                           Screen{1600, 1000}, Screen{1920, 1080}),
                         [](const auto& run) {
                             return std::to_string(run.param.width) + "x" +
                                    std::to_string(run.param.height);
                         });

}  // namespace
