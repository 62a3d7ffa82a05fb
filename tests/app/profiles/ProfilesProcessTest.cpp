// The real program on a fresh data folder against a virtual-keyboard process, driven by clicks
// on its controls (the program's scripted-input entry): every key-page change and every profile
// change ends in the keyboard's key tables.
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "KeyboardClient.h"
#include "KeyboardMemory.h"
#include "app/AppTestSupport.h"
#include "app/CUIMessageBox.h"
#include "app/ChildProgram.h"
#include "app/ControlCommands.h"
#include "app/MainWindowControls.h"
#include "app/ProgramStates.h"
#include "app/advanced_keys/AdvKeyPageControls.h"
#include "app/keys/KeyPageControls.h"
#include "app/lighting/LightPageControls.h"
#include "app/macros/MacroPageControls.h"
#include "app/performance/PerfPageControls.h"
#include "keys/AdvKeyEditorIds.h"
#include "platform/os/SingleInstance.h"
#include "platform/text/Utf8.h"

namespace {

using apptest::ClickIn;
using apptest::ClickMain;
using apptest::Pick;
using apptest::TypeInto;

using namespace std::chrono_literals;
namespace fs = std::filesystem;

constexpr auto kTimeout = apptest::kProgramTimeout;
// How long a test waits for the program to show a report of the keyboard before the keyboard
// sends it again.
constexpr std::chrono::milliseconds kReportResend = 1s;
constexpr const wchar_t* kDeviceName = apptest::kProgramDeviceName;
constexpr const char* kLoaded = apptest::kStateLoaded;
constexpr const char* kNoKeyboard = apptest::kStateNoKeyboard;

// Key usages of the factory layout.
constexpr int kKeyEsc = 0x29;
constexpr int kKeyA = 0x04;
constexpr int kKeyB = 0x05;
constexpr int kKeyE = 0x08;
constexpr int kKeyQ = 0x14;
constexpr int kKeyW = 0x1A;
constexpr int kKeyF10 = 0x43;
constexpr int kKeyFn = 0xFF;
// Palette: the media tab and two of its tiles.
constexpr int kMediaTab = 1;
constexpr int kVolumeUp = 0xE9;
constexpr int kPlay = 0xCD;
// Controls of the key page.
const std::string kKeys = ClickMain(KeyPageId::kKeyboard) + " ";
const std::string kTabs = ClickMain(KeyPageId::kTypeTab) + " ";
const std::string kTiles = ClickMain(KeyPageId::kKeyValues) + " ";
const std::string kLayers = ClickMain(KeyPageId::kLayers) + " ";
const std::string kResetKey = ClickMain(KeyPageId::kResetKey);
const std::string kResetLayer = ClickMain(KeyPageId::kResetLayer);
const std::string kProfileMenu = ClickMain(KeyPageId::kProfileMenu);
// Controls of the performance page.
const std::string kPerfSelectAll = ClickMain(PerfPageId::kSelectAll);
const std::string kPerfRapidTrigger = ClickMain(PerfPageId::kRapidTriggerSwitch);
constexpr const char* kFirstProfiles =
    "active=1 current=1 selected=0 items=1:Profile 1|2:Profile 2|3:Profile 3 waiting=0";

// Two hexadecimal digits, as the keyboard's state shows a byte.
std::string Hex(int value)
{
    char text[3];
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

int KeyIndex(int usage)
{
    for (size_t i = 0; i < vkb::kKeyCount; ++i) {
        if (vkb::DefaultKeyUsage(i) == usage) return static_cast<int>(i);
    }
    ADD_FAILURE() << "no key " << usage;
    return 0;
}

// The rows a query gives on the program's database, each as its columns joined by '|'.
std::vector<std::string> StoredRows(const fs::path& dataHome, const char* sql)
{
    std::vector<std::string> rows;
    fs::path file;
    for (const auto& entry : fs::directory_iterator(dataHome / "Tolvenic Files/db")) {
        if (entry.path().filename().string().ends_with("_datav4.db")) file = entry.path();
    }
    sqlite3* db = nullptr;
    sqlite3_stmt* query = nullptr;
    if (!file.empty() &&
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql, -1, &query, nullptr) == SQLITE_OK) {
        while (sqlite3_step(query) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(query); ++c) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, c));
                row += (c > 0 ? "|" : "") + std::string(text != nullptr ? text : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(query);
    sqlite3_close(db);
    return rows;
}

class ProfilesProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tvpr.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        keyboard_ = std::make_unique<apptest::ChildProgram>(
            TV_VIRTUAL_KEYBOARD_PATH, std::vector<std::string>{"--dir", dir_},
            std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0"});
        ASSERT_TRUE(keyboard_->WaitForLine("ready", kTimeout));
        for (const auto& entry : fs::directory_iterator(dir_)) {
            if (entry.path().filename().string().ends_with("MI_01")) socket_ = entry.path();
        }
        ASSERT_FALSE(socket_.empty());
        program_ = std::make_unique<apptest::ChildProgram>(
            ProgramPath(), std::vector<std::string>{},
            // A fresh data folder for every test, also when one process runs several.
            Environment(), ProgramOutput());
        ASSERT_TRUE(WaitForState(kLoaded));
    }

    // What the test reads of the program: its standard output, or its standard error too.
    virtual apptest::ChildProgram::Output ProgramOutput() const
    {
        return apptest::ChildProgram::Output::kStdout;
    }

    // The program started; a fixture of its own may start it from another folder.
    virtual std::string ProgramPath() { return TV_PROGRAM_PATH; }

    // The program's environment; a fixture of its own may add to it.
    virtual std::vector<std::string> Environment() const
    {
        return {"XDG_DATA_HOME=" + dir_ + "/data",
                "XDG_CONFIG_HOME=" + dir_ + "/config",
                "TV_STARTUP_REPORT=1",
                "TV_TEST_ENTRY=1",
                "ASAN_OPTIONS=detect_leaks=0",
                "QT_QPA_PLATFORM=offscreen",
                "TOLVENIC_VIRTUAL_KEYBOARD_DIR=" + dir_};
    }

    // The environment with every file dialog answered with `file` and every message box with
    // its first button, as a user would answer them.
    std::vector<std::string> AnsweringEnvironment(const fs::path& file) const
    {
        std::vector<std::string> environment = ProfilesProcessTest::Environment();
        environment.push_back("TOLVENIC_TEST_FILE_ANSWER=" + file.string());
        environment.push_back("TOLVENIC_TEST_MESSAGE_ANSWER=1");
        return environment;
    }

