// Owner of one prepared statement (prepared through SQLiteDB::Prepare).
#pragma once

struct sqlite3_stmt;
class SQLiteDB;

class SQLiteStatement {
public:
    static constexpr int kRow = 100;
    static constexpr int kDone = 101;
    // SQLite's "misuse" code, given by every operation that needs a statement when none is held.
    static constexpr int kMisuse = 21;

    // The connection a statement was prepared on (SQLiteDB), as a write step needs it.
    class Owner {
    public:
        // A write failed as on a full disk: the connection's open transaction is rolled back, as
        // SQLite may do itself then.
        virtual void RollBackOpenTransaction() = 0;
        // The statement found the file locked: the statement prepared afresh where it can be
        // made, or null (SQLiteDB::MoveBlockedStatement).
        virtual sqlite3_stmt* MoveBlockedStatement(sqlite3_stmt* statement) = 0;
        // A write statement just done: made on the connection's mirror too, if it has one.
        virtual void MirrorWrite(sqlite3_stmt* statement) = 0;

    protected:
        ~Owner() = default;
    };

    SQLiteStatement() = default;
    SQLiteStatement(const SQLiteStatement&) = delete;
    SQLiteStatement& operator=(const SQLiteStatement&) = delete;
    virtual ~SQLiteStatement();

    // Indexes start at 1. Every operation gives 21 when no statement is held.
    int BindInt(int index, int value);
    // Bound without a copy: the text must outlive the last Step.
    int BindText(int index, const char* text, int byteLength);
    // 100 a row, 101 done (which also sets the done flag).
    int Step();
    // Makes the statement ready to be bound and stepped again; bindings stay until rebound.
    int Reset();
    // Columns start at 0; 0 without a statement.
    int GetInt(int column) const;
    // Owned by the statement until the next Step; null without a statement or for NULL.
    const char* GetText(int column) const;

    bool IsDone() const { return done_ != 0; }
    bool HasStatement() const { return stmt_ != nullptr; }

private:
    friend class SQLiteDB;

    // Finalizes the held handle; on success the handle is cleared and the done flag set.
    void Finalize();
    void Attach(sqlite3_stmt* handle, Owner* owner);

    int done_ = 1;
    sqlite3_stmt* stmt_ = nullptr;
    // The connection object that prepared the statement.
    Owner* owner_ = nullptr;
};
