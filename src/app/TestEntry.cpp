/*
 * Turns one-line test commands into input on the main window or its dialogs, and into report lines
 * on standard output. HandleTestCommand takes the first word as the verb and passes the rest of
 * the line, as a stream, to one handler; an unknown verb does nothing. Input handlers find the
 * dialog by name and the control by id, and return quietly when an argument is missing or nothing
 * is found. Each report handler prints its lines and flushes standard output at once, so a reader
 * on a pipe sees them without waiting for a buffer to fill.
 */
#include "app/TestEntry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/KeyboardDlg.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/ControlClick.h"
#include "platform/mui/DesktopInput.h"
#include "platform/mui/DrawnBounds.h"
#include "platform/mui/KeyDKSCtrl.h"
#include "platform/mui/KeyDKSCtrlEx.h"
#include "platform/mui/KeyHook.h"
#include "platform/mui/KeyLayerCtrl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/KeyValueList2.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MComboBox2.h"
#include "platform/mui/MEdit.h"
#include "platform/mui/MListBox.h"
#include "platform/mui/MTabCtrl.h"
#include "platform/mui/MWindow.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/ShownWindows.h"
#include "platform/mui/WindowServices.h"
#include "platform/os/TestAnswers.h"
#include "platform/text/Utf8.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

// How far inside a cell's top-left corner a click on it lands.
constexpr int kCellInset = 4;

// "main" is the window itself. Any other name is a window name written with underscores for
// spaces, so that it stays one word of the command: "Key_Settings" looks up "Key Settings". The
// result is null when the window found is not an MDialog.
MUI::MDialog* FindDialog(KeyboardDlg& window, std::string name)
{
    if (name == "main") return &window;
    std::replace(name.begin(), name.end(), '_', ' ');
    const HWND handle = MUI::FindWindow(L"", text::Utf8ToWide(name));
    return dynamic_cast<MUI::MDialog*>(MUI::MWindow::FromHandle(handle));
}

// Where a click on the control reaches `target`.
std::optional<POINT> TargetPoint(const MUI::MControl& control, std::optional<int> target)
{
    // The middle is taken relative to the control's own corner, not the window. For a rect of
    // 100,50,300,90 it is 100,20. A click without a target always lands there.
    const RECT rect = control.GetRect();
    const POINT middle{(rect.right - rect.left) / 2, (rect.bottom - rect.top) / 2};
    if (!target) return middle;
    const int wanted = *target;
    // From here on, each control kind reads the target number its own way: a key code, a tab, a
    // tile value, a layer, a row, a tab item id, a cell or a list value. When FindControlPoint
    // gives back no point, Click skips the click.
    if (const auto* keys = dynamic_cast<const MUI::KeyboardCtrl*>(&control)) {
        return MUI::FindControlPoint(
            control, [&](int x, int y) { return keys->GetKeyCodeAt(x, y) == wanted; });
    }
    if (const auto* tabs = dynamic_cast<const MUI::KeyTypeTab*>(&control)) {
        return MUI::FindControlPoint(
            control, [&](int x, int y) { return tabs->TabFromPoint(x, y) == wanted; });
    }
    if (const auto* tiles = dynamic_cast<const MUI::KeyValueList2*>(&control)) {
        // The tiles are read once, before the search, so every probed point is checked against the
        // same list.
        const std::vector<MUI::KeyValueList2::Tile> items = tiles->GetItems();
        return MUI::FindControlPoint(control, [&](int x, int y) {
            const int index = tiles->ItemFromPoint(x, y);
            return index >= 0 && items[static_cast<size_t>(index)].value == wanted;
        });
    }
    if (const auto* layers = dynamic_cast<const MUI::KeyLayerCtrl*>(&control)) {
        return MUI::FindControlPoint(control, [&](int x, int y) {
            const int index = layers->ItemFromPoint(x, y);
            return index >= 0 && layers->GetItemLayer(index) == wanted;
        });
    }
    // A row of a list, a tab of the tab control.
    if (const auto* rows = dynamic_cast<const MUI::MListBox*>(&control)) {
        return MUI::FindControlPoint(
            control, [&](int x, int y) { return rows->ItemFromPoint(x, y) == wanted; });
    }
    // The tab control's target is an item id, turned into an index once. An id it lacks gives -1,
    // and no point matches then.
    if (const auto* tabs = dynamic_cast<const MUI::MTabCtrl*>(&control)) {
        const int index = tabs->FindItem(wanted);
        return MUI::FindControlPoint(control, [&](int x, int y) {
            return index >= 0 && tabs->ItemFromPoint(x, y) == index;
        });
    }
    // The cell's corner is made relative to the control and moved 4 pixels inward. A corner of
    // 120,80 in a control whose rect starts at 100,60 gives 24,24.
    if (const auto* cells = dynamic_cast<const MUI::KeyDKSCtrl*>(&control)) {
        const POINT corner = cells->GetItemPoint(wanted);
        return POINT{corner.x - rect.left + kCellInset, corner.y - rect.top + kCellInset};
    }
    // The sign of the target picks the part of the item. A positive value clicks the item whose
    // value it is. A negative value clicks the delete spot of the item with the opposite value: -7
    // finds item 7 with onDelete set.
    if (const auto* list = dynamic_cast<const MUI::KeyDKSCtrlEx*>(&control)) {
        const std::vector<MUI::KeyDKSCtrlEx::Item> items = list->GetItems();
        return MUI::FindControlPoint(control, [&](int x, int y) {
            bool onDelete = false;
            const int index = list->ItemFromPoint(x, y, &onDelete);
            return index >= 0 && items[static_cast<size_t>(index)].value == std::abs(wanted) &&
                   onDelete == (wanted < 0);
        });
    }
    // Any other kind of control is clicked in the middle, and its target is ignored.
    return middle;
}

