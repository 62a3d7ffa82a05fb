// The macro page's controls: construction inside the page's container, their rectangles, their
// language texts, and the routing of their notifications.
#include <string>

#include "app/KeyboardDlg.h"
#include "app/KeyboardDlgBuilder.h"
#include "app/KeyboardDlgLayoutRows.h"
#include "app/Language.h"
#include "macros/MacroNames.h"
#include "platform/mui/CImageButton.h"
#include "platform/mui/CRadioButton.h"
#include "platform/mui/CRecordList.h"
#include "platform/mui/CRoundArea.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MEdit.h"
#include "platform/mui/MImageButton.h"
#include "platform/mui/MListBox.h"
#include "platform/mui/MPicture.h"
#include "platform/mui/MText.h"

namespace {

using namespace MacroPageId;

// The heading line and the heading text share this colour; BuildMacroPage picks one of these four
// for each round area by its id.
constexpr MUI::ARGB kHeadingColor = 0xFF404040;
constexpr MUI::ARGB kPanelColor = 0xFFF5F5F5;
constexpr MUI::ARGB kBandColor = 0xFFE8E8E8;
constexpr MUI::ARGB kLineColor = 0xFFD0D0D0;

// Ids that only this file builds or places; the named ids used elsewhere come from MacroPageId.
constexpr unsigned kPanel = 214;
constexpr unsigned kHeadingLine = 216;
constexpr unsigned kHeading = 217;
constexpr unsigned kKeyPicture = 224;
constexpr unsigned kRecordDivider = 252;
constexpr unsigned kStepListArea = 253;
constexpr unsigned kStepListBand = 259;
// Two round areas built with the panel colour; neither has a row in kMacroPageRows.
constexpr unsigned kSpareAreas[] = {215, 265};
// Plain labels given the page's text colour in one loop; the numeric ids have no MacroPageId name,
// and the heading is restyled after that loop.
constexpr unsigned kTexts[] = {kHeading, kProfileLabel, 225, 227, 242, 244,
                               249,      254,           260, 261, 262};

// Captions and tooltips (0: none).
constexpr struct {
    // The control looked up by id in ApplyMacroPageTexts.
    unsigned id;
    // Language id of the title; 0 leaves the title untouched.
    int caption;
    // Language id of the tooltip; 0 leaves the tooltip untouched.
    int tooltip;
} kPageTexts[] = {
    {kHeading, 54, 0},
    {kProfileLabel, 100, 0},
    {kProfileMenu, 0, 38},
    {225, 300, 0},
    {227, 301, 0},
    {kKeyEventRadio, 304, 0},
    {kMouseEventRadio, 305, 0},
    {kTextEventRadio, 306, 0},
    {kInsertEvent, 310, 344},
    {kNewMacro, 311, 0},
    {kDeleteMacro, 312, 0},
    {kCopyMacro, 31, 0},
    {kImportMacro, 26, 0},
    {kExportMacro, 27, 0},
    {kRenameMacro, 33, 0},
    {242, 342, 0},
    {244, 316, 0},
    {kDelayRecorded, 317, 0},
    {kDelayNone, 318, 0},
    {kDelayFixed, 319, 0},
    {249, 320, 0},
    {kStartRecording, 321, 343},
    {kStopRecording, 322, 345},
    {254, 323, 0},
    {kStepUp, 0, 326},
    {kStepDown, 0, 327},
    {kDeleteStep, 0, 312},
    {kClearSteps, 0, 324},
    {kSave, 329, 0},
    {260, 335, 0},
    {261, 336, 0},
    {262, 337, 0},
    {kExportProfile, 0, 106},
    {kImportProfile, 0, 107},
};
// Language ids of the insert-position items in item order; item 0 is the one selected at build.
constexpr int kInsertPositionTexts[] = {302, 303};
// Language ids of the three mouse-button items; the items get data 1, 2 and 3 in this order.
constexpr int kMouseButtonTexts[] = {307, 308, 309};
// The macro list's context menu: item and text.
constexpr struct {
    // The value OnMacroMenuCommand switches on when this menu entry is chosen.
    int item;
    // Language id of the entry's text, fetched again each time the texts are applied.
    int text;
} kListMenu[] = {{MACRO_MENU_NEW, 311},    {MACRO_MENU_DELETE, 312}, {MACRO_MENU_COPY, 31},
                 {MACRO_MENU_PASTE, 2502}, {MACRO_MENU_IMPORT, 26},  {MACRO_MENU_EXPORT, 27},
                 {MACRO_MENU_RENAME, 33}};
// Language id of the word handed to GetNameWord when RelabelMacroNames rewrites the list's names.
constexpr int kDefaultMacroWord = 331;

// Controls that swap share a rectangle: the key box, text box and mouse combo take the same place,
// as do the start and stop recording buttons, since only one of each group is visible at a time.
constexpr LayoutRow kMacroPageRows[] = {
    {kKeyboardPicture, Px(330), Px(200), FromR(-100), Px(560)},
    {kPanel, Px(350), FromB(-400), Px(1390), FromB(-80)},
    {kHeadingLine, Px(7), Px(154), Px(244), Px(156)},
    {kHeading, Px(65), Px(125), Px(195), Px(150)},
    {kExportProfile, FromL(185), Px(610), FromL(215), Px(640)},
    {kImportProfile, FromL(218), Px(610), FromL(248), Px(640)},
    {kMacroList, Px(33), Px(205), Px(203), FromB(-410)},
    {227, Px(380), Px(585), Px(651), Px(615)},
    {kInsertPosition, Px(380), Px(615), Px(670), Px(641)},
    {kKeyEventRadio, Px(380), Px(655), Px(560), Px(685)},
    {kMouseEventRadio, Px(380), Px(690), Px(560), Px(720)},
    {kKeyBox, Px(380), Px(735), Px(631), Px(758)},
    {kTextBox, Px(380), Px(735), Px(631), Px(758)},
    {kMouseButtonCombo, Px(380), Px(735), Px(631), Px(758)},
    {kInsertEvent, Px(380), Px(785), Px(445), Px(808)},
    {244, Px(700), Px(585), Px(860), Px(615)},
    {kPlayCount, Px(700), Px(615), Px(890), Px(638)},
    {kDelayRecorded, Px(700), Px(661), Px(951), Px(691)},
    {kDelayNone, Px(700), Px(696), Px(1000), Px(726)},
    {kDelayFixed, Px(700), Px(731), Px(860), Px(761)},
    {kFixedDelay, Px(700), Px(781), Px(890), Px(804)},
    {249, Px(895), Px(779), Px(970), Px(809)},
    {kStartRecording, FromR(-400), FromB(-260), FromR(-286), FromB(-237)},
    {kStopRecording, FromR(-400), FromB(-260), FromR(-286), FromB(-237)},
    {kRecordDivider, FromR(-440), FromB(-310), FromR(-438), FromB(-165)},
    {254, Px(0), Px(570), Px(160), Px(600)},
    {kStepListArea, Px(5), Px(650), Px(250), FromB(-80)},
    {kStepListBand, Px(7), Px(651), Px(248), Px(680)},
    {260, Px(-30), Px(650), Px(130), Px(680)},
    {261, Px(70), Px(650), Px(170), Px(680)},
    {262, Px(150), Px(650), Px(270), Px(680)},
    {kStepList, Px(0), Px(680), Px(253), FromB(-80)},
    {kSave, Px(760), FromB(-155), Px(840), FromB(-132)},
    {kStepDown, Px(5), Px(610), Px(35), Px(640)},
    {kStepUp, Px(38), Px(610), Px(68), Px(640)},
    {kDeleteStep, Px(71), Px(610), Px(101), Px(640)},
    {kClearSteps, Px(104), Px(610), Px(134), Px(640)},
    // The rows the design leaves unplaced: the play count's unit beside its box, and the profile
    // chooser and the macro buttons on the bottom row, as on the other pages.
    {242, Px(895), Px(613), Px(970), Px(643)},
    {kProfileLabel, Px(390), FromB(-50), Px(470), FromB(-27)},
    {kProfileCombo, Px(470), FromB(-50), Px(670), FromB(-27)},
    {kProfileMenu, Px(676), FromB(-50), Px(699), FromB(-27)},
    {kNewMacro, FromR(-722), FromB(-50), FromR(-657), FromB(-27)},
    {kDeleteMacro, FromR(-632), FromB(-50), FromR(-567), FromB(-27)},
    {kCopyMacro, FromR(-542), FromB(-50), FromR(-477), FromB(-27)},
    {kImportMacro, FromR(-452), FromB(-50), FromR(-387), FromB(-27)},
    {kExportMacro, FromR(-362), FromB(-50), FromR(-297), FromB(-27)},
    {kRenameMacro, FromR(-272), FromB(-50), FromR(-207), FromB(-27)},
};

// A button with an icon beside its title, or (without one) on the light face of four states.
MUI::MButton* Button(const ControlBuilder& build, unsigned id, const wchar_t* icon = nullptr)
{
    // Every button goes through here, so each gets either the caller's icon or the shared apply
    // face.
    auto* button = build.Control<MUI::MButton>(L"MButton", id);
    if (icon != nullptr) {
        button->SetImage(icon);
    } else {
        button->SetImage(L"btn_apply.png", 4);
    }
    // Returned so the recording buttons can be kept in the page's controls.
    return button;
}

MUI::CRadioButton* Radio(const ControlBuilder& build, unsigned id, const wchar_t* group)
{
    // Radios with the same group name act as one choice: the event group and the delay group hold
    // three each.
    auto* radio = build.Control<MUI::CRadioButton>(L"CRadioButton", id);
    radio->SetGroup(group);
    radio->SetTextColor(MainColor::kText);
    return radio;
}

MUI::MComboBox* Combo(const ControlBuilder& build, unsigned id)
{
    // Shared by the profile, insert-position and mouse-button combos, so all three look alike.
    auto* combo = build.Control<MUI::MComboBox>(L"MComboBox", id);
    combo->SetImage(L"img_combobox.png", 4);
    combo->SetTextColor(MainColor::kList);
    return combo;
}

}  // namespace

