/*
 * Computes where a popup rectangle goes next to an anchor rectangle, inside a work area.
 * PlacePopup picks the preferred side, and flips or shrinks the height when that side lacks room.
 * It aligns the left edges, or the right edges past the area's right edge, then MoveIntoArea
 * shifts the result inside the area. An empty area turns all bounding off.
 */
#include "platform/mui/PopupPlacement.h"

#include <algorithm>

namespace MUI {

namespace {

bool IsEmpty(const RECT& area) { return area.right <= area.left || area.bottom <= area.top; }

// How far a span [low, high) moves to lie inside [areaLow, areaHigh).
int ShiftInto(int low, int high, int areaLow, int areaHigh)
{
    // A span larger than the area aligns with the area's low edge. For example, with area [0,
    // 100), the span [-10, 50) moves +10 and [80, 120) moves -20.
    if (high - low > areaHigh - areaLow || low < areaLow) return areaLow - low;
    if (high > areaHigh) return areaHigh - high;
    return 0;
}

}  // namespace

RECT MoveIntoArea(const RECT& rect, const RECT& area)
{
    if (IsEmpty(area)) return rect;
    const int dx = ShiftInto(rect.left, rect.right, area.left, area.right);
    const int dy = ShiftInto(rect.top, rect.bottom, area.top, area.bottom);
    return RECT{rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy};
}

RECT PlacePopup(const RECT& anchor, SIZE size, const RECT& area, PopupSide side)
{
    int width = std::max(size.cx, 0);
    int height = std::max(size.cy, 0);
    bool below = side == PopupSide::kBelow;
    const bool bounded = !IsEmpty(area);
    if (bounded) {
        const int roomBelow = area.bottom - anchor.bottom;
        const int roomAbove = anchor.top - area.top;
        const int preferred = below ? roomBelow : roomAbove;
        const int other = below ? roomAbove : roomBelow;
        if (height > preferred) {
            // The popup flips when it fits on the other side or that side has more room: height
            // 200 with 100 below and 300 above opens above.
            if (height <= other || other > preferred) below = !below;
            // Otherwise the height is cut down to the larger room, and never below 0.
            height = std::min(height, std::max({preferred, other, 0}));
        }
    }
    const int top = below ? anchor.bottom : anchor.top - height;
    int left = anchor.left;
    if (!bounded) return RECT{left, top, left + width, top + height};
    // Past the area's right edge, the popup lines up with the anchor's right edge instead.
    if (left + width > area.right) left = anchor.right - width;
    width = std::min(width, RectWidth(area));
    return MoveIntoArea(RECT{left, top, left + width, top + height}, area);
}

}  // namespace MUI
