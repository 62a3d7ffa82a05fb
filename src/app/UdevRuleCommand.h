// The command that installs the udev rule letting the user at the seat open the keyboard, as
// the window shows it when the keyboard is there but may not be opened.
#pragma once

#include <string>
#include <vector>

// One shell line, run as root through sudo: copies the rule kept with the program's files
// (<program files>/udev/70-tolvenic.rules) into /etc/udev/rules.d, reloads the rules and
// applies them to the devices already plugged in. The folder is quoted for both shells (the
// user's and root's), so that whatever it holds (quotes, "$", backquotes, spaces) names the
// file and nothing more runs.
std::wstring UdevRuleCommand(const std::wstring& programFolder);

// The same command in lines, cut only after its "&&": pasted or typed as shown, line breaks
// included, it runs as the one line does.
std::vector<std::wstring> UdevRuleCommandLines(const std::wstring& programFolder);
