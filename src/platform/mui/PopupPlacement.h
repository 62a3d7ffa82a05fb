// Where a popup opens: beside what it belongs to (its anchor: a button, a drop-down box, the
// point clicked) and wholly inside the work area of the screen. Every popup of the library goes
// through these two functions: menus, drop-down lists and pickers place themselves with
// PlacePopup; every other window and dialog is moved with MoveIntoArea when it is shown.
#pragma once

#include "platform/mui/WindowTypes.h"

namespace MUI {

// The side of its anchor a popup opens on when there is room.
enum class PopupSide { kBelow, kAbove };

// The rectangle (screen coordinates) of a popup of `size` opened at `anchor` (a point is an
// empty rectangle) inside `area`: on the preferred side of the anchor with its left edge on the
// anchor's; on the other side when only that one has room for it; when neither has, on the
// roomier side, cut to it (a list then scrolls). A popup that would pass the area's right edge
// ends at the anchor's right edge instead, so that it opens to the left of a point. Last, it is
// moved into the area and cut to the area's width where it is wider. An empty area (no screen)
// leaves it below or above the anchor as asked.
RECT PlacePopup(const RECT& anchor, SIZE size, const RECT& area,
                PopupSide side = PopupSide::kBelow);

// `rect` moved the least distance that puts it inside `area`, keeping its size; a side longer
// than the area's starts where the area starts. An empty area leaves it where it is.
RECT MoveIntoArea(const RECT& rect, const RECT& area);

}  // namespace MUI