    void TearDown() override
    {
        if (program_) {
            os::SendInstanceCommand(kDeviceName, "exit 610");
            program_->WaitForExit(kTimeout);
            program_.reset();
        }
        if (keyboard_) {
            kill(keyboard_->Pid(), SIGTERM);
            keyboard_->WaitForExit(kTimeout);
            keyboard_.reset();
        }
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    static void Send(const std::string& command)
    {
        ASSERT_TRUE(os::SendInstanceCommand(kDeviceName, command)) << command;
    }

    bool WaitForState(const std::string& state)
    {
        return apptest::WaitForProgramState(*program_, state);
    }

    std::map<std::string, std::string> KeyboardState() const
    {
        const std::optional<std::string> dump = vkb::QueryState(socket_);
        return dump ? vkb::ParseState(*dump) : std::map<std::string, std::string>{};
    }

    // The 3 bytes of the key on the layer as the keyboard holds them, as hexadecimal.
    std::string KeyBytes(int layer, int usage) const
    {
        const std::string table = KeyboardState()["keymap." + std::to_string(layer)];
        const size_t at = static_cast<size_t>(KeyIndex(usage)) * 6;
        return table.size() >= at + 6 ? table.substr(at, 6) : std::string("missing");
    }

    // The key's user colour as the keyboard holds it, as hexadecimal.
    std::string UserColor(int usage) const
    {
        const std::string table = KeyboardState()["user-colors"];
        const size_t at = static_cast<size_t>(KeyIndex(usage)) * 6;
        return table.size() >= at + 6 ? table.substr(at, 6) : std::string("missing");
    }
    std::string WaitForUserColor(int usage, const std::string& bytes) const
    {
        return WaitForValue([&] { return UserColor(usage); }, bytes);
    }

    // The settings writes the keyboard has taken and its settings byte k, once `writes` of them
    // have arrived and their batch has ended (what was there at the time-out otherwise; -1 for
    // no block).
    std::pair<size_t, int> SettingsAfter(size_t writes, size_t k) const
    {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::pair<size_t, int> seen{0, -1};
        while (std::chrono::steady_clock::now() < end) {
            std::map<std::string, std::string> state = KeyboardState();
            std::istringstream requests(state["request"]);
            size_t count = 0;
            for (std::string line; std::getline(requests, line);) {
                if (line.substr(2, 4) == "5506") ++count;
            }
            const std::string& block = state["settings"];
            seen = {count,
                    block.size() == 64 ? std::stoi(block.substr(k * 2, 2), nullptr, 16) : -1};
            if (count >= writes && state["in-batch"] == "0") break;
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }

    // Waits until the keyboard holds `bytes` for the key and the batch that carried them has
    // ended, so the rest of its table has arrived too; the last bytes seen.
    std::string WaitForKey(int layer, int usage, const std::string& bytes) const
    {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::string seen;
        while (std::chrono::steady_clock::now() < end) {
            seen = KeyBytes(layer, usage);
            if (seen == bytes && KeyboardState()["in-batch"] == "0") break;
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }

    // The first line of the program's answer to `command` that starts with `prefix` and holds
    // `expected`, asking again until it does (or the last answer once `within` has passed).
    std::string WaitForAnswer(const std::string& command, const std::string& prefix,
                              const std::string& expected,
                              std::chrono::milliseconds within = kTimeout)
    {
        const auto end = std::chrono::steady_clock::now() + within;
        std::string seen;
        while (std::chrono::steady_clock::now() < end) {
            Send(command);
            if (const auto line = program_->WaitForLine(prefix, 5s)) seen = *line;
            if (seen.find(expected) != std::string::npos) break;
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }

    // The profile list's report once it contains `expected` (or the last one at the time-out).
    std::string WaitForProfiles(const std::string& expected)
    {
        return WaitForAnswer("profiles", "profiles ", expected);
    }

    // Reads until `read` gives `wanted`; the last value read.
    static std::string WaitForValue(const std::function<std::string()>& read,
                                    const std::string& wanted)
    {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::string seen;
        while (std::chrono::steady_clock::now() < end) {
            seen = read();
            if (seen == wanted) break;
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }

    // Ends the program as the user does and starts it again on the same data folder; the
    // keyboard stays plugged in.
    void Restart()
    {
        Send("exit 610");
        ASSERT_TRUE(program_->WaitForExit(kTimeout).has_value());
        program_ = std::make_unique<apptest::ChildProgram>(
            TV_PROGRAM_PATH, std::vector<std::string>{}, Environment());
        ASSERT_TRUE(WaitForState(kLoaded));
    }

    // Makes a rapid-snap key of the two keys on the advanced-key page (shown) and the layer
    // shown, as the user does: its type button, the two keys, the editor's next and save.
    void MakeRapidSnap(int key1, int key2)
    {
        Send(ClickMain(AdvKeyPageId::kFirstTypeButton + 3));
        Send(ClickMain(AdvKeyPageId::kKeyboard) + " " + std::to_string(key1));
        Send(ClickMain(AdvKeyPageId::kKeyboard) + " " + std::to_string(key2));
        Send(ClickIn("CustomKeyDKSDlg", AdvKeyEditorId::kNext));
        Send(ClickIn("CustomKeyDKSDlg", AdvKeyEditorId::kSave));
    }

    // Gives the key the media tile on the layer shown, as the user does: key, tab, tile.
    void AssignMedia(int usage, int tile)
    {
        Send(kKeys + std::to_string(usage));
        Send(kTabs + std::to_string(kMediaTab));
        Send(kTiles + std::to_string(tile));
    }

    std::string dir_;
    fs::path socket_;
    std::unique_ptr<apptest::ChildProgram> keyboard_;
    std::unique_ptr<apptest::ChildProgram> program_;
};

TEST_F(ProfilesProcessTest, KeyPageChangesEndInTheKeyboardsTables)
{
    // First start: three profiles, the first active, and the keyboard's tables read.
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    int layerReads = 0;
    std::istringstream requests(KeyboardState()["request"]);
    for (std::string line; std::getline(requests, line);) {
        if (line.substr(4, 2) == "08") ++layerReads;
    }
    EXPECT_EQ(layerReads, 8 * 10) << "every layer of the key table read once";

    AssignMedia(kKeyA, kVolumeUp);
    EXPECT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");

    Send(kLayers + std::string("1"));
    AssignMedia(kKeyF10, kPlay);
    EXPECT_EQ(WaitForKey(1, kKeyF10, "30CD00"), "30CD00");
    // The layer goes out whole, with what the load read: the keyboard's own entries stay,
    // its empty ones too.
    EXPECT_EQ(KeyBytes(1, kKeyF10 + 1), "30EA00") << "the keyboard's own volume down";
    EXPECT_EQ(KeyBytes(1, kKeyA), "000000");
    EXPECT_EQ(KeyBytes(0, kKeyA), "30E900");

    // Reset of the selected key on FN layer 1: the keyboard's own default (mute).
    Send(kResetKey);
    EXPECT_EQ(WaitForKey(1, kKeyF10, "30E200"), "30E200");

    // Reset of the whole base layer, confirmed in the message box.
    Send(kLayers + std::string("0"));
    Send(kResetLayer);
    Send(ClickIn("MessageBox", kMessageBoxFirstButtonId));
    EXPECT_EQ(WaitForKey(0, kKeyA, "100004"), "100004");

    // The Dvorak preset (third item) puts the apostrophe where Q was.
    Send(Pick(KeyPageId::kPresetCombo, 2));
    EXPECT_EQ(WaitForKey(0, kKeyQ, "100034"), "100034");
    EXPECT_EQ(KeyBytes(1, kKeyF10), "30E200") << "the preset changes the shown layer only";
}

TEST_F(ProfilesProcessTest, AddSwitchAndDeleteWriteTheWholeProfile)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    AssignMedia(kKeyA, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");

    // Add from the profile menu: a fourth profile with default rows on every layer.
    Send(kProfileMenu);
    Send("click Menu_Window 101");
    const std::string added =
        "active=4 current=4 selected=3 items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 "
        "waiting=0";
    EXPECT_NE(WaitForProfiles(added).find(added), std::string::npos);
    // The switch's wait dialog may have been closed by the key write still running before it,
    // so the keyboard's own bytes are waited for.
    EXPECT_EQ(WaitForKey(0, kKeyA, "100004"), "100004");
    // Its FN layers are the keyboard's own defaults: mute on F10, nothing on A.
    EXPECT_EQ(WaitForKey(1, kKeyF10, "30E200"), "30E200");
    EXPECT_EQ(KeyBytes(1, kKeyA), "000000");
    EXPECT_EQ(KeyBytes(0, kKeyFn), "F0FF01");

    // Switch back to the first profile in the combobox.
    Send(Pick(KeyPageId::kProfileCombo, 0));
    const std::string switched =
        "active=1 current=1 selected=0 items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 "
        "waiting=0";
    EXPECT_NE(WaitForProfiles(switched).find(switched), std::string::npos);
    EXPECT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
    EXPECT_EQ(WaitForKey(1, kKeyF10, "30E200"), "30E200") << "profile 1 holds FN1 as read";

    // Delete the first profile: the new first one becomes active and goes to the keyboard.
    Send(kProfileMenu);
    Send("click Menu_Window 102");
    const std::string deleted =
        "active=2 current=2 selected=0 items=2:Profile 2|3:Profile 3|4:Profile 4 waiting=0";
    EXPECT_NE(WaitForProfiles(deleted).find(deleted), std::string::npos);
    EXPECT_EQ(WaitForKey(0, kKeyA, "100004"), "100004");
    // Made at the first start before the keyboard was read, it took the keyboard's FN layers
    // once they were.
    EXPECT_EQ(WaitForKey(1, kKeyF10, "30E200"), "30E200");
    EXPECT_EQ(KeyBytes(1, kKeyA), "000000");
}

// A handle that fails while the keyboard stays plugged in (no removal is told) is taken as a
// removal: the program finds the keyboard again, loads it, and the next change reaches it.
// Also on the lighting page, whose idle step previews the live colours, and with the window
// hidden in the tray.
TEST_F(ProfilesProcessTest, AHandleFailingWithoutARemovalFindsTheKeyboardAgain)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    struct Case {
        const char* where;
        std::vector<std::string> clicks;
        const char* loaded;  // the state once loaded again
    };
    const Case cases[] = {
        {"key page", {}, kLoaded},
        {"lighting page",
         {ClickMain(MainId::kTabCtrl, 4)},
         "opened=1 page=4 tabs=1 panel=0 status=821"},
        {"hidden",
         {ClickMain(MainId::kTabCtrl, 6), ClickMain(MainId::kSetExitToTray),
          ClickMain(MainId::kCloseButton)},
         "opened=1 page=6 tabs=1 panel=0 status=821"},
    };
    for (const Case& c : cases) {
        for (const std::string& click : c.clicks) Send(click);
        Send("profiles");  // answered once the clicks are handled
        ASSERT_TRUE(program_->WaitForLine("profiles ", kTimeout)) << c.where;
        ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
        ASSERT_EQ(vkb::SendControl(socket_.string(), "fail-handles"), "ok");
        ASSERT_TRUE(WaitForState(kNoKeyboard))
            << c.where << ": the failed handle is not taken as a removal";
        ASSERT_TRUE(WaitForState(c.loaded)) << c.where << ": the keyboard is not found again";
        int infoRequests = 0;
        std::istringstream requests(KeyboardState()["request"]);
        for (std::string line; std::getline(requests, line);) {
            if (line.substr(4, 2) == "03") ++infoRequests;
        }
        EXPECT_GE(infoRequests, 1) << c.where << ": the keyboard's interface is asked anew";
        if (c.clicks.empty()) {
            AssignMedia(kKeyA, kVolumeUp);
            EXPECT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
        }
    }
}

// The performance page shares the profile list and its scripted clicks: marking every key and
// turning rapid trigger off ends in the keyboard's performance table.
TEST_F(ProfilesProcessTest, PerformancePageChangesEndInTheKeyboardsPerformanceTable)
{
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // A key's 8 bytes in the performance table: byte 1 is its rapid-trigger mode.
    const auto mode = [&](int usage) {
        const std::string table = KeyboardState()["key-perf"];
        const size_t at = static_cast<size_t>(KeyIndex(usage)) * 16 + 2;
        return table.size() >= at + 2 ? table.substr(at, 2) : std::string("missing");
    };
    const auto waitForModes = [&](const std::string& expected) {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < end) {
            if (mode(kKeyA) == expected && mode(kKeyQ) == expected) return true;
            std::this_thread::sleep_for(20ms);
        }
        return false;
    };
    // Rapid trigger off for every marked key, then on again.
    Send(kPerfSelectAll);
    Send(kPerfRapidTrigger);
    EXPECT_TRUE(waitForModes("00")) << mode(kKeyA) << " " << mode(kKeyQ);
    Send(kPerfRapidTrigger);
    EXPECT_TRUE(waitForModes("01")) << mode(kKeyA) << " " << mode(kKeyQ);
}

// The macro page in the real program: a recording from keys typed into its window, an export
// and an import through the file dialog's test answer, each ending in the keyboard's macro
// memory or the file written.
class MacroProcessTest : public ProfilesProcessTest {
protected:
    MacroProcessTest()
    {
        file_ = fs::temp_directory_path() / ("tv-macro-" + std::to_string(getpid()) + ".xml");
    }
    std::vector<std::string> Environment() const override { return AnsweringEnvironment(file_); }
    ~MacroProcessTest() override
    {
        std::error_code ec;
        fs::remove(file_, ec);
    }

    // The macro memory's bytes [from, from + count) as hexadecimal, once they read `expected`
    // (or the last ones seen at the time-out).
    std::string WaitForMacroBytes(size_t from, size_t count, const std::string& expected) const
    {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::string seen;
        while (std::chrono::steady_clock::now() < end) {
            const std::string memory = KeyboardState()["macros"];
            seen = memory.size() >= (from + count) * 2 ? memory.substr(from * 2, count * 2)
                                                       : std::string("missing");
            // The rest of the memory arrives with the same batch.
            if (seen == expected && KeyboardState()["in-batch"] == "0") break;
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }
    // The flag and key bytes of the macro memory's steps from `first`, delays left out.
    std::string StepKinds(size_t first, size_t steps) const
    {
        const std::string memory = KeyboardState()["macros"];
        std::string kinds;
        for (size_t i = 0; i < steps; ++i) {
            const size_t at = (64 + (first + i) * 4 + 2) * 2;
            kinds += memory.size() >= at + 4 ? memory.substr(at, 4) : "----";
        }
        return kinds;
    }

    fs::path file_;
};

TEST_F(MacroProcessTest, RecordingExportAndImportEndInTheKeyboardAndTheFile)
{
    // Recording into the first macro: A, then right Shift, typed into the window.
    Send(ClickMain(MacroPageId::kStartRecording));
    for (const char* key : {"key 38 down", "key 38 up", "key 62 down", "key 62 up"}) Send(key);
    Send(ClickMain(MacroPageId::kStopRecording));
    // Macro 1 holds four steps, the eight others start behind them.
    EXPECT_EQ(WaitForMacroBytes(0, 4, "40005000"), "40005000");
    EXPECT_EQ(StepKinds(0, 4), "4204020441208120") << "A down, A up, right Shift down, up (last)";

    // The save's wait dialog holds the window until the worker is done with the write, which
    // is a moment after the keyboard has the bytes: the export is clicked once it has gone.
    ASSERT_NE(WaitForProfiles(" waiting=0").find(" waiting=0"), std::string::npos);
    Send(ClickMain(MacroPageId::kExportMacro));
    std::string written;
    for (const auto end = std::chrono::steady_clock::now() + kTimeout;
         std::chrono::steady_clock::now() < end && written.find("</macro>") == std::string::npos;
         std::this_thread::sleep_for(20ms)) {
        std::ifstream in(file_, std::ios::binary);
        written.assign(std::istreambuf_iterator<char>(in), {});
    }
    EXPECT_NE(written.find("<macroinfo name=\"M 1\" times=\"1\" type=\"1\""), std::string::npos)
        << written;
    EXPECT_NE(written.find("<item desc=\"RShift\" type=\"3\" value=\"229\""), std::string::npos)
        << written;

    // The import is a tenth macro: its steps follow the first macro's in the memory.
    Send(ClickMain(MacroPageId::kImportMacro));
    EXPECT_EQ(WaitForMacroBytes(18, 2, "5000"), "5000");
    EXPECT_EQ(StepKinds(4, 4), "4204020441208120");
}

// The macro page's file buttons with files that cannot be read or written: each refusal is
// told once, as one of a macro file, and a failed export leaves no file behind. The file
// dialogs answer `files/macro.xml` in the test's folder.
class MacroFileProcessTest : public ProfilesProcessTest {
protected:
    std::vector<std::string> Environment() const override { return AnsweringEnvironment(File()); }
    apptest::ChildProgram::Output ProgramOutput() const override
    {
        return apptest::ChildProgram::Output::kWithErrors;
    }
    fs::path Folder() const { return fs::path(dir_) / "files"; }
    fs::path File() const { return Folder() / "macro.xml"; }

    // The message boxes the click shows: their lines, read until the program has handled it.
    std::vector<std::string> MessagesOf(const std::string& click)
    {
        Send(click);
        Send("profiles");
        std::vector<std::string> messages;
        while (const auto line = program_->WaitForLine("", kTimeout)) {
            if (line->starts_with("profiles ")) break;
            if (line->starts_with("message box ")) messages.push_back(*line);
        }
        return messages;
    }
    // One message box with that caption whose text holds `text`.
    static void ExpectToldOnce(const std::vector<std::string>& messages, const std::string& caption,
                               const std::string& text)
    {
        ASSERT_EQ(messages.size(), 1u) << (messages.empty() ? "nothing told" : messages.back());
        EXPECT_NE(messages[0].find("caption=\"" + caption + "\""), std::string::npos)
            << messages[0];
        EXPECT_NE(messages[0].find(text), std::string::npos) << messages[0];
    }
    // What stands at the folder of the file: each path under it, a file with its content.
    std::vector<std::string> Listing() const
    {
        std::vector<std::string> found;
        const auto note = [&found](const fs::path& path) {
            std::ostringstream text;
            if (fs::is_regular_file(path)) text << std::ifstream(path, std::ios::binary).rdbuf();
            found.push_back(path.string() + " " + text.str());
        };
        if (fs::exists(Folder())) note(Folder());
        if (fs::is_directory(Folder())) {
            for (const auto& entry : fs::recursive_directory_iterator(Folder())) note(entry);
        }
        std::sort(found.begin(), found.end());
        return found;
    }
    size_t StoredMacros() const
    {
        return StoredRows(fs::path(dir_) / "data", "SELECT macro_id FROM t_macro_data").size();
    }
    static inline const std::string kImport = ClickMain(MacroPageId::kImportMacro);
    static inline const std::string kExport = ClickMain(MacroPageId::kExportMacro);
    static inline const std::string kNewMacro = ClickMain(MacroPageId::kNewMacro);
};

TEST_F(MacroFileProcessTest, RefusedMacroFilesAndFailedExportsAreToldOnce)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kTabCtrl, 3));
    ASSERT_EQ(StoredMacros(), 9u);
    const std::string header =
        "<macro><macroinfo name=\"Big\" times=\"1\" type=\"1\" delaytime=\"0\"/>";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case bad[] = {
        {"damaged", [&] { apptest::WriteText(File(), "<macro><macroinfo name=\"M\" times=\"1"); }},
        {"binary", [&] { apptest::WriteText(File(), std::string("\x00\xFF\xFE\x01\x80<", 6)); }},
        {"endless", [&] { fs::create_symlink("/dev/zero", File()); }},
        {"a folder", [&] { fs::create_directory(File()); }},
        {"too large",
         [&] { apptest::WriteText(File(), header + std::string(2 << 20, ' ') + "</macro>"); }},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        fs::create_directory(Folder());
        c.make();
        ExpectToldOnce(MessagesOf(kImport), "Import macro",
                       "Choose a macro file exported by this program.");
        EXPECT_EQ(StoredMacros(), 9u);
    }

    // Exports that cannot be written; nothing is left where the file was to go.
    const Case unwritable[] = {
        {"a folder that does not exist", [] {}},
        {"a folder in the file's place", [&] { fs::create_directories(File()); }},
        {"a file in the folder's place", [&] { apptest::WriteText(Folder(), "keep"); }},
    };
    for (const Case& c : unwritable) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Folder());
        c.make();
        const std::vector<std::string> before = Listing();
        ExpectToldOnce(MessagesOf(kExport), "Export macro", "could not be saved to this file");
        EXPECT_EQ(Listing(), before) << "something was left where the file was to go";
    }

    // The keyboard's 32 macros: a new macro and an imported one are refused under the page's
    // own caption.
    for (size_t macros = 9; macros < 32; ++macros) Send(kNewMacro);
    ExpectToldOnce(MessagesOf(kNewMacro), "Macros", "at most 32 macros");
    fs::remove_all(Folder());
    fs::create_directory(Folder());
    apptest::WriteText(File(), header + "</macro>");
    ExpectToldOnce(MessagesOf(kImport), "Macros", "at most 32 macros");
    EXPECT_EQ(StoredMacros(), 32u);
}

