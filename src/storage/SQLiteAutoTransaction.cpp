#include "storage/SQLiteAutoTransaction.h"

#include <sqlite3.h>

#include <string_view>

#include "storage/SQLiteDB.h"
#include "storage/WriteFailures.h"

SQLiteAutoTransaction::SQLiteAutoTransaction(SQLiteDB* db) : db_(db)
{
    if (db_ == nullptr) {
        return;
    }
    if (db_->IsOpen()) {
        BeginOwn();
    }
    active_ = true;
}

SQLiteAutoTransaction::~SQLiteAutoTransaction()
{
    if (active_) {
        End("END");
    }
}

int SQLiteAutoTransaction::BeginOwn()
{
    owned_ = !db_->InTransaction();
    if (!owned_) return 0;
    const int rc = db_->Exec("BEGIN", nullptr, nullptr);
    if (rc == 0) db_->MirrorExec("BEGIN");
    return rc;
}

int SQLiteAutoTransaction::End(const char* sql)
{
    const bool owned = owned_;
    owned_ = false;
    active_ = false;
    if (!owned) {
        return db_->IsOpen() ? 0 : SQLiteDB::kMisuse;
    }
    const bool commit = sql == std::string_view("END");
    // A fault a test asked for fails the commit as a full disk does.
    int rc = commit && storage::CountThreadWrite() ? SQLITE_FULL : db_->Exec(sql, nullptr, nullptr);
    // Readers of another connection keep the commit out: it is made where the work goes on.
    if (commit && (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)) rc = db_->MoveBlockedCommit();
    // A commit that failed loses every write of the transaction.
    if (rc != 0 && commit) storage::NoteWriteFailed(rc);
    // An end that failed would leave the connection inside the transaction for good.
    if (rc != 0 && db_->InTransaction()) {
        db_->Exec("ROLLBACK", nullptr, nullptr);
    }
    // The mirror ends its transaction as the connection did.
    db_->MirrorExec(rc == 0 ? sql : "ROLLBACK");
    return rc;
}

bool SQLiteAutoTransaction::Begin()
{
    if (active_ || db_ == nullptr) {
        return false;
    }
    const int rc = db_->IsOpen() ? BeginOwn() : SQLiteDB::kMisuse;
    active_ = true;
    return rc == 0;
}

bool SQLiteAutoTransaction::Commit()
{
    if (db_ == nullptr) {
        return false;
    }
    return End("END") == 0;
}

bool SQLiteAutoTransaction::Rollback()
{
    if (db_ == nullptr) {
        return false;
    }
    return End("ROLLBACK") == 0;
}