// "click NAME ID [TARGET]" or "rclick …". A missing name or id, or an unknown dialog or control,
// ends the command silently. A target that is not a number leaves the click at the middle.
void Click(KeyboardDlg& window, std::istringstream& args, bool right)
{
    std::string name;
    unsigned id = 0;
    if (!(args >> name >> id)) return;
    std::optional<int> target;
    if (int value = 0; args >> value) target = value;
    MUI::MDialog* dialog = FindDialog(window, name);
    MUI::MControl* control = dialog != nullptr ? dialog->GetControl(id) : nullptr;
    if (control == nullptr) return;
    if (const std::optional<POINT> at = TargetPoint(*control, target)) {
        MUI::ClickControl(*control, *at, right);
    }
}

// "pick ID INDEX" only reaches comboboxes of the main window, not of other dialogs.
void Pick(KeyboardDlg& window, std::istringstream& args)
{
    unsigned id = 0;
    int index = 0;
    if (!(args >> id >> index)) return;
    if (auto* combo = window.GetControlAs<MUI::MComboBox>(id)) combo->PickItem(index);
}

// "key CODE down|up" presses or releases the key; "key CODE" presses and releases it and says
// whether the press was swallowed.
void PressKey(std::istringstream& args)
{
    unsigned code = 0;
    if (!(args >> code)) return;
    std::string direction;
    if (args >> direction) {
        // A direction word other than "down" or "up" injects nothing. The second argument of
        // InjectNativeKey is true for a release.
        if (direction == "down" || direction == "up") MUI::InjectNativeKey(code, direction == "up");
        return;
    }
    // Only the press's result is reported; the release's result is dropped.
    const bool swallowed = MUI::InjectNativeKey(code, false);
    MUI::InjectNativeKey(code, true);
    std::printf("key %u swallowed=%d\n", code, swallowed ? 1 : 0);
    std::fflush(stdout);
}

// "type ID TEXT" takes TEXT as one whitespace-free word, since the stream stops at a space. It
// reaches the edit as a user's change, converted from UTF-8.
void Type(KeyboardDlg& window, std::istringstream& args)
{
    unsigned id = 0;
    std::string text;
    if (!(args >> id >> text)) return;
    if (auto* edit = window.GetControlAs<MUI::MEdit>(id))
        edit->UserTextChanged(text::Utf8ToWide(text));
}

// "close WINDOW" and "escape WINDOW": what the desktop, not a control, gives the window.
void DesktopInput(KeyboardDlg& window, const std::string& verb, std::istringstream& args)
{
    std::string name;
    if (!(args >> name)) return;
    MUI::MDialog* dialog = FindDialog(window, name);
    if (dialog == nullptr) return;
    if (verb == "close") {
        MUI::DeliverDesktopClose(*dialog);
    } else if (verb == "return" || verb == "enter") {
        MUI::DeliverDesktopReturn(*dialog, verb == "enter");
    } else {
        MUI::DeliverDesktopEscape(*dialog);
    }
}