// The lighting page's handlers, clicked and typed as the user does, each ending in the
// keyboard's settings block (data bytes 8-16 are characters 16-33 of `settings`) or its
// user-colour table.
class LightingProcessTest : public ProfilesProcessTest {
protected:
    // Data bytes 8-16 of the keyboard's settings block, as hexadecimal.
    std::string Lighting() const
    {
        const std::string block = KeyboardState()["settings"];
        return block.size() >= 34 ? block.substr(16, 18) : std::string("missing");
    }
    std::string WaitForLighting(const std::string& bytes) const
    {
        return WaitForValue([&] { return Lighting(); }, bytes);
    }
    // The requests the keyboard took since the last clear, counted by command byte.
    std::map<std::string, int> RequestCounts() const
    {
        std::map<std::string, int> counts;
        std::istringstream requests(KeyboardState()["request"]);
        for (std::string line; std::getline(requests, line);) {
            if (line.size() >= 6) ++counts[line.substr(4, 2)];
        }
        return counts;
    }
    void ShowLightingPage()
    {
        EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
        Send(ClickMain(MainId::kTabCtrl) + " " + std::to_string(kLightingTab));
    }

    static constexpr int kLightingTab = 4;
    // Rows of the mode list: music, user colours, then the effects from 1.
    static std::string Mode(int row)
    {
        return ClickMain(LightPageId::kModeList) + " " + std::to_string(row);
    }
};

TEST_F(LightingProcessTest, EachHandlerEndsInTheKeyboardsLightingAndColours)
{
    ShowLightingPage();
    // Mode 6 (row 7) with its default values: brightness 100, speed 4, red, colourful.
    Send(Mode(7));
    EXPECT_EQ(WaitForLighting("066400000100FF0000"), "066400000100FF0000");
    Send(ClickMain(LightPageId::kSpeed));                 // the middle level: 2
    Send(ClickMain(LightPageId::kDirectionPairs[0][0]));  // right
    EXPECT_EQ(WaitForLighting("066402010100FF0000"), "066402010100FF0000");
    Send(ClickMain(LightPageId::kBrightness));  // the slider's middle
    EXPECT_TRUE(WaitForValue([&] { return Lighting().substr(2, 2) < "40" ? "moved" : ""; },
                             "moved") == "moved")
        << Lighting();
    const std::string brightness = Lighting().substr(2, 2);
    Send(ClickMain(LightPageId::kColorful));  // colourful off: red
    EXPECT_EQ(WaitForLighting("06" + brightness + "02010000FF0000"),
              "06" + brightness + "02010000FF0000");
    Send(ClickMain(LightPageId::kFirstColorButton + 12));  // white
    EXPECT_EQ(WaitForLighting("06" + brightness + "02010000FFFFFF"),
              "06" + brightness + "02010000FFFFFF");
    Send(TypeInto(LightPageId::kGreenEdit, "0"));
    EXPECT_EQ(WaitForLighting("06" + brightness + "02010000FF00FF"),
              "06" + brightness + "02010000FF00FF");

    // Off, a mode chosen meanwhile (mode 2, row 3), on: that mode.
    Send(ClickMain(LightPageId::kEnableSwitch));
    EXPECT_EQ(WaitForValue([&] { return Lighting().substr(0, 2); }, "FF"), "FF");
    Send(Mode(3));
    Send(ClickMain(LightPageId::kEnableSwitch));
    EXPECT_EQ(WaitForValue([&] { return Lighting().substr(0, 2); }, "02"), "02");

    // User colours: every key red, then A white; the "Gaming" preset; reset.
    Send(Mode(1));
    EXPECT_EQ(WaitForValue([&] { return Lighting().substr(0, 2); }, "00"), "00");
    Send(ClickMain(LightPageId::kSelectAll));
    Send(ClickMain(LightPageId::kFirstColorButton + 2));
    EXPECT_EQ(WaitForUserColor(kKeyEsc, "FF0505"), "FF0505");
    Send(ClickMain(LightPageId::kSelectNone));
    Send(ClickMain(LightPageId::kKeyboard) + " " + std::to_string(kKeyA));
    Send(ClickMain(LightPageId::kFirstColorButton + 12));
    EXPECT_EQ(WaitForUserColor(kKeyA, "FFFFFF"), "FFFFFF");
    EXPECT_EQ(UserColor(kKeyEsc), "FF0505");
    Send(Pick(LightPageId::kPresetCombo, 3));
    EXPECT_EQ(WaitForUserColor(kKeyA, "FF1414"), "FF1414");
    EXPECT_EQ(WaitForUserColor(kKeyEsc, "FF8C00"), "FF8C00");
    Send(ClickMain(LightPageId::kReset));
    EXPECT_EQ(WaitForValue([&] { return Lighting().substr(0, 2); }, "01"), "01");
}

TEST_F(LightingProcessTest, PreviewReadsTheLiveColoursOnlyAndStopsWhileMinimised)
{
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
    ShowLightingPage();
    // The page's own first write (the settings block) done, the preview reads on its own.
    EXPECT_EQ(WaitForValue([&] { return RequestCounts()["06"] > 0 ? "written" : ""; }, "written"),
              "written");
    const auto reads = [&] { return RequestCounts()["DE"]; };
    EXPECT_EQ(WaitForValue([&] { return reads() > 0 ? "reading" : ""; }, "reading"), "reading");
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
    EXPECT_EQ(WaitForValue([&] { return reads() >= 70 ? "reading" : ""; }, "reading"), "reading");
    const std::map<std::string, int> counts = RequestCounts();
    for (const auto& [command, count] : counts) {
        EXPECT_TRUE(command == "DE" || command == "01" || command == "02")
            << "the preview sent command " << command << " " << count << " times";
    }

    Send(ClickMain(MainId::kMinimizeButton));
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
    // A step begun before the minimise may still finish its 7 reads; the preview would read 7
    // chunks about every 10 ms, so a second gives it ample time to show up.
    const auto end = std::chrono::steady_clock::now() + 1s;
    while (std::chrono::steady_clock::now() < end) {
        ASSERT_LE(reads(), 7) << "reads go on while minimised";
        std::this_thread::sleep_for(50ms);
    }
}

// The keyboard's own reports reach the running program: live travel on the performance page,
// the calibration values while the keys are swallowed, and a profile switch made on the keyboard.
TEST_F(ProfilesProcessTest, KeyboardReportsReachThePerformancePageAndCalibration)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    const std::string keyA = std::to_string(KeyIndex(kKeyA));
    const std::string viewA = "keyview 272 " + std::to_string(kKeyA);
    const auto control = [&](const std::string& command) {
        return vkb::SendControl(socket_.string(), command);
    };
    // Until the keyboard's state holds the value; `retry` is sent again on the way.
    const auto waitForCalibrating = [&](const char* value, const std::string& retry) {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        while (std::chrono::steady_clock::now() < end) {
            if (KeyboardState()["calibrating"] == value) return true;
            if (!retry.empty()) Send(retry);
            std::this_thread::sleep_for(100ms);
        }
        return false;
    };
    // Shows the page, then sends the travel report until the view shows it. A report read
    // before the click has shown the page, or in place of an answer while the page's settings
    // write waits for its own, is dropped (a moving key sends the next one at once), so a
    // single report proves nothing: the keyboard sends it again after a while without it.
    const auto waitForView = [&](const std::string& travel, const std::string& expected) {
        Send(ClickMain(MainId::kTabCtrl,
                       7));  // the performance page; a second click changes nothing
        WaitForAnswer(viewA, "keyview ", "page=7 display=1 ");
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::string seen;
        while (seen.find(expected) == std::string::npos && std::chrono::steady_clock::now() < end) {
            EXPECT_EQ(control("travel " + keyA + " " + travel), "ok");
            seen = WaitForAnswer(viewA, "keyview ", expected, kReportResend);
        }
        return seen;
    };
    // 256 x 40 / (517 - 5): half way down.
    const std::string half = "mode=105 travel=20 ";
    std::string seen = waitForView("256 517", half);
    EXPECT_NE(seen.find(half), std::string::npos)
        << seen << "\nrequests the keyboard took: " << KeyboardState()["requests"];

    // Calibration: the keyboard calibrates, the keys go nowhere, the view shows the values.
    EXPECT_NE(WaitForAnswer("key 38", "key ", "swallowed=0").find("swallowed=0"),
              std::string::npos);
    Send(ClickMain(PerfPageId::kCalibration));
    EXPECT_TRUE(waitForCalibrating("1", ""));
    EXPECT_NE(WaitForAnswer("key 38", "key ", "swallowed=1").find("swallowed=1"),
              std::string::npos);
    const std::string values = "mode=106 travel=40 calibration=1,40,55,105,291";
    seen = waitForView("300 261 55 1 0 5 9 300", values);
    EXPECT_NE(seen.find(values), std::string::npos) << seen;

    // Another page ends it: the keyboard is told and the keys reach their programs again.
    EXPECT_TRUE(waitForCalibrating("0", ClickMain(MainId::kTabCtrl, 1)));
    EXPECT_NE(WaitForAnswer("key 38", "key ", "swallowed=0").find("swallowed=0"),
              std::string::npos);

    // The user picks the keyboard's second profile on the keyboard itself: the window keeps its
    // profile and reads the keyboard's performance into it again.
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
    ASSERT_EQ(control("profile-switch 0 1"), "ok");
    const auto performanceRead = [&] {
        std::istringstream requests(KeyboardState()["request"]);
        for (std::string line; std::getline(requests, line);) {
            if (line.size() >= 6 && line.substr(4, 2) == "A0") return std::string("read");
        }
        return std::string();
    };
    EXPECT_EQ(WaitForValue(performanceRead, "read"), "read");
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
}

// The key page exports the profile, the performance page imports the
// file as a new profile, which goes to the keyboard whole.
class ProfileFileProcessTest : public ProfilesProcessTest {
protected:
    std::vector<std::string> Environment() const override { return AnsweringEnvironment(File()); }
    fs::path File() const { return fs::path(dir_) / "exported profile.xml"; }
};

