// The settings page's controls and their first state (language, autostart, exit mode), and
// the UI defaults a factory reset restores.
#include <string>

#include "app/KeyboardDlg.h"
#include "app/KeyboardDlgBuilder.h"
#include "app/KeyboardDlgTexts.h"
#include "app/Language.h"
#include "app/RegistrySettings.h"
#include "platform/mui/Manager.h"
#include "platform/os/Autostart.h"

namespace {

using namespace MainId;

// Ink shared by the heading's text, the square rule under it and the hidden about rule.
constexpr MUI::ARGB kDarkGrey = 0xFF404040;
// Ink of the firmware hint and of the three key-lock hints.
constexpr MUI::ARGB kHintGrey = 0xFFA0A0A0;

// A label; its text comes with the page's texts unless given here. Size 0 keeps the default.
// A language's own name for itself, as the language combobox lists it.
std::wstring LanguageName(int language)
{
    // Only 2052 has a name of its own here; any other id is listed by its number, so 1041 would
    // read "LCID 1041".
    switch (language) {
        case 2052:
            return L"简体中文";
        default:
            return L"LCID " + std::to_wstring(language);
    }
}

// Returns the new text so callers can restyle or hide it, as the magnet, theme and terms labels
// are; an empty text leaves it to the page's texts.
MUI::MText* Label(const ControlBuilder& build, unsigned id, MUI::ARGB color, int size = 0,
                  std::wstring_view text = {})
{
    auto* label = build.Area<MUI::MText>(L"MText", id, text);
    label->SetTextColor(color);
    if (size > 0) {
        label->SetTextSize(size);
    }
    return label;
}

// A filled area in one ink; the heading line sets its radius to 0 afterwards to make it square.
MUI::CRoundArea* Band(const ControlBuilder& build, unsigned id, MUI::ARGB color)
{
    auto* band = build.Area<MUI::CRoundArea>(L"CRoundArea", id);
    band->SetColor(color);
    return band;
}

MUI::MPicture* Picture(const ControlBuilder& build, unsigned id, const wchar_t* image)
{
    auto* picture = build.Area<MUI::MPicture>(L"MPicture", id);
    picture->SetImage(image);
    return picture;
}

// A left-aligned text button drawn as a link.
MUI::CTextButton* Link(const ControlBuilder& build, unsigned id, std::wstring_view text = {})
{
    auto* link = build.Control<MUI::CTextButton>(L"CTextButton", id, text);
    link->SetAlignment(MUI::kAlignLeft);
    link->SetStyle(4);
    // Inked as the version texts, so it reads on the page's white.
    link->SetTextColors(MainColor::kSecondary, 0xFF000000, 0xFF000000, 0xFF808080);
    link->SetTextSize(18);
    return link;
}

// A version text that checks for an update when clicked.
MUI::CTextButton* VersionButton(const ControlBuilder& build, unsigned id, std::wstring_view text)
{
    auto* button = build.Control<MUI::CTextButton>(L"CTextButton", id, text);
    button->SetAlignment(MUI::kAlignLeft);
    button->SetTextColors(MainColor::kSecondary, 0xFF000000, 0xFF000000, 0xFF808080);
    button->SetTextSize(20);
    return button;
}

// Both the visible language combobox and the hidden magnet and theme comboboxes are built here;
// the ink is chosen per caller.
MUI::MComboBox* ListCombo(const ControlBuilder& build, unsigned id, MUI::ARGB color)
{
    auto* combo = build.Control<MUI::MComboBox>(L"MComboBox", id);
    combo->SetImage(L"img_combobox.png", 4);
    combo->SetTextColor(color);
    return combo;
}

MUI::CSwitchButton* Switch(const ControlBuilder& build, unsigned id)
{
    auto* button = build.Control<MUI::CSwitchButton>(L"CSwitchButton", id);
    button->SetSwitchImages(L"img_switch_on.png", L"img_switch_off.png", 4);
    return button;
}

// A null icon builds the button without one, as the factory reset's is.
MUI::CIconButton* IconButton(const ControlBuilder& build, unsigned id, const wchar_t* icon,
                             MUI::ARGB color, int size)
{
    auto* button = build.Control<MUI::CIconButton>(L"CIconButton", id);
    if (icon != nullptr) {
        button->SetIcon(icon);
    }
    button->SetTextColor(color);
    button->SetTextSize(size);
    return button;
}

// Serves both the check boxes and the radio buttons, so `className` must name the class `T`
// creates.
template <class T>
T* RadioBox(const ControlBuilder& build, const wchar_t* className, unsigned id, int size)
{
    auto* box = build.Control<T>(className, id);
    box->SetImage(L"btn_radiobox.png", 8);
    box->SetTextColor(MainColor::kSecondary);
    box->SetTextSize(size);
    return box;
}

// Only controls stored in `page` can be reached later by the handlers; the others are built,
// styled and left to their ids.
void BuildControls(const ControlBuilder& build, MainWindowControls::Settings& page)
{
    using MainColor::kList;
    using MainColor::kSecondary;
    using MainColor::kText;

    Picture(build, kSetHeadingIcon, L"icon\\cofing_bg_key.png");
    Band(build, kSetHeadingLine, kDarkGrey)->SetRoundRadius(0);
    page.heading = Label(build, kSetHeading, kDarkGrey);
    page.heading->SetFont(L"AlibabaPuHuiTi-Medium", 25, MUI::kFontRegular);
    Band(build, kSetDivider1, 0xFF646464);
    Band(build, kSetDivider2, 0xFF646464);

    Label(build, kSetDeviceLabel, kList, 20);
    // Named after the keyboard's model once one is loaded.
    page.deviceName = Label(build, kSetDeviceName, kSecondary, 20);
    Label(build, kSetSoftwareLabel, kList, 20);
    // Shown until something sets another title.
    page.softwareVersion = VersionButton(build, kSetSoftwareVersion, L"V1.0.0.2 (2025-11-25)");
    Label(build, kSetSoftwareHint, 0xFF969696, 12);
    Label(build, kSetFirmwareLabel, kList, 20);
    // Replaced by the keyboard's own firmware version each time `LoadSettingsPage` runs.
    page.firmwareVersion = VersionButton(build, kSetFirmwareVersion, L"V1.0.1 (2024-02-05)");
    Label(build, kSetFirmwareHint, kHintGrey, 12);

    // Hidden together with its combobox, which still gets one item selected so it always has a
    // current entry.
    Label(build, kSetMagnetLabel, kList, 18, L"选择当前实装轴体磁通量")->SetVisible(false);
    page.magnetCombo = ListCombo(build, kSetMagnetCombo, kList);
    page.magnetCombo->SetVisible(false);
    page.magnetCombo->AddItem(L"750gs(默认)", 1);
    page.magnetCombo->SetCurSel(0);

    // Both check buttons get the same image and green text and are stored through `slot`.
    for (auto [id, slot] : {std::pair{kSetCheckSoftware, &page.checkSoftware},
                            std::pair{kSetCheckFirmware, &page.checkFirmware}}) {
        *slot = build.Control<MUI::MButton>(L"MButton", id);
        (*slot)->SetImage(L"btn_apply.png", 4);
        (*slot)->SetTextColor(0xFF21A939);
    }
    page.keyboardPicture = Picture(build, kSetKeyboardPicture, L"keyboard\\kb68.png");

    Label(build, kSetWinLockLabel, kList, 18);
    page.winLockSwitch = Switch(build, kSetWinLockSwitch);
    Label(build, kSetWinLockHint, kHintGrey);
    Label(build, kSetAltTabLabel, kText, 18);
    page.altTabSwitch = Switch(build, kSetAltTabSwitch);
    Label(build, kSetAltTabHint, kHintGrey);
    Label(build, kSetAltF4Label, kText, 18);
    page.altF4Switch = Switch(build, kSetAltF4Switch);
    Label(build, kSetAltF4Hint, kHintGrey);

    IconButton(build, kSetExportProfiles, L"icon\\icon_exportallprofile.png", kText, 16);
    IconButton(build, kSetImportProfiles, L"icon\\icon_importallprofile.png", kText, 16);
    // Kept in `page` without an icon; its clicks go to `ResetAllData`.
    page.factoryReset = IconButton(build, kSetFactoryReset, nullptr, kList, 20);
    IconButton(build, kSetCopyDebugInfo, L"icon\\icon_copydebuginfo.png", kList, 16)
        ->SetImage(L"btn_apply.png", 4);

    Label(build, kSetLanguageLabel, kList, 20);
    page.languageCombo = ListCombo(build, kSetLanguageCombo, kSecondary);
    page.languageCombo->SetTextSize(18);
    // English goes in first so index 0 is always English; the loop skips 1033 so it is never
    // listed twice.
    page.languageCombo->AddItem(L"English", 1033);
    for (const int language : SupportedLanguages) {
        if (language != 1033) {
            page.languageCombo->AddItem(LanguageName(language), language);
        }
    }
    // English stays selected until `BuildSettingsPage` selects the stored language.
    page.languageCombo->SetCurSel(0);
    Label(build, kSetThemeLabel, kText, 20)->SetVisible(false);
    page.themeCombo = ListCombo(build, kSetThemeCombo, kSecondary);
    page.themeCombo->SetTextSize(18);
    page.themeCombo->SetVisible(false);
    // One empty item, so the hidden theme combobox still has a selection at index 0.
    page.themeCombo->AddItem(L"", 0);
    page.themeCombo->SetCurSel(0);

    Label(build, kSetStartupLabel, kList, 20);
    page.autorunCheck = RadioBox<MUI::CCheckButton>(build, L"CCheckButton", kSetAutorunCheck, 18);
    page.autorunMinimize =
        RadioBox<MUI::CCheckButton>(build, L"CCheckButton", kSetAutorunMinimize, 15);
    // Disabled until an autostart entry is found or autostart is switched on; `ShowTrayChoices`
    // may disable it again.
    page.autorunMinimize->SetEnabled(false);
    Label(build, kSetExitModeLabel, kList, 20);
    page.exitToTray = RadioBox<MUI::CRadioButton>(build, L"CRadioButton", kSetExitToTray, 18);
    page.exitProgram = RadioBox<MUI::CRadioButton>(build, L"CRadioButton", kSetExitProgram, 18);
    // The shared group lets only one of the two exit choices be checked at a time.
    page.exitToTray->SetGroup(kExitModeGroup);
    page.exitProgram->SetGroup(kExitModeGroup);

    // The about block's rule runs along the factory-reset button's lower edge, where it reads
    // as an underline of the button: it stays hidden.
    Band(build, kSetAboutLine, kDarkGrey)->SetVisible(false);
    page.aboutLogo = Picture(build, kSetAboutLogo, L"logo\\about_logo.png");
    Picture(build, kSetInfoPicture, L"info.png");
    Label(build, kSetWebsiteLabel, kList, 20);
    // The address shown is the seller page's, which the handler opens for both the website and the
    // seller link.
    page.websiteLink = VersionButton(build, kSetWebsiteLink, MainLink::kSellerPage);
    page.websiteLink->SetTextSize(15);
    page.websiteLink->SetStyle(4);
    Label(build, kSetAboutLabel, kText, 20);
    Label(build, kSetPrivacyText, kSecondary, 15)->SetStyle(4);
    MUI::MText* terms = Label(build, kSetTermsText, kSecondary, 15);
    terms->SetStyle(4);
    terms->SetVisible(false);
    Label(build, kSetLicencesText, kSecondary)->SetStyle(4);
    Label(build, kSetSupportLabel, kText, 18);
    Link(build, kSetSupportLink, MainLink::kSupportPage);
    Label(build, kSetDownloadsLabel, kText, 18);
    Link(build, kSetDownloadsLink, MainLink::kDownloadsPage);
    Label(build, kSetKeyTestLabel, kText, 18);
    // Its text comes from the page's texts; a click opens the key tester.
    page.keyTestButton = Link(build, kSetKeyTestButton);
    Label(build, kSetFeedbackLabel, kText, 18);
    Link(build, kSetFeedbackLink);
    Label(build, kSetUpgradeHint, kText, 18);
    Label(build, kSetCopyright, kText, 18);
    Label(build, kSetCaptionText, kText, 20);
}

// Autostart is on while the log-in entry named after the device exists; starting hidden is
// offered only then.
void ShowAutostartState(MainWindowControls::Settings& page)
{
    // Without an entry both boxes stay as built: autostart unchecked and the hidden start
    // disabled.
    if (!os::ReadAutostart(MUI::Manager::GetDeviceName()).has_value()) {
        return;
    }
    page.autorunCheck->SetCheck(true);
    page.autorunMinimize->SetEnabled(true);
    // The stored hidden start is honoured only while the entry exists; any value other than 1
    // leaves it unchecked.
    if (GetRegInt(L"autorun_minimize") == 1) {
        page.autorunMinimize->SetCheck(true);
    }
}

}  // namespace

