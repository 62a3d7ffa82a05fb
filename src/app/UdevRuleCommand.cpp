#include "app/UdevRuleCommand.h"

namespace {

// `text` inside double quotes of root's shell: the characters that stay special there are
// escaped.
std::wstring EscapedInDoubleQuotes(const std::wstring& text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'\\' || c == L'"' || c == L'$' || c == L'`') escaped += L'\\';
        escaped += c;
    }
    return escaped;
}

// `text` inside the single quotes that hand root's script over: a quote ends them, is given
// escaped and opens them again.
std::wstring EscapedInSingleQuotes(const std::wstring& text)
{
    std::wstring escaped;
    for (const wchar_t c : text) {
        if (c == L'\'')
            escaped += L"'\\''";
        else
            escaped += c;
    }
    return escaped;
}

}  // namespace

std::vector<std::wstring> UdevRuleCommandLines(const std::wstring& programFolder)
{
    std::wstring folder = programFolder;
    if (!folder.empty() && folder.back() != L'/') folder += L'/';
    const std::wstring rule =
        EscapedInSingleQuotes(EscapedInDoubleQuotes(folder + L"udev/70-tolvenic.rules"));
    return {L"sudo sh -c 'install -m 644 \"" + rule + L"\" /etc/udev/rules.d/ &&",
            L"udevadm control --reload-rules &&",
            L"udevadm trigger --subsystem-match=hidraw --subsystem-match=usb'"};
}

std::wstring UdevRuleCommand(const std::wstring& programFolder)
{
    std::wstring command;
    for (const std::wstring& line : UdevRuleCommandLines(programFolder)) {
        if (!command.empty()) command += L' ';
        command += line;
    }
    return command;
}
