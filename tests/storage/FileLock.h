// A test's stand-in for another process holding the database file's write lock.
#pragma once

#include <sqlite3.h>

#include <string>

// Another connection inside a write transaction, as another process would hold it.
class FileLock {
public:
    explicit FileLock(const std::string& path, const char* begin = "BEGIN IMMEDIATE")
    {
        sqlite3_open_v2(path.c_str(), &handle_, SQLITE_OPEN_READWRITE, nullptr);
        locked_ = sqlite3_exec(handle_, begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~FileLock()
    {
        Release();
        sqlite3_close(handle_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool Locked() const { return locked_; }
    void Release()
    {
        if (locked_) sqlite3_exec(handle_, "ROLLBACK", nullptr, nullptr, nullptr);
        locked_ = false;
    }

private:
    sqlite3* handle_ = nullptr;
    bool locked_ = false;
};
