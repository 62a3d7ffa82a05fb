// The performance page driven through its control notifications, with the worker run by hand
// against the in-process virtual keyboard: each case ends on the keyboard's performance table
// and settings block.
#include <gtest/gtest.h>

#include <string>

#include "app/performance/PerfPageFixture.h"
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

using Entry = apptest::PerfPageTest::Entry;

// Each case starts from the fixture's new-profile rows with the log cleared, so keys the case does
// not touch keep their defaults, such as actuation byte 74 and mode 1.
class KeyboardDlgPerfPageTest : public apptest::PerfPageTest {};

TEST_F(KeyboardDlgPerfPageTest, GaugeDragSetsTheMarkedKeysAndTheReleaseSendsThem)
{
    View().SetKeyCheck(kA, true);
    View().SetKeyCheck(kS, true);
    Stroke().SetCurKeyActuation(100);
    // A drag only stores the setting in the profile's config and queues nothing; the click is what
    // queues the write for the marked keys.
    Notify(PerfPageId::kStroke, MUI::kNotifyDragging, 100);
    EXPECT_EQ(Config(L"global_key_actuation"), L"100");
    EXPECT_TRUE(TakeQueue().empty()) << "a drag saves nothing yet";
    Notify(PerfPageId::kStroke, MUI::kNotifyClick, 100);
    Send();
    // The table holds the slider value minus one, so 100 is sent as 99, while the unmarked D keeps
    // 74, the stored form of the default 75.
    EXPECT_EQ(KeyPerf(kA), (Entry{0xA3, 1, 99, 0, 4, 0, 4, 0}));
    EXPECT_EQ(KeyPerf(kS), (Entry{0xA3, 1, 99, 0, 4, 0, 4, 0}));
    EXPECT_EQ(KeyPerf(kD), (Entry{0xA3, 1, 74, 0, 4, 0, 4, 0}));
}

TEST_F(KeyboardDlgPerfPageTest, RapidTriggerOnContinuousAndOff)
{
    View().SetKeyCheck(kA, true);
    PerfPageControls& ui = dlg->perfPage;
    Flip(ui.rapidTriggerSwitch, true);
    // Separate press and release distances.
    Flip(ui.separateSwitch, true);
    ui.pressSlider->SetPos(20);
    Notify(PerfPageId::kPressSlider, MUI::kNotifyClick, 20);
    ui.releaseSlider->SetPos(30);
    Notify(PerfPageId::kReleaseSlider, MUI::kNotifyClick, 30);
    Send();
    // The press and release distances are sent minus one as well: 20 becomes 19 and 30 becomes 29,
    // in bytes 4 and 6.
    EXPECT_EQ(KeyPerf(kA), (Entry{0xA3, 1, 74, 0, 19, 0, 29, 0}));
    EXPECT_EQ(Config(L"global_rt1_pos"), L"20");
    // The label shows slider steps at 0.02mm each, so 20 × 0.02 gives 0.40mm.
    EXPECT_EQ(ui.pressLabel->GetTitle(), L"0.40mm");

    Flip(ui.continuousSwitch, true);
    Send();
    // With continuous on, the mode byte goes from 1 to 2.
    EXPECT_EQ(KeyPerf(kA)[1], 2);
    // Turning rapid trigger off while continuous is on sends mode 0.
    Flip(ui.rapidTriggerSwitch, false);
    Send();
    EXPECT_EQ(KeyPerf(kA)[1], 0);
    // Switching rapid trigger off also clears the continuous switch, so both the key and the
    // stored mode read 0.
    EXPECT_FALSE(ui.continuousSwitch->GetCheck());
    EXPECT_EQ(Config(L"perf_rapidtrigger_mode"), L"0");
    EXPECT_EQ(KeyPerf(kD)[1], 1) << "an unmarked key keeps its mode";
}

TEST_F(KeyboardDlgPerfPageTest, DeadZonesAndSwitchTypeReachTheMarkedKeys)
{
    View().SetKeyCheck(kD, true);
    PerfPageControls& ui = dlg->perfPage;
    // The combo must list more than two items so that selecting data 2 has an item to pick.
    ASSERT_GT(ui.switchTypeCombo->GetItemCount(), 2);
    ui.switchTypeCombo->SelectData(2);
    Notify(PerfPageId::kSwitchTypeCombo);
    Send();
    // Only the first byte changes with the switch type; the second to fifth bytes stay as the
    // defaults.
    EXPECT_EQ(KeyPerf(kD)[0], 0xA2);
    EXPECT_EQ(Config(L"switch_type"), L"2");

    Flip(ui.deadZoneSwitch, true);
    Send();
    // Dead zones 12 and 12 above the distances' high bits.
    EXPECT_EQ(KeyPerf(kD), (Entry{0xA2, 1, 74, 0, 4, 24, 4, 24}));
    EXPECT_EQ(Config(L"dead_zone"), L"1");
    Flip(ui.deadZoneSwitch, false);
    Send();
    EXPECT_EQ(KeyPerf(kD), (Entry{0xA2, 1, 74, 0, 4, 0, 4, 0}));
}

