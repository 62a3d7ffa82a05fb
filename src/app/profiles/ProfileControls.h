// What every editing page's profile controls share: the profile comboboxes, which show the same
// profiles in the same order with the same selection, and the items of the profile menu.
#pragma once

#include "app/advanced_keys/AdvKeyPageControls.h"
#include "app/keys/KeyPageControls.h"
#include "app/lighting/LightPageControls.h"
#include "app/macros/MacroPageControls.h"
#include "app/performance/PerfPageControls.h"

namespace ProfileControlId {

// The profile comboboxes, the key page's first.
inline constexpr unsigned kProfileCombos[] = {KeyPageId::kProfileCombo, AdvKeyPageId::kProfileCombo,
                                              PerfPageId::kProfileCombo, LightPageId::kProfileCombo,
                                              MacroPageId::kProfileCombo};

// The profile menu's items (the key page's and the performance page's preset comboboxes offer
// them too).
inline constexpr int kMenuAdd = 101;
inline constexpr int kMenuDelete = 102;
inline constexpr int kMenuRename = 103;

}  // namespace ProfileControlId
