// The model file's write lock held by another process for longer than the busy time-out: the
// writes made meanwhile wait no longer than that time-out once, are read back at once, and
// reach the file when the lock goes.
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "FileLock.h"
#include "StorageFixture.h"
#include "storage/SQLiteDB.h"

namespace storage_test {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

class LockedFileTest : public StorageTest {
protected:
    void SetUp() override
    {
        StorageTest::SetUp();
        ProfileRecord profile;
        profile.type = 1;
        profile.name = L"Mine";
        ASSERT_EQ(db().InsertProfile(profile), 1);
        ASSERT_TRUE(db().SetActiveProfile(1));
        ASSERT_TRUE(db().InsertDefaultConfig(1));
        KeyMacroRecord key;
        key.profile = 1;
        key.key_code = 4;
        key.macro_value = 4;
        db().InsertKeyMacros({key});
    }
};

// One kind of write each: a single row, a transaction of several, an insert that returns its id.
struct Write {
    const char* what;
    std::function<bool(KBDataBase&)> write;
    const char* stored;  // counts 1 in the file once the write is there
};

const Write kWrites[] = {
    {"a configuration key", [](KBDataBase& db) { return db.SetConfig(1, L"sleep_time", L"42"); },
     "SELECT count(*) FROM t_config_data WHERE profile = 1 AND key = 'sleep_time' AND "
     "value = '42'"},
    {"a key row",
     [](KBDataBase& db) {
         KeyMacroRecord key;
         key.profile = 1;
         key.key_code = 4;
         key.macro_value = 0x1B;
         return db.UpdateKeyMacro(key);
     },
     "SELECT count(*) FROM t_key_macro_data WHERE key_code = 4 AND macro_value = 27"},
    {"writes together",
     [](KBDataBase& db) {
         return db.WriteTogether([&db] {
             return db.RenameProfile(1, L"Renamed") && db.SetConfig(1, L"lightmode", L"3");
         });
     },
     "SELECT count(*) FROM t_profile_data WHERE name = 'Renamed' AND EXISTS (SELECT 1 FROM "
     "t_config_data WHERE profile = 1 AND key = 'lightmode' AND value = '3')"},
    {"an inserted profile",
     [](KBDataBase& db) {
         ProfileRecord profile;
         profile.type = 1;
         profile.name = L"Second";
         return db.InsertProfile(profile) == 2;
     },
     "SELECT count(*) FROM t_profile_data WHERE profile = 2 AND name = 'Second'"},
};

TEST_F(LockedFileTest, WritesMadeWhileAnotherProcessLocksTheFileAreKeptAndReachItLater)
{
    FileLock lock(path_);
    ASSERT_TRUE(lock.Locked());
    for (const Write& w : kWrites) {
        SCOPED_TRACE(w.what);
        const auto start = Clock::now();
        EXPECT_TRUE(w.write(db()));
        EXPECT_LT(Clock::now() - start, 200ms) << "waits the busy time-out at most";
        EXPECT_EQ(QueryInt(path_, w.stored), 0) << "not in the locked file yet";
    }
    EXPECT_TRUE(db().IsHeldInMemory());
    // Read back as written.
    std::wstring value;
    EXPECT_TRUE(db().GetConfig(1, L"sleep_time", value));
    EXPECT_EQ(value, L"42");
    std::wstring name;
    EXPECT_TRUE(db().GetProfileName(1, name));
    EXPECT_EQ(name, L"Renamed");

    lock.Release();
    const auto deadline = Clock::now() + 2s;
    while (db().IsHeldInMemory() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    EXPECT_FALSE(db().IsHeldInMemory());
    for (const Write& w : kWrites) {
        EXPECT_EQ(QueryInt(path_, w.stored), 1) << w.what;
    }
    // The file's own connection is used again, and a restart finds every change.
    EXPECT_TRUE(db().SetConfig(1, L"lightmode", L"4"));
    Reopen();
    EXPECT_TRUE(db().GetConfig(1, L"lightmode", value));
    EXPECT_EQ(value, L"4");
    EXPECT_TRUE(db().GetProfileName(2, name));
    EXPECT_EQ(name, L"Second");
}

TEST_F(LockedFileTest, TheExitWaitsABoundedTimeForTheLockAndSavesWhenItGoes)
{
    auto lock = std::make_unique<FileLock>(path_);
    ASSERT_TRUE(lock->Locked());
    ASSERT_TRUE(db().SetConfig(1, L"sleep_time", L"42"));
    const auto start = Clock::now();
    EXPECT_FALSE(db().FinishWrites(100));
    EXPECT_LT(Clock::now() - start, 300ms);
    std::thread release([&lock] {
        std::this_thread::sleep_for(50ms);
        lock->Release();
    });
    EXPECT_TRUE(db().FinishWrites(2000));
    release.join();
    EXPECT_EQ(QueryInt(path_,
                       "SELECT count(*) FROM t_config_data WHERE profile = 1 AND key = "
                       "'sleep_time' AND value = '42'"),
              1);
}

// Either lock mode, taken again and again: reads give the stored rows, no write is lost.
TEST_F(LockedFileTest, EveryLockModeAgainAndAgainKeepsEveryWriteAndReadsWhatIsStored)
{
    const char* const modes[] = {"BEGIN; SELECT count(*) FROM t_config_data",
                                 "BEGIN IMMEDIATE",
                                 "BEGIN EXCLUSIVE",
                                 "BEGIN EXCLUSIVE",
                                 "BEGIN IMMEDIATE",
                                 "BEGIN EXCLUSIVE"};
    int value = 100;
    for (const char* mode : modes) {
        SCOPED_TRACE(mode);
        FileLock lock(path_, mode);
        ASSERT_TRUE(lock.Locked());
        ++value;
        const auto start = Clock::now();
        // First a transaction, then single writes: either may be the one that meets the lock.
        const std::wstring name = L"Mine " + std::to_wstring(value);
        EXPECT_TRUE(db().WriteTogether(
            [&] { return db().RenameProfile(1, name) && db().SetConfig(1, L"lightmode", name); }));
        EXPECT_TRUE(db().SetConfig(1, L"sleep_time", std::to_wstring(value)));
        KeyMacroRecord key;
        key.profile = 1;
        key.key_code = 4;
        key.macro_value = value;
        EXPECT_TRUE(db().UpdateKeyMacro(key));
        EXPECT_LT(Clock::now() - start, 200ms) << "waits the busy time-out at most";
        EXPECT_TRUE(db().IsHeldInMemory());
        // Read back as written, never as no rows.
        std::vector<KeyMacroRecord*> rows;
        ASSERT_EQ(db().GetProfileKeyMacros(1, rows), 1);
        EXPECT_EQ(rows[0]->macro_value, value);
        DeleteAll(rows);
        lock.Release();
        const auto deadline = Clock::now() + 2s;
        while (db().IsHeldInMemory() && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
        ASSERT_FALSE(db().IsHeldInMemory());
        EXPECT_EQ(QueryInt(path_, "SELECT macro_value FROM t_key_macro_data WHERE key_code = 4"),
                  value);
        EXPECT_EQ(QueryInt(path_,
                           "SELECT value FROM t_config_data WHERE profile = 1 AND key = "
                           "'sleep_time'"),
                  value);
        EXPECT_EQ(QueryInt(path_, "SELECT count(*) FROM t_profile_data WHERE name = 'Mine " +
                                      std::to_string(value) +
                                      "' AND EXISTS (SELECT 1 FROM t_config_data WHERE key = "
                                      "'lightmode' AND value = 'Mine " +
                                      std::to_string(value) + "')"),
                  1);
    }
}

// Another program's commit, then a write of ours, then a lock that keeps readers out: the copy
// the work goes on in holds the other program's change, and writing it back keeps it.
TEST_F(LockedFileTest, AnotherProgramsCommitBeforeALockIsNotUndone)
{
    Exec(path_, "UPDATE t_profile_data SET name = 'Theirs' WHERE profile = 1");
    ASSERT_TRUE(db().SetConfig(1, L"sleep_time", L"5"));
    auto lock = std::make_unique<FileLock>(path_, "BEGIN EXCLUSIVE");
    ASSERT_TRUE(lock->Locked());
    ASSERT_TRUE(db().SetConfig(1, L"lightmode", L"2"));
    std::wstring name;
    EXPECT_TRUE(db().GetProfileName(1, name));
    EXPECT_EQ(name, L"Theirs");
    lock.reset();
    EXPECT_TRUE(db().FinishWrites(2000));
    EXPECT_EQ(QueryInt(path_, "SELECT count(*) FROM t_profile_data WHERE name = 'Theirs'"), 1);
    EXPECT_EQ(QueryInt(path_,
                       "SELECT value FROM t_config_data WHERE profile = 1 AND key = "
                       "'lightmode'"),
              2);
}

// The connection closed (the exit, a model switch) while the file is still locked: the changes
// are kept beside the file and written by the next Open, before anything is read.
TEST_F(LockedFileTest, ChangesTheLockKeptOutAtTheEndAreWrittenByTheNextOpen)
{
    for (const char* mode : {"BEGIN IMMEDIATE", "BEGIN EXCLUSIVE"}) {
        SCOPED_TRACE(mode);
        auto lock = std::make_unique<FileLock>(path_, mode);
        ASSERT_TRUE(lock->Locked());
        ASSERT_TRUE(db().RenameProfile(1, L"Kept"));
        ASSERT_TRUE(db().SetConfig(1, L"sleep_time", L"7"));
        EXPECT_FALSE(db().FinishWrites(100));
        const std::string unsaved = db().GetUnsavedPath();
        EXPECT_TRUE(std::filesystem::exists(unsaved));
        db().Close();
        lock.reset();
        EXPECT_EQ(QueryInt(path_, "SELECT count(*) FROM t_profile_data WHERE name = 'Kept'"), 0);
        ASSERT_TRUE(db().Open(DataFolderText(folder_), kModel));
        EXPECT_FALSE(db().IsHeldInMemory());
        EXPECT_FALSE(std::filesystem::exists(unsaved));
        EXPECT_EQ(QueryInt(path_, "SELECT count(*) FROM t_profile_data WHERE name = 'Kept'"), 1);
        std::wstring value;
        EXPECT_TRUE(db().GetConfig(1, L"sleep_time", value));
        EXPECT_EQ(value, L"7");
        ASSERT_TRUE(db().RenameProfile(1, L"Mine"));
    }
    // Still locked at the next Open: held in memory, read from there, written once free.
    auto lock = std::make_unique<FileLock>(path_);
    ASSERT_TRUE(db().SetConfig(1, L"sleep_time", L"8"));
    db().Close();
    ASSERT_TRUE(db().Open(DataFolderText(folder_), kModel));
    EXPECT_TRUE(db().IsHeldInMemory());
    std::wstring value;
    EXPECT_TRUE(db().GetConfig(1, L"sleep_time", value));
    EXPECT_EQ(value, L"8");
    lock.reset();
    EXPECT_TRUE(db().FinishWrites(2000));
    EXPECT_FALSE(std::filesystem::exists(db().GetUnsavedPath()));
    EXPECT_EQ(QueryInt(path_,
                       "SELECT value FROM t_config_data WHERE profile = 1 AND key = "
                       "'sleep_time'"),
              8);
}

TEST_F(LockedFileTest, AFileThatCanOnlyBeReadTakesNoWritesInMemory)
{
    db().Close();
    std::filesystem::permissions(path_, std::filesystem::perms::owner_read);
    ASSERT_TRUE(db().Open(DataFolderText(folder_), kModel));
    ASSERT_TRUE(db().IsReadOnly());
    FileLock lock(path_, "BEGIN");
    EXPECT_FALSE(db().SetConfig(1, L"sleep_time", L"42"));
    EXPECT_FALSE(db().IsHeldInMemory());
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all);
}

}  // namespace
}  // namespace storage_test
