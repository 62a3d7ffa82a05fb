// The windows that Qt itself opens for the program (the desktop's message box and file dialog,
// the tray menu, tooltips) come on screen wholly inside the work area of their screen, as the
// library's own windows do (MoveIntoArea).
#pragma once

namespace MUI {

// UI thread, once the application exists; again after the application is made anew.
void KeepShownWindowsInWorkArea();

}  // namespace MUI
