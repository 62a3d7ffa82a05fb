// The performance page's control notifications and their handlers. UI thread.
#include <string>

#include "app/CUIMessageBox.h"
#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "app/profiles/ProfileControls.h"
#include "keys/SwitchPerformanceTables.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/KeyStrokeCtrl.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MComboBox3.h"
#include "platform/mui/MSlider.h"
#include "platform/mui/MText.h"
#include "platform/mui/WindowServices.h"
#include "storage/KBDataBase.h"

namespace {

using namespace PerfPageId;

// Language string ids: the first two are the text and caption of the message box that
// PerfKeysMarked shows, and the third is its status-line message.
constexpr int kNoKeyText = 1601;
constexpr int kNoKeyCaption = 1600;
constexpr int kNoKeyMessage = 272;
// ResetKeyActuation gives this value to every key, because it checks them all first.
constexpr int kResetActuationValue = 26;  // slider steps
// ResetSwitchType gives this type to the key view and to the gauge, and the gauge's travel comes
// from SwitchTravel(kDefaultSwitchType).
constexpr int kDefaultSwitchType = 3;
// The second argument of SetBottomrapidtrigger when the bottom switch is turned on; turning it off
// passes 0, 0.
constexpr int kBottomRapidTriggerValue = 10;
// Stored as text for both the top and bottom dead zone when the switch turns on, while the gauge
// itself takes DeadZoneDefault(type), so the configuration and the keys can hold different values.
constexpr const wchar_t* kDefaultDeadZone = L"12";  // slider steps

// A switch that was never built counts as off, so handlers can read any switch pointer without
// their own null check.
bool SwitchOn(const MUI::CSwitchButton* button) { return button != nullptr && button->GetCheck(); }

// Switch states are stored in the profile configuration as the text "1" or "0".
const wchar_t* OnOff(bool on) { return on ? L"1" : L"0"; }

}  // namespace

// Returns 1 when a control of this page handled the message and 0 when the caller should pass it
// on. The sliders go to OnRtSlider with any code, because it filters the codes itself.
int KeyboardDlg::OnPerfPageMessage(unsigned id, int code, LPARAM value)
{
    // The gauge and the sliders report every move; the other controls their click.
    switch (id) {
        // Other codes from the gauge are swallowed too: the case returns 1 without calling the
        // handler.
        case kStroke:
            if (code == MUI::kNotifyDragging || code == MUI::kNotifyClick) OnKeyStrokeChanged(code);
            return 1;
        case kCombinedSlider:
        case kPressSlider:
        case kReleaseSlider:
            OnRtSlider(id, code, static_cast<int>(value));
            return 1;
        default:
            break;
    }
    // From here on, only a click does anything; any other code for these ids returns 0.
    if (code != MUI::kNotifyClick) return 0;
    switch (id) {
        case kKeyboard:
            ShowSelectedKeyPerf();
            return 1;
        case kProfileCombo:
            OnPerfProfileChanged();
            return 1;
        case kProfileMenu:
            ShowPerfProfileMenu();
            return 1;
        case kPresetCombo:
            OnPerfPresetSelected();
            return 1;
        case kSwitchTypeCombo:
            OnSwitchTypeChanged();
            return 1;
        case kCalibration:
            ToggleKeyCalibration();
            return 1;
        case kDebugSwitch:
            OnDebugModeSwitch();
            return 1;
        case kDeadZoneSwitch:
            OnDeadZoneSwitch();
            return 1;
        case kResetActuation:
            ResetKeyActuation();
            return 1;
        case kRapidTriggerSwitch:
            OnRapidTriggerSwitch();
            return 1;
        case kSeparateSwitch:
            OnSensitivityModeSwitch();
            return 1;
        case kResetCombined:
        case kResetPress:
        case kResetRelease:
            ResetRtSlider(id);
            return 1;
        case kContinuousSwitch:
            OnContinuousRapidTriggerSwitch();
            return 1;
        case kBottomSwitch:
            OnBottomRapidTriggerSwitch();
            return 1;
        // All four ids share one handler, which tells apart only kInvertSelection and kSelectNone,
        // so kSelectAllToo acts like kSelectAll.
        case kSelectNone:
        case kInvertSelection:
        case kSelectAll:
        case kSelectAllToo:
            OnPerfSelection(id);
            return 1;
        case kResetSwitchType:
            ResetSwitchType();
            return 1;
        case kResetRapidTrigger:
            ResetRapidTrigger();
            return 1;
        default:
            return 0;
    }
}

// Edits are refused while calibration runs, or while MUI::FindWindow finds an "MWindow" titled
// "MessageBox". The second case also stops repeated drag notifications from stacking boxes once
// PerfKeysMarked has shown one.
bool KeyboardDlg::PerfEditBlocked() const
{
    return perf.calibrating.load() || MUI::FindWindow(L"MWindow", L"MessageBox") != nullptr;
}

