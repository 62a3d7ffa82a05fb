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
    // For a top-level window: the title the desktop shows, its kind ("window", "dialog",
    // "tool", "popup", else "other"), the name of the window it belongs to (empty for none) and
    // its native id (the X11 window on xcb). A child window has the kind "child".
    std::wstring title;
    std::string kind;
    std::wstring owner;
    unsigned long long nativeId = 0;
};

std::vector<ShownWindow> GetShownWindows();

}  // namespace MUI
