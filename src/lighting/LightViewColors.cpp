/*
 * Guards what the key view paints. Every method takes the single mutex. Show bumps a counter, and
 * Paint compares a ticket's counter and source against the current ones, so a frame begun before a
 * change is dropped.
 */
#include "lighting/LightViewColors.h"

void LightViewColors::Show(LightViewSource source, int profile,
                           const std::function<void()>& repaint)
{
    std::lock_guard lock(mutex_);
    // The counter increases even when the source and profile stay the same, so every ticket issued
    // before this call goes stale.
    ++showing_;
    source_ = source;
    profile_ = profile;
    if (repaint) repaint();
}

std::optional<LightViewColors::Ticket> LightViewColors::Begin(LightViewSource source) const
{
    std::lock_guard lock(mutex_);
    if (source_ != source) return std::nullopt;
    return Ticket{showing_, source};
}

bool LightViewColors::Paint(const Ticket& ticket, const std::function<void()>& paint)
{
    std::lock_guard lock(mutex_);
    // Callbacks run while the non-recursive mutex is held, so a callback that calls back into this
    // object would deadlock.
    if (ticket.showing != showing_ || ticket.source != source_) return false;
    paint();
    return true;
}

bool LightViewColors::WithUserColors(int profile, const std::function<void()>& use)
{
    std::lock_guard lock(mutex_);
    if (source_ != LightViewSource::kUserColors || profile_ != profile) return false;
    use();
    return true;
}

LightViewSource LightViewColors::Source() const
{
    std::lock_guard lock(mutex_);
    return source_;
}
