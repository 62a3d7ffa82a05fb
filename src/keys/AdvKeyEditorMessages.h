// The messages the advanced-key editor posts to its owner (the main window). The main window's
// own messages (app/AppMessages.h) take these names from here.
#pragma once

#include "platform/mui/WindowTypes.h"

// The key was saved; lParam: the id of its macro row.
inline constexpr UINT WM_ADVKEY_SAVED = 0x72D;
// Cancel was clicked: nothing was saved.
inline constexpr UINT WM_ADVKEY_CANCELLED = 0x7E8;
// The editor left its key-selection step for its value page.
inline constexpr UINT WM_ADVKEY_CLOSED = 0x7E9;
