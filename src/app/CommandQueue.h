// The worker's first-in first-out queue of command codes. Both threads append; the worker
// takes one code per step. The lock is held only while a code goes in or comes out.
//
// Merging: a state write (IsStateWrite: the settings block, the lighting, the user colours,
// the key performance) reads the pages and the database when it runs, not when it is queued.
// So when a copy of the code still waits (not started) and only state writes wait after it,
// Push does not append the code again: the copy, run later than the new code was queued,
// writes the latest state, and the state writes after it touch other tables (or other bytes
// of the settings block) and change nothing it reads. The keyboard ends with the bytes the
// second run would have left. Any other code after the copy (a profile switch, a load, a
// removal, a calibration switch, a write that closes a wait dialog, ...) may change what the
// write reads, or must find the write done before it: the code is then appended. Other codes
// are always appended, and the order of the codes in the queue never changes. PushFront never
// merges.
//
// A profile switch (QCMD_APPLY_PROFILE) writes every table of the profile, the state writes'
// ones last, from the pages and the database as they are when it runs. The worker therefore
// leaves a state write it takes to a switch that waits behind it with nothing but state writes
// between (WaitsBehindStateWrites), when the switch will get past the key layers to those
// tables without a failed exchange (KeyboardDlg::ProfileSwitchWritesAll): the keyboard ends
// with the switch's bytes either way. (Should an exchange of the switch fail, every table is
// owed and written again from the active profile, as it would be after the skipped write.)
#pragma once

#include <deque>
#include <functional>
#include <mutex>
#include <optional>

class CommandQueue {
public:
    // Appends the code unless it merges with a waiting copy (above).
    void Push(int code);
    // Puts the code before every code waiting, to be taken next.
    void PushFront(int code);
    // The front code, removed; nothing when the queue is empty.
    std::optional<int> Pop();
    // The front code, removed, when `take` holds for it; otherwise nothing is removed.
    std::optional<int> PopIf(const std::function<bool(int)>& take);
    bool Empty() const;
    // Whether a waiting code satisfies `test`.
    bool Any(const std::function<bool(int)>& test) const;
    // Whether `code` waits with nothing but state writes before it.
    bool WaitsBehindStateWrites(int code) const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::deque<int> codes_;
};
