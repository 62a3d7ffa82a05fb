// Backslash escapes that keep a text value on one line of a small text file, and the lines of
// such a file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace os {

// '\' as "\\", a line feed as "\n", a carriage return as "\r"; each character of `extra` is
// escaped too: a tab as "\t", any other character as itself after a '\'.
std::string EscapeLine(std::string_view text, std::string_view extra = {});

// The reverse: "\n", "\r", "\t" and "\s" (a blank) stand for those characters, a '\' before any
// other character for that character; a '\' at the end stays.
std::string UnescapeLine(std::string_view text);

// The file's lines without their line ends ("\n" or "\r\n"); a last line without an end counts.
std::vector<std::string_view> SplitLines(std::string_view file);

}  // namespace os
