// The real program against a virtual-keyboard process: each popup it opens is owned by the
// main window (an owned dialog or tool window, transient for it), shows a title in the user's
// language rather than its internal name, and answers the keys a box of its kind answers. Run
// on Qt's offscreen desktop, and on a virtual X server (Xvfb), where the X11 properties a window
// manager and a taskbar read are checked too; without Xvfb or xprop that run is skipped.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ChildProgram.h"
#include "app/MainWindowControls.h"
#include "app/ProgramProcessFixture.h"
#include "app/ProgramStates.h"
#include "app/advanced_keys/AdvKeyPageControls.h"
#include "app/keys/KeyPageControls.h"
#include "keys/AdvKeyEditorIds.h"
#include "platform/os/SingleInstance.h"
#include "support/CommandOutput.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kTimeout = apptest::kProgramTimeout;
// How long a popup may take to open or close.
constexpr auto kPopupTimeout = std::chrono::seconds(20);
constexpr const char* kMain = "Tolvenic";

// The controls clicked, by the program's own ids: the pages' tabs and the key page's profile
// menu, the advanced-key page's type buttons and key view, the editor's next, cancel,
// explanation buttons and its DKS grid (whose travel-point cell opens the stroke picker), the
// settings page's factory reset and key tester.
constexpr unsigned kTabs = MainId::kTabCtrl;
constexpr int kAdvancedKeyPage = 2;
constexpr int kSettingsPage = 6;
constexpr unsigned kDksButton = AdvKeyPageId::kFirstTypeButton;
constexpr unsigned kOksButton = AdvKeyPageId::kLastTypeButton;
constexpr int kKeyA = 0x04;
constexpr const char* kEditor = "CustomKeyDKSDlg";
constexpr int kFirstTravelPoint = 4;
// English texts of the titles: the key tester, the DKS explanations, the stroke picker, the
// caption of the box asking for a key, the factory reset's question.
constexpr int kKeyTestTitle = 800;
constexpr int kAboutDks = 720;
constexpr int kStrokeTitle = 735;
constexpr int kNoKeyCaption = 1100;
constexpr int kResetCaption = 281;

struct Owner {
    std::string name, kind, owner, title;
    unsigned long long id = 0;
};

std::string LanguageText(int id)
{
    std::ifstream file(std::string(std::getenv("TV_SOURCE_DIR")) + "/data/language/1033.lan");
    const std::string key = std::to_string(id) + "=";
    for (std::string line; std::getline(file, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind(key, 0) == 0) return line.substr(key.size());
    }
    return {};
}

using testsupport::CommandOutput;

bool HaveTool(const std::string& name)
{
    return std::system(("command -v " + name + " >/dev/null 2>&1").c_str()) == 0;
}

