#include "storage/KBDataBase.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string_view>

#include "platform/text/PathText.h"
#include "platform/text/Utf8.h"
#include "storage/DatabaseSchema.h"
#include "storage/TableOps.h"
#include "storage/WriteFailures.h"

using namespace storage::table;

namespace {

constexpr int kOpenExisting = SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenReadOnly = SQLITE_OPEN_READONLY | SQLITE_OPEN_FULLMUTEX;
constexpr int kOpenCreate = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
// How often the copy held in memory tries to reach the file while another process locks it.
constexpr auto kWriteBackInterval = std::chrono::milliseconds(50);

// Copies the whole main database of from over that of to; SQLite's result code, OK when done.
int CopyDatabase(sqlite3* from, sqlite3* to)
{
    sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main");
    if (backup == nullptr) {
        return sqlite3_errcode(to);
    }
    const int rc = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    return rc == SQLITE_DONE ? finished : rc;
}

constexpr int kOpenMemory =
    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_MEMORY | SQLITE_OPEN_NOMUTEX;

// The changes held in memory did not reach the file: the file stayed locked until the end.
void TellChangesNotSaved(const std::string& path, bool keptBeside, const std::string& unsaved)
{
    if (keptBeside) {
        std::fprintf(stderr,
                     "%s is still locked by another program: changes kept in %s until the next "
                     "start\n",
                     path.c_str(), unsaved.c_str());
    } else {
        std::fprintf(stderr, "%s is still locked by another program: changes not saved\n",
                     path.c_str());
    }
}

// An empty database in memory with the page size of from, which a copy of from then fits.
bool OpenMemoryFor(SQLiteDB& memory, SQLiteDB& from, const std::string& key)
{
    if (!memory.Open(":memory:", key, kOpenMemory)) return false;
    // A copy in memory takes the file's page size or nothing at all. Asked without a statement
    // of the connection's own: a locked file gives no size (and the copy then fails) rather than
    // a blocked statement moved to memory.
    std::string size;
    from.Exec(
        "PRAGMA page_size",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &size);
    if (!size.empty()) {
        memory.Exec(("PRAGMA page_size = " + size).c_str(), nullptr, nullptr);
    }
    return true;
}

}  // namespace

KBDataBase& KBDataBase::GetInstance()
{
    static KBDataBase instance;
    return instance;
}

KBDataBase::KBDataBase()
{
    db_.SetBlockedHandler([this] { return HoldInMemory(); });
    db_.SetBlockedCommitHandler([this] { return HoldMirror(); });
    db_.SetMirror(&mirror_);
    db_.SetMirroredCommitHandler([this] { CheckMirror(); });
}

KBDataBase::~KBDataBase()
{
    StopWriteBack();
    TryWriteBack();
    if (opened_) {
        db_.Close();
    }
    file_.Close();
    mirror_.Close();
}

bool KBDataBase::HoldInMemory()
{
    std::lock_guard lock(lock_);
    // A file that can only be read takes no writes, wherever they wait.
    if (heldInMemory_ || readOnly_ || !db_.IsOpen()) {
        return false;
    }
    // The copy is only used under lock_, like the file's connection: without a mutex of its
    // own, the copies between the two (which lock both connections, in either order) take
    // only the file's. The file's content when it can be read (it then holds what another
    // program wrote too), without waiting again: the operation waited the busy time-out.
    SQLiteDB memory;
    db_.SetBusyTimeout(0);
    const int copied = OpenMemoryFor(memory, db_, keyB_)
                           ? CopyDatabase(db_.Handle(), memory.Handle())
                           : SQLITE_CANTOPEN;
    db_.SetBusyTimeout(SQLiteDB::kBusyTimeoutMs);
    // A lock that keeps even readers out: the mirror holds what the file holds.
    const bool fromFile = copied == SQLITE_OK;
    if (!fromFile && !mirror_.IsOpen()) {
        return false;
    }
    SQLiteDB& copy = fromFile ? memory : mirror_;
    // The operation under way goes on in memory, inside a transaction as it began on the file
    // (the mirror is in it already).
    if (db_.InTransaction()) {
        db_.Exec("ROLLBACK", nullptr, nullptr);
        if (!copy.InTransaction()) copy.Exec("BEGIN", nullptr, nullptr);
    }
    HoldCopy(copy);
    mirror_.Close();
    return true;
}

