// The step editor: the event kinds, inserting an event, moving, deleting and clearing steps,
// saving the steps and the play settings, and the labels of the keys bound to the macro.
#include <string>
#include <vector>

#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "device/KeyMacroType.h"
#include "keys/KeyDefaults.h"
#include "keys/KeyPalette.h"
#include "macros/MacroNames.h"
#include "platform/mui/CRadioButton.h"
#include "platform/mui/CRecordList.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MEdit.h"
#include "platform/mui/MListBox.h"
#include "platform/text/DecimalText.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

// Language id of the message that marks step edits as not yet saved.
constexpr int kUnsavedText = 365;

}  // namespace

void KeyboardDlg::OnKeyEventRadio()
{
    MacroPageControls& controls = macroPage;
    controls.keyBox->SetTitle(L"");
    // Clearing the key means a key captured earlier cannot be inserted by mistake.
    controls.capturedKey = 0;
    controls.keyBox->SetVisible(true);
    controls.textBox->SetVisible(false);
    controls.mouseCombo->SetVisible(false);
}

void KeyboardDlg::OnMouseEventRadio()
{
    MacroPageControls& controls = macroPage;
    // The mouse combo starts on its first button.
    controls.mouseCombo->SetCurSel(0);
    controls.mouseCombo->SetVisible(true);
    controls.keyBox->SetVisible(false);
    controls.textBox->SetVisible(false);
}

void KeyboardDlg::OnEditEventRadio()
{
    MacroPageControls& controls = macroPage;
    controls.textBox->SetTitle(L"");
    controls.textBox->SetVisible(true);
    controls.keyBox->SetVisible(false);
    controls.mouseCombo->SetVisible(false);
}

// The insert position combo gives 0 for before and 1 for after; MacroEventInsertIndex turns it,
// the selection and the count into an index.
void KeyboardDlg::InsertMacroEvent()
{
    MacroPageControls& controls = macroPage;
    if (SelectedMacroId() <= 0 || controls.steps == nullptr) return;
    const int position = controls.insertPosition->GetCurSel();
    const int selected = controls.steps->GetCurSel();
    const int count = controls.steps->GetItemCount();
    const auto insertPair = [&](bool mouse, const std::wstring& name, int value, int down) {
        const int at = MacroEventInsertIndex(mouse, position, selected, count);
        // Each event becomes a pair: the down step at `at` and the release directly after it,
        // whose type is the down type plus 1. Both get the default delay.
        controls.steps->InsertItem(at, MUI::RecordItem{name, down, value, kMacroDefaultDelay});
        controls.steps->InsertItem(at + 1,
                                   MUI::RecordItem{name, down + 1, value, kMacroDefaultDelay});
    };
    if (controls.keyRadio->GetCheck()) {
        // Without a captured key there is nothing to press.
        if (controls.capturedKey == 0) return;
        insertPair(false, controls.keyBox->GetTitle(), controls.capturedKey, MACRO_STEP_KEY_DOWN);
    } else if (controls.mouseRadio->GetCheck()) {
        // The step value is the combo item's data, which is 1, 2 or 3 for the mouse button.
        insertPair(true, controls.mouseCombo->GetItemText(controls.mouseCombo->GetCurSel()),
                   controls.mouseCombo->GetCurData(), MACRO_STEP_MOUSE_DOWN);
    } else if (controls.textRadio->GetCheck() && controls.textBox->GetTitle().empty()) {
        return;
    }
    // Inserting saves at once, while moves, deletes and clears only mark the steps as unsaved.
    SaveMacroSteps();
}

void KeyboardDlg::MoveStepUp()
{
    MUI::CRecordList* steps = macroPage.steps;
    const int selected = steps != nullptr ? steps->GetCurSel() : -1;
    // The first step cannot move up. The unsaved mark is shown even when nothing moved.
    if (selected > 0) steps->SwapItem(selected, selected - 1);
    SetMessage(GetLanString(kUnsavedText));
}

void KeyboardDlg::MoveStepDown()
{
    MUI::CRecordList* steps = macroPage.steps;
    const int selected = steps != nullptr ? steps->GetCurSel() : -1;
    if (selected >= 0 && selected + 1 < steps->GetItemCount()) {
        steps->SwapItem(selected, selected + 1);
    }
    SetMessage(GetLanString(kUnsavedText));
}

void KeyboardDlg::DeleteStep()
{
    MUI::CRecordList* steps = macroPage.steps;
    const int selected = steps != nullptr ? steps->GetCurSel() : -1;
    if (selected >= 0) {
        steps->DeleteItem(selected);
        // Selecting the same index puts the selection on the step that followed the deleted one.
        steps->SetCurSel(selected);
    }
    SetMessage(GetLanString(kUnsavedText));
}

void KeyboardDlg::ClearSteps()
{
    if (macroPage.steps != nullptr) macroPage.steps->DelAllItems();
    SetMessage(GetLanString(kUnsavedText));
}

void KeyboardDlg::OnStepListNotify(int code)
{
    // Ending an edit inside the list, such as a delay cell, also leaves the steps unsaved.
    if (code == MUI::kNotifyEditEnded) SetMessage(GetLanString(kUnsavedText));
}