// True when the key view has at least one checked key. Otherwise it tells the user through a modal
// box or the status line and returns false; a null key view counts as nothing marked.
bool KeyboardDlg::PerfKeysMarked(bool asMessageBox)
{
    if (perfPage.keyboard != nullptr && perfPage.keyboard->GetCheckItemCount() > 0) return true;
    if (asMessageBox) {
        ShowMessageBox(GetHWND(), GetLanString(kNoKeyText).c_str(),
                       GetLanString(kNoKeyCaption).c_str(), 0);
    } else {
        SetMessage(GetLanString(kNoKeyMessage));
    }
    return false;
}

void KeyboardDlg::OnPerfProfileChanged() { OnProfileComboChanged(kProfileCombo); }

// The preset combo carries both preset ids and profile-menu commands as item data. Ids from
// kMenuAdd through kMenuRename go to the menu handler, and the rest go to ApplyPerfPreset, which
// returns without change when PerfPresetOf does not know the id.
void KeyboardDlg::OnPerfPresetSelected()
{
    if (perfPage.presetCombo == nullptr) return;
    const int choice = perfPage.presetCombo->GetCurData();
    if (choice >= ProfileControlId::kMenuAdd && choice <= ProfileControlId::kMenuRename) {
        OnCustomKeyMenuCommand(choice);
        return;
    }
    ApplyPerfPreset(choice);
}

// While dragging, this updates the marked keys and the configuration live. Only the click that
// ends the drag applies rapid trigger, and through it saves the rows and queues the
// key-performance write.
void KeyboardDlg::OnKeyStrokeChanged(int code)
{
    PerfPageControls& controls = perfPage;
    if (PerfEditBlocked() || controls.stroke == nullptr || controls.keyboard == nullptr) return;
    // A profile of 0 or below means none is shown, and SetPerfConfig would store nothing.
    if (PerfPageProfile() <= 0 || !PerfKeysMarked(true)) return;
    const int actuation = controls.stroke->GetCurKeyActuation();
    controls.keyboard->SetKeyActuation(actuation);
    SetPerfConfig(L"global_key_actuation", std::to_wstring(actuation));
    int top = 0;
    int bottom = 0;
    controls.stroke->GetDeadzoneValue(top, bottom);
    SetPerfConfig(L"dead_zone_topvalue", std::to_wstring(top));
    SetPerfConfig(L"dead_zone_bottomvalue", std::to_wstring(bottom));
    controls.keyboard->SetDeadZoneValue(top, bottom, SwitchOn(controls.deadZoneSwitch));
    // ApplyRapidTrigger ends in SavePerfSettings, so the actuation and dead zones set above reach
    // the rows only on this click.
    if (code == MUI::kNotifyClick) ApplyRapidTrigger();
}

// No blocked or marked-key check here. The settings write is queued because WriteSettingsToDevice
// derives the switch byte's bit 3 from debug_mode while the performance page is current.
void KeyboardDlg::OnDebugModeSwitch()
{
    const bool on = SwitchOn(perfPage.debugSwitch);
    SetPerfConfig(L"debug_mode", OnOff(on));
    if (perfPage.stroke != nullptr) perfPage.stroke->ShowRelkeystroke(on);
    perfPage.releaseStrokeShown = on;
    QueueCommand(QCMD_WRITE_SETTINGS);
}

// Uses the status line rather than a box when no key is marked. The switch's new state drives the
// stored flag, the gauge and the marked keys.
void KeyboardDlg::OnDeadZoneSwitch()
{
    PerfPageControls& controls = perfPage;
    if (PerfEditBlocked() || controls.stroke == nullptr || controls.keyboard == nullptr) return;
    if (PerfPageProfile() <= 0) return;
    const bool on = SwitchOn(controls.deadZoneSwitch);
    // The switch is flipped back, so it keeps showing the state the keys still have.
    if (!PerfKeysMarked(false)) {
        if (controls.deadZoneSwitch != nullptr) controls.deadZoneSwitch->SetCheck(!on);
        return;
    }
    if (on) {
        SetPerfConfig(L"dead_zone", L"1");
        SetPerfConfig(L"dead_zone_topvalue", kDefaultDeadZone);
        SetPerfConfig(L"dead_zone_bottomvalue", kDefaultDeadZone);
        // Without a switch-type combo the default zone for type 0 is used.
        const int type =
            controls.switchTypeCombo != nullptr ? controls.switchTypeCombo->GetCurData() : 0;
        const int zone = DeadZoneDefault(type);
        controls.stroke->SetDeadzoneValue(zone, zone);
    } else {
        SetPerfConfig(L"dead_zone", L"0");
        controls.stroke->SetDeadzoneValue(0, 0);
    }
    controls.stroke->ShowDeadZone(on);
    // The marked keys take the gauge's dead zones with the switch's state.
    int top = 0;
    int bottom = 0;
    // The keys take what the gauge now holds: the type's default zone when on, 0 and 0 when off.
    controls.stroke->GetDeadzoneValue(top, bottom);
    controls.keyboard->SetDeadZoneValue(top, bottom, on);
    // The actuation is written again, so the marked keys and the configuration also carry the
    // gauge's current actuation.
    const int actuation = controls.stroke->GetCurKeyActuation();
    controls.keyboard->SetKeyActuation(actuation);
    SetPerfConfig(L"global_key_actuation", std::to_wstring(actuation));
    ApplyRapidTrigger();
}

