// The desktop's clipboard, as text. Any thread: the work runs on the UI thread.
#pragma once

#include <string>
#include <string_view>

namespace MUI {

// Puts `text` on the clipboard (and, on X11, in the primary selection, for a middle click).
void SetClipboardText(std::wstring_view text);
// The text on the clipboard; empty when it holds none.
std::wstring GetClipboardText();

}  // namespace MUI
