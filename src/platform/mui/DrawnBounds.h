// Where a control's drawing lands: the part of its rectangle it paints, as a person sees it.
// A label's box is often wider than its text and a picture may leave its edges clear, so the
// box alone does not tell whether two controls are seen lying on each other.
#pragma once

#include "platform/mui/MControl.h"

namespace MUI {

// The smallest rectangle (the owning window's client coordinates) holding every pixel the
// control paints that is not all but transparent; empty when it paints none or has no size.
// UI thread.
RECT DrawnBounds(MControl& control);

}  // namespace MUI
