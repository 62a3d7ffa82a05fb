#include "storage/SQLiteStatement.h"

#include <sqlite3.h>

#include "storage/WriteFailures.h"

SQLiteStatement::~SQLiteStatement() { Finalize(); }

void SQLiteStatement::Finalize()
{
    if (stmt_ == nullptr) {
        done_ = 1;
        return;
    }
    // sqlite3_finalize always releases the statement; a non-OK code only repeats the last
    // step's error, so the handle is gone either way.
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
    done_ = 1;
}

void SQLiteStatement::Attach(sqlite3_stmt* handle, Owner* owner)
{
    stmt_ = handle;
    owner_ = owner;
    done_ = handle == nullptr ? 1 : 0;
}

int SQLiteStatement::BindInt(int index, int value)
{
    if (stmt_ == nullptr) {
        return kMisuse;
    }
    return sqlite3_bind_int(stmt_, index, value);
}

int SQLiteStatement::BindText(int index, const char* text, int byteLength)
{
    if (stmt_ == nullptr) {
        return kMisuse;
    }
    return sqlite3_bind_text(stmt_, index, text, byteLength, SQLITE_STATIC);
}

int SQLiteStatement::Step()
{
    if (stmt_ == nullptr) {
        return kMisuse;
    }
    const bool write = sqlite3_stmt_readonly(stmt_) == 0;
    if (write && storage::CountThreadWrite()) {
        // A fault a test asked for: failed as on a full disk, where SQLite may undo the whole
        // transaction.
        if (owner_ != nullptr) {
            owner_->RollBackOpenTransaction();
        }
        storage::NoteWriteFailed(SQLITE_FULL);
        return SQLITE_FULL;
    }
    int rc = sqlite3_step(stmt_);
    if ((rc == SQLITE_BUSY || rc == SQLITE_LOCKED) && owner_ != nullptr) {
        // The file is locked by another connection: the statement is made where the owner
        // moved the connection's work to, if it did.
        if (sqlite3_stmt* moved = owner_->MoveBlockedStatement(stmt_)) {
            stmt_ = moved;
            rc = sqlite3_step(stmt_);
        }
    }
    if (rc == SQLITE_DONE) {
        done_ = 1;
    }
    if (write) {
        if (rc == SQLITE_DONE || rc == SQLITE_ROW || rc == SQLITE_OK) {
            storage::NoteWriteSucceeded();
            if (rc == SQLITE_DONE && owner_ != nullptr) owner_->MirrorWrite(stmt_);
        } else {
            storage::NoteWriteFailed(rc);
        }
    } else if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
        storage::NoteReadFailed();
    }
    return rc;
}

int SQLiteStatement::Reset()
{
    if (stmt_ == nullptr) {
        return kMisuse;
    }
    done_ = 0;
    return sqlite3_reset(stmt_);
}

int SQLiteStatement::GetInt(int column) const
{
    if (stmt_ == nullptr) {
        return 0;
    }
    return sqlite3_column_int(stmt_, column);
}

const char* SQLiteStatement::GetText(int column) const
{
    if (stmt_ == nullptr) {
        return nullptr;
    }
    return reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
}
