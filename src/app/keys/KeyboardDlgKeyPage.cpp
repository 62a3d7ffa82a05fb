// The key-assignment page's controls: construction inside the page's container, their
// rectangles, and their language texts.
#include <string>

#include "app/KeyboardDlg.h"
#include "app/KeyboardDlgBuilder.h"
#include "app/KeyboardDlgLayoutRows.h"
#include "app/Language.h"
#include "keys/KeyLayoutPresets.h"
#include "keys/KeyPalette.h"
#include "platform/mui/CRoundArea.h"
#include "platform/mui/KeyFuncControl.h"
#include "platform/mui/KeyLayerCtrl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/KeyValueList2.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MComboBox3.h"
#include "platform/mui/MImageButton.h"
#include "platform/mui/MPicture.h"
#include "platform/mui/MText.h"

namespace {

using namespace KeyPageId;

// Shared by the heading's underline area and the heading text, so the two always match.
constexpr MUI::ARGB kHeadingColor = 0xFF404040;
// Applied once to every tab title of the type tab, not per tab.
constexpr MUI::ARGB kTabTextColor = 0xFF727272;
constexpr MUI::ARGB kPaletteAreaColor = 0xFFFFFFFF;

// Preset combo items (id, text number).
constexpr struct {
    // The value stored as the combo item's data: OnKeyPresetSelected switches on it, and
    // ApplyKeyPageTexts finds the item by it.
    int id;
    // A language text number passed to GetLanString for the item's name.
    int text;
} kPresetItems[] = {{PRESET_STANDARD, 225},
                    {PRESET_MAC_SWAP, 226},
                    {PRESET_DVORAK, 227},
                    {PRESET_COLEMAK, 228},
                    {PRESET_WORKMAN, 229}};

// Captions and tooltips (0: none) of the page's texts and buttons.
constexpr struct {
    // A control id looked up with GetControl when the texts are applied; an id with no control is
    // skipped.
    unsigned id;
    // Language text numbers; 0 leaves that title or tooltip unset rather than looking up text 0.
    int caption;
    int tooltip;
} kTexts[] = {{kHeading, 51, 0},      {kResetKey, 95, 99},       {kProfileLabel, 100, 0},
              {kProfileMenu, 0, 38},  {kPresetLabel, 102, 0},    {kPresetCombo, 0, 103},
              {kResetLayer, 98, 105}, {kExportProfile, 97, 106}, {kImportProfile, 96, 107}};

// One text per item of the layer control, set at indices 0 and 1.
constexpr int kLayerTexts[] = {108, 109};
// Tab i takes text kFirstTabText + i, so tab 0 gets 120 and tab 3 gets 123.
constexpr int kFirstTabText = 120;

// Each row is a control id and its left, top, right and bottom edges, applied by PlaceControls
// against the client rectangle. The heading ends at 150 and its line spans 154 to 156, so the line
// sits just below the text. Key functions and key values share one rectangle, and
// BuildKeyValuePalette shows only one of them at a time. The eight numbered rows are each 102 wide
// and start 125 apart: 370 to 472, then 495 to 597, and so on.
constexpr LayoutRow kKeyPageRows[] = {
    {kPaletteBackground, Px(340), FromB(-420), Px(1410), FromB(-90)},
    {kHeadingLine, Px(7), Px(154), Px(244), Px(156)},
    {kHeading, Px(65), Px(125), Px(195), Px(150)},
    {kLayers, Px(1154), Px(120), Px(1514), Px(140)},
    {kTypeTab, Px(33), Px(285), Px(203), Px(885)},
    {kKeyFunctions, Px(390), Px(480), FromR(-50), FromB(-110)},
    {kKeyValues, Px(390), Px(480), FromR(-50), FromB(-110)},
    // The profile chooser is placed on the preset chooser's row, to its left.
    {kProfileLabel, Px(390), FromB(-50), Px(470), FromB(-27)},
    {kProfileCombo, Px(470), FromB(-50), Px(670), FromB(-27)},
    {kProfileMenu, Px(676), FromB(-50), Px(699), FromB(-27)},
    {kPresetLabel, Px(800), FromB(-50), Px(895), FromB(-27)},
    {kPresetCombo, Px(900), FromB(-50), Px(1030), FromB(-27)},
    {kResetKey, FromR(-542), FromB(-50), FromR(-477), FromB(-27)},
    {kResetLayer, FromR(-452), FromB(-50), FromR(-387), FromB(-27)},
    {kExportProfile, FromR(-362), FromB(-50), FromR(-297), FromB(-27)},
    {kImportProfile, FromR(-272), FromB(-50), FromR(-207), FromB(-27)},
    {70, Px(370), FromB(-360), Px(472), FromB(-205)},
    {71, Px(495), FromB(-360), Px(597), FromB(-205)},
    {72, Px(620), FromB(-360), Px(722), FromB(-205)},
    {73, Px(745), FromB(-360), Px(847), FromB(-205)},
    {74, Px(870), FromB(-360), Px(972), FromB(-205)},
    {75, Px(995), FromB(-360), Px(1097), FromB(-205)},
    {76, Px(1120), FromB(-360), Px(1222), FromB(-205)},
    {77, Px(1245), FromB(-360), Px(1347), FromB(-205)},
};

// Creates a button with the given id in the builder's container and sets its icon. The pointer is
// returned so the caller can keep it; the caption and tooltip come later from kTexts.
MUI::MButton* PageButton(const ControlBuilder& build, unsigned id, const wchar_t* icon)
{
    auto* button = build.Control<MUI::MButton>(L"MButton", id);
    button->SetImage(icon);
    return button;
}

}  // namespace

