// The performance page's state between its controls, the profile's rows and configuration,
// and the keyboard: loading a profile into the page, saving the key view into the rows,
// applying rapid trigger, showing one key, presets and the switch precision.
#include <string>
#include <vector>

#include "app/KeyboardDlg.h"
#include "device/DeviceKeyPerf.h"
#include "keys/SwitchPerformanceTables.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/KeyStrokeCtrl.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MComboBox3.h"
#include "platform/mui/MSlider.h"
#include "platform/mui/MText.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

using namespace PerfPageId;

// The label shows position × step / 100 in millimetres with two decimals. For example, position 30
// with step 10 gives "3.00mm".
std::wstring DistanceText(int position, const MUI::PRECISION& precision)
{
    wchar_t text[32];
    std::swprintf(text, std::size(text), L"%0.2fmm", position * precision.Step() / 100.0);
    return text;
}

// A missing key gives the fallback. Text that is not a number gives 0 through wcstol, and "12"
// gives 12.
int ConfigInt(int profile, const wchar_t* key, int fallback = 0)
{
    std::wstring value;
    if (!KBDataBase::GetInstance().GetConfig(profile, key, value)) return fallback;
    return static_cast<int>(std::wcstol(value.c_str(), nullptr, 10));
}

bool SwitchOn(const MUI::CSwitchButton* button) { return button != nullptr && button->GetCheck(); }

void SetSwitch(MUI::CSwitchButton* button, bool on)
{
    if (button != nullptr) button->SetCheck(on);
}

}  // namespace

// With no profile shown (0 or below), nothing is stored, and callers rely on that rather than
// checking first.
void KeyboardDlg::SetPerfConfig(const wchar_t* key, const std::wstring& value)
{
    const int profile = PerfPageProfile();
    if (profile > 0) KBDataBase::GetInstance().SetConfig(profile, key, value);
}

void KeyboardDlg::SetSliderPosition(MUI::MSlider* slider, MUI::MText* label, int position)
{
    if (slider == nullptr) return;
    slider->SetPos(position);
    // The label reads the slider's position after SetPos, so it shows what the slider accepted.
    if (label != nullptr) label->SetTitle(DistanceText(slider->GetPos(), page.precision));
}

// Hiding hides all three groups. Showing adds either the combined or the separate group, chosen by
// the separate switch.
void KeyboardDlg::ShowRapidTriggerGroups(bool shown)
{
    for (const unsigned id : kRapidTriggerGroup) SetControlVisible(id, shown);
    if (!shown) {
        for (const unsigned id : kCombinedGroup) SetControlVisible(id, false);
        for (const unsigned id : kSeparateGroup) SetControlVisible(id, false);
        return;
    }
    const bool separate = SwitchOn(perfPage.separateSwitch);
    for (const unsigned id : kCombinedGroup) SetControlVisible(id, !separate);
    for (const unsigned id : kSeparateGroup) SetControlVisible(id, separate);
}

// With the separate switch off, both distances come from the combined slider; for example,
// combined 5 gives press 5 and release 5. Continuous gives mode 2 before rapid trigger gives 1,
// else 0. The result is saved at once.
void KeyboardDlg::ApplyRapidTrigger()
{
    PerfPageControls& controls = perfPage;
    if (PerfPageProfile() <= 0 || controls.keyboard == nullptr) return;
    int press = controls.combinedSlider != nullptr ? controls.combinedSlider->GetPos() : 0;
    int release = press;
    if (SwitchOn(controls.separateSwitch)) {
        press = controls.pressSlider != nullptr ? controls.pressSlider->GetPos() : 0;
        release = controls.releaseSlider != nullptr ? controls.releaseSlider->GetPos() : 0;
    }
    const int mode = SwitchOn(controls.continuousSwitch)     ? 2
                     : SwitchOn(controls.rapidTriggerSwitch) ? 1
                                                             : 0;
    controls.keyboard->SetKeyRapidTrigger(mode, press, release);
    SavePerfSettings();
}

