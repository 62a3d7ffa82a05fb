// What the user and the keyboard hold is never overwritten with what the program does not
// know: a load whose answers are lost asks again and leaves a table it could not read whole as
// the keyboard holds it; edits made while another process locks the database file for longer
// than the busy time-out are kept, sent, and stored once the lock goes. The real main window
// against the in-process virtual keyboard, driven through the key page's controls, ending on the
// keyboard's key table.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/AppMessages.h"
#include "app/AppTestSupport.h"
#include "app/Environment.h"
#include "app/Language.h"
#include "app/MainWindowTestSupport.h"
#include "app/RegistrySettings.h"
#include "device/KeyMacroType.h"
#include "keys/KeyPalette.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/KeyFuncControl.h"
#include "platform/mui/KeyLayerCtrl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/KeyValueList2.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MComboBox3.h"
#include "platform/mui/PaletteDrag.h"
#include "platform/os/Registry.h"
#include "platform/text/Utf8.h"
#include "storage/FileLock.h"
#include "storage/KBDataBase.h"
#include "storage/StorageFixture.h"
#include "virtual-keyboard/Fault.h"

namespace {

using namespace std::chrono_literals;
using Entry = std::array<uint8_t, 3>;

constexpr int kA = 0x04;
constexpr int kB = 0x05;
constexpr int kX = 0x1B;
constexpr int kZ = 0x1D;

// Every message box is answered with its first button, its text printed on standard error.
struct AnsweredMessages {
    AnsweredMessages()
    {
        setenv("TV_TEST_ENTRY", "1", 1);
        setenv("TOLVENIC_TEST_MESSAGE_ANSWER", "1", 1);
    }
    ~AnsweredMessages()
    {
        unsetenv("TOLVENIC_TEST_MESSAGE_ANSWER");
        unsetenv("TV_TEST_ENTRY");
    }
    AnsweredMessages(const AnsweredMessages&) = delete;
    AnsweredMessages& operator=(const AnsweredMessages&) = delete;
};

class LostAnswersAndWritesTest : public apptest::MainWindowTest {
protected:
    AnsweredMessages answered;