TEST_F(ProfileFileProcessTest, ExportedProfileImportsAsANewProfileOnTheKeyboard)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    AssignMedia(kKeyA, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");

    Send(ClickMain(KeyPageId::kExportProfile));
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (!fs::exists(File()) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    ASSERT_TRUE(fs::exists(File()));
    std::ostringstream text;
    text << std::ifstream(File(), std::ios::binary).rdbuf();
    EXPECT_TRUE(text.str().starts_with(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<profile>\r\n<info name=\"Profile 1\">"));

    // The key changes again in the first profile; the imported one brings back the old key.
    AssignMedia(kKeyA, kPlay);
    ASSERT_EQ(WaitForKey(0, kKeyA, "30CD00"), "30CD00");
    Send(ClickMain(PerfPageId::kImportProfile));
    const std::string imported =
        "active=4 current=4 selected=3 items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 1 "
        "waiting=0";
    EXPECT_NE(WaitForProfiles(imported).find(imported), std::string::npos);
    EXPECT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
    EXPECT_EQ(KeyBytes(1, kKeyF10), "30E200") << "the FN layer as the exported profile held it";

    // A file that is no profile file: the import message (answered at once) and no new
    // profile.
    std::ofstream(File(), std::ios::binary | std::ios::trunc) << "<profile>";
    Send(ClickMain(KeyPageId::kImportProfile));
    Send("profiles");
    const auto line = program_->WaitForLine("profiles ", kTimeout);
    ASSERT_TRUE(line);
    EXPECT_NE(line->find(imported), std::string::npos) << *line;
}

// Macros are global: a profile file brings the macros its keys play, and importing it again
// brings none more. The file's macro is the database's own (same id and name), so it is
// updated in place and the imported profiles' keys play it, in the database and on the
// keyboard.
TEST_F(ProfileFileProcessTest, AProfileFileImportedTwiceAddsNoMacro)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // A plays macro 1 (place 0), bound on the macro tab.
    Send(kKeys + std::to_string(kKeyA));
    Send(kTabs + std::string("5"));
    Send(kTiles + std::string("1"));
    ASSERT_EQ(WaitForKey(0, kKeyA, "700000"), "700000");
    Send(ClickMain(KeyPageId::kExportProfile));
    std::string text;
    for (const auto end = std::chrono::steady_clock::now() + kTimeout;
         text.find("</profile>") == std::string::npos && std::chrono::steady_clock::now() < end;
         std::this_thread::sleep_for(20ms)) {
        std::ostringstream read;
        read << std::ifstream(File(), std::ios::binary).rdbuf();
        text = read.str();
    }
    ASSERT_NE(text.find("<macro_item macro_id=\"1\" name=\"M 1\""), std::string::npos) << text;

    const fs::path data = fs::path(dir_) / "data";
    const char* macros = "SELECT macro_id, name, play_times FROM t_macro_data";
    const std::vector<std::string> before = StoredRows(data, macros);
    ASSERT_EQ(before.size(), 9u);
    // The macro's place in the keyboard's key entry of A.
    const auto place = [&] {
        return KeyboardState()["in-batch"] == "0" ? KeyBytes(0, kKeyA).substr(0, 4) : "";
    };
    for (const int profile : {4, 5}) {
        SCOPED_TRACE(profile);
        // A plays something else in the active profile, then the file is imported.
        AssignMedia(kKeyA, kVolumeUp);
        ASSERT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
        Send(ClickMain(KeyPageId::kImportProfile));
        const std::string imported = "active=" + std::to_string(profile);
        EXPECT_NE(WaitForProfiles(imported).find(imported), std::string::npos);
        EXPECT_EQ(WaitForValue(place, "7000"), "7000") << "A plays another macro than macro 1";
        // The import's wait dialog gone, the window takes clicks again.
        EXPECT_NE(WaitForProfiles("waiting=0").find(imported), std::string::npos);
        EXPECT_EQ(StoredRows(data, macros), before) << "a macro was added or renamed";
        EXPECT_EQ(StoredRows(data, ("SELECT macro_type, macro_value FROM t_key_macro_data WHERE "
                                    "fn_layer = 0 AND key_code = 4 AND profile = " +
                                    std::to_string(profile))
                                       .c_str()),
                  std::vector<std::string>{"3|1"});
    }
}

// The settings page's factory reset in the real program, its confirmation answered Yes through
// the message box's test answer: the keyboard takes the reset command and holds its factory
// tables, and the program's database is made anew with its three first profiles.
class SettingsProcessTest : public ProfilesProcessTest {
protected:
    std::vector<std::string> Environment() const override
    {
        std::vector<std::string> environment = ProfilesProcessTest::Environment();
        environment.push_back("TOLVENIC_TEST_MESSAGE_ANSWER=1");
        return environment;
    }
    // The message boxes are read on standard error.
    apptest::ChildProgram::Output ProgramOutput() const override
    {
        return apptest::ChildProgram::Output::kWithErrors;
    }
};

TEST_F(SettingsProcessTest, FactoryResetEndsInTheKeyboardsAndTheProgramsDefaults)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    AssignMedia(kKeyA, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
    Send(kProfileMenu);
    Send("click Menu_Window 101");
    ASSERT_NE(WaitForProfiles("items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 waiting=0")
                  .find("4:Profile 4 waiting=0"),
              std::string::npos);

    Send(ClickMain(MainId::kSetFactoryReset));
    const std::string seen = WaitForProfiles(kFirstProfiles);
    EXPECT_NE(seen.find(kFirstProfiles), std::string::npos) << seen;
    EXPECT_EQ(KeyboardState()["factory-resets"], "1");
    EXPECT_EQ(KeyBytes(0, kKeyA), "100004") << "the keyboard's factory key table";
}

// The two questions that reset everything, closed by the window manager or with Escape instead
// of being answered: nothing is reset, on the keyboard or in the program. A Yes at the end
// shows that each question was up and is what resets.
TEST_F(ProfilesProcessTest, QuestionsClosedByTheDesktopResetNothing)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    AssignMedia(kKeyQ, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyQ, "30E900"), "30E900");
    struct Case {
        std::string page;
        std::string ask;
        const char* end;
    };
    const Case cases[] = {
        {ClickMain(MainId::kTabCtrl, 6), ClickMain(MainId::kSetFactoryReset), "close MessageBox"},
        {ClickMain(MainId::kTabCtrl, 6), ClickMain(MainId::kSetFactoryReset), "escape MessageBox"},
        {ClickMain(MainId::kTabCtrl, 1), kResetLayer, "close MessageBox"},
        {ClickMain(MainId::kTabCtrl, 1), kResetLayer, "escape MessageBox"},
    };
    int round = 0;
    for (const Case& c : cases) {
        Send(c.page);
        Send(c.ask);
        ASSERT_NE(WaitForProfiles("asking=1").find("asking=1"), std::string::npos) << c.ask;
        Send(c.end);
        ASSERT_NE(WaitForProfiles("asking=0").find("asking=0"), std::string::npos) << c.end;
        // The next change, made on the key page, goes to the keyboard after anything the
        // answer could have queued.
        const bool play = ++round % 2 == 1;
        Send(ClickMain(MainId::kTabCtrl, 1));
        AssignMedia(kKeyA, play ? kPlay : kVolumeUp);
        ASSERT_EQ(WaitForKey(0, kKeyA, play ? "30CD00" : "30E900"), play ? "30CD00" : "30E900")
            << c.ask << " " << c.end;
        EXPECT_EQ(KeyBytes(0, kKeyQ), "30E900") << c.ask << " " << c.end;
        EXPECT_EQ(KeyboardState()["factory-resets"], "0") << c.ask << " " << c.end;
    }
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);

    Send(kResetLayer);
    Send(ClickIn("MessageBox", kMessageBoxFirstButtonId));
    EXPECT_EQ(WaitForKey(0, kKeyQ, "100014"), "100014");
    Send(ClickMain(MainId::kTabCtrl, 6));
    Send(ClickMain(MainId::kSetFactoryReset));
    Send(ClickIn("MessageBox", kMessageBoxFirstButtonId));
    const auto end = std::chrono::steady_clock::now() + kTimeout;
    while (KeyboardState()["factory-resets"] != "1" && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(20ms);
    }
    EXPECT_EQ(KeyboardState()["factory-resets"], "1");
}

// The window manager's close of the main window (its button, Alt+F4) does what the window's own
// close button does: with "minimise to the tray" chosen it hides the window and the program
// stays; with "exit the program" it ends.
TEST_F(ProfilesProcessTest, TheWindowManagersCloseDoesWhatTheCloseButtonDoes)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kSetExitToTray));
    Send("close main");
    EXPECT_NE(WaitForAnswer("keyview 82 4", "keyview ", "visible=0").find("visible=0"),
              std::string::npos);
    EXPECT_FALSE(program_->WaitForExit(500ms)) << "the program stays in the tray";
    Send("show");
    EXPECT_NE(WaitForAnswer("keyview 82 4", "keyview ", "visible=1").find("visible=1"),
              std::string::npos);
    Send(ClickMain(MainId::kSetExitProgram));
    Send("close main");
    EXPECT_EQ(program_->WaitForExit(kTimeout), 0);
    program_.reset();
}

// The settings block's byte 7 carries the performance page's debug flag only while that page is
// shown: with the flag on, each of 20 page switches writes the block once, with the flag of the
// page the switch ends on.
TEST_F(ProfilesProcessTest, EveryPageSwitchWritesTheDebugFlagOfThePageShown)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    const auto settingsAfter = [this](size_t writes) { return SettingsAfter(writes, 7); };
    const auto debugBit = [](int byte7) { return byte7 < 0 ? -1 : (byte7 >> 3) & 1; };
    size_t writes = settingsAfter(1).first;  // the load's write
    ASSERT_GE(writes, 1u);
    // The page shows its switch on but starts with the stored flag (off): off, then on again.
    // Each write is waited for: one still waiting would take the next in.
    for (const std::string& click :
         {ClickMain(MainId::kTabCtrl, 7), ClickMain(PerfPageId::kDebugSwitch),
          ClickMain(PerfPageId::kDebugSwitch)}) {
        Send(click);
        ++writes;
        ASSERT_EQ(settingsAfter(writes).first, writes) << click;
    }
    ASSERT_EQ(debugBit(settingsAfter(writes).second), 1);

    const int others[] = {1, 2, 3, 6};
    for (int i = 0; i < 20; ++i) {
        const bool toPerformance = i % 2 == 1;
        const int target = toPerformance ? 7 : others[(i / 2) % 4];
        Send(ClickMain(MainId::kTabCtrl) + " " + std::to_string(target));
        ++writes;
        const auto [count, byte7] = settingsAfter(writes);
        EXPECT_EQ(count, writes) << "switch " << i << " to page " << target;
        EXPECT_EQ(debugBit(byte7), toPerformance ? 1 : 0)
            << "switch " << i << " to page " << target;
    }
}

// The settings page's Win, Alt+Tab and Alt+F4 locks end in the settings block's byte 6 (bits 0,
// 1 and 2); they are stored, so the load after a replug writes them again.
TEST_F(ProfilesProcessTest, KeyLocksEndInTheSettingsBlocksByte6)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    const auto byte6After = [this](size_t writes) { return SettingsAfter(writes, 6).second; };
    ASSERT_EQ(byte6After(1), 0) << "no lock at first";
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
    Send(ClickMain(MainId::kTabCtrl, 6));
    const std::pair<std::string, int> clicks[] = {{ClickMain(MainId::kSetAltTabSwitch), 0x02},
                                                  {ClickMain(MainId::kSetAltF4Switch), 0x06},
                                                  {ClickMain(MainId::kSetWinLockSwitch), 0x07},
                                                  {ClickMain(MainId::kSetAltTabSwitch), 0x05}};
    size_t writes = 0;
    for (const auto& [click, byte6] : clicks) {
        Send(click);
        EXPECT_EQ(byte6After(++writes), byte6) << click;
    }
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));
    ASSERT_EQ(vkb::SendControl(socket_.string(), "unplug 300"), "ok");
    ASSERT_TRUE(WaitForState(kNoKeyboard));
    ASSERT_TRUE(WaitForState("opened=1 page=6 tabs=1"));
    EXPECT_EQ(byte6After(1), 0x05) << "the load writes the stored locks";
}

