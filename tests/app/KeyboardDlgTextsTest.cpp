/*
 * Tests that `ApplyLanguageTexts` relabels the keyboard window when `CurrentLanguageId` changes,
 * using `KeyboardDlgFixture`. A table of controls pairs each text with its expected English and
 * Chinese value, and `Read` fetches it as a caption, tooltip or combo item. Tests build the
 * window, check the English texts, switch the language id, reapply, and compare again. Further
 * tests cover tab captions, the key palette, the close tooltip driven by `exit_mode`, and the
 * built-in English fallback for a language without a file.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/KeyboardDlgFixture.h"
#include "platform/mui/KeyFuncControl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/KeyValueList2.h"

namespace {

class KeyboardDlgTextsTest : public apptest::KeyboardDlgFixture {};

// One checked text: the control, how to read it, the combo row (used only by `kItem`), and the
// expected text in each language.
struct Text {
    unsigned id;
    enum { kCaption, kTooltip, kItem } kind;
    int item;
    const wchar_t* english;
    const wchar_t* chinese;
};

// A sample of every kind of text of the frame and the settings page.
const Text kTexts[] = {
    {MainId::kCaptionText, Text::kCaption, 0, L"EC1", L"ZC1"},
    {MainId::kCloseButton, Text::kTooltip, 0, L"E16", L"Z16"},
    {MainId::kMaximizeButton, Text::kTooltip, 0, L"E2", L"Z2"},
    {MainId::kMinimizeButton, Text::kTooltip, 0, L"E3", L"Z3"},
    {MainId::kWebsiteButton, Text::kTooltip, 0, L"E60", L"Z60"},
    {MainId::kForumButton, Text::kTooltip, 0, L"E62", L"Z62"},
    {MainId::kSoftwareUpgrade, Text::kCaption, 0, L"E63", L"Z63"},
    {MainId::kFirmwareUpgrade, Text::kTooltip, 0, L"E64", L"Z64"},
    {MainId::kTickRateCombo, Text::kItem, 2, L"E72", L"Z72"},
    {MainId::kReportRateCombo, Text::kItem, 3, L"E83", L"Z83"},
    {MainId::kTachyonModeCombo, Text::kItem, 1, L"E86", L"Z86"},
    {MainId::kStatusText, Text::kCaption, 0, L"E820", L"Z820"},
    {MainId::kSetHeading, Text::kCaption, 0, L"E56", L"Z56"},
    {MainId::kSetFirmwareHint, Text::kCaption, 0, L"E590", L"Z590"},
    {MainId::kSetCheckSoftware, Text::kCaption, 0, L"E1000", L"Z1000"},
    {MainId::kSetCheckFirmware, Text::kCaption, 0, L"E1001", L"Z1001"},
    {MainId::kSetFactoryReset, Text::kCaption, 0, L"E560", L"Z560"},
    {MainId::kSetThemeCombo, Text::kItem, 0, L"E580", L"Z580"},
    {MainId::kSetAutorunMinimize, Text::kCaption, 0, L"E566", L"Z566"},
    {MainId::kSetExitToTray, Text::kCaption, 0, L"E568", L"Z568"},
    {MainId::kSetFeedbackLink, Text::kCaption, 0, L"E579", L"Z579"},
    {MainId::kSetCopyright, Text::kCaption, 0, L"E582", L"Z582"},
    {MainId::kSetCaptionText, Text::kCaption, 0, L"EC2", L"ZC2"},
};

// `kItem` entries must name combo boxes, since the cast result is used directly.
std::wstring Read(MUI::MControl* control, const Text& text)
{
    switch (text.kind) {
        case Text::kCaption:
            return control->GetTitle();
        case Text::kTooltip:
            return control->GetTooltip();
        case Text::kItem:
            return dynamic_cast<MUI::MComboBox*>(control)->GetItemText(text.item);
    }
    // Reached only when `kind` holds none of the three enumerators.
    return {};
}

TEST_F(KeyboardDlgTextsTest, LanguageChangeRelabelsFrameTabsAndSettingsPage)
{
    KeyboardDlg& dlg = Build();
    for (const Text& text : kTexts) {
        SCOPED_TRACE(text.id);
        EXPECT_EQ(Read(Control(text.id), text), text.english);
    }
    // Fixed texts are not language texts; the model's name waits for a keyboard.
    EXPECT_EQ(Control(MainId::kSetDeviceName)->GetTitle(), L"");
    EXPECT_EQ(Control(MainId::kSetSoftwareVersion)->GetTitle(), L"V1.0.0.2 (2025-11-25)");

    auto* tabs = ControlAs<MUI::MTabCtrl>(MainId::kTabCtrl);
    // An extra tab appended at index 6 and a selection of 3 are set before relabelling. The checks
    // below show that only the first six captions are rewritten and the selection survives.
    tabs->InsertItem(99, L"own caption", L"", nullptr);
    tabs->SetCurSel(3);

    // Switching the id alone changes nothing visible; the texts change only when
    // `ApplyLanguageTexts` runs.
    CurrentLanguageId = 2052;
    dlg.ApplyLanguageTexts();
    for (const Text& text : kTexts) {
        SCOPED_TRACE(text.id);
        EXPECT_EQ(Read(Control(text.id), text), text.chinese);
    }
    const wchar_t* captions[] = {L"Z51", L"Z52", L"Z53", L"Z54", L"Z55", L"Z56"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(tabs->GetItemCaption(i), captions[i]);
    }
    EXPECT_EQ(tabs->GetItemCaption(6), L"own caption");
    // Re-labelling keeps selections and state.
    EXPECT_EQ(tabs->GetCurSel(), 3);
    EXPECT_EQ(ControlAs<MUI::MComboBox>(MainId::kReportRateCombo)->GetTitle(), L"Z80");
    EXPECT_EQ(Control(MainId::kSetDeviceName)->GetTitle(), L"");
}

TEST_F(KeyboardDlgTextsTest, KeyPaletteNamesItsDisableKeyAndMediaTilesInTheLanguage)
{
    KeyboardDlg& dlg = Build();
    // Scans the palette for the item whose second value is the disable usage. It returns "(none)"
    // when absent, so a missing tile fails with a readable value.
    const auto disableName = [this] {
        for (const auto& item :
             ControlAs<MUI::KeyFuncControl>(KeyPageId::kKeyFunctions)->GetItems())
            if (item.values[1] == MUI::KeyFuncControl::kDisableUsage) return item.name;
        return std::wstring(L"(none)");
    };
    EXPECT_EQ(disableName(), L"E860");
    // The media tab is open while the language changes: its tiles follow at once.
    ControlAs<MUI::KeyTypeTab>(KeyPageId::kTypeTab)->SetCurTab(1);
    dlg.BuildKeyValuePalette(1);
    EXPECT_EQ(ControlAs<MUI::KeyValueList2>(KeyPageId::kKeyValues)->GetItems().at(0).caption,
              L"E840");
    CurrentLanguageId = 2052;
    dlg.ApplyLanguageTexts();
    EXPECT_EQ(disableName(), L"Z860");
    const auto tiles = ControlAs<MUI::KeyValueList2>(KeyPageId::kKeyValues)->GetItems();
    // Twenty tiles map onto texts 840 through 859, so the first caption is Z840 and the last is
    // Z859.
    ASSERT_EQ(tiles.size(), 20u);
    EXPECT_EQ(tiles[0].caption, L"Z840");
    EXPECT_EQ(tiles[19].caption, L"Z859");
}

TEST_F(KeyboardDlgTextsTest, CloseTooltipSaysExitOnlyWhenExitModeIsTwo)
{
    KeyboardDlg& dlg = Build();
    // Only mode "2" selects text 17. Modes "0" and "1", and the unrecognised "x", all keep text
    // 16.
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"0", L"E16"}, {L"1", L"E16"}, {L"2", L"E17"}, {L"x", L"E16"}};
    for (const auto& [mode, tooltip] : cases) {
        SCOPED_TRACE(mode);
        SetRegString(L"exit_mode", mode);
        // Each call reads `exit_mode` again, so the same window picks up every registry value
        // without being rebuilt.
        dlg.ApplyLanguageTexts();
        EXPECT_EQ(Control(MainId::kCloseButton)->GetTooltip(), tooltip);
    }
}

// Without its file a language shows the English texts built into the program.
TEST_F(KeyboardDlgTextsTest, MissingLanguageFileGivesTheBuiltInEnglishTexts)
{
    KeyboardDlg& dlg = Build();
    // The texts expected below are the built-in English strings, not the E-marked texts the other
    // tests expect.
    CurrentLanguageId = 1041;
    dlg.ApplyLanguageTexts();
    EXPECT_EQ(Control(MainId::kStatusText)->GetTitle(),
              L"No keyboard detected. Please connect your keyboard.");
    EXPECT_EQ(ControlAs<MUI::MTabCtrl>(MainId::kTabCtrl)->GetItemCaption(0), L"Keymap");
    // The tick-rate combo still holds three items under the fallback, and item 2 carries data
    // value 2.
    EXPECT_EQ(ControlAs<MUI::MComboBox>(MainId::kTickRateCombo)->GetItemCount(), 3);
    EXPECT_EQ(ControlAs<MUI::MComboBox>(MainId::kTickRateCombo)->GetItemData(2), 2);
}

}  // namespace
