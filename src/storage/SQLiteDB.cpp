#include "storage/SQLiteDB.h"

#include <sqlite3.h>

#include <cstring>

#include "storage/SQLiteStatement.h"

SQLiteDB::~SQLiteDB()
{
    if (db_ != nullptr) {
        sqlite3_interrupt(db_);
        // The _v2 form still releases the connection once any stray statement is finalized.
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
}

bool SQLiteDB::Open(const char* path, const std::string& key, int flags)
{
    if (db_ != nullptr) {
        sqlite3_interrupt(db_);
        if (sqlite3_close(db_) == SQLITE_OK) {
            db_ = nullptr;
        } else {
            return false;
        }
    }
    if (path == nullptr) {
        return false;
    }
    sqlite3* handle = nullptr;
    if (sqlite3_open_v2(path, &handle, flags, nullptr) != SQLITE_OK) {
        sqlite3_close(handle);
        return false;
    }
    db_ = handle;
    // Another process (a second copy of the program on another model's window, a backup tool)
    // may hold the file's lock for a moment: a write waits for it rather than fail at once.
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    Exec("PRAGMA synchronous = OFF; ", nullptr, nullptr);
    if (key.empty()) {
        return true;
    }
    sqlite3_close(db_);
    db_ = nullptr;
    return false;
}

bool SQLiteDB::Close()
{
    if (db_ == nullptr) {
        return true;
    }
    if (sqlite3_close(db_) != SQLITE_OK) {
        return false;
    }
    db_ = nullptr;
    return true;
}

int SQLiteDB::Prepare(SQLiteStatement& statement, const char* sql, int length)
{
    statement.Finalize();
    if (db_ == nullptr || sql == nullptr) {
        return kMisuse;
    }
    if (length < 0) {
        length = static_cast<int>(std::strlen(sql)) + 1;
    }
    sqlite3_stmt* handle = nullptr;
    const int rc = sqlite3_prepare_v2(db_, sql, length, &handle, nullptr);
    statement.Attach(handle, this);
    return rc;
}

int SQLiteDB::Exec(const char* sql, ExecCallback callback, void* argument)
{
    if (db_ == nullptr || sql == nullptr) {
        return kMisuse;
    }
    return sqlite3_exec(db_, sql, callback, argument, nullptr);
}

int64_t SQLiteDB::GetLastInsertRowId() const
{
    if (db_ == nullptr) {
        return -1;
    }
    return sqlite3_last_insert_rowid(db_);
}

bool SQLiteDB::InTransaction() const { return db_ != nullptr && sqlite3_get_autocommit(db_) == 0; }

bool SQLiteDB::HasWritten() const
{
    return db_ != nullptr && sqlite3_txn_state(db_, "main") == SQLITE_TXN_WRITE;
}

void SQLiteDB::SetBusyTimeout(int ms)
{
    if (db_ != nullptr) sqlite3_busy_timeout(db_, ms);
}

void SQLiteDB::RollBackOpenTransaction()
{
    if (InTransaction()) {
        Exec("ROLLBACK", nullptr, nullptr);
    }
}

sqlite3_stmt* SQLiteDB::MoveBlockedWrite(sqlite3_stmt* statement)
{
    // What this connection already wrote in its transaction is held by the file's write lock
    // and cannot be carried over: such a write fails as it is.
    if (!blocked_ || db_ == nullptr || sqlite3_db_handle(statement) != db_ || HasWritten()) {
        return nullptr;
    }
    // The failed step leaves the statement halted; reset, it no longer stands in the way of
    // the handler ending the connection's read transaction.
    sqlite3_reset(statement);
    if (!blocked_() || sqlite3_db_handle(statement) == db_) {
        return nullptr;
    }
    sqlite3_stmt* moved = nullptr;
    if (sqlite3_prepare_v2(db_, sqlite3_sql(statement), -1, &moved, nullptr) != SQLITE_OK) {
        sqlite3_finalize(moved);
        return nullptr;
    }
    sqlite3_transfer_bindings(statement, moved);
    sqlite3_finalize(statement);
    return moved;
}

bool SQLiteDB::IsReadOnly() const
{
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}