// "where ID". Id 0 reports the window's own frame. Any other id reports that control's rectangle,
// moved to screen coordinates by its top-left corner with its size kept. An unknown id prints
// nothing. Either way the line ends with the screen's work area.
void ReportPlace(KeyboardDlg& window, std::istringstream& args)
{
    unsigned id = 0;
    if (!(args >> id)) return;
    RECT place = window.GetWindowRect();
    if (id != 0) {
        const MUI::MControl* control = window.GetControl(id);
        if (control == nullptr) return;
        const RECT rect = control->GetRect();
        POINT corner{rect.left, rect.top};
        MUI::ClientToScreen(window.GetHWND(), &corner);
        place = RECT{corner.x, corner.y, corner.x + rect.right - rect.left,
                     corner.y + rect.bottom - rect.top};
    }
    RECT area{};
    MUI::GetWorkArea(area);
    std::printf("where %u %d,%d,%d,%d screen %d,%d,%d,%d\n", id, place.left, place.top, place.right,
                place.bottom, area.left, area.top, area.right, area.bottom);
    std::fflush(stdout);
}

// One line, "layout WINDOW screen L,T,R,B" followed by " ID:CLASS:PARENT:AREA:BOX:DRAWN" for
// every control of the main window that is shown, in screen coordinates. Controls no layout
// places keep the empty rectangle they were made with and are not drawn: they are left out.
void ReportLayout(KeyboardDlg& window)
{
    const RECT frame = window.GetWindowRect();
    RECT area{};
    MUI::GetWorkArea(area);
    // Control rectangles are in client coordinates, so each one is shifted by the client origin's
    // screen position. The frame and the work area are already in screen coordinates and are
    // printed as they are.
    POINT origin{0, 0};
    MUI::ClientToScreen(window.GetHWND(), &origin);
    const auto onScreen = [&origin](const RECT& r) {
        std::ostringstream text;
        text << r.left + origin.x << "," << r.top + origin.y << "," << r.right + origin.x << ","
             << r.bottom + origin.y;
        return text.str();
    };
    std::ostringstream line;
    line << "layout " << frame.left << "," << frame.top << "," << frame.right << "," << frame.bottom
         << " screen " << area.left << "," << area.top << "," << area.right << "," << area.bottom;
    for (MUI::MControl* control : window.GetControls()) {
        if (!control->IsShown()) continue;
        const RECT rect = control->GetRect();
        if (rect.left == 0 && rect.top == 0 && rect.right == 0 && rect.bottom == 0) continue;
        const MUI::MControl* parent = control->GetParentControl();
        // When a control's drawn bounds have no width, they print as "0,0,0,0". A control without
        // a parent control prints parent 0.
        const RECT drawn = MUI::DrawnBounds(*control);
        line << " " << control->GetID() << ":" << text::WideToUtf8(control->GetClassName()) << ":"
             << (parent != nullptr ? parent->GetID() : 0) << ":" << (control->IsArea() ? 1 : 0)
             << ":" << onScreen(rect) << ":"
             << (drawn.right > drawn.left ? onScreen(drawn) : std::string("0,0,0,0"));
    }
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

// "owners COUNT", then one "owner\tNAME\tKIND\tOWNER\tID\tTITLE" line per window on screen
// (tab-separated; a line break of the title as \n).
void ReportOwners()
{
    const std::vector<MUI::ShownWindow> shown = MUI::GetShownWindows();
    std::printf("owners %zu\n", shown.size());
    for (const MUI::ShownWindow& w : shown) {
        std::string title = text::WideToUtf8(w.title);
        // The search resumes at the replaced spot, which now holds "\\n" and no line break, so
        // each title stays on its window's one line.
        for (size_t at = title.find('\n'); at != std::string::npos; at = title.find('\n', at))
            title.replace(at, 1, "\\n");
        std::printf("owner\t%s\t%s\t%s\t%llu\t%s\n", text::WideToUtf8(w.name).c_str(),
                    w.kind.c_str(), text::WideToUtf8(w.owner).c_str(), w.nativeId, title.c_str());
    }
    std::fflush(stdout);
}

// "windows COUNT", then one "window L,T,R,B area L,T,R,B NAME" line per window on screen.
void ReportWindows()
{
    const std::vector<MUI::ShownWindow> shown = MUI::GetShownWindows();
    std::printf("windows %zu\n", shown.size());
    for (const MUI::ShownWindow& w : shown) {
        std::printf("window %d,%d,%d,%d area %d,%d,%d,%d %s\n", w.rect.left, w.rect.top,
                    w.rect.right, w.rect.bottom, w.workArea.left, w.workArea.top, w.workArea.right,
                    w.workArea.bottom, text::WideToUtf8(w.name).c_str());
    }
    std::fflush(stdout);
}

// "lists ID ..." : the drop-down boxes of the main window a user can open now.
void ReportLists(KeyboardDlg& window)
{
    // Only comboboxes that are both shown and enabled are listed.
    std::string line = "lists";
    for (MUI::MControl* control : window.GetControls()) {
        if (dynamic_cast<MUI::MComboBox*>(control) != nullptr && control->IsShown() &&
            control->IsEnabled()) {
            // Two appends rather than " " + std::to_string(...): GCC 12 at -O3 warns wrongly
            // (-Wrestrict) on that operator+.
            line += ' ';
            line += std::to_string(control->GetID());
        }
    }
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// "profiles". Active comes from the database and current from the window's state. Selected is the
// profile combo's index, or -1 without a combo. Items are DATA:TEXT pairs joined by '|'. Waiting
// needs WaitDlg to exist and be visible, while asking only needs a MessageBox window to exist.
void ReportProfiles(KeyboardDlg& window)
{
    std::ostringstream line;
    line << "profiles active=" << KBDataBase::GetInstance().GetActiveProfile()
         << " current=" << window.page.currentProfile.load();
    const auto* combo = window.keyPage.profileCombo;
    line << " selected=" << (combo != nullptr ? combo->GetCurSel() : -1) << " items=";
    for (int i = 0; combo != nullptr && i < combo->GetItemCount(); ++i) {
        line << (i > 0 ? "|" : "") << combo->GetItemData(i) << ":"
             << text::WideToUtf8(combo->GetItemText(i));
    }
    const HWND wait = MUI::FindWindow(L"", L"WaitDlg");
    line << " waiting=" << (wait != nullptr && MUI::IsWindowVisible(wait) ? 1 : 0);
    const HWND question = MUI::FindWindow(L"", L"MessageBox");
    line << " asking=" << (question != nullptr ? 1 : 0);
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

// "keyview ID CODE" prints one key's travel and calibration from a keyboard view of the main
// window. It adds the current page, the performance page's debug switch, the worker's step count,
// whether a device was found, and whether the window is visible. A missing argument or a
// non-keyboard control prints nothing.
void ReportKeyView(KeyboardDlg& window, std::istringstream& args)
{
    unsigned id = 0;
    int code = 0;
    if (!(args >> id >> code)) return;
    const auto* view = window.GetControlAs<MUI::KeyboardCtrl>(id);
    if (view == nullptr) return;
    const MUI::KeyCalibration calibration = view->GetKeyCalibration(code);
    const auto* display = window.perfPage.debugSwitch;
    std::printf(
        "keyview %u %d page=%d display=%d mode=%d travel=%d calibration=%d,%d,%d,%d,%d "
        "steps=%llu found=%d visible=%d\n",
        id, code, window.page.currentPage.load(), display != nullptr && display->GetCheck() ? 1 : 0,
        view->GetKeyboardCtrlMode(), view->GetKeyTravel(code), calibration.reported ? 1 : 0,
        calibration.travel, calibration.value, calibration.number, calibration.referenceSpan,
        static_cast<unsigned long long>(window.worker.steps.load()),
        window.connection.deviceFound.load() ? 1 : 0, window.IsWindowVisible() ? 1 : 0);
    std::fflush(stdout);
}

// The keyboard-wide settings as the settings page shows them: each combobox's chosen data (-1
// for none) and each key lock's switch (1 on).
void ReportSettings(KeyboardDlg& window)
{
    // A combobox that is missing, or has nothing selected, counts as -1. A missing switch counts
    // as off.
    const auto chosen = [](const MUI::MComboBox* combo) {
        return combo != nullptr && combo->GetCurSel() >= 0 ? combo->GetCurData() : -1;
    };
    const auto on = [](const MUI::CSwitchButton* button) {
        return button != nullptr && button->GetCheck() ? 1 : 0;
    };
    const MainWindowControls& ui = window.ui;
    std::printf(
        "settings tick_rate=%d debounce_level=%d reporte_rate=%d perf_tachyon_mode=%d "
        "disable_win=%d disable_alttab=%d disable_altf4=%d\n",
        chosen(ui.tickRateCombo), chosen(ui.debounceCombo), chosen(ui.reportRateCombo),
        chosen(ui.tachyonModeCombo), on(ui.settings.winLockSwitch), on(ui.settings.altTabSwitch),
        on(ui.settings.altF4Switch));
    std::fflush(stdout);
}

// A caption in double quotes on one line: a line break as \n, a quote or backslash escaped.
std::string Quoted(const std::wstring& caption)
{
    // Escaping works on the UTF-8 bytes. Bytes of multi-byte characters never equal '\n', '"' or
    // '\\', so they pass through unchanged. For example, a"b becomes "a\"b".
    std::string quoted = "\"";
    for (const char c : text::WideToUtf8(caption)) {
        if (c == '\n') {
            quoted += "\\n";
            continue;
        }
        if (c == '"' || c == '\\') quoted += '\\';
        quoted += c;
    }
    return quoted + "\"";
}

// "caps ID" pairs each key's shown caption with the macro description stored for the current
// profile and Fn layer. A key with no stored row shows '-'.
void ReportCaptions(KeyboardDlg& window, std::istringstream& args)
{
    unsigned id = 0;
    if (!(args >> id)) return;
    const auto* view = window.GetControlAs<MUI::KeyboardCtrl>(id);
    if (view == nullptr) return;
    const int profile = window.page.currentProfile.load();
    const int layer = window.page.currentFnLayer.load();
    std::map<int, std::wstring> stored;
    std::vector<KeyMacroRecord*> rows;
    KBDataBase::GetInstance().GetLayerKeyMacros(profile, layer, rows);
    // The rows are indexed by key code; a later row for the same code replaces an earlier one.
    for (const KeyMacroRecord& row : TakeRecords(rows)) stored[row.key_code] = row.macro_desc;
    std::ostringstream line;
    line << "caps " << id << " profile=" << profile << " layer=" << layer << " keys=";
    const char* separator = "";
    for (const MUI::KeyItem& key : view->GetKeyItems()) {
        // Keys with code 0 or below are not listed, and no separator is written for them.
        if (key.code <= 0) continue;
        const auto row = stored.find(key.code);
        line << separator << key.code << ":" << Quoted(key.caption) << "/"
             << (row == stored.end() ? "-" : Quoted(row->second));
        separator = "|";
    }
    std::printf("%s\n", line.str().c_str());
    std::fflush(stdout);
}

}  // namespace

bool TestEntryEnabled() { return os::TestEntryOn(); }

void HandleTestCommand(KeyboardDlg& window, const std::string& command)
{
    // The verb is the first whitespace-separated word. An empty command leaves it empty, and no
    // branch matches.
    std::istringstream args(command);
    std::string verb;
    args >> verb;
    if (verb == "click" || verb == "rclick") {
        Click(window, args, verb == "rclick");
    } else if (verb == "pick") {
        Pick(window, args);
    } else if (verb == "key") {
        PressKey(args);
    } else if (verb == "type") {
        Type(window, args);
    } else if (verb == "escape" && command == "escape popup") {
        MUI::DeliverPopupEscape();
    } else if (verb == "close" || verb == "escape" || verb == "return" || verb == "enter") {
        DesktopInput(window, verb, args);
    } else if (verb == "where") {
        ReportPlace(window, args);
    } else if (verb == "layout") {
        ReportLayout(window);
    } else if (verb == "windows") {
        ReportWindows();
    } else if (verb == "owners") {
        ReportOwners();
    } else if (verb == "lists") {
        ReportLists(window);
    } else if (verb == "profiles") {
        ReportProfiles(window);
    } else if (verb == "keyview") {
        ReportKeyView(window, args);
    } else if (verb == "settings") {
        ReportSettings(window);
    } else if (verb == "caps") {
        ReportCaptions(window, args);
    }
}