void KeyboardDlg::BuildMacroPage()
{
    // Every control below is created inside the macros page container.
    const ControlBuilder build(*this, ui.macrosPage);
    MacroPageControls& controls = macroPage;
    // The heading line, step band and record divider get their own colours; the panel, the step
    // list area and both spare areas get the panel colour.
    for (const unsigned id : {kPanel, kHeadingLine, kRecordDivider, kStepListArea, kStepListBand,
                              kSpareAreas[0], kSpareAreas[1]}) {
        auto* area = build.Area<MUI::CRoundArea>(L"CRoundArea", id);
        area->SetColor(id == kHeadingLine     ? kHeadingColor
                       : id == kStepListBand  ? kBandColor
                       : id == kRecordDivider ? kLineColor
                                              : kPanelColor);
    }
    build.Area<MUI::MPicture>(L"MPicture", kKeyboardPicture)
        ->SetImage(L"keyboard\\keyboardctrl_bg.png");
    build.Area<MUI::MPicture>(L"MPicture", kKeyPicture)->SetImage(L"icon\\macro_bg_key.png");
    for (const unsigned id : kTexts) {
        build.Area<MUI::MText>(L"MText", id)->SetTextColor(MainColor::kText);
    }
    // The step list's column heads sit over their columns; the first starts left of the controls.
    for (const unsigned id : {254u, 260u, 261u, 262u}) {
        // These labels are found again by id, so they must already exist: 254, 260, 261 and 262
        // are all created by the kTexts loop just above.
        GetControlAs<MUI::MText>(id)->SetAlignment(MUI::kAlignCenter);
    }
    // Restyled after the loop gave it the common text colour, so this colour and font are the ones
    // that stay.
    if (auto* heading = GetControlAs<MUI::MText>(kHeading)) {
        heading->SetTextColor(kHeadingColor);
        heading->SetFont(L"AlibabaPuHuiTi-Medium", 25, MUI::kFontRegular);
    }

    Combo(build, kProfileCombo);
    build.Control<MUI::MImageButton>(L"MImageButton", kProfileMenu)
        ->SetImage(L"icon_btn_moreprofile.png");
    build.Control<MUI::CImageButton>(L"CImageButton", kImportProfile)
        ->SetImage(L"icon_macro_import.png");
    build.Control<MUI::CImageButton>(L"CImageButton", kExportProfile)
        ->SetImage(L"icon_macro_export.png");

    // The controls kept in macroPage are the ones the macro handlers read later; the rest are
    // reached by id.
    controls.list = build.Control<MUI::MListBox>(L"MListBox", kMacroList);
    controls.list->SetTextColor(MainColor::kList);
    controls.insertPosition = Combo(build, kInsertPosition);
    // Items are added now and renamed in place by ApplyMacroPageTexts, which rewrites items 0 and
    // 1 only.
    for (const int text : kInsertPositionTexts)
        controls.insertPosition->AddItem(GetLanString(text));
    controls.insertPosition->SetCurSel(0);
    controls.keyRadio = Radio(build, kKeyEventRadio, kEventGroup);
    controls.mouseRadio = Radio(build, kMouseEventRadio, kEventGroup);
    controls.textRadio = Radio(build, kTextEventRadio, kEventGroup);
    // The key event starts checked, so only the key box is visible; the text box and mouse combo
    // share its rectangle and start hidden.
    controls.keyRadio->SetCheck(true);
    controls.keyBox = build.Control<MUI::MEdit>(L"MEdit", kKeyBox);
    // Read-only, so the box is filled by code, not by typing.
    controls.keyBox->SetReadOnly(true);
    controls.textBox = build.Control<MUI::MEdit>(L"MEdit", kTextBox);
    controls.textBox->SetVisible(false);
    controls.mouseCombo = Combo(build, kMouseButtonCombo);
    // Item data 1, 2 and 3 follow the order of kMouseButtonTexts.
    for (int i = 0; i < 3; ++i)
        controls.mouseCombo->AddItem(GetLanString(kMouseButtonTexts[i]), i + 1);
    controls.mouseCombo->SetCurSel(0);
    controls.mouseCombo->SetVisible(false);
    Button(build, kInsertEvent, L"btn_macro_insert.png");
    for (const unsigned id :
         {kNewMacro, kDeleteMacro, kCopyMacro, kImportMacro, kExportMacro, kRenameMacro}) {
        Button(build, id);
    }
    controls.playCount = build.Control<MUI::MEdit>(L"MEdit", kPlayCount);
    controls.playCount->SetNumberOnly(true);
    // Digits only and at most two, so a typed play count is at most 99.
    controls.playCount->SetMaxLength(2);
    controls.playCount->SetTitle(L"1");
    controls.delayRadios[0] = Radio(build, kDelayRecorded, kDelayGroup);
    controls.delayRadios[1] = Radio(build, kDelayNone, kDelayGroup);
    controls.delayRadios[2] = Radio(build, kDelayFixed, kDelayGroup);
    controls.delayRadios[0]->SetCheck(true);
    controls.fixedDelay = build.Control<MUI::MEdit>(L"MEdit", kFixedDelay);
    controls.fixedDelay->SetNumberOnly(true);
    // At most five digits, so a typed delay is at most 99999.
    controls.fixedDelay->SetMaxLength(5);
    controls.fixedDelay->SetTitle(std::to_wstring(kMacroDefaultDelay));
    // Disabled because the recorded delay starts checked; only the fixed-delay radio enables it.
    controls.fixedDelay->SetEnabled(false);
    controls.startRecording = Button(build, kStartRecording, L"macro_btn_start_rec.png");
    controls.stopRecording = Button(build, kStopRecording, L"macro_btn_stop_rec.png");
    // Start and stop share one rectangle, so only start is visible at first.
    controls.stopRecording->SetVisible(false);
    const struct {
        unsigned id;
        const wchar_t* image;
    } stepButtons[] = {{kStepUp, L"btn_record_up.png"},
                       {kStepDown, L"btn_record_down.png"},
                       {kDeleteStep, L"btn_record_del.png"},
                       {kClearSteps, L"btn_record_clear.png"}};
    for (const auto& button : stepButtons) {
        build.Control<MUI::CImageButton>(L"CImageButton", button.id)->SetImage(button.image);
    }
    controls.steps = build.Control<MUI::CRecordList>(L"CRecordList", kStepList);
    controls.steps->SetTextColor(MainColor::kList);
    Button(build, kSave);

    // Runs after every control exists, since ApplyMacroPageTexts looks each one up by id and skips
    // ids it cannot find.
    ApplyMacroPageTexts();
    // Editing starts disabled; LoadMacroList and NewMacro enable it once a macro is selected and
    // shown.
    EnableMacroControls(false);
}