// Rows without view data keep their stored values. Every row's switch type goes into the map the
// transfers read.
void KeyboardDlg::SavePerfSettings()
{
    const int profile = PerfPageProfile();
    MUI::KeyboardCtrl* view = perfPage.keyboard;
    if (profile <= 0 || view == nullptr) return;
    KBDataBase& db = KBDataBase::GetInstance();
    // The view's critical section covers only reading the key info; the database update happens
    // after it is left.
    view->EnterCriSec();
    std::vector<KeyPerfRecord*> stored;
    db.GetKeyPerfs(profile, stored);
    std::vector<KeyPerfRecord> rows = TakeRecords(stored);
    std::map<int, int> switchTypes;
    for (KeyPerfRecord& row : rows) {
        MUI::KeyPerfInfo perfInfo;
        if (view->GetKeyPerfInfo(row.key_code, perfInfo)) {
            row.switch_type = perfInfo.switchType;
            row.key_mode = perfInfo.mode;
            row.key_actuation = perfInfo.actuation;
            row.rt_press = perfInfo.press;
            row.rt_release = perfInfo.release;
            row.press_deadzone = perfInfo.pressDeadZone;
            row.release_deadzone = perfInfo.releaseDeadZone;
            row.deadzone_state = perfInfo.deadZoneState;
            // Stored as the keyboard will hold it, so that reading it back changes nothing.
            row = HeldKeyPerf(row);
        }
        switchTypes[row.key_code] = row.switch_type;
    }
    view->LeaveCriSec();
    {
        // perf.keys is shared with KeyPerfTransfer, so the map is swapped in under its mutex.
        std::lock_guard lock(perf.keys.mutex);
        perf.keys.switchTypeByCode = std::move(switchTypes);
    }
    db.UpdateKeyPerfs(std::move(rows));
    // Every save ends by queueing the key-performance write.
    QueueCommand(QCMD_WRITE_KEY_PERF);
}

// The separate switch is set before the groups are shown, because ShowRapidTriggerGroups reads it.
void KeyboardDlg::LoadPerfSettings()
{
    PerfPageControls& controls = perfPage;
    const int profile = PerfPageProfile();
    if (profile <= 0 || controls.keyboard == nullptr || controls.stroke == nullptr) return;
    SetSwitch(controls.separateSwitch, ConfigInt(profile, L"perf_sensitivity_mode") != 1);
    const bool rapidTrigger = ConfigInt(profile, L"perf_rapidtrigger_mode") == 1;
    SetSwitch(controls.rapidTriggerSwitch, rapidTrigger);
    if (rapidTrigger) {
        // This normalises the stored mode. A missing perf_sensitivity_mode reads as 0, which
        // counts as separate, so "0" is written back.
        SetPerfConfig(L"perf_sensitivity_mode", SwitchOn(controls.separateSwitch) ? L"0" : L"1");
    }
    ShowRapidTriggerGroups(rapidTrigger);
    SetSwitch(controls.continuousSwitch,
              ConfigInt(profile, L"perf_continuerapidtrigger_mode") == 1);
    const bool bottom = ConfigInt(profile, L"perf_bottomrapidtrigger_mode") == 1;
    SetSwitch(controls.bottomSwitch, bottom);
    controls.stroke->SetBottomrapidtriggerMode(bottom ? 1 : 0);

    // Missing values give 0, which SetSliderPosition passes on without raising it to the minimum.
    controls.stroke->SetCurKeyActuation(ConfigInt(profile, L"global_key_actuation"));
    SetSliderPosition(controls.combinedSlider, controls.combinedLabel,
                      ConfigInt(profile, L"global_sensitivity_pos"));
    SetSliderPosition(controls.pressSlider, controls.pressLabel,
                      ConfigInt(profile, L"global_rt1_pos"));
    SetSliderPosition(controls.releaseSlider, controls.releaseLabel,
                      ConfigInt(profile, L"global_rt2_pos"));

    // The combo returns to its first item; ShowSelectedKeyPerf later selects a key's own type.
    if (controls.switchTypeCombo != nullptr && controls.switchTypeCombo->GetItemCount() > 0) {
        controls.switchTypeCombo->SetCurSel(0);
    }
    const int modelId = connection.currentModelId.load();
    // Model 103 gets a travel argument of 340 and the other models from 101 to 107 get 400; any
    // other model keeps the gauge's current setting.
    if (modelId == 103) {
        controls.stroke->SetSwitchType(0, 340);
    } else if (modelId >= 101 && modelId <= 107) {
        controls.stroke->SetSwitchType(0, 400);
    }
    // The debug switch and the release stroke are turned on whatever debug_mode holds.
    SetSwitch(controls.debugSwitch, true);
    controls.stroke->ShowRelkeystroke(true);
    controls.releaseStrokeShown = true;

    std::vector<KeyPerfRecord*> stored;
    KBDataBase::GetInstance().GetKeyPerfs(profile, stored);
    std::map<int, int> switchTypes;
    // Each stored row goes into the key view, and the switch-type map is rebuilt from the same
    // rows.
    for (const KeyPerfRecord& row : TakeRecords(stored)) {
        controls.keyboard->SetKeyPerfInfo(
            row.key_code,
            {row.switch_type, row.key_mode, row.key_actuation, row.rt_press, row.rt_release,
             row.press_deadzone, row.release_deadzone, row.deadzone_state});
        switchTypes[row.key_code] = row.switch_type;
    }
    {
        std::lock_guard lock(perf.keys.mutex);
        perf.keys.switchTypeByCode = std::move(switchTypes);
    }
    // Redrawn once, after all keys are set.
    controls.keyboard->UpdateControl();
}