bool KBDataBase::HoldMirror()
{
    std::lock_guard lock(lock_);
    if (heldInMemory_ || readOnly_ || !mirror_.IsOpen() || !mirror_.InTransaction()) {
        return false;
    }
    db_.Exec("ROLLBACK", nullptr, nullptr);
    HoldCopy(mirror_);
    return true;
}

void KBDataBase::HoldCopy(SQLiteDB& copy)
{
    db_.SwapConnection(copy);
    file_.SwapConnection(copy);
    heldInMemory_ = true;
    std::fprintf(stderr, "%s is locked by another program: changes are kept until it is free\n",
                 path_.c_str());
    // A thread that wrote back before has ended its work: it no longer takes lock_.
    if (writeBack_.joinable()) {
        writeBack_.join();
    }
    {
        std::lock_guard wait(writeBackMutex_);
        stopWriteBack_ = false;
    }
    writeBack_ = std::thread([this] { WriteBackLoop(); });
}

bool KBDataBase::TryWriteBack()
{
    std::lock_guard lock(lock_);
    if (!heldInMemory_) {
        return true;
    }
    // Never between the statements of an operation's transaction.
    if (db_.InTransaction()) {
        return false;
    }
    // Without waiting: lock_ is held, and the window may be waiting for it.
    file_.SetBusyTimeout(0);
    const int rc = CopyDatabase(db_.Handle(), file_.Handle());
    file_.SetBusyTimeout(SQLiteDB::kBusyTimeoutMs);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        return false;
    }
    if (rc != SQLITE_OK) {
        // A full disk, a file made read-only meanwhile: told once, and tried again.
        storage::NoteWriteFailed(rc);
        return false;
    }
    // The copy now holds what the file holds: it is the mirror from here on.
    db_.SwapConnection(file_);
    mirror_.SwapConnection(file_);
    file_.Close();
    heldInMemory_ = false;
    mirroredCommits_ = OthersCommits();
    storage::NoteWriteSucceeded();
    // What an earlier run kept beside the file is in it now.
    std::error_code error;
    std::filesystem::remove(GetUnsavedPath(), error);
    return true;
}

void KBDataBase::WriteBackLoop()
{
    std::unique_lock wait(writeBackMutex_);
    while (!writeBackWake_.wait_for(wait, kWriteBackInterval, [this] { return stopWriteBack_; })) {
        wait.unlock();
        const bool done = TryWriteBack();
        wait.lock();
        if (done) {
            return;
        }
    }
}

void KBDataBase::StopWriteBack()
{
    {
        std::lock_guard wait(writeBackMutex_);
        stopWriteBack_ = true;
    }
    writeBackWake_.notify_all();
    if (writeBack_.joinable()) {
        writeBack_.join();
    }
}

bool KBDataBase::FinishWrites(int boundMs)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!TryWriteBack()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            std::lock_guard lock(lock_);
            TellChangesNotSaved(path_, SaveUnsaved(), GetUnsavedPath());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

std::string KBDataBase::GetUnsavedPath()
{
    std::lock_guard lock(lock_);
    return path_.empty() ? std::string() : path_ + ".unsaved";
}