void KeyboardDlg::SaveMacroSteps()
{
    MacroPageControls& controls = macroPage;
    if (controls.stopRecording != nullptr && controls.stopRecording->IsVisible()) {
        StopMacroRecording();  // saves by itself
        return;
    }
    const int id = SelectedMacroId();
    if (id <= 0 || controls.steps == nullptr) return;
    KBDataBase& db = KBDataBase::GetInstance();
    const std::vector<MUI::RecordItem> items = controls.steps->GetAllItems();
    // More than the keyboard's macro memory holds: nothing is stored.
    if (!RoomForMacroSteps(static_cast<int>(items.size()) - db.GetMacroStepCount(id))) return;
    // All stored steps are replaced. An empty list leaves the macro with no steps.
    db.DeleteMacroSteps(id);
    std::vector<MacroStepRecord> steps;
    for (size_t i = 0; i < items.size(); ++i) {
        MacroStepRecord step;
        step.macro_id = id;
        // record_index keeps the list's order from 0 up.
        step.record_index = static_cast<int>(i);
        step.desc = items[i].name;
        step.type = items[i].type;
        step.value = items[i].value;
        step.delay_time = ClampToRange(items[i].delay, 0, kMacroMaxDelay);
        steps.push_back(std::move(step));
    }
    if (!steps.empty()) db.InsertMacroSteps(std::move(steps));
    ApplyMacroSettings();
    UpdateMacroKeyLabels();
}

// Writes the play count and delay settings to the stored macro, then queues the write to the
// keyboard.
void KeyboardDlg::ApplyMacroSettings()
{
    MacroPageControls& controls = macroPage;
    const int id = SelectedMacroId();
    if (id <= 0) return;
    const auto heldEdit = [](MUI::MEdit* edit, int low, int high) {
        const int typed = DecimalTextToInt(edit->GetTitle());
        const int value = ClampToRange(typed, low, high);
        // The box is rewritten with the clamped value, so it shows what is stored.
        if (value != typed) edit->SetTitle(std::to_wstring(value));
        return value;
    };
    const int playTimes = heldEdit(controls.playCount, kMacroMinPlayTimes, kMacroMaxPlayTimes);
    int mode = MACRO_DELAY_RECORDED;
    int fixedDelay = kMacroDefaultDelay;
    if (controls.delayRadios[1]->GetCheck()) mode = MACRO_DELAY_NONE;
    if (controls.delayRadios[2]->GetCheck()) {
        mode = MACRO_DELAY_FIXED;
        // The keyboard keeps each delay in 16 bits.
        fixedDelay = heldEdit(controls.fixedDelay, 0, kMacroMaxDelay);
    }
    KBDataBase& db = KBDataBase::GetInstance();
    MacroRecord macro;
    if (!db.GetMacro(id, macro)) return;
    // Compared against link_count before it is overwritten; only a change makes the keymap write
    // needed.
    const bool bindingChanged = macro.link_count != playTimes;
    macro.play_times = playTimes;
    macro.link_count = playTimes;
    macro.delay_type = mode;
    macro.delay_time = fixedDelay;
    db.UpdateMacro(macro);
    controls.delayMode = mode;
    controls.fixedDelayMs = fixedDelay;

    // The macro palette is rebuilt only when its tab is showing.
    if (keyPage.typeTab != nullptr && keyPage.typeTab->GetCurTab() == PALETTE_MACROS) {
        BuildKeyValuePalette(PALETTE_MACROS);
    }
    // The play count travels with the keys bound to the macro, on every layer of the
    // keyboard's profile; the stored bindings of every profile carry it as a read gives it.
    if (bindingChanged) keyTables.pendingLayers |= CarryMacroPlayCount(id, playTimes);
    QueueWithWaitDlg(QCMD_WRITE_MACROS);
    // The macro write waits behind a dialog; the keymap write follows only when the play count
    // changed.
    if (bindingChanged) QueueCommand(QCMD_WRITE_KEYMAP);
}

// Bits of the returned mask are the key page profile's layers (0..31) holding a key bound to the
// macro. Keys bound on layers 0 and 2 give 0b101 = 5.
unsigned KeyboardDlg::CarryMacroPlayCount(int macroId, int playTimes)
{
    KBDataBase& db = KBDataBase::GetInstance();
    std::vector<KeyMacroRecord*> stored;
    db.GetAllKeyMacros(stored);
    const int profile = KeyPageProfile();
    unsigned layers = 0;
    std::vector<KeyMacroRecord> bound;
    for (KeyMacroRecord& row : TakeRecords(stored)) {
        // Rows at or above kDeviceDefaultLayerOffset are left out.
        if (row.macro_type != KMT_MACRO || row.macro_value != macroId ||
            row.fn_layer >= kDeviceDefaultLayerOffset) {
            continue;
        }
        if (row.profile == profile && row.fn_layer >= 0 && row.fn_layer < 32) {
            layers |= 1u << row.fn_layer;
        }
        row.macro_value2 = playTimes;
        bound.push_back(std::move(row));
    }
    // Every matching row, of any profile, is written back in one update.
    if (!bound.empty()) db.UpdateKeyMacros(std::move(bound));
    return layers;
}

void KeyboardDlg::UpdateMacroKeyLabels()
{
    const int id = SelectedMacroId();
    if (id > 0) {
        KBDataBase& db = KBDataBase::GetInstance();
        const std::wstring label = MacroKeyLabel(id, db.GetMacroStepCount(id));
        std::vector<KeyMacroRecord*> stored;
        db.GetAllKeyMacros(stored);
        // Each row is a copy; its label is changed and written back one row at a time.
        for (KeyMacroRecord row : TakeRecords(stored)) {
            if (row.macro_type != KMT_MACRO || row.macro_value != id) continue;
            row.macro_desc = label;
            db.UpdateKeyMacro(row);
        }
    }
    // The key view is refreshed even when no macro is selected.
    RefreshKeyAssignView();
}
