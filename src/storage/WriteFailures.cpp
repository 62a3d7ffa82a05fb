/*
 * Records storage write and read outcomes. A process-wide flag lets the failure handler run once
 * per run of failures until a write succeeds. Per-thread counters track writes, failures and read
 * failures. Tests arm FailThreadWriteAt so that CountThreadWrite, called before each write,
 * reports the chosen write as failing.
 */
#include "storage/WriteFailures.h"

#include <atomic>
#include <mutex>
#include <utility>

namespace storage {

namespace {

std::mutex handlerMutex;
WriteFailureHandler failureHandler;
// Set by a failure, cleared by the next write that succeeds: one report per run of failures.
std::atomic<bool> failing{false};
thread_local uint64_t threadFailures = 0;
thread_local uint64_t threadWrites = 0;
thread_local uint64_t failingWrite = 0;  // 0: none
thread_local uint64_t threadReadFailures = 0;

}  // namespace

void SetWriteFailureHandler(WriteFailureHandler handler)
{
    std::lock_guard lock(handlerMutex);
    failureHandler = std::move(handler);
    failing = false;
}

void NoteWriteSucceeded() { failing.store(false, std::memory_order_relaxed); }

void NoteWriteFailed(int sqliteCode)
{
    ++threadFailures;
    if (failing.exchange(true)) return;
    WriteFailureHandler handler;
    {
        std::lock_guard lock(handlerMutex);
        // Copied under the lock so the handler runs without holding it.
        handler = failureHandler;
    }
    if (handler) handler(sqliteCode);
}

uint64_t ThreadWriteFailures() { return threadFailures; }

// With threadWrites at 5 and n 2, the seventh counted write fails; n 0 disarms.
void FailThreadWriteAt(uint64_t n) { failingWrite = n == 0 ? 0 : threadWrites + n; }

uint64_t ThreadWrites() { return threadWrites; }

bool CountThreadWrite() { return ++threadWrites == failingWrite; }
void NoteReadFailed() { ++threadReadFailures; }

uint64_t ThreadReadFailures() { return threadReadFailures; }

}  // namespace storage
