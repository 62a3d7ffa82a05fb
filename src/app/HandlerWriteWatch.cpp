/*
 * Tells whether a write failed by comparing the thread's write-failure count with the count taken
 * when the outermost scope opened; nested scopes share that one baseline.
 */
#include "app/HandlerWriteWatch.h"

#include <utility>

#include "storage/WriteFailures.h"

HandlerWriteWatch::Scope::Scope(HandlerWriteWatch& watch, std::function<void()> refused)
    : watch_(watch), refused_(std::move(refused))
{
    if (watch_.depth_++ == 0) watch_.failuresAtEntry_ = storage::ThreadWriteFailures();
}

HandlerWriteWatch::Scope::~Scope()
{
    // The depth is checked before it is decremented, so only the outermost scope's end can run the
    // refusal.
    if (watch_.depth_ == 1 && refused_ && watch_.WriteFailed()) refused_();
    --watch_.depth_;
}

bool HandlerWriteWatch::WriteFailed() const
{
    return depth_ > 0 && storage::ThreadWriteFailures() != failuresAtEntry_;
}