    static KBDataBase& db() { return KBDataBase::GetInstance(); }
    size_t IndexOf(int code) const
    {
        return static_cast<size_t>(dlg->keyTables.maps.IndexOf(code));
    }
    std::vector<uint8_t> Layer(int layer) const
    {
        const std::vector<uint8_t> all = keyboard->Memory().keymaps;
        return {all.begin() + layer * 512, all.begin() + (layer + 1) * 512};
    }
    KeyMacroRecord Row(int code, int layer = 0)
    {
        KeyMacroRecord row;
        EXPECT_TRUE(db().GetKeyMacro(dlg->page.currentProfile.load(), layer, code, row));
        return row;
    }
    // The user gives `key` the key function `usage` on the shown layer.
    void Assign(int key, int usage)
    {
        MUI::KeyFuncControl& functions = *dlg->keyPage.keyFunctions;
        const auto items = functions.GetItems();
        int index = -1;
        for (size_t i = 0; i < items.size(); ++i) {
            if (items[i].values[1] == usage) index = static_cast<int>(i);
        }
        ASSERT_GE(index, 0) << usage;
        dlg->keyPage.keyboard->SetCurrentKeyValue(key);
        functions.SetCurItem(index);
        dlg->OnMessage(KeyPageId::kKeyFunctions, MUI::kNotifyClick, 0);
    }
    void Replug()
    {
        Unplug();
        ASSERT_TRUE(WaitFor([&] { return !dlg->worker.queue.Empty(); }));
        ASSERT_TRUE(Drain());
        Plug();
        ASSERT_TRUE(WaitFor([&] { return !dlg->worker.queue.Empty(); }));
        ASSERT_TRUE(Drain());
        Pump();
    }
};

TEST_F(LostAnswersAndWritesTest, ALoadThatLosesAnswersAsksAgainAndNeverSendsWhatItCouldNotRead)
{
    const std::wstring notice = GetLanString(2402);
    // The keyboard's own keys, set elsewhere: A plays B, and on layer 1 X plays Z.
    Plug();
    keyboard->ModifyMemory([](vkb::KeyboardMemory& m) {
        for (size_t i = 0; i < vkb::kKeyCount; ++i) {
            if (vkb::DefaultKeyUsage(i) == kA) m.keymaps[i * 3 + 2] = kB;
            if (vkb::DefaultKeyUsage(i) == kX) {
                m.keymaps[512 + i * 3] = 0x10;
                m.keymaps[512 + i * 3 + 1] = 0;
                m.keymaps[512 + i * 3 + 2] = kZ;
            }
        }
    });
    // Every answer to the first ten reads of the current key table is lost: layer 0 does not
    // arrive at all. Four more are lost in layer 1 and asked for again.
    keyboard->AddFault(*vkb::ParseFault("no-answer=0x08:14"));
    testing::internal::CaptureStderr();
    CreateWindow();
    ASSERT_TRUE(Drain());
    Pump(50ms);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(notice)),
              std::string::npos)
        << "the user is told";
    EXPECT_EQ(dlg->keyTables.unreadLayers.load(), 1u);
    EXPECT_EQ(Row(kX, 1).macro_value, kZ) << "layer 1 arrived whole";
    EXPECT_EQ(Row(kA).macro_value, kA) << "nothing of layer 0 is stored";

    // An edit of layer 0 is stored but not sent over the keyboard's own keys.
    const std::vector<uint8_t> before = Layer(0);
    Assign(kB, kX);
    EXPECT_EQ(Row(kB).macro_value, kX);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(Layer(0), before);
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kA)), (Entry{0x10, 0, kB}));

    // A replug reads the layer whole, this time with a few answers lost and asked for again:
    // the keyboard's keys come into the database, and edits reach the keyboard again.
    keyboard->ClearFaults();
    keyboard->AddFault(*vkb::ParseFault("no-answer=0x08:3"));
    testing::internal::CaptureStderr();
    Replug();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(text::WideToUtf8(notice)),
              std::string::npos);
    EXPECT_EQ(dlg->keyTables.unreadLayers.load(), 0u);
    EXPECT_EQ(Row(kA).macro_value, kB);
    EXPECT_EQ(Row(kB).macro_value, kB) << "the edit the keyboard never got is gone";
    Assign(kB, kX);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kB)), (Entry{0x10, 0, kX}));
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kA)), (Entry{0x10, 0, kB}));
    EXPECT_EQ(keyboard->KeyEntry(1, IndexOf(kX)), (Entry{0x10, 0, kZ}));
}

// One edit of the user's, made through its page's control, and how it shows in the rows and
// on the keyboard.
struct Edit {
    const char* what;
    std::function<void()> make;
    std::function<bool()> stored;  // the program's rows hold it
    std::function<bool()> sent;    // the keyboard holds it
    const char* inFile;  // counts 1 in the database file once it is there (%d: the profile)
};

