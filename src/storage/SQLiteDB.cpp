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
    int rc = sqlite3_prepare_v2(db_, sql, length, &handle, nullptr);
    // A schema changed by another connection is read again first, which a lock that keeps
    // readers out blocks: the statement is prepared where the blocked handler moved the work to.
    if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && blocked_ && !HasWritten()) {
        sqlite3_finalize(handle);
        handle = nullptr;
        const sqlite3* was = db_;
        if (blocked_() && db_ != was) {
            rc = sqlite3_prepare_v2(db_, sql, length, &handle, nullptr);
        }
    }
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

sqlite3_stmt* SQLiteDB::MoveBlockedStatement(sqlite3_stmt* statement)
{
    // What this connection already wrote in its transaction is held by the file's write lock
    // and cannot be carried over: such a statement fails as it is.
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

int SQLiteDB::MoveBlockedCommit()
{
    const sqlite3* was = db_;
    if (!blockedCommit_ || db_ == nullptr || !blockedCommit_() || db_ == was) {
        return SQLITE_BUSY;
    }
    return sqlite3_exec(db_, "END", nullptr, nullptr, nullptr);
}

void SQLiteDB::MirrorWrite(sqlite3_stmt* statement)
{
    if (mirror_ == nullptr || !mirror_->IsOpen() || mirror_ == this) return;
    char* sql = sqlite3_expanded_sql(statement);
    const int rc =
        sql == nullptr ? SQLITE_NOMEM : sqlite3_exec(mirror_->db_, sql, nullptr, nullptr, nullptr);
    sqlite3_free(sql);
    if (rc != SQLITE_OK) {
        mirror_->Close();
    } else if (!InTransaction() && mirroredCommit_) {
        mirroredCommit_();
    }
}

void SQLiteDB::MirrorExec(const char* sql)
{
    if (mirror_ == nullptr || !mirror_->IsOpen() || mirror_ == this) return;
    if (sqlite3_exec(mirror_->db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        mirror_->Close();
    } else if (std::strcmp(sql, "END") == 0 && mirroredCommit_) {
        mirroredCommit_();
    }
}

bool SQLiteDB::IsReadOnly() const
{
    return db_ != nullptr && sqlite3_db_readonly(db_, "main") == 1;
}
