/*
 * Implements the queue as a deque guarded by one mutex. Each member holds the lock for its whole
 * body, so each call sees and changes the queue in one step, but two calls in a row (Empty, then
 * Pop) may see different contents.
 */
#include "app/CommandQueue.h"

#include <algorithm>

#include "app/WorkerCommand.h"

void CommandQueue::Push(int code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (IsStateWrite(code)) {
        // The state writes waiting at the back, after every other code.
        const auto tail = std::find_if_not(codes_.rbegin(), codes_.rend(), IsStateWrite).base();
        if (std::find(tail, codes_.end(), code) != codes_.end()) return;
    }
    codes_.push_back(code);
}

void CommandQueue::PushFront(int code)
{
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.push_front(code);
}

std::optional<int> CommandQueue::Pop()
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (codes_.empty()) {
        return std::nullopt;
    }
    const int code = codes_.front();
    codes_.pop_front();
    return code;
}

std::optional<int> CommandQueue::PopIf(const std::function<bool(int)>& take)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // take runs under the lock, so it must not call back into this queue.
    if (codes_.empty() || !take(codes_.front())) {
        return std::nullopt;
    }
    const int code = codes_.front();
    codes_.pop_front();
    return code;
}

bool CommandQueue::Empty() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return codes_.empty();
}

bool CommandQueue::Any(const std::function<bool(int)>& test) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    for (const int code : codes_) {
        if (test(code)) return true;
    }
    return false;
}

bool CommandQueue::WaitsBehindStateWrites(int code) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    // For example, with [S1, S2, P, S3], the first code that is not a state write is P, so the
    // call is true only for P.
    const auto first = std::find_if_not(codes_.begin(), codes_.end(), IsStateWrite);
    return first != codes_.end() && *first == code;
}

void CommandQueue::Clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    codes_.clear();
}