TEST_F(LostAnswersAndWritesTest, EditsMadeWhileAnotherProcessLocksTheDatabaseAreKeptAndSent)
{
    Plug();
    CreateWindow();
    ASSERT_TRUE(Drain());
    Pump();
    const std::string path = db().GetDbPath();
    const std::string notice = text::WideToUtf8(GetLanString(2401));
    const std::string noticeStart = notice.substr(0, notice.find("%s"));
    const int profile = dlg->page.currentProfile.load();
    const Edit edits[] = {
        {"a key of the base layer", [this] { Assign(kA, kX); },
         [this] { return Row(kA).macro_value == kX; },
         [this] {
             return keyboard->KeyEntry(0, IndexOf(kA)) == Entry{0x10, 0, kX};
         },
         "SELECT count(*) FROM t_key_macro_data WHERE profile = %d AND fn_layer = 0 AND key_code "
         "= 4 AND macro_value = 27"},
        {"a key of layer 1",
         [this] {
             dlg->keyPage.layers->SetSelectKeyLayer(1);
             dlg->OnMessage(KeyPageId::kLayers, MUI::kNotifyClick, 0);
             Assign(kB, kZ);
         },
         [this] { return Row(kB, 1).macro_value == kZ; },
         [this] {
             return keyboard->KeyEntry(1, IndexOf(kB)) == Entry{0x10, 0, kZ};
         },
         "SELECT count(*) FROM t_key_macro_data WHERE profile = %d AND fn_layer = 1 AND key_code "
         "= 5 AND macro_value = 29"},
        {"the performance preset",
         [this] {
             dlg->perfPage.keyboard->ResetAllItemCheck(true);
             dlg->perfPage.presetCombo->SelectData(202);
             dlg->OnMessage(PerfPageId::kPresetCombo, MUI::kNotifyClick, 0);
         },
         [this] {
             std::wstring value;
             return db().GetConfig(dlg->page.currentProfile.load(), L"global_key_actuation",
                                   value) &&
                    value == L"50";
         },
         [this] { return keyboard->KeyPerf(IndexOf(kA))[2] == 49; },
         "SELECT count(*) FROM t_config_data WHERE profile = %d AND key = "
         "'global_key_actuation' AND value = '50'"},
        {"the lighting switched off",
         [this] {
             dlg->lightPage.enableSwitch->SetCheck(false);
             dlg->OnMessage(LightPageId::kEnableSwitch, MUI::kNotifyClick, 0);
         },
         [this] { return !dlg->lightPage.enableSwitch->GetCheck(); },
         [this] { return keyboard->Settings()[8] == 0xFF; }, nullptr},
    };
    const auto inFile = [&](const char* sql) {
        std::string text = sql;
        text.replace(text.find("%d"), 2, std::to_string(profile));
        return storage_test::QueryInt(path, text);
    };

    // Another process holds the file's write lock for ten seconds while the user edits on
    // several pages. No handler waits longer than the busy time-out once; each edit is shown
    // and sent at once.
    auto lock = std::make_unique<FileLock>(path);
    ASSERT_TRUE(lock->Locked());
    const auto locked = std::chrono::steady_clock::now();
    testing::internal::CaptureStderr();
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        const auto start = std::chrono::steady_clock::now();
        edit.make();
        EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms) << "the window is not held";
        EXPECT_TRUE(edit.stored());
        ASSERT_TRUE(Drain());
        EXPECT_TRUE(edit.sent());
        if (edit.inFile != nullptr) {
            EXPECT_EQ(inFile(edit.inFile), 0) << "the file is locked";
        }
    }
    EXPECT_TRUE(db().IsHeldInMemory());
    // The window goes on answering for as long as the lock is held.
    auto longest = std::chrono::steady_clock::duration::zero();
    while (std::chrono::steady_clock::now() - locked < 10s) {
        // A worker step (run here by hand) may wait for the keyboard; the window's events may
        // not wait for the database.
        dlg->Run();
        const auto start = std::chrono::steady_clock::now();
        Pump(20ms);
        longest = std::max(longest, std::chrono::steady_clock::now() - start);
    }
    EXPECT_LT(longest, 200ms);
    lock->Release();
    ASSERT_TRUE(WaitFor([] { return !db().IsHeldInMemory(); }, 2s));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(noticeStart), std::string::npos)
        << "nothing was lost";
    for (const Edit& edit : edits) {
        SCOPED_TRACE(edit.what);
        if (edit.inFile != nullptr) {
            EXPECT_EQ(inFile(edit.inFile), 1) << "stored once free";
        }
        EXPECT_TRUE(edit.stored());
        EXPECT_TRUE(edit.sent());
    }
    // A restart finds what the keyboard holds.
    db().Close();
    ASSERT_TRUE(db().Open(GetDataFolder(), L"Morvessa Keyboard"));
    for (const Edit& edit : edits) EXPECT_TRUE(edit.stored()) << edit.what;
}

