// Owner of one SQLite connection.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "storage/SQLiteStatement.h"

struct sqlite3;
struct sqlite3_stmt;

class SQLiteDB : public SQLiteStatement::Owner {
public:
    // Given by every operation that needs a connection when none is open.
    static constexpr int kMisuse = SQLiteStatement::kMisuse;
    // How long an operation waits for a lock another connection holds before it fails. The
    // window waits with it, so it is kept short: a write that cannot get the lock is moved to
    // where it can be made (see SetBlockedHandler) or told to the user
    // (storage::SetWriteFailureHandler) rather than waited for.
    static constexpr int kBusyTimeoutMs = 100;

    // Called when a statement finds the file locked by another connection beyond the busy
    // time-out before this connection wrote anything in its transaction. It may give this
    // object another connection to go on with (SwapConnection), a read transaction open on
    // the old one being carried over; true when it did, and the statement is then made again
    // there.
    using BlockedHandler = std::function<bool()>;

    using ExecCallback = int (*)(void*, int, char**, char**);

    SQLiteDB() = default;
    SQLiteDB(const SQLiteDB&) = delete;
    SQLiteDB& operator=(const SQLiteDB&) = delete;
    virtual ~SQLiteDB();

    // Closes a held connection first. A non-empty key needs a codec, which this SQLite build
    // lacks, so it fails rather than leave the file unencrypted unasked.
    bool Open(const char* path, const std::string& key, int flags);
    // True when no connection was held or the close succeeded; the handle is kept otherwise.
    bool Close();
    bool IsOpen() const { return db_ != nullptr; }

    // Finalizes the statement's previous handle first; a negative length takes the whole text.
    int Prepare(SQLiteStatement& statement, const char* sql, int length);
    int Exec(const char* sql, ExecCallback callback, void* argument);
    // -1 without a connection.
    int64_t GetLastInsertRowId() const;
    // False without a connection; true when the main database can only be read.
    bool IsReadOnly() const;
    // True while a transaction of this connection is open.
    bool InTransaction() const;
    // True once this connection wrote in its open transaction (it holds the file's write lock).
    bool HasWritten() const;

    void SetBlockedHandler(BlockedHandler handler) { blocked_ = std::move(handler); }
    // Called when the commit of this connection's transaction finds the file locked beyond the
    // busy time-out (other connections still read it). It may end the transaction here and give
    // this object another connection that holds it uncommitted (SwapConnection); true when it
    // did, and the commit is then made there.
    void SetBlockedCommitHandler(BlockedHandler handler) { blockedCommit_ = std::move(handler); }
    // The commit of this connection's transaction found the file locked: the result of the
    // commit made where the handler moved the work to, or SQLITE_BUSY.
    int MoveBlockedCommit();
    // Exchanges the connections the two objects hold (each keeps its own blocked handler).
    void SwapConnection(SQLiteDB& other) { std::swap(db_, other.db_); }
    // The raw connection, for SQLite's backup between connections; null when none is open.
    sqlite3* Handle() const { return db_; }
    // Sets how long the connection waits for another's lock.
    void SetBusyTimeout(int ms);

    // A statement of this connection found the file locked: returns the statement prepared
    // afresh on the connection the blocked handler gave, with the same bindings (the old one
    // finalized), or null when it cannot be moved.
    sqlite3_stmt* MoveBlockedStatement(sqlite3_stmt* statement) override;

    // Every write this connection makes from now on (statements that succeed, and the
    // beginning and end of transactions) is made on mirror too, while mirror is open; null
    // stops it. A write the mirror does not take closes the mirror: it is then no longer a copy.
    void SetMirror(SQLiteDB* mirror) { mirror_ = mirror; }
    // Makes the write statement just done on the mirror, with its bindings.
    void MirrorWrite(sqlite3_stmt* statement) override;
    // Makes a transaction's BEGIN, END or ROLLBACK on the mirror.
    void MirrorExec(const char* sql);
    // Called after each commit of this connection that the mirror followed (a write outside a
    // transaction, a transaction's END), so that the owner can see whether another connection
    // committed in between and the mirror is no longer a copy.
    void SetMirroredCommitHandler(std::function<void()> handler)
    {
        mirroredCommit_ = std::move(handler);
    }

private:
    void RollBackOpenTransaction() override;

    sqlite3* db_ = nullptr;
    BlockedHandler blocked_;
    BlockedHandler blockedCommit_;
    SQLiteDB* mirror_ = nullptr;
    std::function<void()> mirroredCommit_;
};
