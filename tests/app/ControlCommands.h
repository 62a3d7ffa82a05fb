// The test entry's commands that name a control, made from the control's id.
#pragma once

#include <string>

namespace apptest {

// "click <window> <id>": a click on a control of the window of that class ("main" for the main
// window), and with the item, row or key index the click aims at.
inline std::string ClickIn(const std::string& window, unsigned id)
{
    return "click " + window + " " + std::to_string(id);
}
inline std::string ClickMain(unsigned id) { return ClickIn("main", id); }
inline std::string ClickMain(unsigned id, int target)
{
    return ClickMain(id) + " " + std::to_string(target);
}

// "pick <id> <row>": a row of a combobox of the main window.
inline std::string Pick(unsigned id, int row)
{
    return "pick " + std::to_string(id) + " " + std::to_string(row);
}

// "type <id> <text>": the text typed into an edit box of the main window.
inline std::string TypeInto(unsigned id, const std::string& text)
{
    return "type " + std::to_string(id) + " " + text;
}

}  // namespace apptest