class PopupOwnershipProcessTest : public ::testing::TestWithParam<bool>,
                                  protected apptest::ProgramProcessFixture {
protected:
    void SetUp() override
    {
        x11_ = GetParam();
        if (x11_ && !(HaveTool("Xvfb") && HaveTool("xprop"))) GTEST_SKIP() << "no Xvfb or xprop";
        ASSERT_TRUE(MakeFolder());
        std::string platform = "QT_QPA_PLATFORM=offscreen";
        std::string display = "DISPLAY";
        if (x11_) {
            xvfb_ = std::make_unique<apptest::ChildProgram>(
                CommandOutput("command -v Xvfb | tr -d '\\n'"),
                std::vector<std::string>{"-displayfd", "1", "-screen", "0", "1600x1000x24",
                                         "-nolisten", "tcp"},
                std::vector<std::string>{});
            const std::optional<std::string> number = xvfb_->WaitForLine("", kTimeout);
            ASSERT_TRUE(number.has_value()) << "Xvfb did not start";
            display_ = ":" + *number;
            platform = "QT_QPA_PLATFORM=xcb";
            display = "DISPLAY=" + display_;
        }
        ASSERT_TRUE(StartKeyboard());
        program_ = std::make_unique<apptest::ChildProgram>(
            TV_PROGRAM_PATH, std::vector<std::string>{},
            std::vector<std::string>{"XDG_DATA_HOME=" + dir_ + "/data",
                                     "XDG_CONFIG_HOME=" + dir_ + "/config", "TV_STARTUP_REPORT=1",
                                     "TV_TEST_ENTRY=1", "ASAN_OPTIONS=detect_leaks=0", platform,
                                     display, "TOLVENIC_VIRTUAL_KEYBOARD_DIR=" + dir_});
        ASSERT_TRUE(apptest::WaitForProgramState(*program_, apptest::kStateLoaded));
    }

    void TearDown() override
    {
        if (program_) {
            os::SendInstanceCommand(apptest::kProgramDeviceName, "exit 610");
            program_->WaitForExit(kTimeout);
        }
        EndAll();
        xvfb_.reset();
    }

    static void Send(const std::string& command)
    {
        ASSERT_TRUE(os::SendInstanceCommand(apptest::kProgramDeviceName, command)) << command;
    }

    std::map<std::string, Owner> Owners()
    {
        std::map<std::string, Owner> owners;
        if (!os::SendInstanceCommand(apptest::kProgramDeviceName, "owners")) return owners;
        const std::optional<std::string> head = program_->WaitForLine("owners ", kTimeout);
        if (!head) return owners;
        const int count = std::stoi(head->substr(7));
        for (int i = 0; i < count; ++i) {
            const std::optional<std::string> line = program_->WaitForLine("owner\t", kTimeout);
            if (!line) break;
            std::istringstream fields(line->substr(6));
            Owner w;
            std::string id;
            std::getline(fields, w.name, '\t');
            std::getline(fields, w.kind, '\t');
            std::getline(fields, w.owner, '\t');
            std::getline(fields, id, '\t');
            std::getline(fields, w.title);
            w.id = std::stoull(id);
            owners[w.name] = w;
        }
        return owners;
    }

    // Waits until a window named `name` is on screen (or, with `shown` false, is not).
    std::map<std::string, Owner> WaitFor(const std::string& name, bool shown = true)
    {
        const auto end = std::chrono::steady_clock::now() + kPopupTimeout;
        std::map<std::string, Owner> owners;
        do {
            owners = Owners();
            if (owners.count(name) == (shown ? 1u : 0u)) return owners;
            std::this_thread::sleep_for(20ms);
        } while (std::chrono::steady_clock::now() < end);
        ADD_FAILURE() << name << (shown ? " never opened" : " never closed");
        return owners;
    }

    // Opens a popup with `command`; checks that it belongs to the main window, as the kind
    // given, with `title`, also as the X server has it.
    void CheckOwned(const std::string& command, const std::string& name, const std::string& kind,
                    const std::string& title)
    {
        Send(command);
        std::map<std::string, Owner> owners = WaitFor(name);
        if (!owners.count(name) || !owners.count(kMain)) return;
        const Owner& popup = owners[name];
        EXPECT_EQ(popup.kind, kind) << name;
        EXPECT_EQ(popup.owner, kMain) << name;
        EXPECT_EQ(popup.title, title) << name;
        EXPECT_FALSE(title.empty()) << name;
        if (!x11_) return;
        const std::string props =
            CommandOutput("DISPLAY=" + display_ + " xprop -id " + std::to_string(popup.id) +
                          " WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_NAME");
        char mainId[32];
        std::snprintf(mainId, sizeof mainId, "0x%llx", owners[kMain].id);
        EXPECT_NE(props.find("WM_TRANSIENT_FOR(WINDOW): window id # " + std::string(mainId)),
                  std::string::npos)
            << name << ":\n"
            << props;
        const std::string type =
            kind == "tool" ? "_NET_WM_WINDOW_TYPE_UTILITY" : "_NET_WM_WINDOW_TYPE_DIALOG";
        EXPECT_NE(props.find("_NET_WM_WINDOW_TYPE(ATOM) = " + type), std::string::npos)
            << name << ":\n"
            << props;
        EXPECT_NE(props.find("_NET_WM_NAME(UTF8_STRING) = \"" + title + "\""), std::string::npos)
            << name << ":\n"
            << props;
        if (kind == "tool") {
            EXPECT_NE(props.find("_NET_WM_STATE_SKIP_TASKBAR"), std::string::npos) << props;
        }
    }

    // `key` ("return", "enter", "escape") on window `name` closes it, or, with `closes` false,
    // leaves it open.
    void Press(const std::string& key, const std::string& name, bool closes = true)
    {
        std::string target = name;
        for (char& c : target)
            if (c == ' ') c = '_';
        Send(key + " " + target);
        if (closes) {
            WaitFor(name, false);
        } else {
            std::this_thread::sleep_for(300ms);
            EXPECT_EQ(Owners().count(name), 1u) << key << " closed " << name;
        }
    }

    static std::string ShowPage(int page)
    {
        return "click main " + std::to_string(kTabs) + " " + std::to_string(page);
    }

    bool x11_ = false;
    std::string display_;
    std::unique_ptr<apptest::ChildProgram> xvfb_;
};