TEST_F(KeyboardDlgPerfPageTest, PresetsAndBottomRapidTrigger)
{
    // All keys are marked, so the preset reaches A and S alike.
    View().ResetAllItemCheck(true);
    dlg->perfPage.presetCombo->SelectData(202);
    Notify(PerfPageId::kPresetCombo);
    Send();
    // Preset 202 sets actuation 50, stored as 49, and also moves the stroke control to 50.
    EXPECT_EQ(KeyPerf(kA), (Entry{0xA3, 1, 49, 0, 4, 0, 4, 0}));
    EXPECT_EQ(Config(L"global_key_actuation"), L"50");
    EXPECT_EQ(Stroke().GetCurKeyActuation(), 50);

    dlg->perfPage.presetCombo->SelectData(203);
    Notify(PerfPageId::kPresetCombo);
    Send();
    // Preset 203 sends mode 0, actuation 90 (stored as 89) and zero distances.
    EXPECT_EQ(KeyPerf(kS), (Entry{0xA3, 0, 89, 0, 0, 0, 0, 0}));

    Flip(dlg->perfPage.bottomSwitch, true);
    Send();
    // Bit 0x02 of settings byte 7 follows the bottom switch, and the other bits are not checked.
    EXPECT_EQ(keyboard->Settings()[7] & 0x02, 0x02);
    Flip(dlg->perfPage.bottomSwitch, false);
    Send();
    EXPECT_EQ(keyboard->Settings()[7] & 0x02, 0);
}

TEST_F(KeyboardDlgPerfPageTest, ResetActuationIsSavedAtOnce)
{
    // With no key marked, the reset still reaches both A and D with 25 and leaves no key marked.
    Notify(PerfPageId::kResetActuation);
    Send();
    EXPECT_EQ(KeyPerf(kA)[2], 25);
    EXPECT_EQ(KeyPerf(kD)[2], 25);
    EXPECT_EQ(View().GetCheckItemCount(), 0);
}

TEST_F(KeyboardDlgPerfPageTest, WithoutMarkedKeysASliderChangesNothing)
{
    const std::wstring before = Config(L"global_sensitivity_pos");
    dlg->perfPage.combinedSlider->SetPos(40);
    Notify(PerfPageId::kCombinedSlider, MUI::kNotifyClick, 40);
    // Neither the queue nor the stored position changes when no key is marked.
    EXPECT_TRUE(TakeQueue().empty());
    EXPECT_EQ(Config(L"global_sensitivity_pos"), before) << "stored nothing";
}

TEST_F(KeyboardDlgPerfPageTest, PrecisionRescalesTheSlidersAndClampsToTheMinimum)
{
    PerfPageControls& ui = dlg->perfPage;
    // The distance in millimetres stays: 50 x 0.02 = 100 x 0.01 = 50 x 0.02.
    ui.combinedSlider->SetPos(50);
    dlg->SetSwitchPrecision(103);
    // At precision 103 each step is 0.01mm, so position 50 doubles to 100 and the range grows to
    // 220.
    EXPECT_EQ(ui.combinedSlider->GetPos(), 100);
    EXPECT_EQ(ui.combinedSlider->GetRangeMax(), 220);
    dlg->SetSwitchPrecision(104);
    EXPECT_EQ(ui.combinedSlider->GetPos(), 50);
    EXPECT_EQ(ui.combinedSlider->GetRangeMin(), 5);
    // The keyboard view and the stroke control share one precision.
    EXPECT_EQ(View().GetPrecision(), Stroke().GetPrecision());
    EXPECT_EQ(View().GetPrecision().value[0], 10);
    View().SetKeyCheck(kA, true);
    Notify(PerfPageId::kResetCombined);
    // The reset puts the slider on its range minimum of 5, which is 5 × 0.02 = 0.10mm.
    EXPECT_EQ(ui.combinedSlider->GetPos(), 5);
    EXPECT_EQ(ui.combinedLabel->GetTitle(), L"0.10mm");
    EXPECT_EQ(Config(L"global_sensitivity_pos"), L"5");
    dlg->SetSwitchPrecision(101);
    ui.combinedSlider->SetPos(0);
    Notify(PerfPageId::kCombinedSlider, MUI::kNotifyClick, 0);
    // At precision 101 a position of 0 is raised to 1, shown as 0.02mm.
    EXPECT_EQ(ui.combinedSlider->GetPos(), 1);
    EXPECT_EQ(ui.combinedLabel->GetTitle(), L"0.02mm");
}

}  // namespace