void KeyboardDlg::BuildKeyPage()
{
    // Every control below is created inside the key page's container, not the dialog's top level.
    const ControlBuilder build(*this, ui.keysPage);
    KeyPageControls& controls = keyPage;
    // Ids run on from kMousePictureFirst, one per picture; BuildKeyValuePalette hides them all
    // whenever the palette is rebuilt.
    for (int i = 0; i < kMousePictureCount; ++i) {
        controls.mousePictures[i] =
            build.Area<MUI::MPicture>(L"MPicture", kMousePictureFirst + static_cast<unsigned>(i));
    }
    controls.background = build.Area<MUI::MPicture>(L"MPicture", kBackground);
    controls.headingLine = build.Area<MUI::CRoundArea>(L"CRoundArea", kHeadingLine);
    controls.headingLine->SetColor(kHeadingColor);
    // A radius of 0 makes the heading line a plain bar with square corners.
    controls.headingLine->SetRoundRadius(0);
    controls.heading = build.Area<MUI::MText>(L"MText", kHeading);
    controls.heading->SetTextColor(kHeadingColor);
    controls.heading->SetFont(L"AlibabaPuHuiTi-Medium", 25, MUI::kFontRegular);

    // The model's picture lies under the keys: it is made first.
    controls.keyboardBackground = build.Area<MUI::MPicture>(L"MPicture", kKeyboardBackground);
    controls.keyboard = build.Control<MUI::KeyboardCtrl>(L"KeyboardCtrl", kKeyboard);
    // One key at a time can be picked; ResetSelectedKey reads that key through GetCurrentKeyValue.
    controls.keyboard->SetSelectMode(MUI::KeyboardCtrl::kSelectSingle);
    // Index 0 is the background for the key-function tab and index 1 for the value tabs.
    // BuildKeyValuePalette toggles between them, so the second starts hidden.
    controls.paletteBackgrounds[0] = build.Area<MUI::MPicture>(L"MPicture", kPaletteBackground);
    controls.paletteBackgrounds[1] = build.Area<MUI::MPicture>(L"MPicture", kPaletteBackground2);
    controls.paletteBackgrounds[1]->SetVisible(false);

    controls.profileLabel = build.Area<MUI::MText>(L"MText", kProfileLabel);
    controls.profileLabel->SetTextColor(MainColor::kText);
    controls.profileCombo = build.Control<MUI::MComboBox>(L"MComboBox", kProfileCombo);
    controls.profileCombo->SetImage(L"img_combobox.png", 4);
    controls.profileCombo->SetTextColor(MainColor::kList);
    controls.profileMenu = build.Control<MUI::MImageButton>(L"MImageButton", kProfileMenu);
    controls.profileMenu->SetImage(L"icon_btn_moreprofile.png");
    controls.presetLabel = build.Area<MUI::MText>(L"MText", kPresetLabel);
    controls.presetLabel->SetTextColor(MainColor::kText);
    controls.presetCombo = build.Control<MUI::MComboBox3>(L"MComboBox3", kPresetCombo);
    controls.presetCombo->SetTextColor(MainColor::kList);
    // Items are added in table order, so position 0 is PRESET_STANDARD; the item data is the
    // preset id, not the position.
    for (const auto& item : kPresetItems) {
        controls.presetCombo->AddItem(GetLanString(item.text), item.id);
    }
    // Until a stored preset is read the chooser shows the first one rather than nothing.
    controls.presetCombo->SetCurSel(0);

    controls.resetKey = PageButton(build, kResetKey, L"icon_btn_resetkey.png");
    controls.resetLayer = PageButton(build, kResetLayer, L"icon_btn_reset.png");
    controls.importProfile = PageButton(build, kImportProfile, L"icon_btn_import.png");
    controls.exportProfile = PageButton(build, kExportProfile, L"icon_btn_export.png");

    // The layer items get their names from kLayerTexts in ApplyKeyPageTexts.
    controls.layers = build.Control<MUI::KeyLayerCtrl>(L"KeyLayerCtrl", kLayers);
    controls.layers->SetImage(L"fn_identification.png");
    controls.layers->SetTextColor(MainColor::kText);
    controls.paletteArea = build.Area<MUI::CRoundArea>(L"CRoundArea", kPaletteArea);
    controls.paletteArea->SetColor(kPaletteAreaColor);

    controls.typeTab = build.Control<MUI::KeyTypeTab>(L"KeyTypeTab", kTypeTab);
    controls.typeTab->SetImage(L"img_keytypetab_bg1.png");
    // The width of 170 matches the tab's row, from 33 to 203.
    controls.typeTab->SetItemSize(170, 60);
    controls.typeTab->SetTextColor(kTabTextColor);
    controls.typeTab->SetTextSize(16);
    controls.keyFunctions = build.Control<MUI::KeyFuncControl>(L"KeyFuncControl", kKeyFunctions);
    controls.keyFunctions->SetTextColor(MainColor::kText);
    controls.keyValues = build.Control<MUI::KeyValueList2>(L"KeyValueList2", kKeyValues);
    controls.keyValues->SetTextColor(MainColor::kText);
    // The page opens on the key-function tab, so the value list stays hidden until a value tab is
    // chosen.
    controls.keyValues->SetVisible(false);

    // This must run after every control exists: ApplyKeyPageTexts skips ids with no control and
    // null members, so calling it earlier would leave those texts unset.
    ApplyKeyPageTexts();
    // Until the texts are applied again the preset chooser's tooltip is its label's text.
    controls.presetCombo->SetTooltip(GetLanString(102));
}