TEST_P(PopupOwnershipProcessTest, PopupsAreOwnedTitledAndAnswerTheirKeys)
{
    const std::map<std::string, Owner> start = WaitFor(kMain);
    ASSERT_EQ(start.count(kMain), 1u);
    EXPECT_EQ(start.at(kMain).kind, "window");
    EXPECT_EQ(start.at(kMain).owner, "");
    EXPECT_EQ(start.at(kMain).title, kMain);

    CheckOwned("click main " + std::to_string(KeyPageId::kProfileMenu), "Menu Window", "tool",
               kMain);
    Press("escape", "Menu Window");

    // The advanced-key editor of a DKS key, its explanations and its stroke picker; they are
    // made with the editor, a child of the main window, as their parent.
    const std::string editor = std::string("click ") + kEditor + " ";
    Send(ShowPage(kAdvancedKeyPage));
    Send("click main " + std::to_string(kDksButton));
    WaitFor(kEditor);
    Send("click main " + std::to_string(AdvKeyPageId::kKeyboard) + " " + std::to_string(kKeyA));
    Send(editor + std::to_string(AdvKeyEditorId::kNext));
    const std::string tips = editor + std::to_string(AdvKeyEditorId::kTips);
    for (const char* key : {"return", "enter", "escape"}) {
        CheckOwned(tips, "CustomKeyDKSTipsDlg", "dialog", LanguageText(kAboutDks));
        Press(key, "CustomKeyDKSTipsDlg");
    }
    CheckOwned(
        editor + std::to_string(AdvKeyEditorId::kDks) + " " + std::to_string(kFirstTravelPoint),
        "CustomKeyStrokeDlg", "dialog", LanguageText(kStrokeTitle));
    Send("close CustomKeyStrokeDlg");
    WaitFor("CustomKeyStrokeDlg", false);
    Send(editor + std::to_string(AdvKeyEditorId::kCancel));
    WaitFor(kEditor, false);

    // A notice: the OKS editor, which takes two keys, asked to go on with one. Return, Enter and
    // Escape each close it.
    Send("click main " + std::to_string(kOksButton));
    WaitFor(kEditor);
    for (const char* key : {"return", "enter", "escape"}) {
        CheckOwned(editor + std::to_string(AdvKeyEditorId::kNext), "MessageBox", "tool",
                   LanguageText(kNoKeyCaption));
        Press(key, "MessageBox");
    }
    Send(editor + std::to_string(AdvKeyEditorId::kCancel));
    WaitFor(kEditor, false);

    // A question: Return leaves it to the buttons, Escape answers No.
    Send(ShowPage(kSettingsPage));
    CheckOwned("click main " + std::to_string(MainId::kSetFactoryReset), "MessageBox", "tool",
               LanguageText(kResetCaption));
    Press("return", "MessageBox", false);
    Press("escape", "MessageBox");

    CheckOwned("click main " + std::to_string(MainId::kSetKeyTestButton), "KeyTestDlg", "dialog",
               LanguageText(kKeyTestTitle));
    Send("close KeyTestDlg");
    WaitFor("KeyTestDlg", false);
}

INSTANTIATE_TEST_SUITE_P(Desktops, PopupOwnershipProcessTest, ::testing::Values(false, true),
                         [](const auto& run) { return run.param ? "Xvfb" : "Offscreen"; });

}  // namespace
