/*
 * Exercises LightViewColors, which tracks the colour source the lighting view shows. Show switches
 * the source for a profile and may run a repaint callback at once; Begin gives a ticket only for
 * frames of the source now shown; Paint runs its painter only if no Show came after that ticket.
 * WithUserColors runs its callback only while that profile's user colours are shown.
 */
#include "lighting/LightViewColors.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using Source = LightViewSource;

TEST(LightViewColorsTest, AFrameBegunBeforeTheViewChangedDoesNotPaint)
{
    // (shown at Begin, shown at Paint: none when unchanged, whether the frame paints).
    const struct {
        Source begun;
        Source frame;
        std::optional<Source> then;
        bool paints;
    } cases[] = {
        {Source::kLiveColors, Source::kLiveColors, std::nullopt, true},
        {Source::kMusic, Source::kMusic, std::nullopt, true},
        {Source::kLiveColors, Source::kLiveColors, Source::kUserColors, false},
        {Source::kMusic, Source::kMusic, Source::kUserColors, false},
        // The same source shown anew (another profile's mode) is a change too.
        {Source::kLiveColors, Source::kLiveColors, Source::kLiveColors, false},
    };
    // Any Show between Begin and Paint voids the ticket, even one of the same source; Paint's
    // result and the painter running always agree.
    for (const auto& c : cases) {
        LightViewColors view;
        view.Show(c.begun, 1, nullptr);
        const auto ticket = view.Begin(c.frame);
        ASSERT_TRUE(ticket.has_value());
        if (c.then) view.Show(*c.then, 2, nullptr);
        bool painted = false;
        EXPECT_EQ(view.Paint(*ticket, [&] { painted = true; }), c.paints);
        EXPECT_EQ(painted, c.paints);
    }
}

TEST(LightViewColorsTest, FramesOfAnotherSourceAreNotBegun)
{
    LightViewColors view;
    EXPECT_FALSE(view.Begin(Source::kLiveColors)) << "nothing shown yet";
    view.Show(Source::kUserColors, 1, nullptr);
    EXPECT_FALSE(view.Begin(Source::kLiveColors));
    EXPECT_FALSE(view.Begin(Source::kMusic));
    view.Show(Source::kMusic, 1, nullptr);
    EXPECT_FALSE(view.Begin(Source::kLiveColors));
    EXPECT_TRUE(view.Begin(Source::kMusic));
}

TEST(LightViewColorsTest, UserColoursAreTakenOnlyWhileTheProfilesAreShown)
{
    LightViewColors view;
    int runs = 0;
    const auto use = [&] { ++runs; };
    view.Show(Source::kLiveColors, 1, nullptr);
    EXPECT_FALSE(view.WithUserColors(1, use));
    // The repaint passed to Show runs during the change, before any WithUserColors call.
    view.Show(Source::kUserColors, 1, [&] { ++runs; });
    EXPECT_EQ(runs, 1) << "the repaint runs with the change";
    EXPECT_FALSE(view.WithUserColors(2, use)) << "another profile's colours";
    EXPECT_TRUE(view.WithUserColors(1, use));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(view.Source(), Source::kUserColors);
}

}  // namespace