// A settings file found at the start that is another program's, or that can only be read:
// the window tells it, shows the profiles it has, and loses nothing of the file.
TEST_F(LostAnswersAndWritesTest, AForeignOrReadOnlyDatabaseIsToldAndNothingOfItIsLost)
{
    std::string path;
    const struct {
        const char* what;
        int notice;
        std::function<void()> prepare;
        const wchar_t* profile;  // the profile shown
        const char* kept;        // counts 1 in the file left where the notice says
    } cases[] = {
        {"another program's file", 2400,
         [&] {
             storage_test::Exec(path,
                                "CREATE TABLE notes(text TEXT); INSERT INTO notes "
                                "VALUES('theirs')");
         },
         nullptr, "SELECT count(*) FROM notes WHERE text = 'theirs'"},
        {"a file that can only be read", 2401,
         [&] {
             ASSERT_TRUE(db().Open(GetDataFolder(), L"Morvessa Keyboard"));
             ProfileRecord mine;
             mine.type = 1;
             mine.name = L"Mine";
             ASSERT_EQ(db().InsertProfile(mine), 1);
             ASSERT_TRUE(db().SetActiveProfile(1));
             db().Close();
             std::filesystem::permissions(path, std::filesystem::perms::owner_read);
         },
         L"Mine", "SELECT count(*) FROM t_profile_data WHERE name = 'Mine'"},
    };
    Plug();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dlg.reset();
        db().Close();
        // A data folder of its own: each file's notice is told once a run.
        apptest::FreshDeviceName();
        ASSERT_TRUE(os::RegCreateKey(DeviceRegistryKey()));
        CreateDirectoryTree(GetDataFolder() + L"db");
        path = KBDataBase::BuildDbPath(GetDataFolder(), L"Morvessa Keyboard");
        c.prepare();
        testing::internal::CaptureStderr();
        CreateWindow();
        ASSERT_TRUE(Drain());
        Pump(50ms);
        const std::string told = testing::internal::GetCapturedStderr();
        const std::wstring notice = GetLanString(c.notice);
        const std::string start = text::WideToUtf8(notice.substr(0, notice.find(L"%s")));
        EXPECT_NE(told.find(start), std::string::npos) << told;
        // The file the notice names holds what it held.
        std::string kept = path;
        if (c.notice == 2400) {
            kept = db().GetSetAsidePath();
            EXPECT_NE(told.find(kept), std::string::npos);
        }
        EXPECT_EQ(storage_test::QueryInt(kept, c.kept), 1);
        // The profiles of the database in use are listed, the active one shown.
        MUI::MComboBox& combo = *dlg->ProfileCombos().front();
        ASSERT_GT(combo.GetItemCount(), 0);
        if (c.profile != nullptr) {
            EXPECT_EQ(combo.GetItemText(combo.GetCurSel()), c.profile);
        }
        // An edit reaches the keyboard only when it is stored: the keyboard keeps the rows.
        const Entry before = keyboard->KeyEntry(0, IndexOf(kA));
        Assign(kA, kX);
        ASSERT_TRUE(Drain());
        KeyMacroRecord row;
        const bool stored =
            db().GetKeyMacro(dlg->page.currentProfile.load(), 0, kA, row) && row.macro_value == kX;
        EXPECT_EQ(stored, c.notice == 2400);
        EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kA)), stored ? (Entry{0x10, 0, kX}) : before);
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
}

