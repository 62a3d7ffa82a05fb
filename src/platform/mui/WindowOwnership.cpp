/*
 * Ties the library's top-level windows to the desktop. It finds the Qt window that owns a popup
 * and picks the Qt flags for a window's extended style. On X11 it writes a tool window's state
 * property over the xcb connection so that the taskbar and pager skip it.
 */
#include "platform/mui/WindowOwnership.h"

#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>
#include <QGuiApplication>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/mui/WindowCore.h"
#include "platform/mui/WindowMessages.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

namespace {

// xcb replies are allocated with malloc and must be freed with free; this holder does that on
// every path.
template <class T>
using XcbReply = std::unique_ptr<T, decltype(&std::free)>;

xcb_atom_t InternAtom(xcb_connection_t* connection, const char* name)
{
    // With only-if-exists set to 0 the server creates the atom when it is new; a failed reply
    // gives XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name);
    const XcbReply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection, cookie, nullptr), &std::free);
    return reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

}  // namespace

QWidget* OwnerWindowOf(HWND parent)
{
    const std::shared_ptr<WindowCore> core = FindCore(parent);
    if (!core || !core->widget) return nullptr;
    // The top-level widget around the parent, so a popup opened from a child window is owned by
    // the window that holds it.
    return core->widget->window();
}

Qt::WindowFlags TopLevelFlags(unsigned exStyle, bool owned)
{
    // Every library window is frameless; a tool window stays a tool even when owned, and any other
    // owned window is a dialog.
    Qt::WindowFlags flags = Qt::FramelessWindowHint;
    if (exStyle & WS_EX_TOOLWINDOW)
        flags |= Qt::Tool;
    else if (owned)
        flags |= Qt::Dialog;
    else
        flags |= Qt::Window;
    if (exStyle & WS_EX_TOPMOST) flags |= Qt::WindowStaysOnTopHint;
    return flags;
}

void MarkOffTaskbar(QWidget& window)
{
    if (!window.isWindow() || window.windowType() != Qt::Tool) return;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 = app ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    // There is no connection outside X11 (offscreen, Wayland), so nothing is done there.
    if (connection == nullptr) return;
    const auto id = static_cast<xcb_window_t>(window.winId());
    const xcb_atom_t state = InternAtom(connection, "_NET_WM_STATE");
    const xcb_atom_t wanted[] = {InternAtom(connection, "_NET_WM_STATE_SKIP_TASKBAR"),
                                 InternAtom(connection, "_NET_WM_STATE_SKIP_PAGER")};
    if (state == XCB_ATOM_NONE) return;
    // The states already set stay; Qt adds its own to them when it maps the window.
    std::vector<xcb_atom_t> atoms;
    // Reads up to 1024 32-bit values of the current state; a property of another type or format
    // leaves the list empty.
    const XcbReply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, id, state, XCB_ATOM_ATOM, 0, 1024),
                               nullptr),
        &std::free);
    if (reply && reply->format == 32 && reply->type == XCB_ATOM_ATOM) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
        atoms.assign(values, values + reply->value_len);
    }
    bool changed = false;
    for (const xcb_atom_t atom : wanted) {
        if (atom == XCB_ATOM_NONE) continue;
        // Atoms already present are not added twice; when both are there, nothing is written.
        if (std::find(atoms.begin(), atoms.end(), atom) != atoms.end()) continue;
        atoms.push_back(atom);
        changed = true;
    }
    if (!changed) return;
    // Replace mode with the merged list keeps the states already set; the flush sends the request
    // at once.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<std::uint32_t>(atoms.size()), atoms.data());
    xcb_flush(connection);
}

}  // namespace MUI