// All placement comes from kKeyPageRows. A control moves by changing its row; the code does not
// change.
void KeyboardDlg::LayoutCustomKeyPage(const RECT& client)
{
    PlaceControls(*this, client, kKeyPageRows);
}

// Sets every language-dependent text on the page. It checks each control before use, so it can run
// again after the language changes.
void KeyboardDlg::ApplyKeyPageTexts()
{
    for (const auto& text : kTexts) {
        MUI::MControl* control = GetControl(text.id);
        // An id whose control was never built is skipped rather than dereferenced.
        if (control == nullptr) continue;
        if (text.caption != 0) control->SetTitle(GetLanString(text.caption));
        if (text.tooltip != 0) control->SetTooltip(GetLanString(text.tooltip));
    }
    if (keyPage.layers != nullptr) {
        // The loop covers exactly the two entries of kLayerTexts.
        for (int i = 0; i < static_cast<int>(std::size(kLayerTexts)); ++i) {
            keyPage.layers->SetItemText(i, GetLanString(kLayerTexts[i]));
        }
    }
    if (keyPage.typeTab != nullptr) {
        for (int i = 0; i < MUI::KeyTypeTab::kTabCount; ++i) {
            keyPage.typeTab->SetTabTitle(i, GetLanString(kFirstTabText + i));
        }
    }
    // The palette's own key names: "Disable", and the tiles of an open media tab.
    if (keyPage.keyFunctions != nullptr) {
        const std::wstring disable = GetLanString(kDisableKeyText);
        // An empty lookup falls back to the literal name, so the palette entry is never blank.
        keyPage.keyFunctions->SetItemNameByUsage(MUI::KeyFuncControl::kDisableUsage,
                                                 disable.empty() ? L"Disable" : disable);
    }
    // Rebuilding clears and re-adds every tile with fresh captions; as a result the value
    // selection also resets to none.
    if (keyPage.typeTab != nullptr && keyPage.keyValues != nullptr &&
        keyPage.typeTab->GetCurTab() != PALETTE_KEYS) {
        BuildKeyValuePalette(keyPage.typeTab->GetCurTab());
    }
    // The preset names follow the language too (the box shows the chosen one's).
    if (keyPage.presetCombo != nullptr) {
        // Items are matched by their data, not by position. An item whose data is not a preset id
        // keeps its text.
        for (int i = 0; i < keyPage.presetCombo->GetItemCount(); ++i) {
            for (const auto& item : kPresetItems) {
                if (item.id == keyPage.presetCombo->GetItemData(i)) {
                    keyPage.presetCombo->SetItemText(i, GetLanString(item.text));
                }
            }
        }
    }
}