// Checks every key, sets the value, then unchecks all of them, so the selection is left empty
// afterwards rather than restored.
void KeyboardDlg::ResetKeyActuation()
{
    PerfPageControls& controls = perfPage;
    if (controls.keyboard == nullptr || controls.stroke == nullptr) return;
    controls.keyboard->ResetAllItemCheck(true);
    controls.stroke->SetCurKeyActuation(kResetActuationValue);
    controls.keyboard->SetKeyActuation(kResetActuationValue);
    controls.keyboard->ResetAllItemCheck(false);
    SetPerfConfig(L"global_key_actuation", std::to_wstring(kResetActuationValue));
    // Saved at once: a profile switch before the next change must not lose it.
    SavePerfSettings();
}

// Turning the switch on stores mode 1 and lets OnSensitivityModeSwitch store the sensitivity mode
// and show the matching group. Turning it off clears the continuous switch, because
// ApplyRapidTrigger picks mode 2 from that switch before it looks at this one.
void KeyboardDlg::OnRapidTriggerSwitch()
{
    PerfPageControls& controls = perfPage;
    if (PerfEditBlocked()) return;
    const bool on = SwitchOn(controls.rapidTriggerSwitch);
    if (!PerfKeysMarked(true)) {
        if (controls.rapidTriggerSwitch != nullptr) controls.rapidTriggerSwitch->SetCheck(!on);
        return;
    }
    if (on) {
        SetPerfConfig(L"perf_rapidtrigger_mode", L"1");
        OnSensitivityModeSwitch();
    } else {
        if (controls.continuousSwitch != nullptr) controls.continuousSwitch->SetCheck(false);
        ShowRapidTriggerGroups(false);
        SetPerfConfig(L"perf_rapidtrigger_mode", L"0");
    }
    ApplyRapidTrigger();
}

// Separate distances are stored as "0" and combined as "1"; LoadPerfSettings reads any value other
// than 1 as separate. Only the configuration and visibility change here, and the keys get the new
// press and release at the next ApplyRapidTrigger.
void KeyboardDlg::OnSensitivityModeSwitch()
{
    if (PerfEditBlocked()) return;
    const bool separate = SwitchOn(perfPage.separateSwitch);
    SetPerfConfig(L"perf_sensitivity_mode", separate ? L"0" : L"1");
    ShowRapidTriggerGroups(true);
}

void KeyboardDlg::OnRtSlider(unsigned id, int code, int position)
{
    PerfPageControls& controls = perfPage;
    if (PerfEditBlocked()) return;
    struct SliderRole {
        MUI::MSlider* slider;
        MUI::MText* label;
        const wchar_t* key;
    };
    // Any id other than the combined or press slider is treated as the release slider.
    const SliderRole role =
        id == kCombinedSlider
            ? SliderRole{controls.combinedSlider, controls.combinedLabel, L"global_sensitivity_pos"}
        : id == kPressSlider
            ? SliderRole{controls.pressSlider, controls.pressLabel, L"global_rt1_pos"}
            : SliderRole{controls.releaseSlider, controls.releaseLabel, L"global_rt2_pos"};
    if (role.slider == nullptr) return;
    // A position below the precision's minimum is raised to it; this is how a reset that passes
    // the minimum lands exactly on it.
    const int raised = std::max(position, page.precision.Minimum());
    // Dragging moves only the slider and its label, and nothing is stored until the click.
    if (code == MUI::kNotifyDragging) {
        SetSliderPosition(role.slider, role.label, raised);
        return;
    }
    if (code != MUI::kNotifyClick) return;
    // With no key marked, the slider keeps its dragged position but the configuration and keys
    // stay unchanged.
    if (!PerfKeysMarked(false)) return;
    SetSliderPosition(role.slider, role.label, raised);
    // The stored value is read back from the slider, so the slider's own range applies to it.
    SetPerfConfig(role.key, std::to_wstring(role.slider->GetPos()));
    ApplyRapidTrigger();
}

