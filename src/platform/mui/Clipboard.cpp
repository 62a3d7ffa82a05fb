/*
 * Sets and reads the desktop clipboard as text, converting between std::wstring and QString and
 * making the Qt clipboard calls inside RunOnUiThread.
 */
#include "platform/mui/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

#include "platform/mui/Painting.h"
#include "platform/mui/UiThread.h"

namespace MUI {

void SetClipboardText(std::wstring_view text)
{
    // The conversion runs on the calling thread; only the clipboard calls go inside RunOnUiThread.
    const QString copied = ToQString(text);
    RunOnUiThread([&] {
        QClipboard* clipboard = QGuiApplication::clipboard();
        clipboard->setText(copied, QClipboard::Clipboard);
        if (clipboard->supportsSelection()) clipboard->setText(copied, QClipboard::Selection);
    });
}

std::wstring GetClipboardText()
{
    std::wstring text;
    RunOnUiThread([&] { text = FromQString(QGuiApplication::clipboard()->text()); });
    return text;
}

}  // namespace MUI
