/*
 * Encodes a value so that it fits on one line, decodes it back, and splits a file into lines.
 * EscapeLine always escapes backslash, line feed and carriage return, and other characters only
 * when they are passed in extra. UnescapeLine accepts more than EscapeLine writes, such as \s for
 * a blank, so text written by other tools reads back too.
 */
#include "platform/os/LineEscape.h"

namespace os {

std::string EscapeLine(std::string_view text, std::string_view extra)
{
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (extra.find(c) == std::string_view::npos) {
                    out += c;
                } else if (c == '\t') {
                    out += "\\t";
                } else {
                    out += '\\';
                    out += c;
                }
        }
    }
    return out;
}

std::string UnescapeLine(std::string_view text)
{
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A backslash at the very end has nothing to escape and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        switch (text[++i]) {
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 's':
                out += ' ';
                break;
            default:
                // Any other escaped character stands for itself, so a backslash before '=' gives
                // '=' and two backslashes give one.
                out += text[i];
        }
    }
    return out;
}

std::vector<std::string_view> SplitLines(std::string_view file)
{
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        std::size_t end = file.find('\n', pos);
        if (end == std::string_view::npos) {
            end = file.size();
        }
        std::string_view line = file.substr(pos, end - pos);
        // The CR of a CRLF ending is dropped, so CRLF and LF files split the same.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        // A final newline yields no empty last line: "a\nb\n" gives two lines, while "a\n\nb"
        // gives three.
        pos = end + 1;
    }
    return lines;
}

}  // namespace os
