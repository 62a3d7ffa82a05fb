// Writes to the settings database that failed (the file locked by another process beyond the
// busy time-out, a full disk, a file that became read-only): counted per thread, so that a
// handler can tell whether one of its own writes was lost, and told to one process-wide
// handler at the first failure after a write that succeeded (not at every failure of a run).
// Reads that failed are counted per thread too, so that nothing is built from them.
#pragma once

#include <cstdint>
#include <functional>

namespace storage {

// The handler is called on the thread whose write failed, with the database's lock held: it
// must not use the database itself (post the work to another thread instead).
using WriteFailureHandler = std::function<void(int sqliteCode)>;
void SetWriteFailureHandler(WriteFailureHandler handler);

// Called by the statements and transactions with each write's outcome.
void NoteWriteSucceeded();
void NoteWriteFailed(int sqliteCode);

// Failed writes made on the calling thread so far.
uint64_t ThreadWriteFailures();

// For tests of what a write failing part way leaves behind. Write steps and commits made on
// the calling thread are counted; from the call on, the nth of them fails as on a full disk
// (SQLITE_FULL, the transaction undone), without reaching the file. 0 turns it off.
void FailThreadWriteAt(uint64_t n);
// Write steps and commits made on the calling thread so far.
uint64_t ThreadWrites();
// Counts one write step or commit on the calling thread; true when it is the one to fail.
bool CountThreadWrite();
// Called by the statements with each read that failed (not one that found no rows).
void NoteReadFailed();
// Failed reads made on the calling thread so far: what a read gave then is not what is stored.
uint64_t ThreadReadFailures();

}  // namespace storage