// An installation without its language files: the profiles the program makes are named with
// the built-in English word, never with a bare number.
// The built program in a folder of its own whose language folder holds only 1033.lan with
// `english` (no language folder at all when there is none).
std::string ProgramWithLanguage(const std::optional<std::string>& english)
{
    const fs::path built = fs::path(TV_PROGRAM_PATH).parent_path();
    // Under the test home, on the build's file system, so that the program is linked there.
    // One folder per test: tests of this file run side by side.
    std::string own = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : own) {
        if (c == '/') c = '-';
    }
    const fs::path folder = fs::path(std::getenv("HOME")) / ("program-" + own);
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const auto& entry : fs::directory_iterator(built)) {
        const std::string name = entry.path().filename().string();
        if (name == "language") continue;
        if (name == "Tolvenic") {
            std::error_code ec;
            fs::create_hard_link(entry.path(), folder / name, ec);
            if (ec) fs::copy_file(entry.path(), folder / name);
        } else {
            fs::create_symlink(entry.path(), folder / name);
        }
    }
    if (english) {
        fs::create_directories(folder / "language");
        std::ofstream(folder / "language/1033.lan", std::ios::binary) << *english;
    }
    return (folder / "Tolvenic").string();
}

class NoLanguageProcessTest : public ProfilesProcessTest {
protected:
    std::string ProgramPath() override { return ProgramWithLanguage(std::nullopt); }
};

TEST_F(NoLanguageProcessTest, ProfilesAreNamedInBuiltInEnglish)
{
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(kProfileMenu);
    Send("click Menu_Window 101");
    const std::string added = "items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 waiting=0";
    EXPECT_NE(WaitForProfiles(added).find(added), std::string::npos);
}

struct DamagedLanguage {
    const char* what;
    std::string file;
    const char* caption;  // what the key page's reset question then shows
};

// A damaged English language file: every text it lacks or leaves empty is the built-in one,
// each on its own, so no question is asked unseen; a text it does give is kept.
class DamagedLanguageProcessTest : public SettingsProcessTest,
                                   public ::testing::WithParamInterface<DamagedLanguage> {
protected:
    std::string ProgramPath() override { return ProgramWithLanguage(GetParam().file); }
};

TEST_P(DamagedLanguageProcessTest, TextsFallBackOneByOneToTheBuiltInEnglish)
{
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos)
        << "the default profile names";
    AssignMedia(kKeyQ, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyQ, "30E900"), "30E900");
    Send(kResetLayer);
    const auto shown = program_->WaitForLine("message box caption=", kTimeout);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, std::string("message box caption=\"") + GetParam().caption +
                          "\" text=\"Restore every key of this layer to its default?\" answer=1");
    EXPECT_EQ(WaitForKey(0, kKeyQ, "100014"), "100014") << "the question was answered Yes";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedLanguageProcessTest,
    ::testing::Values(
        DamagedLanguage{"Empty", "", "Reset keys"},
        DamagedLanguage{"Garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\x00\x80", 19),
                        "Reset keys"},
        DamagedLanguage{"MissingTexts", "[CAPTION]\n1=Tolvenic\n[KB.DIALOG]\n236=Keys back\n",
                        "Keys back"},
        DamagedLanguage{"EmptyTexts",
                        "[CAPTION]\n1=Tolvenic\n[KB.DIALOG]\n1=Tolvenic\n101=\n235=\n236=\n",
                        "Reset keys"}),
    [](const ::testing::TestParamInfo<DamagedLanguage>& run) { return run.param.what; });

// A reset the keyboard carries out but never answers: the program keeps the user's data, gives
// the keyboard its tables again, so that both hold the same, and says what happened.
TEST_F(SettingsProcessTest, UnansweredFactoryResetKeepsTheDataAndTheKeyboardAlike)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(kProfileMenu);
    Send("click Menu_Window 101");  // a new profile, now the active one
    const std::string four = "items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 waiting=0";
    ASSERT_NE(WaitForProfiles(four).find(four), std::string::npos);
    AssignMedia(kKeyA, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
    ASSERT_EQ(vkb::SendControl(socket_.string(), "fault no-answer=0xEE"), "ok");

    Send(ClickMain(MainId::kSetFactoryReset));
    const auto told = program_->WaitForLine(
        "message box caption=\"Factory reset\" text=\"The keyboard did not confirm the factory "
        "reset. Your profiles, macros and settings were kept",
        kTimeout);
    EXPECT_TRUE(told) << "the user is told";
    EXPECT_NE(KeyboardState()["factory-resets"], "0") << "the keyboard did reset";
    EXPECT_EQ(KeyBytes(0, kKeyA), "30E900") << "and holds the database's tables again";
    EXPECT_NE(WaitForProfiles(four).find(four), std::string::npos) << "the profiles are kept";
}

// The keyboard-wide settings by name: the settings page's report ("settings name=value ..."),
// or the database's global rows.
using Settings = std::map<std::string, int>;

Settings SettingsOfReport(const std::string& line)
{
    Settings settings;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
        const size_t equals = word.find('=');
        if (equals != std::string::npos) {
            settings[word.substr(0, equals)] = std::stoi(word.substr(equals + 1));
        }
    }
    return settings;
}

// The global rows of the settings of `names` in the program's database (-1 for a missing one).
Settings StoredSettings(const fs::path& dataHome, const Settings& names)
{
    Settings stored;
    fs::path file;
    for (const auto& entry : fs::directory_iterator(dataHome / "Tolvenic Files/db")) {
        if (entry.path().filename().string().ends_with("_datav4.db")) file = entry.path();
    }
    sqlite3* db = nullptr;
    if (file.empty() ||
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return stored;
    }
    for (const auto& [name, value] : names) {
        (void)value;
        stored[name] = -1;
        sqlite3_stmt* query = nullptr;
        sqlite3_prepare_v2(db, "SELECT value FROM t_config_data WHERE profile = 0 AND key = ?", -1,
                           &query, nullptr);
        sqlite3_bind_text(query, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(query) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(query, 0));
            stored[name] = text != nullptr ? std::atoi(text) : -1;
        }
        sqlite3_finalize(query);
    }
    sqlite3_close(db);
    return stored;
}

// The settings block's bytes 4, 6 and the settings' bits of 7 (tachyon mode, debounce level) as
// the settings give them, in the keyboard's hexadecimal.
std::string BlockBytesOf(const Settings& s)
{
    return Hex(s.at("reporte_rate") | s.at("tick_rate") << 4) +
           Hex(s.at("disable_win") | s.at("disable_alttab") << 1 | s.at("disable_altf4") << 2) +
           Hex(s.at("perf_tachyon_mode") | s.at("debounce_level") << 5);
}

// The same bytes as the keyboard holds them (empty without a block).
std::string HeldBlockBytes(const std::string& block)
{
    if (block.size() != 64) return "";
    const int byte7 = std::stoi(block.substr(14, 2), nullptr, 16);
    return block.substr(8, 2) + block.substr(12, 2) + Hex(byte7 & 0xE1);
}

// A factory reset made from the settings page gives the keyboard the block of the settings the
// page shows after it (the program's defaults): the keyboard's bytes, the page and the database
// tell the same settings afterwards, and a restart changes none of them.
TEST_F(SettingsProcessTest, FactoryResetWritesTheSettingsBlockOfTheReloadedPage)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    const auto page = [this](const std::string& expected) {
        return WaitForAnswer("settings", "settings ", expected);
    };
    const auto held = [this](const std::string& expected) {
        return WaitForValue(
            [this] {
                std::map<std::string, std::string> state = KeyboardState();
                return state["in-batch"] == "0" ? HeldBlockBytes(state["settings"]) : "";
            },
            expected);
    };
    // Settings of the user's own, each written to the keyboard.
    Send(ClickMain(MainId::kTabCtrl, 6));
    for (const std::string& change :
         {Pick(MainId::kTickRateCombo, 2), Pick(MainId::kDebounceCombo, 1),
          Pick(MainId::kReportRateCombo, 3), Pick(MainId::kTachyonModeCombo, 1),
          ClickMain(MainId::kSetWinLockSwitch), ClickMain(MainId::kSetAltF4Switch)}) {
        Send(change);
    }
    const std::string own =
        "tick_rate=2 debounce_level=1 reporte_rate=4 perf_tachyon_mode=1 disable_win=1 "
        "disable_alttab=0 disable_altf4=1";
    ASSERT_NE(page(own).find(own), std::string::npos);
    ASSERT_EQ(held(BlockBytesOf(SettingsOfReport(own))), "240521");

    // A profile of the user's own too: the first three alone are shown once the reset's
    // reload has ended.
    Send(kProfileMenu);
    Send("click Menu_Window 101");
    const std::string four = "items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 waiting=0";
    ASSERT_NE(WaitForProfiles(four).find(four), std::string::npos);

    Send(ClickMain(MainId::kTabCtrl, 6));
    Send(ClickMain(MainId::kSetFactoryReset));
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    ASSERT_EQ(KeyboardState()["factory-resets"], "1");
    const std::string defaults =
        "tick_rate=0 debounce_level=0 reporte_rate=1 perf_tachyon_mode=0 disable_win=0 "
        "disable_alttab=0 disable_altf4=0";
    const std::string shown = page(defaults);
    EXPECT_NE(shown.find(defaults), std::string::npos) << shown;
    const Settings settings = SettingsOfReport(defaults);
    // Not the factory block's report rate and tick rate (21): the page's.
    EXPECT_EQ(held(BlockBytesOf(settings)), "010000");

    Send("exit 610");
    ASSERT_TRUE(program_->WaitForExit(kTimeout).has_value());
    EXPECT_EQ(StoredSettings(fs::path(dir_) / "data", settings), settings);
    program_ = std::make_unique<apptest::ChildProgram>(TV_PROGRAM_PATH, std::vector<std::string>{},
                                                       Environment(), ProgramOutput());
    ASSERT_TRUE(WaitForState(kLoaded));
    const std::string restarted = page(defaults);
    EXPECT_NE(restarted.find(defaults), std::string::npos) << restarted;
    EXPECT_EQ(held(BlockBytesOf(settings)), "010000");
    Send("exit 610");
    ASSERT_TRUE(program_->WaitForExit(kTimeout).has_value());
    program_.reset();
    EXPECT_EQ(StoredSettings(fs::path(dir_) / "data", settings), settings);
}

// The advanced-key page through the same clicks: a rapid-snap key on A and Q made with its type
// button, two key clicks and the editor's next and save buttons ends in the keyboard's pair
// table and both keys' entries; the list's delete icon gives both keys back.
TEST_F(ProfilesProcessTest, AdvancedKeyMadeAndDeletedOnThePageEndsInTheKeyboardsTables)
{
    EXPECT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kTabCtrl, 2));  // the advanced-key page
    MakeRapidSnap(kKeyA, kKeyQ);
    // Slots follow the rows' order, Q's row first: Q's entry is RS, pair slot 0, A's key index,
    // and slot 0 holds Q, then A.
    EXPECT_EQ(WaitForKey(0, kKeyQ, "9300" + Hex(KeyIndex(kKeyA))), "9300" + Hex(KeyIndex(kKeyA)));
    EXPECT_EQ(WaitForKey(0, kKeyA, "9301" + Hex(KeyIndex(kKeyQ))), "9301" + Hex(KeyIndex(kKeyQ)));
    EXPECT_EQ(KeyboardState()["pair-table"].substr(0, 24), "100014100004100004100014");

    Send(ClickMain(AdvKeyPageId::kList, -1));  // the first advanced key's delete icon
    EXPECT_EQ(WaitForKey(0, kKeyA, "100004"), "100004");
    EXPECT_EQ(WaitForKey(0, kKeyQ, "100014"), "100014");
}

