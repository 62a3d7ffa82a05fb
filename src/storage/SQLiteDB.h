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

    // Called when a write finds the file locked by another connection beyond the busy
    // time-out before this connection wrote anything in its transaction. It may give this
    // object another connection to go on with (SwapConnection), a read transaction open on
    // the old one being carried over; true when it did, and the write is then made again there.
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
    // Exchanges the connections the two objects hold (each keeps its own blocked handler).
    void SwapConnection(SQLiteDB& other) { std::swap(db_, other.db_); }
    // The raw connection, for SQLite's backup between connections; null when none is open.
    sqlite3* Handle() const { return db_; }
    // Sets how long the connection waits for another's lock.
    void SetBusyTimeout(int ms);

    // A write statement of this connection found the file locked: returns the statement
    // prepared afresh on the connection the blocked handler gave, with the same bindings (the
    // old one finalized), or null when the write cannot be moved.
    sqlite3_stmt* MoveBlockedWrite(sqlite3_stmt* statement) override;

private:
    void RollBackOpenTransaction() override;

    sqlite3* db_ = nullptr;
    BlockedHandler blocked_;
};
