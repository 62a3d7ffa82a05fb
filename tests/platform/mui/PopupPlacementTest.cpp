/*
 * Table-driven checks of PlacePopup and MoveIntoArea against a 1600 by 1000 screen and smaller
 * work areas. Each case compares the returned RECT with the expected one and names the case on
 * failure. The operator<< lets failures print a RECT as its four edges.
 */
#include <gtest/gtest.h>

#include <ostream>

#include "platform/mui/PopupPlacement.h"

namespace MUI {

std::ostream& operator<<(std::ostream& out, const RECT& r)
{
    return out << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

}  // namespace MUI

namespace {

using MUI::PopupSide;

constexpr RECT kScreen{0, 0, 1600, 1000};

TEST(PopupPlacement, OpensBesideItsAnchorAndWhollyInsideTheWorkArea)
{
    struct Case {
        const char* what;
        RECT anchor;
        SIZE size;
        RECT area;
        PopupSide side;
        RECT expected;
    };
    // Worked case: a 98-high popup below an anchor ending at 930 would reach 1028, past 1000, so
    // it goes above at 802..900. With a 300-high area and an anchor at 100..130, below (170) is
    // roomier than above (100), so the popup is cut to 130..300. An empty area applies no limits.
    const Case cases[] = {
        {"room below: under the anchor",
         {100, 100, 123, 130},
         {150, 98},
         kScreen,
         PopupSide::kBelow,
         {100, 130, 250, 228}},
        {"a button at the lower edge: above it",
         {100, 900, 123, 930},
         {150, 98},
         kScreen,
         PopupSide::kBelow,
         {100, 802, 250, 900}},
        {"a point at the right edge: left of it",
         {1550, 500, 1550, 500},
         {150, 98},
         kScreen,
         PopupSide::kBelow,
         {1400, 500, 1550, 598}},
        {"a point in the lower right corner: above and left",
         {1590, 990, 1590, 990},
         {150, 98},
         kScreen,
         PopupSide::kBelow,
         {1440, 892, 1590, 990}},
        {"room above: over the anchor as asked",
         {500, 600, 500, 600},
         {360, 300},
         kScreen,
         PopupSide::kAbove,
         {500, 300, 860, 600}},
        {"no room above: below instead",
         {500, 200, 500, 200},
         {360, 300},
         kScreen,
         PopupSide::kAbove,
         {500, 200, 860, 500}},
        {"room on neither side: the roomier one, cut",
         {10, 100, 110, 130},
         {100, 400},
         {0, 0, 800, 300},
         PopupSide::kBelow,
         {10, 130, 110, 300}},
        {"an anchor below the screen: moved onto it",
         {100, 1050, 123, 1080},
         {150, 98},
         kScreen,
         PopupSide::kBelow,
         {100, 902, 250, 1000}},
        {"wider than the area: cut to its width",
         {50, 50, 50, 50},
         {400, 100},
         {0, 0, 300, 300},
         PopupSide::kBelow,
         {0, 50, 300, 150}},
        {"a second screen with a panel",
         {3500, 1000, 3510, 1010},
         {150, 98},
         {1600, 30, 3520, 1080},
         PopupSide::kBelow,
         {3360, 902, 3510, 1000}},
        {"no screen: below the anchor",
         {10, 10, 20, 20},
         {50, 50},
         {},
         PopupSide::kBelow,
         {10, 20, 60, 70}},
    };
    // Every case is checked, even after one fails, and the failure message names the failing case.
    for (const Case& c : cases) {
        EXPECT_EQ(MUI::PlacePopup(c.anchor, c.size, c.area, c.side), c.expected) << c.what;
    }
}

TEST(PopupPlacement, AShownWindowIsMovedTheLeastIntoTheWorkArea)
{
    struct Case {
        const char* what;
        RECT rect;
        RECT area;
        RECT expected;
    };
    // Worked case: a 500 by 266 rect at 1400,900 is shifted just enough to end at 1600,1000,
    // giving 1100,734. A rect larger than the area keeps its size and starts at the area's corner.
    // An empty area leaves the rect unchanged.
    const Case cases[] = {
        {"inside: where it is", {550, 352, 1050, 618}, kScreen, {550, 352, 1050, 618}},
        {"past the right and lower edges",
         {1400, 900, 1900, 1166},
         kScreen,
         {1100, 734, 1600, 1000}},
        {"past the left and upper edges",
         {-40, -10, 460, 256},
         {0, 30, 1600, 1000},
         {0, 30, 500, 296}},
        {"larger than the area: from its corner, size kept",
         {100, 100, 1700, 1070},
         {0, 0, 1366, 768},
         {0, 0, 1600, 970}},
        {"no screen: where it is", {-40, -10, 460, 256}, {}, {-40, -10, 460, 256}},
    };
    // Each case is checked with its description attached to any failure.
    for (const Case& c : cases) {
        EXPECT_EQ(MUI::MoveIntoArea(c.rect, c.area), c.expected) << c.what;
    }
}

}  // namespace
