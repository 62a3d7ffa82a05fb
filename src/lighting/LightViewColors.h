// What the lighting page's key view shows on its keys, and the one lock under which they are
// painted. The view shows one source at a time: the keyboard's live colours (the preview of an
// effect mode), the music mode's frames, or a profile's per-key user colours. The page changes
// the source and repaints under the lock; a frame read by the worker paints only when the view
// still shows what it showed when the frame was begun. So a frame read before a mode or profile
// change never paints after it, and while the view shows a profile's user colours its keys hold
// nothing else: storing them stores what the user set.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

enum class LightViewSource { kNone, kLiveColors, kMusic, kUserColors };

class LightViewColors {
public:
    // Taken before a frame is read; good as long as the view shows the same thing.
    struct Ticket {
        uint64_t showing = 0;
        LightViewSource source = LightViewSource::kNone;
    };

    // The view shows `source` (of `profile`) from now on; `repaint` runs under the lock.
    void Show(LightViewSource source, int profile, const std::function<void()>& repaint);
    // A frame of `source` is about to be read: none when the view does not show that source.
    std::optional<Ticket> Begin(LightViewSource source) const;
    // Runs `paint` under the lock when the view still shows what it showed at Begin; false
    // (and nothing run) otherwise.
    bool Paint(const Ticket& ticket, const std::function<void()>& paint);
    // Runs `use` under the lock while the view shows the user colours of `profile`; false
    // (and nothing run) otherwise.
    bool WithUserColors(int profile, const std::function<void()>& use);
    LightViewSource Source() const;

private:
    mutable std::mutex mutex_;
    uint64_t showing_ = 0;
    LightViewSource source_ = LightViewSource::kNone;
    int profile_ = 0;
};