bool KBDataBase::SaveUnsaved()
{
    std::lock_guard lock(lock_);
    if (!heldInMemory_) return true;
    // Written whole under another name first: a copy cut short never stands for the changes.
    const std::string unsaved = GetUnsavedPath();
    const std::string writing = unsaved + ".new";
    std::error_code error;
    std::filesystem::remove(writing, error);
    const int fd =
        open(writing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    close(fd);
    bool saved = false;
    {
        SQLiteDB side;
        saved = side.Open(writing.c_str(), keyB_, kOpenExisting) &&
                CopyDatabase(db_.Handle(), side.Handle()) == SQLITE_OK && side.Close();
    }
    if (saved) std::filesystem::rename(writing, unsaved, error);
    if (!saved || error) {
        std::filesystem::remove(writing, error);
        return false;
    }
    return true;
}

void KBDataBase::ApplyUnsaved()
{
    const std::string unsaved = GetUnsavedPath();
    std::error_code error;
    if (unsaved.empty() || !std::filesystem::exists(unsaved, error)) return;
    SQLiteDB side;
    SQLiteDB memory;
    const bool read = side.Open(unsaved.c_str(), keyB_, kOpenReadOnly) &&
                      OpenMemoryFor(memory, side, keyB_) &&
                      CopyDatabase(side.Handle(), memory.Handle()) == SQLITE_OK;
    side.Close();
    if (!read) {
        // Not a database: kept for the user, but no longer taken for changes.
        std::filesystem::rename(unsaved, unsaved + ".unusable", error);
        std::fprintf(stderr, "%s could not be read: kept as %s.unusable\n", unsaved.c_str(),
                     unsaved.c_str());
        return;
    }
    const int rc = CopyDatabase(memory.Handle(), db_.Handle());
    if (rc == SQLITE_OK) {
        std::filesystem::remove(unsaved, error);
        std::fprintf(stderr, "%s: the changes kept in %s are stored\n", path_.c_str(),
                     unsaved.c_str());
        return;
    }
    // Still locked: held in memory as the run that kept them held them, written back once the
    // file is free.
    HoldCopy(memory);
}

void KBDataBase::MakeMirror()
{
    mirror_.Close();
    if (!db_.IsOpen() || readOnly_ || heldInMemory_) return;
    if (!OpenMemoryFor(mirror_, db_, keyB_) ||
        CopyDatabase(db_.Handle(), mirror_.Handle()) != SQLITE_OK) {
        mirror_.Close();
    }
    mirroredCommits_ = OthersCommits();
}

void KBDataBase::CheckMirror()
{
    // Another program committed since the mirror last matched the file: the mirror did not
    // follow, so it is copied again at once, while the file is free.
    const int64_t commits = OthersCommits();
    if (commits < 0) return;
    if (commits != mirroredCommits_ && mirror_.IsOpen()) {
        db_.SetBusyTimeout(0);
        if (CopyDatabase(db_.Handle(), mirror_.Handle()) != SQLITE_OK) mirror_.Close();
        db_.SetBusyTimeout(SQLiteDB::kBusyTimeoutMs);
    }
    mirroredCommits_ = commits;
}

int64_t KBDataBase::OthersCommits()
{
    // Without waiting: right after a commit the file is nearly always free, and a check missed
    // is made at the next one.
    std::string version;
    db_.SetBusyTimeout(0);
    const int rc = db_.Exec(
        "PRAGMA data_version",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0] != nullptr) *static_cast<std::string*>(out) = values[0];
            return 0;
        },
        &version);
    db_.SetBusyTimeout(SQLiteDB::kBusyTimeoutMs);
    return rc == SQLITE_OK && !version.empty() ? std::stoll(version) : -1;
}

std::string KBDataBase::BuildDbPath(const std::wstring& folder, const std::wstring& deviceName)
{
    // No folder: no path, rather than one relative to wherever the program was started.
    if (folder.empty()) {
        return {};
    }
    return text::NormalizePath(WideToUtf8(folder) + "db\\" + WideToUtf8(deviceName) + "_datav4.db");
}

bool KBDataBase::Open(const std::wstring& folder, const std::wstring& deviceName)
{
    std::lock_guard lock(lock_);
    path_ = BuildDbPath(folder, deviceName);
    setAsidePath_.clear();
    if (!db_.IsOpen()) {
        readOnly_ = false;
    }
    bool result = false;
    std::error_code error;
    if (db_.IsOpen()) {
        result = true;
    } else if (std::filesystem::exists(path_, error)) {
        result = OpenExisting();
        // What the last run could not write is the file's before anyone reads it.
        if (result && !readOnly_) ApplyUnsaved();
        if (result) MakeMirror();
    } else {
        result = CreateDatabase();
        if (result) MakeMirror();
    }
    opened_ = result;
    return result;
}

bool KBDataBase::OpenExisting()
{
    if (!db_.Open(path_.c_str(), keyB_, kOpenExisting)) {
        return false;
    }
    const FileState state = CheckFile();
    if (state == FileState::kUsable && CompleteSchema()) {
        AddLookupIndexes();
        return true;
    }
    // A file that can only be read is shown as it is; nothing is added to it, also not by a
    // user whom the file's mode does not stop (root).
    if (state == FileState::kReadOnly) {
        db_.Close();
        readOnly_ = db_.Open(path_.c_str(), keyB_, kOpenReadOnly);
        return readOnly_;
    }
    db_.Close();
    if (state != FileState::kDamaged || !SetFileAside()) {
        return false;
    }
    return CreateDatabase();
}