// What the user set on the keys outlives a restart and a replug of the keyboard although a
// layout preset was picked once; a reset of an FN layer gives the keyboard's own FN keys back.
TEST_F(ProfilesProcessTest, KeysSetAfterAPresetStayThroughRestartAndReplug)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // What the keyboard holds on FN layer 1 under Q before any change.
    const std::string fnQ = KeyBytes(1, kKeyQ);
    Send(Pick(KeyPageId::kPresetCombo, 2));  // Dvorak
    ASSERT_EQ(WaitForKey(0, kKeyQ, "100034"), "100034");
    AssignMedia(kKeyA, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");

    // FN layer 1: F10 given Play, then the whole layer reset.
    Send(kLayers + std::string("1"));
    AssignMedia(kKeyF10, kPlay);
    ASSERT_EQ(WaitForKey(1, kKeyF10, "30CD00"), "30CD00");
    Send(kResetLayer);
    Send(ClickIn("MessageBox", kMessageBoxFirstButtonId));
    EXPECT_EQ(WaitForKey(1, kKeyF10, "30E200"), "30E200") << "the keyboard's own FN key";
    EXPECT_EQ(KeyBytes(1, kKeyQ), fnQ) << "no typing layout on an FN layer";
    EXPECT_NE(fnQ, "100034");

    // Each later change writes the base layer again: A keeps its media key.
    const auto changeAndCheck = [&](int usage, int tile, const std::string& bytes) {
        Send(kLayers + std::string("0"));
        AssignMedia(usage, tile);
        ASSERT_EQ(WaitForKey(0, usage, bytes), bytes);
        EXPECT_EQ(KeyBytes(0, kKeyA), "30E900");
        EXPECT_EQ(KeyBytes(0, kKeyQ), "100034");
        EXPECT_EQ(KeyBytes(1, kKeyF10), "30E200");
    };
    Restart();
    changeAndCheck(kKeyF10, kPlay, "30CD00");
    ASSERT_EQ(vkb::SendControl(socket_.string(), "unplug 3000"), "ok");
    ASSERT_TRUE(WaitForState(kNoKeyboard));
    ASSERT_TRUE(WaitForState(kLoaded));
    changeAndCheck(kKeyF10, kVolumeUp, "30E900");
}

// What a key view shows and what its rows hold, key by key: the captions quoted as the program
// prints them.
struct KeyCaptions {
    std::string shown;
    std::string stored;
    bool operator==(const KeyCaptions&) const = default;
    friend void PrintTo(const KeyCaptions& captions, std::ostream* out)
    {
        *out << captions.shown << "/" << captions.stored;
    }
};
using LayerCaptions = std::map<int, KeyCaptions>;

// The keys of a "caps" line: CODE:"SHOWN"/"STORED" (or - for no row), separated by '|'.
LayerCaptions ParseCaptions(const std::string& line)
{
    LayerCaptions keys;
    const size_t start = line.find(" keys=");
    if (start == std::string::npos) return keys;
    const auto quoted = [&line](size_t& at) {
        std::string text;
        if (at < line.size() && line[at] == '-') {
            ++at;
            return std::string("-");
        }
        text += line[at++];  // the opening quote
        while (at < line.size()) {
            const char c = line[at++];
            text += c;
            if (c == '\\' && at < line.size()) {
                text += line[at++];
            } else if (c == '"') {
                break;
            }
        }
        return text;
    };
    for (size_t at = start + 6; at < line.size();) {
        const size_t colon = line.find(':', at);
        if (colon == std::string::npos) break;
        const int code = std::stoi(line.substr(at, colon - at));
        at = colon + 1;
        KeyCaptions captions;
        captions.shown = quoted(at);
        ++at;  // '/'
        captions.stored = quoted(at);
        keys[code] = captions;
        ++at;  // '|'
    }
    return keys;
}

class KeyCaptionsProcessTest : public ProfilesProcessTest {
protected:
    // The key page's captions on the layer (chosen as the user does), once `settled` holds for
    // them or a few seconds have passed.
    LayerCaptions Captions(
        int layer, const std::function<bool(const LayerCaptions&)>& settled =
                       [](const LayerCaptions&) { return true; })
    {
        Send(kLayers + std::to_string(layer));
        const std::string prefix = "caps 82 ";
        const auto end = std::chrono::steady_clock::now() + 10s;
        LayerCaptions seen;
        while (std::chrono::steady_clock::now() < end) {
            Send("caps 82");
            const auto line = program_->WaitForLine(prefix, 5s);
            if (line && line->find(" layer=" + std::to_string(layer) + " ") != std::string::npos) {
                seen = ParseCaptions(*line);
                if (!seen.empty() && settled(seen)) break;
            }
            std::this_thread::sleep_for(20ms);
        }
        return seen;
    }

    // Every key layer of the keyboard, once no batch is open.
    std::map<std::string, std::string> KeyTables() const
    {
        const auto end = std::chrono::steady_clock::now() + kTimeout;
        std::map<std::string, std::string> state = KeyboardState();
        while (state["in-batch"] != "0" && std::chrono::steady_clock::now() < end) {
            std::this_thread::sleep_for(20ms);
            state = KeyboardState();
        }
        std::map<std::string, std::string> tables;
        for (const auto& [name, value] : state) {
            if (name.starts_with("keymap.")) tables[name] = value;
        }
        return tables;
    }

    void Replug()
    {
        ASSERT_EQ(vkb::SendControl(socket_.string(), "unplug 3000"), "ok");
        ASSERT_TRUE(WaitForState(kNoKeyboard));
        ASSERT_TRUE(WaitForState(kLoaded));
    }
};

// A palette tile whose caption the keyboard's own name for the action differs from.
struct RenamedTile {
    int tab;
    int code;
    const char* caption;  // as the program prints it
    int key;
    const char* bytes;  // the key's entry on the keyboard
};
constexpr RenamedTile kRenamedTiles[] = {
    {3, 0x01, "\"Lock\"", kKeyE, "F00100"},  // the keyboard's "Player"
    {3, 0x02, "\"Win\\nLock\"", kKeyQ, "F00200"},
    {3, 0xFF, "\"Base\"", kKeyW, "F0FF00"},
    {4, 0x3C, "\"Color +\"", kKeyA, "F03C00"},  // the keyboard's "Color -"
    {4, 0x3D, "\"Color -\"", kKeyB, "F03D00"},
    {1, 0x6F, "\"Screen\\nBright+\"", kKeyF10, "306F00"},
    {1, 0x223, "\"Web\\nHome\"", 0x3A, "302302"},  // on F1
};

// Keys given palette tiles that the keyboard names otherwise keep the tiles' captions, on the
// base layer and an FN layer, through a replug and a restart; the keyboard keeps their entries.
TEST_F(KeyCaptionsProcessTest, PaletteCaptionsStayThroughReplugAndRestart)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    for (const int layer : {0, 1}) {
        Send(kLayers + std::to_string(layer));
        for (const RenamedTile& tile : kRenamedTiles) {
            Send(kKeys + std::to_string(tile.key));
            Send(kTabs + std::to_string(tile.tab));
            Send(kTiles + std::to_string(tile.code));
            ASSERT_EQ(WaitForKey(layer, tile.key, tile.bytes), tile.bytes) << tile.caption;
        }
    }
    const auto tilesShown = [](const LayerCaptions& keys) {
        for (const RenamedTile& tile : kRenamedTiles) {
            const auto key = keys.find(tile.key);
            if (key == keys.end() || key->second != KeyCaptions{tile.caption, tile.caption}) {
                return false;
            }
        }
        return true;
    };
    const std::map<std::string, std::string> tables = KeyTables();
    const auto expectKept = [&](const char* after) {
        SCOPED_TRACE(after);
        for (const int layer : {0, 1}) {
            const LayerCaptions keys = Captions(layer, tilesShown);
            for (const RenamedTile& tile : kRenamedTiles) {
                const auto key = keys.find(tile.key);
                ASSERT_NE(key, keys.end()) << tile.key;
                EXPECT_EQ(key->second.shown, tile.caption) << "layer " << layer;
                EXPECT_EQ(key->second.stored, tile.caption) << "layer " << layer;
            }
        }
        EXPECT_EQ(KeyTables(), tables);
    };
    expectKept("assigned");
    Replug();
    expectKept("replug");
    Restart();
    expectKept("restart");
}

// A profile added from the menu shows on its layers after its first restart what it showed
// before, the FN key's caption too; the keyboard keeps what it was given.
TEST_F(KeyCaptionsProcessTest, AnAddedProfileKeepsItsCaptionsThroughItsFirstRestart)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(kProfileMenu);
    Send("click Menu_Window 101");
    const std::string added =
        "active=4 current=4 selected=3 items=1:Profile 1|2:Profile 2|3:Profile 3|4:Profile 4 "
        "waiting=0";
    ASSERT_NE(WaitForProfiles(added).find(added), std::string::npos);
    ASSERT_EQ(WaitForKey(1, kKeyF10, "30E200"), "30E200");
    // The layers the key page shows: the base layer and FN layer 1.
    std::vector<LayerCaptions> before;
    for (int layer = 0; layer < 2; ++layer) before.push_back(Captions(layer));
    const std::map<std::string, std::string> tables = KeyTables();
    EXPECT_EQ(before[0][kKeyFn].stored, "\"FN\"");
    EXPECT_EQ(before[1][kKeyA].stored, "\"\"");

    Restart();
    ASSERT_NE(WaitForProfiles(added).find(added), std::string::npos);
    for (int layer = 0; layer < 2; ++layer) {
        const LayerCaptions& was = before[static_cast<size_t>(layer)];
        LayerCaptions is = Captions(layer, [&](const LayerCaptions& keys) { return keys == was; });
        EXPECT_EQ(is.size(), was.size()) << "layer " << layer;
        for (const auto& [key, captions] : was) {
            EXPECT_EQ(is[key], captions) << "layer " << layer << " key " << key;
        }
    }
    EXPECT_EQ(KeyTables(), tables);
}

class ChineseKeyCaptionsProcessTest : public KeyCaptionsProcessTest {
protected:
    std::vector<std::string> Environment() const override
    {
        std::vector<std::string> environment = KeyCaptionsProcessTest::Environment();
        environment.push_back("LANGUAGE=zh_CN");
        return environment;
    }
};

// The keyboard's own FN-layer keys are named in the user's language, as the palette's media
// tiles are.
TEST_F(ChineseKeyCaptionsProcessTest, TheKeyboardsOwnFnKeysAreNamedInChinese)
{
    const std::string mute = "\"静音\"";
    const std::string down = "\"音量-\"";
    const std::string up = "\"音量+\"";
    LayerCaptions keys = Captions(1, [&](const LayerCaptions& k) {
        return k.count(kKeyF10) != 0 && k.at(kKeyF10).shown == mute;
    });
    EXPECT_EQ(keys[kKeyF10], (KeyCaptions{mute, mute}));
    EXPECT_EQ(keys[kKeyF10 + 1], (KeyCaptions{down, down}));
    EXPECT_EQ(keys[kKeyF10 + 2], (KeyCaptions{up, up}));
}

// A layout preset leaves an advanced key as it was: its entries still point at its pair slot.
TEST_F(ProfilesProcessTest, APresetLeavesAnAdvancedKeyWhole)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kTabCtrl, 2));
    MakeRapidSnap(kKeyA, kKeyQ);
    const std::string q = "9300" + Hex(KeyIndex(kKeyA));
    const std::string a = "9301" + Hex(KeyIndex(kKeyQ));
    ASSERT_EQ(WaitForKey(0, kKeyA, a), a);
    ASSERT_EQ(WaitForKey(0, kKeyQ, q), q);

    Send(ClickMain(MainId::kTabCtrl, 1));
    Send(Pick(KeyPageId::kPresetCombo, 2));  // Dvorak: W becomes the comma
    ASSERT_EQ(WaitForKey(0, kKeyW, "100036"), "100036");
    EXPECT_EQ(KeyBytes(0, kKeyA), a);
    EXPECT_EQ(KeyBytes(0, kKeyQ), q);
    EXPECT_EQ(KeyboardState()["pair-table"].substr(0, 24), "100014100004100004100014");
}

// Macros added, bound to keys and deleted: the keys follow their macros' places in the
// keyboard's macro memory, through a restart, and the key of the deleted one is its own key.
TEST_F(ProfilesProcessTest, KeysFollowTheirMacrosThroughADeleteAndARestart)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // Two new macros after the nine of a first start: ids 10 and 11.
    Send(ClickMain(MainId::kTabCtrl, 3));
    Send(ClickMain(MacroPageId::kNewMacro));
    Send(ClickMain(MacroPageId::kNewMacro));
    Send(ClickMain(MainId::kTabCtrl, 1));
    // A plays macro 11 (place 10), B macro 1 (place 0); the macro tab offers both.
    Send(kKeys + std::to_string(kKeyA));
    Send(kTabs + std::string("5"));
    Send(kTiles + std::string("11"));
    ASSERT_EQ(WaitForKey(0, kKeyA, "700A00"), "700A00");
    Send(kKeys + std::to_string(kKeyB));
    Send(kTiles + std::string("1"));
    ASSERT_EQ(WaitForKey(0, kKeyB, "700000"), "700000");
    // The same key on FN layer 1.
    Send(kLayers + std::string("1"));
    Send(kKeys + std::to_string(kKeyA));
    Send(kTiles + std::string("11"));
    ASSERT_EQ(WaitForKey(1, kKeyA, "700A00"), "700A00");
    Send(kLayers + std::string("0"));

    // Macro 1 deleted: macro 11 moves to place 9 on every layer, B is B again.
    Send(ClickMain(MainId::kTabCtrl, 3));
    Send(ClickMain(MacroPageId::kMacroList, 0));
    Send(ClickMain(MacroPageId::kDeleteMacro));
    EXPECT_EQ(WaitForKey(0, kKeyB, "100005"), "100005");
    EXPECT_EQ(WaitForKey(0, kKeyA, "700900"), "700900");
    EXPECT_EQ(WaitForKey(1, kKeyA, "700900"), "700900");

    // After a restart the keys still name macro 11, and B's row still reaches the keyboard.
    Restart();
    Send(ClickMain(MainId::kTabCtrl, 1));
    AssignMedia(kKeyQ, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyQ, "30E900"), "30E900");
    EXPECT_EQ(KeyBytes(0, kKeyA), "700900");
    AssignMedia(kKeyB, kPlay);
    EXPECT_EQ(WaitForKey(0, kKeyB, "30CD00"), "30CD00");
    Send(kLayers + std::string("1"));
    AssignMedia(kKeyQ, kPlay);
    ASSERT_EQ(WaitForKey(1, kKeyQ, "30CD00"), "30CD00");
    EXPECT_EQ(KeyBytes(1, kKeyA), "700900");
}