void KeyboardDlg::LayoutMacroPage(const RECT& client)
{
    // Positions come from kMacroPageRows, measured against the client rectangle.
    PlaceControls(*this, client, kMacroPageRows);
}

void KeyboardDlg::ApplyMacroPageTexts()
{
    // A row whose control is not found is skipped; a zero caption or tooltip keeps that text as it
    // was.
    for (const auto& row : kPageTexts) {
        MUI::MControl* control = GetControl(row.id);
        if (control == nullptr) continue;
        if (row.caption != 0) control->SetTitle(GetLanString(row.caption));
        if (row.tooltip != 0) control->SetTooltip(GetLanString(row.tooltip));
    }
    MacroPageControls& controls = macroPage;
    // Items are renamed rather than added again, so the combos keep their item count and the mouse
    // items their data.
    for (int i = 0; i < 2 && controls.insertPosition != nullptr; ++i) {
        controls.insertPosition->SetItemText(i, GetLanString(kInsertPositionTexts[i]));
    }
    for (int i = 0; i < 3 && controls.mouseCombo != nullptr; ++i) {
        controls.mouseCombo->SetItemText(i, GetLanString(kMouseButtonTexts[i]));
    }
    // The context menu is rebuilt whole, each entry carrying the value OnMacroMenuCommand switches
    // on.
    if (controls.list != nullptr) {
        std::vector<MUI::MListBox::MenuItem> menu;
        for (const auto& item : kListMenu) {
            menu.push_back({static_cast<unsigned>(item.item), GetLanString(item.text)});
        }
        controls.list->SetMenuItems(std::move(menu));
    }
}