KBDataBase::FileState KBDataBase::CheckFile()
{
    // SQLite reads the file lazily and silently falls back to read-only access, so a file that
    // is no database, a damaged one, or one that cannot be written would only fail at some later
    // table operation. Ask now instead.
    std::string verdict;
    const int rc = db_.Exec(
        "PRAGMA quick_check(1)",
        [](void* out, int columns, char** values, char**) {
            if (columns > 0 && values[0] != nullptr) {
                *static_cast<std::string*>(out) = values[0];
            }
            return 0;
        },
        &verdict);
    if (rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT || (rc == SQLITE_OK && verdict != "ok") ||
        (rc == SQLITE_OK && !HasOwnSchema())) {
        return FileState::kDamaged;
    }
    if (rc != SQLITE_OK) {
        return FileState::kUnusable;
    }
    struct stat st {};
    if (db_.IsReadOnly() || access(path_.c_str(), W_OK) != 0 ||
        (stat(path_.c_str(), &st) == 0 && (st.st_mode & S_IWUSR) == 0)) {
        // Only a complete file is of use unwritten: one that lacks tables cannot be completed.
        return SchemaIsComplete() ? FileState::kReadOnly : FileState::kUnusable;
    }
    return FileState::kUsable;
}

namespace {

// Column 0 of every row the query gives, as text.
std::vector<std::string> FirstColumn(SQLiteDB& db, const std::string& sql)
{
    std::vector<std::string> values;
    db.Exec(
        sql.c_str(),
        [](void* out, int count, char** row, char**) {
            if (count > 0 && row[0] != nullptr) {
                static_cast<std::vector<std::string>*>(out)->push_back(row[0]);
            }
            return 0;
        },
        &values);
    return values;
}

std::vector<std::string> TablesOf(SQLiteDB& db)
{
    return FirstColumn(db, "SELECT name FROM sqlite_master WHERE type = 'table'");
}

std::vector<std::string> ColumnsOf(SQLiteDB& db, const std::string& table)
{
    std::string quoted;
    for (const char c : table) {
        quoted += c == '\'' ? std::string("''") : std::string(1, c);
    }
    return FirstColumn(db, "SELECT name FROM pragma_table_info('" + quoted + "')");
}

// A fresh database with the schema, in memory: what the file's tables are compared with.
SQLiteDB& ReferenceSchema()
{
    static SQLiteDB reference;
    static std::once_flag made;
    std::call_once(made, [] {
        reference.Open(":memory:", {}, kOpenCreate | SQLITE_OPEN_MEMORY);
        for (const std::string& sql : storage::SchemaStatements()) {
            reference.Exec(sql.c_str(), nullptr, nullptr);
        }
    });
    return reference;
}

}  // namespace

bool KBDataBase::HasOwnSchema()
{
    // Another program's file of the same name: a table of its own, or one of this program's
    // table names with other columns. A file whose creation was cut short only lacks tables.
    SQLiteDB& reference = ReferenceSchema();  // used under lock_ only
    const std::vector<std::string> own = TablesOf(reference);
    for (const std::string& table : TablesOf(db_)) {
        if (table.rfind("sqlite_", 0) == 0) {
            continue;
        }
        if (std::find(own.begin(), own.end(), table) == own.end() ||
            ColumnsOf(db_, table) != ColumnsOf(reference, table)) {
            return false;
        }
    }
    return true;
}

bool KBDataBase::SchemaIsComplete()
{
    std::string names;
    for (const std::string& name : storage::SchemaObjectNames()) {
        names += (names.empty() ? "'" : ", '") + name + "'";
    }
    const int present =
        FirstInt(db_, ("SELECT count(*) FROM sqlite_master WHERE name IN (" + names + ")").c_str());
    return present == static_cast<int>(storage::SchemaObjectNames().size()) &&
           FirstInt(db_, "SELECT count(*) FROM t_config_data WHERE profile = ?", 0) > 0;
}