// With a settings file that can only be read (the user is told at the start), an edit or a
// profile pick is not shown as made: the views show what is stored, and the keyboard keeps it.
TEST_F(LostAnswersAndWritesTest, AnEditOrAPickTheDatabaseRefusesIsNotShownAsMade)
{
    constexpr int kF13 = 0x68;
    Plug();
    CreateWindow();
    ASSERT_TRUE(Drain());
    const std::string path = db().GetDbPath();
    dlg.reset();
    db().Close();
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    CreateWindow();
    ASSERT_TRUE(Drain());
    Pump(50ms);
    ASSERT_TRUE(db().IsReadOnly());
    MUI::KeyboardCtrl& view = *dlg->keyPage.keyboard;
    const auto caption = [&view](int code) {
        MUI::KeyItem item;
        EXPECT_TRUE(view.GetKeyItem(code, &item));
        return item.caption;
    };
    // A point of the window's client area on the key, as a drop message carries it.
    const auto pointOn = [&view](int code) {
        const RECT r = view.GetRect();
        for (int y = r.top; y < r.bottom; y += 3) {
            for (int x = r.left; x < r.right; x += 3) {
                if (view.GetKeyCodeByPoint(x, y) == code) return MUI::PackClientPoint(POINT{x, y});
            }
        }
        ADD_FAILURE() << "no point on key " << code;
        return LPARAM{0};
    };
    // The F13 tile of the palette selected.
    dlg->keyPage.typeTab->SetCurTab(PALETTE_EXTRA_KEYS);
    dlg->OnMessage(KeyPageId::kTypeTab, MUI::kNotifyClick, PALETTE_EXTRA_KEYS);
    dlg->keyPage.keyValues->SetSelectKeyValue(kF13);
    const struct {
        const char* what;
        std::function<void()> make;
    } edits[] = {
        {"F13 picked for A",
         [&] {
             view.SetCurrentKeyValue(kA);
             dlg->OnMessage(KeyPageId::kKeyValues, MUI::kNotifyClick, 0);
         }},
        {"F13 dropped on A", [&] { dlg->OnWindowMessage(WM_DROP_KEYFUNC, 0, pointOn(kA)); }},
    };
    const std::wstring stored = Row(kA).macro_desc;
    const std::vector<uint8_t> keys = keyboard->Memory().keymaps;
    for (const auto& edit : edits) {
        SCOPED_TRACE(edit.what);
        edit.make();
        ASSERT_TRUE(Drain());
        EXPECT_EQ(Row(kA).macro_value, kA);
        EXPECT_EQ(caption(kA), stored);
        EXPECT_EQ(keyboard->Memory().keymaps, keys);
    }

    // Profile 2 picked on the key page: every list stays on profile 1, as the database does.
    MUI::MComboBox& profiles = *dlg->ProfileCombos().front();
    profiles.SetCurSel(1);
    dlg->OnMessage(KeyPageId::kProfileCombo, MUI::kNotifyClick, 0);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(db().GetActiveProfile(), 1);
    for (MUI::MComboBox* combo : dlg->ProfileCombos()) EXPECT_EQ(combo->GetCurData(), 1);
    EXPECT_EQ(dlg->page.currentProfile.load(), 1);
    EXPECT_EQ(dlg->profiles.lightingProfile.load(), 1);
    EXPECT_EQ(keyboard->Memory().keymaps, keys);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
}

TEST_F(LostAnswersAndWritesTest, ADatabaseLockShorterThanTheBusyTimeOutIsWaitedFor)
{
    Plug();
    CreateWindow();
    ASSERT_TRUE(Drain());
    Pump();
    const std::string path = db().GetDbPath();
    const std::string notice = text::WideToUtf8(GetLanString(2401));
    const std::string noticeStart = notice.substr(0, notice.find("%s"));

    // Locked for a moment shorter than the busy time-out: the write waits for the lock and the
    // edit reaches the keyboard.
    auto lock = std::make_unique<FileLock>(path);
    ASSERT_TRUE(lock->Locked());
    std::thread release([&lock] {
        std::this_thread::sleep_for(30ms);
        lock->Release();
    });
    testing::internal::CaptureStderr();
    Assign(kA, kX);
    release.join();
    EXPECT_EQ(Row(kA).macro_value, kX);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kA)), (Entry{0x10, 0, kX}));
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(noticeStart), std::string::npos);
}

