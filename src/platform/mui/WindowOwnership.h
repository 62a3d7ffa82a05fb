// How a top-level window of the library presents itself to the desktop: the window it belongs
// to, its kind, and whether it has a place in taskbars and task lists.
//
// A popup made with a parent belongs to that parent's top-level window (the window a child
// window, such as an editor embedded in the main window, sits in): the desktop keeps it above
// that window, with it on the same desktop, and gives it no taskbar entry of its own. A tool
// window (WS_EX_TOOLWINDOW) never has a taskbar entry, with an owner or without. UI thread only.
#pragma once

#include <Qt>

#include "platform/mui/WindowTypes.h"

class QWidget;

namespace MUI {

// The top-level Qt window of the library window behind `parent`; none without one.
QWidget* OwnerWindowOf(HWND parent);

// The Qt window flags of a top-level window of extended style `exStyle`, made with an owner or
// without one: a tool window (Qt::Tool) for WS_EX_TOOLWINDOW, an owned window (Qt::Dialog) for
// a popup with an owner, an application window (Qt::Window) otherwise; always frameless, and
// staying on top for WS_EX_TOPMOST.
Qt::WindowFlags TopLevelFlags(unsigned exStyle, bool owned);

// Marks a tool window, before it is mapped, as one that taskbars and pagers leave out (on X11,
// _NET_WM_STATE_SKIP_TASKBAR and _NET_WM_STATE_SKIP_PAGER; the window manager drops the state
// when the window is hidden, so it is marked before every showing). Nothing on other platforms
// and for other windows.
void MarkOffTaskbar(QWidget& window);

}  // namespace MUI