void KeyboardDlg::RelabelMacroNames()
{
    if (macroPage.list == nullptr) return;
    // The word is fetched once and then applied to every name through RelabelMacroName.
    const std::wstring word = GetNameWord(kDefaultMacroWord);
    for (int i = 0; i < macroPage.list->GetItemCount(); ++i) {
        macroPage.list->ModifyItemString(i, RelabelMacroName(macroPage.list->GetItemText(i), word));
    }
}

// Returns 1 when the page handled the notification and 0 for ids it does not handle.
int KeyboardDlg::OnMacroPageMessage(unsigned id, int code, LPARAM)
{
    // The macro list, the key box and the step list receive every notification code; the other
    // controls act only on a click.
    switch (id) {
        case kMacroList:
            OnMacroListNotify(code);
            return 1;
        case kKeyBox:
            OnKeyCaptureNotify(code);
            return 1;
        case kStepList:
            OnStepListNotify(code);
            return 1;
        default:
            break;
    }
    if (code != MUI::kNotifyClick) return 0;
    // The profile combo and its menu button go to the shared profile chooser before the page's own
    // ids are checked.
    if (OnProfileChooserClick(id, kProfileCombo, kProfileMenu, WM_CUSTOMKEY_MENU)) return 1;
    switch (id) {
        case kImportProfile:
        case kExportProfile:
            // The profile import and export buttons are left to the caller by returning 0.
            return 0;
        case kKeyEventRadio:
            OnKeyEventRadio();
            return 1;
        case kMouseEventRadio:
            OnMouseEventRadio();
            return 1;
        case kTextEventRadio:
            OnEditEventRadio();
            return 1;
        case kInsertEvent:
            InsertMacroEvent();
            return 1;
        case kNewMacro:
            NewMacro();
            return 1;
        case kDeleteMacro:
            DeleteSelectedMacro();
            return 1;
        case kCopyMacro:
            CopyMacro();
            return 1;
        case kImportMacro:
            ImportMacro();
            return 1;
        case kExportMacro:
            ExportMacro();
            return 1;
        case kRenameMacro:
            // Goes through the menu command, which opens the list's edit only when a macro is
            // selected.
            OnMacroMenuCommand(MACRO_MENU_RENAME);
            return 1;
        case kDelayRecorded:
        case kDelayNone:
        case kDelayFixed:
            // The fixed delay box is enabled only while the fixed-delay radio is the one clicked;
            // the other two disable it.
            if (macroPage.fixedDelay != nullptr)
                macroPage.fixedDelay->SetEnabled(id == kDelayFixed);
            return 1;
        case kStartRecording:
            StartMacroRecording();
            return 1;
        case kStopRecording:
            StopMacroRecording();
            return 1;
        case kStepUp:
            MoveStepUp();
            return 1;
        case kStepDown:
            MoveStepDown();
            return 1;
        case kDeleteStep:
            DeleteStep();
            return 1;
        case kClearSteps:
            ClearSteps();
            return 1;
        case kSave:
            SaveMacroSteps();
            return 1;
        default:
            return 0;
    }
}