// The order matters: controls first, then their texts, then the stored choices, and
// `ShowTrayChoices` last so a missing tray can override them.
void KeyboardDlg::BuildSettingsPage()
{
    BuildControls(ControlBuilder(*this, ui.settingsPage), ui.settings);
    ApplySettingsPageTexts(*this);

    // Every language the configuration lists is offered; any other id leaves English selected.
    ui.settings.languageCombo->SelectData(CurrentLanguageId.load());
    ShowAutostartState(ui.settings);
    // Only 1 means closing to the tray; any other value checks closing the program.
    if (GetRegInt(L"exit_mode") == 1) {
        ui.settings.exitToTray->SetCheck(true);
    } else {
        ui.settings.exitProgram->SetCheck(true);
    }
    // Without a tray this unchecks the hidden start, disables closing to the tray and checks
    // closing the program, even when the registry asked for the tray.
    ShowTrayChoices();
}

// Runs only after the keyboard has confirmed its factory reset; `ResetAllData` then checks closing
// the program to match the stored 0.
void KeyboardDlg::ResetUiDefaults()
{
    SetRegString(L"exit_mode", L"0");
    // The lighting page's red, green and blue edits.
    const std::pair<unsigned, int> colorEdits[] = {{171, 255}, {172, 0}, {173, 0}};
    for (const auto& [id, value] : colorEdits) {
        // An id with no control is skipped, so this also works before the lighting page exists.
        if (MUI::MControl* edit = GetControl(id)) {
            edit->SetTitle(std::to_wstring(value));
        }
    }
}
