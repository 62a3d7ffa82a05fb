// The program's windows on screen now, with the work area each belongs to: the library's windows
// (child windows such as an editor over the main window included) and the windows Qt opens for
// it (drop-down lists, the desktop's dialogs, tooltips). Used by the program's scripted-input
// entry to tell where its popups opened. UI thread only.
#pragma once

#include <string>
#include <vector>

#include "platform/mui/WindowTypes.h"

namespace MUI {

struct ShownWindow {
    std::wstring name;  // a library window's name, else the Qt object's name or class
    RECT rect;          // screen coordinates
    RECT workArea;      // of the screen the window belongs to (GetWorkAreaOf); empty without one
};

std::vector<ShownWindow> GetShownWindows();

}  // namespace MUI