bool KBDataBase::CompleteSchema()
{
    if (SchemaIsComplete()) {
        return true;
    }
    const bool defaults =
        FirstInt(db_, "SELECT count(*) FROM sqlite_master WHERE name = 't_config_data'") > 0 &&
        FirstInt(db_, "SELECT count(*) FROM t_config_data WHERE profile = ?", 0) > 0;
    // A file whose creation was cut short: what is missing is added, what is there is kept.
    return InOneTransaction(db_, [this, defaults] {
        for (const std::string& sql : storage::SchemaStatements()) {
            if (db_.Exec(sql.c_str(), nullptr, nullptr) != SQLITE_OK) {
                return false;
            }
        }
        return defaults || InsertDefaultConfig(0);
    });
}

void KBDataBase::AddLookupIndexes()
{
    // Only speed depends on them: a file they cannot be added to is used as it is.
    InOneTransaction(db_, [this] {
        for (const std::string& sql : storage::LookupIndexStatements()) {
            db_.Exec(sql.c_str(), nullptr, nullptr);
        }
        return true;
    });
}

bool KBDataBase::SetFileAside()
{
    // Kept under a new name, never deleted: what it holds may still be worth something to the
    // user. The time stamp keeps earlier ones.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::error_code error;
    std::string aside = path_ + ".unusable-" + stamp;
    for (int n = 2; std::filesystem::exists(aside, error); ++n) {
        aside = path_ + ".unusable-" + stamp + "-" + std::to_string(n);
    }
    std::filesystem::rename(path_, aside, error);
    if (error) {
        return false;
    }
    // A journal left beside the damaged file belongs to it, not to the new one.
    std::filesystem::rename(path_ + "-journal", aside + "-journal", error);
    setAsidePath_ = aside;
    return true;
}

bool KBDataBase::CreateDatabase()
{
    std::lock_guard lock(lock_);
    if (db_.IsOpen()) {
        return true;
    }
    // An empty path would make SQLite create an anonymous temporary database.
    if (path_.empty()) {
        return false;
    }
    // The user's settings are not for other users to read: the file is made before SQLite
    // opens it (an empty file is a new database to SQLite), and its journal takes its mode.
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        close(fd);
    }
    if (!db_.Open(path_.c_str(), keyB_, kOpenCreate)) {
        return false;
    }
    // One transaction: a crash part way leaves an empty file, never a half-made one.
    const bool created = InOneTransaction(db_, [this] {
        for (const std::string& sql : storage::SchemaStatements()) {
            if (db_.Exec(sql.c_str(), nullptr, nullptr) != SQLITE_OK) {
                return false;
            }
        }
        return InsertDefaultConfig(0);
    });
    if (!created) {
        db_.Close();
        return false;
    }
    AddLookupIndexes();
    return true;
}

std::string KBDataBase::GetSetAsidePath()
{
    std::lock_guard lock(lock_);
    return setAsidePath_;
}

bool KBDataBase::WriteTogether(const std::function<bool()>& writes)
{
    std::lock_guard lock(lock_);
    return InOneTransaction(db_, writes);
}

std::string KBDataBase::GetDbPath()
{
    std::lock_guard lock(lock_);
    return path_;
}

bool KBDataBase::Close()
{
    StopWriteBack();
    std::lock_guard lock(lock_);
    if (!TryWriteBack()) {
        TellChangesNotSaved(path_, SaveUnsaved(), GetUnsavedPath());
        db_.SwapConnection(file_);
        file_.Close();
        heldInMemory_ = false;
    }
    mirror_.Close();
    const bool closed = db_.Close();
    opened_ = false;
    readOnly_ = false;
    return closed;
}

void KBDataBase::DeleteDbFile(const std::wstring& folder, const std::wstring& deviceName)
{
    std::error_code error;
    const std::string path = BuildDbPath(folder, deviceName);
    std::filesystem::remove(path, error);
    // Changes kept for the removed file are not for the one made in its place.
    if (!path.empty()) std::filesystem::remove(path + ".unsaved", error);
}

std::string KBDataBase::WideToUtf8(const std::wstring& wide)
{
    const std::wstring_view view(wide);
    return text::WideToUtf8(view.substr(0, view.find(L'\0')));
}

std::wstring KBDataBase::Utf8ToWide(const char* utf8)
{
    if (utf8 == nullptr) {
        return {};
    }
    return text::Utf8ToWide(utf8);
}
