/*
 * Builds the keyboard dialog through the fixture and checks what construction leaves behind. It
 * covers every listed control with its class, area flag and parent, the creation order of the
 * window-level controls and the pointers kept in dlg.ui. It also checks starting visibility and
 * enabled states, combobox items and tab pages. The registry-driven cases write values under a
 * newly named device before each Build, so the exit-mode radios and autostart boxes can be checked
 * against each stored value. The last test calls ResetUiDefaults on a built dialog and reads back
 * the registry and the colour edits.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/KeyboardDlgFixture.h"
#include "platform/mui/MEdit.h"
#include "platform/os/Autostart.h"

namespace {

// Adds nothing to the fixture; it only gives these tests their own suite name.
class KeyboardDlgInitUITest : public apptest::KeyboardDlgFixture {};

// One row of kControls: the id looked up with GetControl, the name GetClassName must return, the
// value IsArea must return and the id of the parent control.
struct Expected {
    unsigned id;
    const wchar_t* className;
    // In the table every picture, text and round area is true, and every button, combobox, tab
    // layout and tab control is false.
    bool area;
    unsigned container;  // 0: directly in the window
};

// Every control of the frame, the containers, the no-keyboard panel and the settings page.
const Expected kControls[] = {
    {30, L"MPicture", true, 0},
    {31, L"CRoundArea", true, 0},
    {34, L"MPicture", true, 0},
    {33, L"MPicture", true, 0},
    {32, L"MText", true, 0},
    {39, L"MComboBox2", false, 0},
    {35, L"MImageButton", false, 0},
    {36, L"MImageButton", false, 0},
    {37, L"MImageButton", false, 0},
    {42, L"MImageButton", false, 0},
    {43, L"MImageButton", false, 0},
    {44, L"MImageButton", false, 0},
    {45, L"CTextButton", false, 0},
    {46, L"CTextButton", false, 0},
    {47, L"MPicture", true, 0},
    {48, L"MText", true, 0},
    {49, L"CRoundArea", true, 0},
    {50, L"MComboBox2", false, 0},
    {51, L"MComboBox2", false, 0},
    {52, L"MComboBox2", false, 0},
    {54, L"MComboBox2", false, 0},
    {53, L"MText", true, 0},
    {57, L"MTabLayout", false, 0},
    {58, L"MTabLayout", false, 0},
    {59, L"MTabLayout", false, 0},
    {60, L"MTabLayout", false, 0},
    {61, L"MTabLayout", false, 0},
    {62, L"MTabLayout", false, 0},
    {63, L"MTabLayout", false, 0},
    {56, L"CRoundArea", true, 0},
    {55, L"MTabCtrl", false, 0},
    {68, L"CRoundArea", true, 0},
    {64, L"CRoundArea", true, 63},
    {65, L"MPicture", true, 63},
    {66, L"MPicture", true, 63},
    {67, L"MPicture", true, 63},
    {69, L"MText", true, 63},
    {330, L"MPicture", true, 62},
    {331, L"CRoundArea", true, 62},
    {332, L"MText", true, 62},
    {366, L"CRoundArea", true, 62},
    {367, L"CRoundArea", true, 62},
    {333, L"MText", true, 62},
    {334, L"MText", true, 62},
    {335, L"MText", true, 62},
    {336, L"CTextButton", false, 62},
    {337, L"MText", true, 62},
    {338, L"MText", true, 62},
    {339, L"CTextButton", false, 62},
    {340, L"MText", true, 62},
    {341, L"MText", true, 62},
    {342, L"MComboBox", false, 62},
    {343, L"MButton", false, 62},
    {344, L"MButton", false, 62},
    {345, L"MPicture", true, 62},
    {346, L"MText", true, 62},
    {347, L"CSwitchButton", false, 62},
    {348, L"MText", true, 62},
    {349, L"MText", true, 62},
    {350, L"CSwitchButton", false, 62},
    {351, L"MText", true, 62},
    {352, L"MText", true, 62},
    {353, L"CSwitchButton", false, 62},
    {354, L"MText", true, 62},
    {355, L"CIconButton", false, 62},
    {356, L"CIconButton", false, 62},
    {357, L"CIconButton", false, 62},
    {358, L"CIconButton", false, 62},
    {359, L"MText", true, 62},
    {360, L"MComboBox", false, 62},
    {361, L"MText", true, 62},
    {362, L"MComboBox", false, 62},
    {363, L"MText", true, 62},
    {364, L"CCheckButton", false, 62},
    {365, L"CCheckButton", false, 62},
    {368, L"MText", true, 62},
    {369, L"CRadioButton", false, 62},
    {370, L"CRadioButton", false, 62},
    {372, L"CRoundArea", true, 62},
    {371, L"MPicture", true, 62},
    {373, L"MPicture", true, 62},
    {374, L"MText", true, 62},
    {375, L"CTextButton", false, 62},
    {376, L"MText", true, 62},
    {377, L"MText", true, 62},
    {378, L"MText", true, 62},
    {379, L"MText", true, 62},
    {380, L"MText", true, 62},
    {381, L"CTextButton", false, 62},
    {382, L"MText", true, 62},
    {383, L"CTextButton", false, 62},
    {384, L"MText", true, 62},
    {385, L"CTextButton", false, 62},
    {386, L"MText", true, 62},
    {387, L"CTextButton", false, 62},
    {388, L"MText", true, 62},
    {390, L"MText", true, 62},
    {394, L"MText", true, 62},
};

// Walks every row of kControls, then compares the creation order of the parentless controls and
// the pointers the dialog keeps in dlg.ui.
TEST_F(KeyboardDlgInitUITest, ConstructionCreatesEveryControlWithItsClassKindAndContainer)
{
    KeyboardDlg& dlg = Build();
    for (const Expected& expected : kControls) {
        SCOPED_TRACE(expected.id);
        MUI::MControl* control = dlg.GetControl(expected.id);
        // ASSERT ends the test at the first missing control, because the next lines dereference
        // the pointer.
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetClassName(), expected.className);
        EXPECT_EQ(control->IsArea(), expected.area);
        MUI::MControl* parent = control->GetParentControl();
        EXPECT_EQ(parent ? parent->GetID() : 0u, expected.container);
    }
    // Frame controls are created in the order of their table (later ones draw on top).
    std::vector<unsigned> frameOrder;
    // GetControls is walked in its own order; keeping only the parentless controls yields the
    // sequence compared below.
    for (MUI::MControl* control : dlg.GetControls()) {
        if (control->GetParentControl() == nullptr) {
            frameOrder.push_back(control->GetID());
        }
    }
    // The same 32 ids as the container-0 rows of kControls, in the same order; 34 comes before 33
    // and 54 before 53, so the order is not sorted by id.
    const std::vector<unsigned> expectedOrder = {30, 31, 34, 33, 32, 39, 35, 36, 37, 42, 43,
                                                 44, 45, 46, 47, 48, 49, 50, 51, 52, 54, 53,
                                                 57, 58, 59, 60, 61, 62, 63, 56, 55, 68};
    EXPECT_EQ(frameOrder, expectedOrder);
    // The pointers the window keeps are the controls of those ids.
    EXPECT_EQ(dlg.ui.closeButton, dlg.GetControl(MainId::kCloseButton));
    EXPECT_EQ(dlg.ui.tabCtrl, dlg.GetControl(MainId::kTabCtrl));
    EXPECT_EQ(dlg.ui.homePage, dlg.GetControl(MainId::kHomePage));
    EXPECT_EQ(dlg.ui.statusTitle, dlg.GetControl(MainId::kStatusText));
    EXPECT_EQ(dlg.ui.noConnectPictures[2], dlg.GetControl(MainId::kNoConnectPicture2));
    EXPECT_EQ(dlg.ui.settings.languageCombo, dlg.GetControl(MainId::kSetLanguageCombo));
    EXPECT_EQ(dlg.ui.settings.exitProgram, dlg.GetControl(MainId::kSetExitProgram));
}

// Samples the starting visibility and enabled state of controls, then the images, image state
// counts and radio group strings set at construction.
TEST_F(KeyboardDlgInitUITest, ControlsStartWithTheirVisibilityAndEnabledState)
{
    Build();
    struct State {
        unsigned id;
        bool visible;
        bool enabled;
    };
    // Only 39 and 365 start disabled; of the tab layouts 57 to 63 only 57 starts visible, which
    // matches the first tab being selected in the tab test below.
    const State states[] = {
        {31, false, true},  {39, true, false},  {55, false, true},  {57, true, true},
        {58, false, true},  {59, false, true},  {60, false, true},  {61, false, true},
        {62, false, true},  {63, false, true},  {65, true, true},   {66, false, true},
        {67, false, true},  {341, false, true}, {342, false, true}, {361, false, true},
        {362, false, true}, {378, false, true}, {365, true, false}, {364, true, true},
    };
    for (const State& state : states) {
        SCOPED_TRACE(state.id);
        EXPECT_EQ(Control(state.id)->IsVisible(), state.visible);
        EXPECT_EQ(Control(state.id)->IsEnabled(), state.enabled);
    }
    EXPECT_EQ(Control(MainId::kBackground)->GetImage(), L"main_bkg.png");
    EXPECT_EQ(Control(MainId::kCloseButton)->GetImage(), L"btn_close.png");
    EXPECT_EQ(Control(MainId::kCloseButton)->GetImageStates(), 4);
    EXPECT_EQ(Control(MainId::kSetAutorunCheck)->GetImageStates(), 8);
    // Both exit-mode radios must report the same group string; the exit-mode test below expects
    // exactly one of the two to be checked.
    EXPECT_EQ(ControlAs<MUI::CRadioButton>(MainId::kSetExitToTray)->GetGroup(),
              L"IDC_SET_STC_EXITMODE");
    EXPECT_EQ(ControlAs<MUI::CRadioButton>(MainId::kSetExitProgram)->GetGroup(),
              L"IDC_SET_STC_EXITMODE");
}

// For each listed combobox checks the item texts and data values index by index, then that item 0
// is selected and shown as the title.
TEST_F(KeyboardDlgInitUITest, ComboboxesHoldTheirItemsWithTheFirstSelected)
{
    Build();
    struct Items {
        unsigned id;
        std::vector<std::wstring> texts;
        std::vector<int> data;
    };
    // Item data is not the item index: combobox 52 numbers its items from 1, and 360 stores 1033
    // for its only item.
    const Items lists[] = {
        {39, {L"TOLVENIC-QX71"}, {101}},
        {50, {L"E70", L"E71", L"E72"}, {0, 1, 2}},
        {51, {L"E75", L"E76", L"E77"}, {0, 1, 2}},
        {52, {L"E80", L"E81", L"E82", L"E83"}, {1, 2, 3, 4}},
        {54, {L"E85", L"E86"}, {0, 1}},
        {342, {L"750gs(默认)"}, {1}},
        {360, {L"English"}, {1033}},
        {362, {L"E580"}, {0}},
    };
    for (const Items& list : lists) {
        SCOPED_TRACE(list.id);
        auto* combo = ControlAs<MUI::MComboBox>(list.id);
        ASSERT_NE(combo, nullptr);
        // ASSERT on the count keeps the loop from reading past list.texts or list.data when the
        // combobox holds more items.
        ASSERT_EQ(combo->GetItemCount(), static_cast<int>(list.texts.size()));
        for (int i = 0; i < combo->GetItemCount(); ++i) {
            EXPECT_EQ(combo->GetItemText(i), list.texts[i]);
            EXPECT_EQ(combo->GetItemData(i), list.data[i]);
        }
        EXPECT_EQ(combo->GetCurSel(), 0);
        EXPECT_EQ(combo->GetTitle(), list.texts[0]);
    }
}

// Checks the six tabs' page ids, captions and container pointers, then selects each tab in turn
// and checks which containers are visible.
TEST_F(KeyboardDlgInitUITest, TabControlHoldsSixPagesInOrderAndShowsTheSelectedContainer)
{
    Build();
    auto* tabs = ControlAs<MUI::MTabCtrl>(MainId::kTabCtrl);
    struct Tab {
        int page;
        const wchar_t* caption;
        unsigned container;
    };
    // Page ids and containers are not in tab order: tab 1 holds page 7 with container 61, and tab
    // 3 holds page 3 with container 60 while tab 4 holds 59.
    const Tab expected[] = {{1, L"E51", 57}, {7, L"E52", 61}, {2, L"E53", 58},
                            {3, L"E54", 60}, {4, L"E55", 59}, {6, L"E56", 62}};
    ASSERT_EQ(tabs->GetItemCount(), 6);
    EXPECT_EQ(tabs->GetCurSel(), 0);
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(tabs->GetItemID(i), expected[i].page);
        EXPECT_EQ(tabs->GetItemCaption(i), expected[i].caption);
        EXPECT_EQ(tabs->GetItemContainer(i), Control(expected[i].container));
    }
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        // After SetCurSel(i) all six containers are checked, so exactly one may be visible; for i
        // = 5 only 62 is shown, and 57, 61, 58, 60 and 59 are hidden.
        tabs->SetCurSel(i);
        for (const Tab& tab : expected) {
            EXPECT_EQ(Control(tab.container)->IsVisible(), tab.container == expected[i].container);
        }
    }
}

// Builds the dialog once per stored exit_mode value and checks the two radios: only the string 1
// selects the tray radio, while an absent value, 0 or 2 selects the exit-program radio.
TEST_F(KeyboardDlgInitUITest, ExitModeRadioFollowsTheRegistryValue)
{
    struct Case {
        const wchar_t* value;  // none: the value is absent
        bool toTray;
    };
    const Case cases[] = {{nullptr, false}, {L"0", false}, {L"1", true}, {L"2", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : L"absent");
        // Each case first takes a new device name and creates its registry key before writing
        // anything; the absent case then writes nothing to that key.
        apptest::FreshDeviceName();
        os::RegCreateKey(DeviceRegistryKey());
        if (c.value) {
            SetRegString(L"exit_mode", c.value);
        }
        Build();
        EXPECT_EQ(ControlAs<MUI::CRadioButton>(MainId::kSetExitToTray)->GetCheck(), c.toTray);
        EXPECT_EQ(ControlAs<MUI::CRadioButton>(MainId::kSetExitProgram)->GetCheck(), !c.toTray);
    }
}

// Writes autorun_minimize and, in some cases, an autostart entry for a new device name, then
// checks the autorun box, the minimize box and whether the minimize box is enabled.
TEST_F(KeyboardDlgInitUITest, AutostartBoxesFollowTheAutostartEntry)
{
    struct Case {
        const char* name;
        std::wstring command;  // empty: no entry
        const wchar_t* minimize;
        // With no entry both boxes stay unchecked and the minimize box disabled even though
        // autorun_minimize is 1; with an entry the minimize box is enabled and checked only for 1.
        bool autorun, minimizeChecked, minimizeEnabled;
    };
    // A long program folder still counts as autostart being on.
    const std::wstring longCommand = L"/opt/" + std::wstring(300, L'a') + L"/Tolvenic -autorun";
    // The long command is 5 + 300 + 18 = 323 characters: the folder prefix, the 300 repeated
    // letters and the program part with its switch.
    const Case cases[] = {
        {"no entry", L"", L"1", false, false, false},
        {"entry, shown", L"/opt/t/Tolvenic -autorun", L"0", true, false, true},
        {"entry, hidden", L"/opt/t/Tolvenic -autorun", L"1", true, true, true},
        {"long entry", longCommand, L"1", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring device = apptest::FreshDeviceName();
        os::RegCreateKey(DeviceRegistryKey());
        SetRegString(L"autorun_minimize", c.minimize);
        if (!c.command.empty()) {
            ASSERT_TRUE(os::WriteAutostart(device, c.command));
        }
        Build();
        EXPECT_EQ(ControlAs<MUI::CCheckButton>(MainId::kSetAutorunCheck)->GetCheck(), c.autorun);
        EXPECT_EQ(ControlAs<MUI::CCheckButton>(MainId::kSetAutorunMinimize)->GetCheck(),
                  c.minimizeChecked);
        EXPECT_EQ(Control(MainId::kSetAutorunMinimize)->IsEnabled(), c.minimizeEnabled);
    }
}

// Builds once under each of two language ids and expects the language combobox to show English
// with data 1033 both times.
TEST_F(KeyboardDlgInitUITest, LanguageComboShowsEnglishForAnyLanguage)
{
    for (int language : {1033, 2052}) {
        SCOPED_TRACE(language);
        CurrentLanguageId = language;
        Build();
        auto* combo = ControlAs<MUI::MComboBox>(MainId::kSetLanguageCombo);
        // The combobox holds a single item, English with data 1033, as the combobox test above
        // shows, so under 2052 the shown item is still that one.
        EXPECT_EQ(combo->GetCurData(), 1033);
        EXPECT_EQ(combo->GetTitle(), L"English");
    }
}

// Checks that ResetUiDefaults sets exit_mode back to 0 both with and without the lighting page's
// colour edits, and that with them present it writes 255, 0 and 0 into the red, green and blue
// edits.
TEST_F(KeyboardDlgInitUITest, ResetUiDefaultsRestoresExitModeAndTheColourEdits)
{
    SetRegString(L"exit_mode", L"1");
    KeyboardDlg& dlg = Build();
    // Without the lighting page's edits only the registry value changes.
    dlg.ResetUiDefaults();
    EXPECT_EQ(os::RegReadString(DeviceRegistryKey(), L"exit_mode"), L"0");

    SetRegString(L"exit_mode", L"1");
    for (unsigned id : {171u, 172u, 173u}) {
        // Creates three edits with ids 171 to 173, each titled 7; the checks below find them
        // through LightPageId::kRedEdit, kGreenEdit and kBlueEdit.
        dlg.CreateControl(L"MEdit", id, {}, L"7");
    }
    dlg.ResetUiDefaults();
    EXPECT_EQ(os::RegReadString(DeviceRegistryKey(), L"exit_mode"), L"0");
    // Each edit started at 7, so these titles can only come from the reset.
    EXPECT_EQ(Control(LightPageId::kRedEdit)->GetTitle(), L"255");
    EXPECT_EQ(Control(LightPageId::kGreenEdit)->GetTitle(), L"0");
    EXPECT_EQ(Control(LightPageId::kBlueEdit)->GetTitle(), L"0");
}

}  // namespace
