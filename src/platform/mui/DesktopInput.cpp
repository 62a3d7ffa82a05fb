/*
 * Makes desktop-level input for a window by sending Qt events straight to its QWindow with
 * QCoreApplication::sendEvent, so each is handled before the call returns. HandleOf gates every
 * window delivery: a window with no widget, or a hidden one, yields no handle, and the function
 * reports false. Popup Escape instead targets Qt's active popup widget.
 */
#include "platform/mui/DesktopInput.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>
#include <QWindow>

namespace MUI {

namespace {

QWindow* HandleOf(MWindow& window)
{
    QWidget* widget = window.GetWidget();
    return widget != nullptr && widget->isVisible() ? widget->windowHandle() : nullptr;
}

bool PressAndRelease(MWindow& window, Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow* handle = HandleOf(window);
    if (handle == nullptr) return false;
    // The key events carry no text, so they reach handlers that read the key code but type
    // nothing.
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QCoreApplication::sendEvent(handle, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers);
    QCoreApplication::sendEvent(handle, &release);
    return true;
}

}  // namespace

bool DeliverDesktopClose(MWindow& window)
{
    QWindow* handle = HandleOf(window);
    if (handle == nullptr) return false;
    QCloseEvent event;
    QCoreApplication::sendEvent(handle, &event);
    return true;
}

bool DeliverDesktopEscape(MWindow& window) { return PressAndRelease(window, Qt::Key_Escape, {}); }

bool DeliverDesktopReturn(MWindow& window, bool keypad)
{
    // The keypad key is sent as Key_Enter with KeypadModifier and the main key as Key_Return, so
    // handlers can tell the two apart.
    return keypad ? PressAndRelease(window, Qt::Key_Enter, Qt::KeypadModifier)
                  : PressAndRelease(window, Qt::Key_Return, {});
}

bool DeliverPopupEscape()
{
    QWidget* popup = QApplication::activePopupWidget();
    if (popup == nullptr) return false;
    // Only a press is sent here, unlike PressAndRelease.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(popup, &press);
    return true;
}

}  // namespace MUI