// A rapid-snap key's entry: its pair slot and the key index of its partner.
std::string PairEntry(int slot, int partner) { return "93" + Hex(slot) + Hex(KeyIndex(partner)); }

// Rapid-snap keys on layers 0 and 1 share the pair table: a new one on the base layer moves
// layer 1's slots, and its delete moves them back; layer 1 follows both times.
TEST_F(ProfilesProcessTest, AdvancedKeysOnTwoLayersKeepTheirOwnPairSlots)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kTabCtrl, 2));
    Send(ClickMain(AdvKeyPageId::kLayers, 1));
    MakeRapidSnap(kKeyA, kKeyQ);
    ASSERT_EQ(WaitForKey(1, kKeyQ, PairEntry(0, kKeyA)), PairEntry(0, kKeyA));
    ASSERT_EQ(WaitForKey(1, kKeyA, PairEntry(1, kKeyQ)), PairEntry(1, kKeyQ));

    // The base layer's rows come first: W and E take slots 0 and 1.
    Send(ClickMain(AdvKeyPageId::kLayers, 0));
    MakeRapidSnap(kKeyW, kKeyE);
    EXPECT_EQ(WaitForKey(0, kKeyW, PairEntry(0, kKeyE)), PairEntry(0, kKeyE));
    EXPECT_EQ(WaitForKey(1, kKeyQ, PairEntry(2, kKeyA)), PairEntry(2, kKeyA));
    EXPECT_EQ(WaitForKey(1, kKeyA, PairEntry(3, kKeyQ)), PairEntry(3, kKeyQ));
    EXPECT_EQ(KeyboardState()["pair-table"].substr(0, 48),
              "10001A10000810000810001A100014100004100004100014");

    Send(ClickMain(AdvKeyPageId::kList,
                   -2));  // the base layer's key (the second made): its delete icon
    EXPECT_EQ(WaitForKey(0, kKeyW, "10001A"), "10001A");
    EXPECT_EQ(WaitForKey(1, kKeyQ, PairEntry(0, kKeyA)), PairEntry(0, kKeyA));
    EXPECT_EQ(WaitForKey(1, kKeyA, PairEntry(1, kKeyQ)), PairEntry(1, kKeyQ));
    EXPECT_EQ(KeyboardState()["pair-table"].substr(0, 24), "100014100004100004100014");
}

// A holds a rapid-snap pair with Q on FN layer 1 and another with W on the base layer: each
// layer's A points at its own pair, and deleting one pair leaves the other whole.
TEST_F(ProfilesProcessTest, OneKeyInTwoPairsOnTwoLayersPointsAtEachLayersOwnPair)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kTabCtrl, 2));
    Send(ClickMain(AdvKeyPageId::kLayers, 1));
    MakeRapidSnap(kKeyA, kKeyQ);
    ASSERT_EQ(WaitForKey(1, kKeyA, PairEntry(1, kKeyQ)), PairEntry(1, kKeyQ));

    Send(ClickMain(AdvKeyPageId::kLayers, 0));
    MakeRapidSnap(kKeyA, kKeyW);
    EXPECT_EQ(WaitForKey(0, kKeyW, PairEntry(0, kKeyA)), PairEntry(0, kKeyA));
    EXPECT_EQ(WaitForKey(0, kKeyA, PairEntry(1, kKeyW)), PairEntry(1, kKeyW));
    EXPECT_EQ(WaitForKey(1, kKeyQ, PairEntry(2, kKeyA)), PairEntry(2, kKeyA));
    EXPECT_EQ(WaitForKey(1, kKeyA, PairEntry(3, kKeyQ)), PairEntry(3, kKeyQ));
    EXPECT_EQ(KeyboardState()["pair-table"].substr(0, 60),
              "10001A10000410000410001A100014100004100004100014000000000000");

    Send(ClickMain(AdvKeyPageId::kList,
                   -2));  // the base layer's pair (the second made): its delete icon
    EXPECT_EQ(WaitForKey(0, kKeyA, "100004"), "100004");
    EXPECT_EQ(WaitForKey(0, kKeyW, "10001A"), "10001A");
    EXPECT_EQ(WaitForKey(1, kKeyQ, PairEntry(0, kKeyA)), PairEntry(0, kKeyA));
    EXPECT_EQ(WaitForKey(1, kKeyA, PairEntry(1, kKeyQ)), PairEntry(1, kKeyQ));
    EXPECT_EQ(KeyboardState()["pair-table"].substr(0, 24), "100014100004100004100014");
}

// A one-key switch on FN layer 1 that binds A only leaves F10 (mute by default there) without
// an action of its own. Deleting the switch gives F10 its default back; an action F10 was given
// meanwhile stays. A goes back to its default (nothing) either way.
TEST_F(ProfilesProcessTest, DeletingAOneKeySwitchRestoresItsUnboundKeyAndKeepsABoundOne)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    struct Case {
        const char* other;
        bool givenAnAction;
        const char* otherAfter;
    };
    const Case cases[] = {
        {"left unbound", false, "30E200"},
        {"given volume up meanwhile", true, "30E900"},
    };
    int made = 0;
    for (const Case& c : cases) {
        Send(ClickMain(MainId::kTabCtrl, 2));
        Send(ClickMain(AdvKeyPageId::kLayers, 1));
        Send(ClickMain(AdvKeyPageId::kFirstTypeButton + 5));  // the one-key switch's type button
        Send(ClickMain(AdvKeyPageId::kKeyboard) + " " + std::to_string(kKeyA));
        Send(ClickMain(AdvKeyPageId::kKeyboard) + " " + std::to_string(kKeyF10));
        Send(ClickIn("CustomKeyDKSDlg", AdvKeyEditorId::kNext));
        Send(ClickIn("CustomKeyDKSDlg",
                     AdvKeyEditorId::kOksModeFirst + 1));  // binds the first key only
        Send(ClickIn("CustomKeyDKSDlg", AdvKeyEditorId::kSave));
        ++made;
        ASSERT_EQ(WaitForValue([&] { return KeyBytes(1, kKeyA).substr(0, 2); }, "95"), "95")
            << c.other;
        ASSERT_EQ(WaitForKey(1, kKeyF10, "000000"), "000000") << c.other;
        if (c.givenAnAction) {
            Send(ClickMain(MainId::kTabCtrl, 1));
            Send(kLayers + std::string("1"));
            AssignMedia(kKeyF10, kVolumeUp);
            ASSERT_EQ(WaitForKey(1, kKeyF10, "30E900"), "30E900");
            Send(ClickMain(MainId::kTabCtrl, 2));
        }
        Send(ClickMain(AdvKeyPageId::kList) + " -" +
             std::to_string(made));  // the switch's delete icon
        // A's change comes in the same layer write as F10's: once it is there, so is F10's.
        EXPECT_EQ(WaitForKey(1, kKeyA, "000000"), "000000") << c.other;
        EXPECT_EQ(WaitForKey(1, kKeyF10, c.otherAfter), c.otherAfter) << c.other;
    }
}

// A performance preset turns bottom rapid trigger off on the keyboard at once, while the
// performance page is still shown.
TEST_F(ProfilesProcessTest, APerformancePresetWritesBottomRapidTriggerAtOnce)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    const auto bottom = [&] {
        const std::string block = KeyboardState()["settings"];
        if (block.size() < 16) return std::string("missing");
        return (std::stoi(block.substr(14, 2), nullptr, 16) & 0x02) != 0 ? std::string("on")
                                                                         : std::string("off");
    };
    Send(ClickMain(MainId::kTabCtrl, 7));
    Send(ClickMain(PerfPageId::kBottomSwitch));
    ASSERT_EQ(WaitForValue(bottom, "on"), "on");
    Send(Pick(PerfPageId::kPresetCombo, 0));
    EXPECT_EQ(WaitForValue(bottom, "off"), "off");
}

// Keyboard writes that do not get through are told once, kept, and written again as soon as the
// keyboard answers, before anything is read from it over them; a change made right before the
// program ends still reaches the keyboard.
class UnsentWritesProcessTest : public SettingsProcessTest {
protected:
    static constexpr const char* kNotice = "text=\"Some changes could not be written";

    void Control(const std::string& command) const
    {
        ASSERT_EQ(vkb::SendControl(socket_.string(), command), "ok") << command;
    }
    // The program started again on the same folders; the keyboard stays as it is.
    void StartAgain()
    {
        program_ = std::make_unique<apptest::ChildProgram>(
            TV_PROGRAM_PATH, std::vector<std::string>{}, Environment(), ProgramOutput());
        ASSERT_TRUE(WaitForState(kLoaded));
    }
    // The tables the program owes the keyboard, as its settings file keeps them (the value
    // "unsent_tables"): "0" for none.
    std::string OwedTables() const
    {
        std::ifstream in(dir_ + "/config/" + text::WideToUtf8(kDeviceName) + "/registry.ini");
        if (!in) return "no settings file";
        for (std::string line; std::getline(in, line);) {
            if (line.starts_with("unsent_tables=")) return line.substr(line.find('=') + 1);
        }
        return "0";
    }
    // Pulled out by the fault armed before (and plugged back in by it), the keyboard is
    // loaded again.
    void PlugBackIn()
    {
        // The pages give way to the no-keyboard panel while it is out.
        ASSERT_TRUE(WaitForState("tabs=0 panel=1")) << "the keyboard did not leave mid-batch";
        ASSERT_TRUE(WaitForState(kLoaded));
    }
};

TEST_F(UnsentWritesProcessTest, AKeyTableWriteTheKeyboardDoesNotTakeIsToldOnceAndWrittenAgain)
{
    constexpr int kKeyF1 = 0x3A;
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // The write of the first chunk and its repeat fail, and so do those of the first new try.
    Control("fault fail-write=0x09:4");
    AssignMedia(kKeyF1, kVolumeUp);
    const std::optional<std::string> told = program_->WaitForLine("message box", kTimeout);
    ASSERT_TRUE(told.has_value());
    EXPECT_NE(told->find(kNotice), std::string::npos) << *told;
    EXPECT_EQ(WaitForKey(0, kKeyF1, "30E900"), "30E900");
    EXPECT_FALSE(program_->WaitForLine("message box", 1500ms)) << "told once";

    // Nothing is owed any more: a restart reads the key back as it is, and the layer written
    // from the database after it still carries it.
    Restart();
    EXPECT_EQ(KeyBytes(0, kKeyF1), "30E900");
    AssignMedia(kKeyA, kPlay);
    EXPECT_EQ(WaitForKey(0, kKeyA, "30CD00"), "30CD00");
    EXPECT_EQ(KeyBytes(0, kKeyF1), "30E900");
}

TEST_F(UnsentWritesProcessTest, KeyboardPulledOutDuringTheSwitchKeepsThePreviousProfile)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // The keyboard goes away in the middle of the first layer's batch; the notice of the
    // unwritten tables is answered, and the wait dialog ends.
    ASSERT_EQ(vkb::SendControl(socket_.string(), "fault unplug-after=4"), "ok");
    Send(Pick(KeyPageId::kProfileCombo, 1));
    ASSERT_TRUE(WaitForState(kNoKeyboard));
    const std::string before = "active=1 current=1 selected=0";
    EXPECT_NE(WaitForProfiles(before).find(before), std::string::npos);
    const std::string seen = WaitForProfiles("waiting=0");
    EXPECT_NE(seen.find(before), std::string::npos) << seen;
    EXPECT_NE(seen.find("waiting=0"), std::string::npos) << seen;
}