// A reset acts as a click at the minimum on the matching slider, so it passes through the same
// blocked and marked-key checks.
void KeyboardDlg::ResetRtSlider(unsigned resetId)
{
    const unsigned slider = resetId == kResetCombined ? kCombinedSlider
                            : resetId == kResetPress  ? kPressSlider
                                                      : kReleaseSlider;
    OnRtSlider(slider, MUI::kNotifyClick, page.precision.Minimum());
}

// Not blocked during calibration. ApplyRapidTrigger gives the keys mode 2 while this switch is on.
void KeyboardDlg::OnContinuousRapidTriggerSwitch()
{
    SetPerfConfig(L"perf_continuerapidtrigger_mode", OnOff(SwitchOn(perfPage.continuousSwitch)));
    ApplyRapidTrigger();
}

// Sets the flag in the configuration, on the gauge and on the key view. Turning it on also
// re-applies the gauge's actuation to the keys.
void KeyboardDlg::OnBottomRapidTriggerSwitch()
{
    PerfPageControls& controls = perfPage;
    if (controls.keyboard == nullptr || controls.stroke == nullptr) return;
    const bool on = SwitchOn(controls.bottomSwitch);
    SetPerfConfig(L"perf_bottomrapidtrigger_mode", OnOff(on));
    controls.stroke->SetBottomrapidtriggerMode(on ? 1 : 0);
    if (on) {
        controls.keyboard->SetBottomrapidtrigger(1, kBottomRapidTriggerValue);
        controls.keyboard->SetKeyActuation(controls.stroke->GetCurKeyActuation());
    } else {
        controls.keyboard->SetBottomrapidtrigger(0, 0);
    }
    // The flag travels in the settings block.
    QueueCommand(QCMD_WRITE_SETTINGS);
    // This also queues the key-performance write, so both blocks go out.
    SavePerfSettings();
}

// Every id except invert and none checks all keys. The gauge and switches then show the selected
// key.
void KeyboardDlg::OnPerfSelection(unsigned id)
{
    MUI::KeyboardCtrl* view = perfPage.keyboard;
    if (view == nullptr) return;
    if (id == kInvertSelection) {
        view->InvertSelectItem();
    } else {
        view->ResetAllItemCheck(id != kSelectNone);
    }
    ShowSelectedKeyPerf();
}

// The type is the combo's item data, and the gauge's travel comes from SwitchTravel(type).
void KeyboardDlg::OnSwitchTypeChanged()
{
    PerfPageControls& controls = perfPage;
    if (controls.switchTypeCombo == nullptr || controls.keyboard == nullptr ||
        controls.stroke == nullptr)
        return;
    if (PerfPageProfile() <= 0) return;
    const int type = controls.switchTypeCombo->GetCurData();
    controls.stroke->SetSwitchType(type, SwitchTravel(type));
    controls.keyboard->SetKeySwitchType(type);
    SetPerfConfig(L"switch_type", std::to_wstring(type));
    // With dead zones on, the defaults depend on the type through DeadZoneDefault, so the
    // dead-zone handler reruns with the new type.
    if (SwitchOn(controls.deadZoneSwitch)) {
        OnDeadZoneSwitch();
        return;  // which applies rapid trigger itself
    }
    ApplyRapidTrigger();
}

void KeyboardDlg::ResetSwitchType()
{
    if (perfPage.keyboard == nullptr || perfPage.stroke == nullptr) return;
    // Goes to the key view with no key marking, and the switch-type combo's selection is not
    // changed here.
    perfPage.keyboard->SetKeyPerfSwitchType(kDefaultSwitchType);
    perfPage.stroke->SetSwitchType(kDefaultSwitchType, SwitchTravel(kDefaultSwitchType));
    SavePerfSettings();
}

// Applies mode 1, actuation 75 and press and release 5 (in the order of PerfPresetValues' fields)
// to all keys. The separate switch goes off because press equals release. The gauge and switches
// are refreshed while every key is still checked, and the selection is cleared before saving.
void KeyboardDlg::ResetRapidTrigger()
{
    PerfPageControls& controls = perfPage;
    if (controls.keyboard == nullptr || controls.stroke == nullptr) return;
    const PerfPresetValues standard{1, 75, 5, 5};
    controls.keyboard->ResetAllItemCheck(true);
    controls.keyboard->SetKeyPerfInfo(standard.mode, standard.actuation, standard.press,
                                      standard.release);
    controls.stroke->SetCurKeyActuation(standard.actuation);
    SetPerfConfig(L"perf_rapidtrigger_mode", L"1");
    if (controls.rapidTriggerSwitch != nullptr) controls.rapidTriggerSwitch->SetCheck(true);
    if (controls.separateSwitch != nullptr) controls.separateSwitch->SetCheck(false);
    ShowSelectedKeyPerf();
    controls.keyboard->ResetAllItemCheck(false);
    SavePerfSettings();
}