// The user's edits while another process locks the database, in turn with either lock mode
// (the exclusive one keeps even readers out) and across several edits: each is shown, sent at
// once and stored once the lock goes, the keyboard keeps the other keys of the layer, nothing
// is told as lost, and a restart finds them all.
TEST_F(LostAnswersAndWritesTest, EveryLockModeAgainAndAgainKeepsTheKeyboardsLayerAndEveryEdit)
{
    Plug();
    CreateWindow();
    ASSERT_TRUE(Drain());
    Pump();
    const std::string path = db().GetDbPath();
    const int profile = dlg->page.currentProfile.load();
    const std::string notice = text::WideToUtf8(GetLanString(2401));
    // A key customised before any lock: it stays on the keyboard whatever follows.
    Assign(kZ, kB);
    ASSERT_TRUE(Drain());
    const struct {
        const char* mode;
        std::vector<std::pair<int, int>> edits;  // key, usage
    } locks[] = {{"BEGIN IMMEDIATE", {{kA, kX}}},
                 {"BEGIN EXCLUSIVE", {{kB, kZ}, {kX, kA}, {kA, kZ}}},
                 {"BEGIN EXCLUSIVE", {{kX, kB}}},
                 {"BEGIN IMMEDIATE", {{kA, kB}}}};
    testing::internal::CaptureStderr();
    for (const auto& l : locks) {
        auto lock = std::make_unique<FileLock>(path, l.mode);
        ASSERT_TRUE(lock->Locked());
        for (const auto& [key, usage] : l.edits) {
            SCOPED_TRACE(std::string(l.mode) + " across key " + std::to_string(key));
            const auto start = std::chrono::steady_clock::now();
            Assign(key, usage);
            EXPECT_LT(std::chrono::steady_clock::now() - start, 200ms) << "the window is not held";
            EXPECT_EQ(Row(key).macro_value, usage);
            ASSERT_TRUE(Drain());
            EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(key)), (Entry{0x10, 0, uint8_t(usage)}));
            EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kZ)), (Entry{0x10, 0, kB}))
                << "the layer is not rebuilt from the keyboard's defaults";
        }
        lock.reset();
        ASSERT_TRUE(WaitFor([] { return !db().IsHeldInMemory(); }, 2s));
        const auto [key, usage] = l.edits.back();
        EXPECT_EQ(
            storage_test::QueryInt(path,
                                   "SELECT macro_value FROM t_key_macro_data WHERE "
                                   "profile = " +
                                       std::to_string(profile) +
                                       " AND fn_layer = 0 AND key_code = " + std::to_string(key)),
            usage)
            << l.mode;
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(notice.substr(0, notice.find("%s"))),
              std::string::npos)
        << "nothing was lost";
    db().Close();
    ASSERT_TRUE(db().Open(GetDataFolder(), L"Morvessa Keyboard"));
    EXPECT_EQ(Row(kA).macro_value, kB);
    EXPECT_EQ(Row(kB).macro_value, kZ);
    EXPECT_EQ(Row(kX).macro_value, kB);
    EXPECT_EQ(Row(kZ).macro_value, kB);
}

// A database read that fails (here: a file that can only be read, so kept in no copy, locked by
// another process against readers) never becomes a table for the keyboard: the worker sends
// nothing built from it, the table is owed, and it is sent whole once the database answers.
TEST_F(LostAnswersAndWritesTest, AKeyTableWhoseRowsCouldNotBeReadIsNotSent)
{
    Plug();
    CreateWindow();
    ASSERT_TRUE(Drain());
    Pump();
    Assign(kZ, kB);
    ASSERT_TRUE(Drain());
    const std::string path = db().GetDbPath();
    db().Close();
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(path.c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    ASSERT_TRUE(db().Open(GetDataFolder(), L"Morvessa Keyboard"));
    ASSERT_TRUE(db().IsReadOnly());
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);

    dlg->QueueCommand(QCMD_WRITE_KEYMAP);
    ASSERT_TRUE(Drain());
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kZ)), (Entry{0x10, 0, kB}))
        << "the keyboard keeps its layer";
    EXPECT_TRUE(dlg->worker.unsent.Owes(UnsentTables::kKeyTables));

    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    std::filesystem::permissions(
        path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    ASSERT_TRUE(WaitFor(
        [this] {
            dlg->Run();
            return !dlg->worker.unsent.Owes(UnsentTables::kKeyTables);
        },
        3s));
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kZ)), (Entry{0x10, 0, kB}));
    EXPECT_EQ(keyboard->KeyEntry(0, IndexOf(kA)), (Entry{0x10, 0, kA}));
}

}  // namespace