// A code below 1 means no key is selected, and nothing changes.
void KeyboardDlg::ShowSelectedKeyPerf()
{
    PerfPageControls& controls = perfPage;
    if (controls.keyboard == nullptr || controls.stroke == nullptr) return;
    const int code = controls.keyboard->GetSelectKey();
    if (code < 1) return;
    MUI::KeyPerfInfo perfInfo;
    if (!controls.keyboard->GetKeyPerfInfo(code, perfInfo)) return;
    controls.stroke->SetCurKeyActuation(perfInfo.actuation);
    if (controls.switchTypeCombo != nullptr)
        controls.switchTypeCombo->SelectData(perfInfo.switchType);
    controls.stroke->SetSwitchType(perfInfo.switchType, SwitchTravel(perfInfo.switchType));
    // Any nonzero mode shows rapid trigger. Press goes to both the combined and the press slider,
    // and the separate switch turns on only when press and release differ (5 and 5 stay combined).
    if (perfInfo.mode != 0) {
        SetSliderPosition(controls.combinedSlider, controls.combinedLabel, perfInfo.press);
        SetSliderPosition(controls.pressSlider, controls.pressLabel, perfInfo.press);
        SetSliderPosition(controls.releaseSlider, controls.releaseLabel, perfInfo.release);
        SetSwitch(controls.rapidTriggerSwitch, true);
        SetSwitch(controls.separateSwitch, perfInfo.press != perfInfo.release);
        ShowRapidTriggerGroups(true);
    } else {
        SetSwitch(controls.rapidTriggerSwitch, false);
        ShowRapidTriggerGroups(false);
    }
    // The dead-zone switch is on if either zone is nonzero.
    const bool deadZones = perfInfo.pressDeadZone != 0 || perfInfo.releaseDeadZone != 0;
    SetSwitch(controls.deadZoneSwitch, deadZones);
    controls.stroke->SetDeadzoneValue(deadZones ? perfInfo.pressDeadZone : 0,
                                      deadZones ? perfInfo.releaseDeadZone : 0);
}

// A preset turns off continuous and bottom rapid trigger, gives the key view the preset's mode,
// actuation and distances with zeros after them, and stores matching configuration.
void KeyboardDlg::ApplyPerfPreset(int presetId)
{
    PerfPageControls& controls = perfPage;
    PerfPresetValues values{};
    if (PerfPageProfile() <= 0 || controls.keyboard == nullptr || !PerfPresetOf(presetId, values))
        return;
    SetSwitch(controls.continuousSwitch, false);
    SetSwitch(controls.bottomSwitch, false);
    SetPerfConfig(L"perf_continuerapidtrigger_mode", L"0");
    SetPerfConfig(L"perf_bottomrapidtrigger_mode", L"0");
    controls.keyboard->SetKeyPerfInfo(values.mode, values.actuation, values.press, values.release,
                                      0, 0, 0);
    if (controls.stroke != nullptr) controls.stroke->SetCurKeyActuation(values.actuation);
    SetSwitch(controls.rapidTriggerSwitch, values.mode != 0);
    SetPerfConfig(L"perf_rapidtrigger_mode", values.mode != 0 ? L"1" : L"0");
    SetPerfConfig(L"global_key_actuation", std::to_wstring(values.actuation));
    SetPerfConfig(L"global_rt1_pos", std::to_wstring(values.press));
    SetPerfConfig(L"global_rt2_pos", std::to_wstring(values.release));
    // The bottom rapid trigger travels in the settings block, not in the key performance.
    QueueCommand(QCMD_WRITE_SETTINGS);
    // Saving before loading puts the key view into the rows, and LoadPerfSettings then redraws the
    // controls from the configuration and rows.
    SavePerfSettings();
    LoadPerfSettings();
}

void KeyboardDlg::SetSwitchPrecision(int modelId)
{
    // The old precision is kept to rescale positions from the old step to the new one.
    const MUI::PRECISION old = page.precision;
    const MUI::PRECISION now = SwitchPrecisionOf(modelId);
    const std::pair<MUI::MSlider*, MUI::MText*> sliders[] = {
        {perfPage.combinedSlider, perfPage.combinedLabel},
        {perfPage.pressSlider, perfPage.pressLabel},
        {perfPage.releaseSlider, perfPage.releaseLabel}};
    page.precision = now;
    for (const auto& [slider, label] : sliders) {
        if (slider == nullptr) continue;
        // The position is read before SetRange, so a narrower range cannot clamp it first.
        const int position = RescalePosition(slider->GetPos(), old.Step(), now.Step());
        slider->SetRange(now.Minimum(), now.Maximum());
        slider->SetPrecision(now);
        SetSliderPosition(slider, label, position);
    }
    if (perfPage.keyboard != nullptr) perfPage.keyboard->SetPrecision(now);
    if (perfPage.stroke != nullptr) perfPage.stroke->SetPrecision(now);
}