TEST_F(UnsentWritesProcessTest, AKeyTableBatchCutByAnUnplugIsWrittenAgainAfterTheReplug)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Control("fault unplug-after=4:300");
    AssignMedia(kKeyA, kVolumeUp);
    PlugBackIn();
    EXPECT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
    Restart();
    EXPECT_EQ(KeyBytes(0, kKeyA), "30E900");
}

TEST_F(UnsentWritesProcessTest, APerformanceBatchCutByAnUnplugIsWrittenAgainAfterTheReplug)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // The rapid-trigger mode byte of every key of device profile 0's table: "00" off.
    const auto modes = [&] {
        const std::string table = KeyboardState()["key-perf"];
        std::string all;
        for (size_t i = 0; i < vkb::kKeyCount; ++i) {
            if (vkb::DefaultKeyUsage(i) == 0) continue;
            all += table.size() >= i * 16 + 4 ? table.substr(i * 16 + 2, 2) : "--";
        }
        return all;
    };
    std::string off;
    for (size_t i = 0; i < vkb::kKeyCount; ++i) {
        if (vkb::DefaultKeyUsage(i) != 0) off += "00";
    }
    Send(kPerfSelectAll);
    // Out after the begin and seven of the 19 chunks.
    Control("fault unplug-after=8:300");
    Send(kPerfRapidTrigger);
    PlugBackIn();
    EXPECT_EQ(WaitForValue(modes, off), off);
}

TEST_F(UnsentWritesProcessTest, AChangeRightBeforeTheEndReachesTheKeyboard)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    struct Case {
        const char* exit;
        int key;
        bool silent;  // the keyboard answers nothing: the change waits for the next start
        std::function<void()> end;
    };
    const Case cases[] = {
        {"close button", kKeyA, false, [] { Send(ClickMain(MainId::kCloseButton)); }},
        {"window manager's close", kKeyB, false, [] { Send("close main"); }},
        {"SIGTERM", kKeyE, false,
         [this] {
             // The clicks are handled (and the write under way) once this is answered.
             Send("profiles");
             ASSERT_TRUE(program_->WaitForLine("profiles ", kTimeout));
             kill(program_->Pid(), SIGTERM);
         }},
        {"exit message", kKeyQ, false, [] { Send("exit 610"); }},
        {"close button, silent keyboard", kKeyW, true,
         [] { Send(ClickMain(MainId::kCloseButton)); }},
    };
    for (const Case& c : cases) {
        // Slow answers make the key-table write last a while, so the end comes while it runs.
        Control(c.silent ? "fault no-answer=all" : "fault delay=20:0x09");
        AssignMedia(c.key, kVolumeUp);
        const auto asked = std::chrono::steady_clock::now();
        c.end();
        ASSERT_EQ(program_->WaitForExit(kTimeout), 0) << c.exit;
        EXPECT_LT(std::chrono::steady_clock::now() - asked, 5000ms) << c.exit;
        if (!c.silent) {
            EXPECT_EQ(KeyBytes(0, c.key), "30E900") << c.exit;
        }
        Control("clear-faults");
        StartAgain();
        EXPECT_EQ(WaitForKey(0, c.key, "30E900"), "30E900") << c.exit;
    }
}

// Per-key user colours the keyboard does not take are owed like every other table: the user is
// told, and they are written again until the keyboard takes them, also when the first new try
// fails as well.
TEST_F(UnsentWritesProcessTest, UserColoursTheKeyboardDoesNotTakeAreToldAndWrittenAgain)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    Send(ClickMain(MainId::kTabCtrl, 4));        // the lighting page
    Send(ClickMain(LightPageId::kModeList, 1));  // user colours
    // Esc alone marked: its colour lies in the table's first chunk.
    Send(ClickMain(LightPageId::kSelectNone));
    Send(ClickMain(LightPageId::kKeyboard) + " " + std::to_string(kKeyEsc));
    struct Case {
        const char* what;
        int failures;  // each failed chunk takes two: its write and the write's repeat
        unsigned tile;
        const char* color;
    };
    const Case cases[] = {
        // The first chunk fails; the next try (at once) takes the colours.
        {"failing, then taken at the next try", 2, 186, "FFFFFF"},
        // Every chunk of the write fails, then the first chunk of the next try; the try after
        // it, a second later, takes the colours.
        {"failing again at the next try", 16, 176, "FF0505"},
    };
    for (const Case& c : cases) {
        Control("fault fail-write=0x0B:" + std::to_string(c.failures));
        Send("click main " + std::to_string(c.tile));
        const std::optional<std::string> told = program_->WaitForLine("message box", kTimeout);
        ASSERT_TRUE(told.has_value()) << c.what;
        EXPECT_NE(told->find(kNotice), std::string::npos) << c.what << ": " << *told;
        EXPECT_EQ(WaitForUserColor(kKeyEsc, c.color), c.color) << c.what;
        ASSERT_EQ(WaitForValue([&] { return OwedTables(); }, "0"), "0") << c.what;
    }
}

// A write still queued when the exit's time bound ends is owed: the next start writes it before
// it reads the keyboard's table over it, as it does the write that was under way.
TEST_F(UnsentWritesProcessTest, AWriteStillQueuedAtTheEndIsWrittenAtTheNextStart)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    // Key A's rapid-trigger mode in the keyboard's performance table: "00" off, "01" on.
    const auto modeA = [&] {
        const std::string table = KeyboardState()["key-perf"];
        const size_t at = static_cast<size_t>(KeyIndex(kKeyA)) * 16 + 2;
        return table.size() >= at + 2 ? table.substr(at, 2) : std::string("missing");
    };
    ASSERT_EQ(modeA(), "00");
    // The key table's answers come so late that its write outlasts the exit's bound; the
    // performance writes queued behind it never start. Rapid trigger goes off (as it is on the
    // keyboard), then on.
    Control("fault delay=300:0x09");
    AssignMedia(kKeyA, kVolumeUp);
    Send(kPerfSelectAll);
    Send(kPerfRapidTrigger);
    Send(kPerfRapidTrigger);
    Send("exit 610");
    ASSERT_EQ(program_->WaitForExit(kTimeout), 0);
    ASSERT_EQ(modeA(), "00") << "a performance write got through before the end";

    Control("clear-faults");
    StartAgain();
    EXPECT_EQ(WaitForValue(modeA, "01"), "01");
    EXPECT_EQ(WaitForKey(0, kKeyA, "30E900"), "30E900");
}

// Another process holds the database file while the user picks another profile, edits a key
// and ends the program: the exit tells where the changes are kept, the next start stores them
// before it reads the keyboard, and no other profile takes the keyboard's tables.
TEST_F(UnsentWritesProcessTest, ALockHeldAcrossTheExitLosesNoEditAndTheNextStartStoresIt)
{
    ASSERT_NE(WaitForProfiles(kFirstProfiles).find(kFirstProfiles), std::string::npos);
    fs::path file;
    for (const auto& entry : fs::recursive_directory_iterator(dir_ + "/data")) {
        if (entry.path().filename().string().ends_with("_datav4.db")) file = entry.path();
    }
    ASSERT_FALSE(file.empty());
    const auto query = [&file](const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
        const int value =
            sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int(statement, 0) : -1;
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return value;
    };
    const std::string keyB =
        "SELECT macro_value FROM t_key_macro_data WHERE fn_layer = 0 AND key_code = 5 AND "
        "profile = ";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Send(Pick(KeyPageId::kProfileCombo, 1));
    const std::string second =
        "active=2 current=2 selected=1 items=1:Profile 1|2:Profile 2|3:Profile 3 waiting=0";
    ASSERT_NE(WaitForProfiles(second).find(second), std::string::npos);
    AssignMedia(kKeyB, kVolumeUp);
    ASSERT_EQ(WaitForKey(0, kKeyB, "30E900"), "30E900");
    Send("exit 610");
    const std::optional<std::string> told = program_->WaitForLine("message box", kTimeout);
    ASSERT_TRUE(told.has_value());
    EXPECT_NE(told->find("kept beside it"), std::string::npos) << *told;
    ASSERT_EQ(program_->WaitForExit(kTimeout), 0);
    EXPECT_TRUE(fs::exists(file.string() + ".unsaved"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);

    StartAgain();
    EXPECT_NE(WaitForProfiles(second).find(second), std::string::npos);
    EXPECT_EQ(query(keyB + "2"), kVolumeUp);
    EXPECT_EQ(query(keyB + "1"), kKeyB) << "the first profile is as it was";
    EXPECT_FALSE(fs::exists(file.string() + ".unsaved"));
    EXPECT_EQ(KeyBytes(0, kKeyB), "30E900");
}

}  // namespace

// Quick page switches (the lighting, settings and performance pages taking turns, each click
// sent at once after the last), with a lighting value and a setting changed among them: the
// keyboard ends with the lighting and settings the window shows and the debug flag of the page
// shown, from far fewer settings-block writes than the switches queue one by one (two for each
// pass through the performance page, one for each entry into the lighting page).
// (The switches are quick only where the program is not slowed down many times over: the test
// stays out of the thread-sanitizer run, whose suites are named in scripts/test.)
class PageSwitchProcessTest : public LightingProcessTest {};

TEST_F(PageSwitchProcessTest, QuickPageSwitchesEndInFewWritesOfWhatTheWindowShows)
{
    const auto debugBit = [this] {
        std::map<std::string, std::string> state = KeyboardState();
        const std::string& block = state["settings"];
        if (state["in-batch"] != "0" || block.size() != 64) return std::string("?");
        return std::to_string((std::stoi(block.substr(14, 2), nullptr, 16) >> 3) & 1);
    };
    // The keyboard has taken every write: no request comes for a while (the performance and
    // settings pages read nothing between the writes).
    const auto waitForQuiet = [this] {
        size_t seen = SIZE_MAX;
        for (const auto end = std::chrono::steady_clock::now() + kTimeout;
             std::chrono::steady_clock::now() < end;) {
            std::map<std::string, std::string> state = KeyboardState();
            const size_t count = std::stoul(state["requests"]);
            if (count == seen && state["in-batch"] == "0") return;
            seen = count;
            std::this_thread::sleep_for(1500ms);
        }
        ADD_FAILURE() << "the keyboard never went quiet";
    };
    ShowLightingPage();
    Send(Mode(7));  // mode 6 with its defaults
    ASSERT_EQ(WaitForLighting("066400000100FF0000"), "066400000100FF0000");
    // The performance page's debug flag stored on (the switch shows on, the flag starts off).
    Send(ClickMain(MainId::kTabCtrl, 7));
    Send(ClickMain(PerfPageId::kDebugSwitch));
    Send(ClickMain(PerfPageId::kDebugSwitch));
    ASSERT_EQ(WaitForValue(debugBit, "1"), "1");
    waitForQuiet();
    ASSERT_TRUE(vkb::SendControl(socket_, "clear-log"));

    constexpr int kLighting = 4, kSettings = 6, kPerformance = 7;
    const int pages[] = {kLighting, kSettings, kPerformance};
    constexpr int kSwitches = 60;
    for (int i = 0; i < kSwitches; ++i) {
        Send(ClickMain(MainId::kTabCtrl) + " " + std::to_string(pages[i % 3]));
        if (i == kSwitches / 2) {
            Send(ClickMain(LightPageId::kSpeed));                 // speed: the middle level, 2
            Send(ClickMain(LightPageId::kDirectionPairs[0][0]));  // direction: right
        } else if (i == kSwitches / 2 + 1) {
            Send(Pick(MainId::kTickRateCombo, 2));  // tick rate 2
        }
    }
    waitForQuiet();
    EXPECT_EQ(debugBit(), "1") << "the performance page is shown";
    EXPECT_EQ(Lighting(), "066402010100FF0000");
    Send("settings");
    const std::optional<std::string> shown = program_->WaitForLine("settings ", kTimeout);
    ASSERT_TRUE(shown.has_value());
    EXPECT_NE(shown->find("tick_rate=2"), std::string::npos) << *shown;
    EXPECT_EQ(HeldBlockBytes(KeyboardState()["settings"]), BlockBytesOf(SettingsOfReport(*shown)));
    const int writes = RequestCounts()["06"];
    EXPECT_GE(writes, 1);
    EXPECT_LE(writes, kSwitches / 3) << "the switches alone queue " << kSwitches << " one by one";

    // Off the performance page, the flag goes off.
    Send(ClickMain(MainId::kTabCtrl) + " " + std::to_string(kSettings));
    waitForQuiet();
    EXPECT_EQ(debugBit(), "0");
}
