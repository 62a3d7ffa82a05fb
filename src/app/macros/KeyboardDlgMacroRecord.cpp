// Recording from the PC keyboard and the key box's capture: the keyboard hook's events become
// macro steps with the pauses between them, within the macro memory's step budget.
#include <chrono>
#include <string>

#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "macros/HookKeyEvent.h"
#include "platform/mui/CRadioButton.h"
#include "platform/mui/CRecordList.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MEdit.h"
#include "platform/mui/MListBox.h"
#include "platform/text/DecimalText.h"
#include "storage/KBDataBase.h"

namespace {

using namespace MacroPageId;

// Language string ids that ShowMacroMessage receives: the caption and the two texts shown around a
// recording.
constexpr int kRecordingCaption = 360;
constexpr int kMemoryFullText = 361;
constexpr int kMemoryLowText = 362;
// Below these budgets recording is refused, or warned about.
constexpr int kRefusedBelow = 10;
// For example, a step limit of 9 refuses the recording, 15 warns and still records, and 20 records
// silently.
constexpr int kWarnedBelow = 20;
// The reason sent with WM_MACRO_HOOK_STOP when the step budget is used up; OnMacroHookStop treats
// any other reason as a stop from elsewhere.
constexpr WPARAM kStopForBudget = 0;

// The controls of the main window's frame that stay still while a recording runs: the tabs,
// the window's settings choosers and its upgrade and link buttons.
constexpr unsigned kFrameControls[] = {
    MainId::kTabCtrl,         MainId::kModelCombo,       MainId::kWebsiteButton,
    MainId::kUserDocButton,   MainId::kForumButton,      MainId::kSoftwareUpgrade,
    MainId::kFirmwareUpgrade, MainId::kTickRateCombo,    MainId::kDebounceCombo,
    MainId::kReportRateCombo, MainId::kTachyonModeCombo, MainId::kMaximizeButton,
    MainId::kMinimizeButton};

// The steady clock's milliseconds, so pauses are not affected by changes to the wall clock;
// TakeStepDelay uses it when no clockMs is set.
int64_t SteadyMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

// Does nothing without the macro list or a selected macro. Otherwise it reads the delay settings,
// empties the step list and starts the keyboard hook, whose events reach OnMacroHookKey.
void KeyboardDlg::StartMacroRecording()
{
    MacroPageControls& controls = macroPage;
    if (controls.list == nullptr || SelectedMacroId() <= 0) return;
    // The budget is derived from the number of macros in the list and the step total already
    // stored.
    controls.stepLimit = MacroRecordingStepLimit(controls.list->GetItemCount(),
                                                 KBDataBase::GetInstance().GetMacroStepTotal());
    if (controls.stepLimit < kRefusedBelow) {
        ShowMacroMessage(kMemoryFullText, kRecordingCaption);
        return;
    }
    if (controls.stepLimit < kWarnedBelow) {
        // The warning does not stop the recording; it goes on with the small budget.
        ShowMacroMessage(kMemoryLowText, kRecordingCaption);
    }
    controls.delayMode = MACRO_DELAY_RECORDED;
    controls.fixedDelayMs = kMacroDefaultDelay;
    // Radio 1 is "none" and radio 2 is "fixed". With neither checked the mode stays "recorded";
    // the fixed delay typed in the box is clamped to 0..kMacroMaxDelay.
    if (controls.delayRadios[1]->GetCheck()) controls.delayMode = MACRO_DELAY_NONE;
    if (controls.delayRadios[2]->GetCheck()) {
        controls.delayMode = MACRO_DELAY_FIXED;
        controls.fixedDelayMs =
            ClampToRange(DecimalTextToInt(controls.fixedDelay->GetTitle()), 0, kMacroMaxDelay);
    }
    controls.startRecording->SetVisible(false);
    controls.stopRecording->SetVisible(true);
    // Disables the page's controls (but not the stop button) and the frame's controls before the
    // hook starts.
    EnableControlsForRecording(false);
    // The recording replaces the shown steps. Clearing the held keys keeps the first press from
    // counting as a repeat, and resetting the clock keeps the first pause from being measured from
    // an earlier event.
    controls.steps->DelAllItems();
    controls.heldKeys.clear();
    controls.delays.Reset();
    // The mode is set before the hook exists, so the very first event is already routed to
    // AddRecordedStep.
    controls.hookMode = MACRO_HOOK_RECORD;
    controls.hook = std::make_unique<MUI::KeyHookManager>();
    controls.hook->AddTarget(GetHWND(), WM_HOOK_KEY_EVENT);
}

void KeyboardDlg::StopMacroRecording()
{
    MacroPageControls& controls = macroPage;
    if (controls.hookMode != MACRO_HOOK_RECORD) return;
    // The stop button is hidden before SaveMacroSteps runs, because that method calls back here
    // while the button is visible.
    controls.stopRecording->SetVisible(false);
    controls.startRecording->SetVisible(true);
    // The hook is freed before saving, so no further event can add steps during the save.
    controls.hook.reset();
    controls.hookMode = MACRO_HOOK_OFF;
    SaveMacroSteps();
    EnableControlsForRecording(true);
    controls.delays.Reset();
    UpdateMacroKeyLabels();
}

// wParam is the hook's key message and lParam points to its KBDLLHOOKSTRUCT. Any other message
// returns 1. Keys for which HookKeyCode gives 0 are ignored.
LRESULT KeyboardDlg::OnMacroHookKey(WPARAM wParam, LPARAM lParam)
{
    int released = 0;
    switch (wParam) {
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            released = 1;
            break;
        default:
            return 1;
    }
    const auto& key = *reinterpret_cast<const MUI::KBDLLHOOKSTRUCT*>(lParam);
    const int code = HookKeyCode(key);
    if (code == 0) return 0;
    RawInputEvent event;
    event.kind = RAW_INPUT_KEYBOARD;
    event.released = released;
    event.name = HookKeyName(code);
    event.code = MacroStepKeyValue(code);

    MacroPageControls& controls = macroPage;
    if (released == 0) {
        // A held key repeats its down message. Holding A gives down, down, down; only the first of
        // these becomes a key-down, and the rest are repeats until A's release erases it.
        if (controls.heldKeys.count(event.code) != 0) event.kind = RAW_INPUT_REPEAT;
        controls.heldKeys[event.code] = 1;
    } else {
        controls.heldKeys.erase(event.code);
    }
    if (controls.hookMode == MACRO_HOOK_RECORD) {
        AddRecordedStep(event);
    } else if (controls.hookMode == MACRO_HOOK_CAPTURE) {
        // In capture mode every event overwrites the key, releases included, so the last event
        // wins.
        controls.capturedKey = event.code;
        controls.keyBox->SetTitle(event.name);
    }
    return 0;
}

void KeyboardDlg::AddRecordedStep(const RawInputEvent& event)
{
    MacroPageControls& controls = macroPage;
    // Mouse events are not recorded, nor keys after the budget ran out (the stop is on its way).
    if (event.kind == RAW_INPUT_MOUSE || controls.steps->GetItemCount() > controls.stepLimit)
        return;
    // The clock is taken on every step whatever the mode, and the mode then overrides the measured
    // pause.
    int delay = TakeStepDelay();
    if (controls.delayMode == MACRO_DELAY_NONE) delay = 0;
    if (controls.delayMode == MACRO_DELAY_FIXED) delay = controls.fixedDelayMs;
    // Each step's delay is the pause until the next event; the newest waits for its own.
    if (delay != 0) controls.steps->UpdateDelayTime(delay);
    const int type = event.kind == RAW_INPUT_REPEAT ? MACRO_STEP_REPEAT
                     : event.released != 0          ? MACRO_STEP_KEY_UP
                                                    : MACRO_STEP_KEY_DOWN;
    controls.steps->AddItem(MUI::RecordItem{event.name, type, event.code, 0});
    if (controls.steps->GetItemCount() > controls.stepLimit) {
        // Not from inside the hook's dispatch: the stop frees the hook being walked, and the
        // message opens a modal loop.
        PostMessage(WM_MACRO_HOOK_STOP, kStopForBudget, 0);
    }
}

// A budget stop that arrives after the recording has already ended is ignored. Any other reason
// outside a recording ends the capture hook as well.
void KeyboardDlg::OnMacroHookStop(WPARAM reason)
{
    MacroPageControls& controls = macroPage;
    if (controls.hookMode == MACRO_HOOK_RECORD) {
        StopMacroRecording();
        if (reason == kStopForBudget) ShowMacroMessage(kMemoryLowText, kRecordingCaption);
    } else if (reason != kStopForBudget) {
        controls.hook.reset();
        controls.hookMode = MACRO_HOOK_OFF;
    }
}

// A set clockMs replaces the steady clock.
int KeyboardDlg::TakeStepDelay()
{
    MacroPageControls& controls = macroPage;
    return controls.delays.Take(controls.clockMs ? controls.clockMs() : SteadyMs());
}

void KeyboardDlg::OnKeyCaptureNotify(int code)
{
    MacroPageControls& controls = macroPage;
    // While recording, the hook belongs to the recording, so the key box cannot capture.
    if (controls.hookMode == MACRO_HOOK_RECORD) return;
    if (code == MUI::kNotifyEditBegin) {
        controls.keyBox->SetTitle(L"");
        controls.capturedKey = 0;
        controls.heldKeys.clear();
        // Replacing the pointer frees any earlier hook before the capture starts.
        controls.hook = std::make_unique<MUI::KeyHookManager>();
        controls.hook->AddTarget(GetHWND(), WM_HOOK_KEY_EVENT);
        controls.hookMode = MACRO_HOOK_CAPTURE;
    } else if (code == MUI::kNotifyEditEnded) {
        controls.hook.reset();
        controls.hookMode = MACRO_HOOK_OFF;
    }
}

void KeyboardDlg::EnableControlsForRecording(bool on)
{
    // Walks every page id. Area controls are skipped and left as they are.
    for (unsigned id = kFirst; id <= kLast; ++id) {
        if (id == kStopRecording) continue;
        if (MUI::MControl* control = GetControl(id)) {
            if (!control->IsArea()) control->SetEnabled(on);
        }
    }
    for (const unsigned id : kFrameControls) {
        if (MUI::MControl* control = GetControl(id)) control->SetEnabled(on);
    }
    // When re-enabling, the macro controls are set again according to whether a macro is selected,
    // which overrides the blanket enable.
    if (on) EnableMacroControls(SelectedMacroId() > 0);
}
