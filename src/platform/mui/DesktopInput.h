// Input that the desktop, not a control, gives a window: the window manager's close (its close
// button, Alt+F4) and Escape pressed while the window has the keyboard. Each is delivered to the
// window's Qt window handle, the way the platform delivers it, so the window meets it on the
// same path as on a desktop. Used by the program's scripted-input entry. UI thread only.
#pragma once

#include "platform/mui/MWindow.h"

namespace MUI {

// The window manager asks the window to close. False when the window is not on screen.
bool DeliverDesktopClose(MWindow& window);
// A press and release of Escape on the window. False when the window is not on screen.
bool DeliverDesktopEscape(MWindow& window);
// A press and release of Return (or, with `keypad`, the keypad's Enter) on the window. False
// when the window is not on screen.
bool DeliverDesktopReturn(MWindow& window, bool keypad);
// Escape pressed while a popup of Qt's own (a drop-down list) holds the keyboard. False when
// no such popup is open.
bool DeliverPopupEscape();

}  // namespace MUI
