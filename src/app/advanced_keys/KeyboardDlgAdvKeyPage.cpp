// The advanced-key page's controls: construction inside the page's container, their
// rectangles, their language texts, and the routing of their notifications.
#include <string>

#include "app/KeyboardDlg.h"
#include "app/KeyboardDlgBuilder.h"
#include "app/KeyboardDlgLayoutRows.h"
#include "app/Language.h"
#include "keys/CustomKeyDKSDlg.h"
#include "platform/mui/CKeyTestCtrl.h"
#include "platform/mui/CRoundArea.h"
#include "platform/mui/KeyDKSCtrlEx.h"
#include "platform/mui/KeyLayerCtrl.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MButton1.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MImageButton.h"
#include "platform/mui/MPicture.h"
#include "platform/mui/MText.h"

namespace {

using namespace AdvKeyPageId;

// Heading colour, used by the heading line and heading text and by the bold labels and list count.
constexpr MUI::ARGB kHeadingColor = 0xFF404040;
constexpr MUI::ARGB kPanelColor = 0xFFF5F5F5;
// First language-string id of the six type-button captions: ApplyAdvKeyPageTexts gives button i
// the text 1030 + i, so the third button (i = 2) gets 1032.
constexpr int kFirstTypeText = 1030;

// Caption and tooltip string ids per control; a zero means that text is left unset, so
// kProfileMenu gets only tooltip 38 and kHeading only caption 53.
constexpr struct {
    unsigned id;
    int caption;
    int tooltip;
} kTexts[] = {{kHeading, 53, 0},         {kResetKey, 95, 99},    {kProfileLabel, 100, 0},
              {kProfileMenu, 0, 38},     {kResetLayer, 98, 105}, {kExportProfile, 97, 106},
              {kImportProfile, 96, 107}, {kTitle, 130, 0},       {kHint, 131, 0},
              {kKeyTestLabel, 132, 0},   {kListLabel, 133, 0}};

// Texts of the layer selector's items in order: item 0 gets 108, item 1 gets 109.
constexpr int kLayerTexts[] = {108, 109};

// Rectangles handed to PlaceControls by LayoutAdvKeyPage; each row gives an id and its four edges.
constexpr LayoutRow kRows[] = {
    {kPanel, Px(350), FromB(-400), Px(1390), FromB(-80)},
    {kHeadingLine, Px(7), Px(154), Px(244), Px(156)},
    {kHeading, Px(65), Px(125), Px(195), Px(150)},
    {kResetKey, FromR(-542), FromB(-50), FromR(-477), FromB(-27)},
    {kResetLayer, FromR(-452), FromB(-50), FromR(-387), FromB(-27)},
    {kExportProfile, FromR(-362), FromB(-50), FromR(-297), FromB(-27)},
    {kImportProfile, FromR(-272), FromB(-50), FromR(-207), FromB(-27)},
    {kLayers, Px(1154), Px(120), Px(1514), Px(140)},
    {kTitle, Px(360), FromB(-390), Px(560), FromB(-360)},
    // The hint starts below its title rather than under the title's last line.
    {kHint, Px(360), FromB(-362), Px(710), FromB(-270)},
    {kKeyTestLabel, Px(360), FromB(-280), Px(560), FromB(-250)},
    {kKeyTest, Px(360), FromB(-250), Px(710), FromB(-85)},
    {kListLabel, Px(740), FromB(-390), Px(860), FromB(-360)},
    {kListCount, Px(860), FromB(-390), Px(950), FromB(-360)},
    {kList, Px(740), FromB(-360), FromR(-400), FromB(-90)},
    {123, Px(33), Px(270), Px(203), Px(305)},
    {124, Px(33), Px(310), Px(203), Px(345)},
    {125, Px(33), Px(350), Px(203), Px(385)},
    {126, Px(33), Px(390), Px(203), Px(425)},
    {127, Px(33), Px(430), Px(203), Px(465)},
    {128, Px(33), Px(470), Px(203), Px(505)},
    // The profile chooser sits on the bottom row as on the key page.
    {kProfileLabel, Px(390), FromB(-50), Px(470), FromB(-27)},
    {kProfileCombo, Px(470), FromB(-50), Px(670), FromB(-27)},
    {kProfileMenu, Px(676), FromB(-50), Px(699), FromB(-27)},
};

// Makes a plain MButton under id with the given icon image and returns it; the callers ignore the
// pointer.
MUI::MButton* PageButton(const ControlBuilder& build, unsigned id, const wchar_t* icon)
{
    auto* button = build.Control<MUI::MButton>(L"MButton", id);
    button->SetImage(icon);
    return button;
}

}  // namespace

// Tolerates null, and destroys the editor's window before deleting the object.
void AdvKeyEditorDeleter::operator()(CustomKeyDKSDlg* editor) const
{
    if (editor == nullptr) return;
    editor->DestroyWindow();
    delete editor;
}

// Creates the page's controls inside ui.advancedKeysPage and stores the ones later code touches in
// advKeyPage; texts come last, from ApplyAdvKeyPageTexts.
void KeyboardDlg::BuildAdvKeyPage()
{
    const ControlBuilder build(*this, ui.advancedKeysPage);
    AdvKeyPageControls& controls = advKeyPage;
    build.Area<MUI::CRoundArea>(L"CRoundArea", kPanel)->SetColor(kPanelColor);
    auto* line = build.Area<MUI::CRoundArea>(L"CRoundArea", kHeadingLine);
    line->SetColor(kHeadingColor);
    line->SetRoundRadius(0);
    auto* heading = build.Area<MUI::MText>(L"MText", kHeading);
    heading->SetTextColor(kHeadingColor);
    heading->SetFont(L"AlibabaPuHuiTi-Medium", 25, MUI::kFontRegular);

    // The model's picture lies under the keys: it is made first.
    build.Area<MUI::MPicture>(L"MPicture", kKeyboardBackground);
    controls.keyboard = build.Control<MUI::KeyboardCtrl>(L"KeyboardCtrl", kKeyboard);
    // Single selection, advanced type -1 and pick flag 1 are the same state ClearAdvKeyChecks
    // restores, so a reset returns the view to how it was built.
    controls.keyboard->SetSelectMode(MUI::KeyboardCtrl::kSelectSingle);
    controls.keyboard->SetAdvancedType(-1);
    controls.keyboard->SetPickFlag(1);

    build.Area<MUI::MText>(L"MText", kProfileLabel)->SetTextColor(MainColor::kText);
    // Profile chooser; its clicks, and those of kProfileMenu, are routed through
    // OnProfileChooserClick.
    controls.profileCombo = build.Control<MUI::MComboBox>(L"MComboBox", kProfileCombo);
    controls.profileCombo->SetImage(L"img_combobox.png", 4);
    controls.profileCombo->SetTextColor(MainColor::kList);
    build.Control<MUI::MImageButton>(L"MImageButton", kProfileMenu)
        ->SetImage(L"icon_btn_moreprofile.png");
    PageButton(build, kResetKey, L"icon_btn_resetkey.png");
    PageButton(build, kResetLayer, L"icon_btn_reset.png");
    PageButton(build, kImportProfile, L"icon_btn_import.png");
    PageButton(build, kExportProfile, L"icon_btn_export.png");
    controls.layers = build.Control<MUI::KeyLayerCtrl>(L"KeyLayerCtrl", kLayers);
    controls.layers->SetImage(L"fn_identification.png");
    controls.layers->SetTextColor(MainColor::kText);

    // The title and both list/test labels share one bold 16-point heading style.
    for (unsigned id : {kTitle, kKeyTestLabel, kListLabel}) {
        auto* text = build.Area<MUI::MText>(L"MText", id);
        text->SetTextColor(kHeadingColor);
        text->SetFont(L"SourceHanSansCN-Bold", 16, MUI::kFontBold);
    }
    // The hint wraps over several lines from the top of its rectangle.
    auto* hint = build.Area<MUI::MText>(L"MText", kHint);
    hint->SetTextColor(MainColor::kSecondary);
    hint->SetMultiLine(true);
    hint->SetVAlignment(MUI::kVAlignTop);
    hint->SetTextSize(14);
    controls.keyTest = build.Area<MUI::CKeyTestCtrl>(L"CKeyTestCtrl", kKeyTest);
    // Starts as "00" until the list fills it.
    controls.listCount = build.Area<MUI::MText>(L"MText", kListCount, L"00");
    controls.listCount->SetTextColor(kHeadingColor);
    controls.listCount->SetFont(L"SourceHanSansCN-Bold", 16, MUI::kFontBold);
    controls.list = build.Control<MUI::KeyDKSCtrlEx>(L"KeyDKSCtrlEx", kList);
    controls.list->SetTextColor(MainColor::kText);
    controls.list->SetTypeNames({L"DKS", L"MT", L"TGL", L"RS", L"SOCD", L"OKS"});
    // Six type buttons under consecutive ids from kFirstTypeButton; the router sends ids between
    // kFirstTypeButton and kLastTypeButton to OnAdvKeyTypeButton.
    for (unsigned i = 0; i < 6; ++i) {
        controls.typeButtons[i] = build.Control<MUI::MButton1>(L"MButton1", kFirstTypeButton + i);
        controls.typeButtons[i]->SetAlignment(MUI::kAlignCenter);
        controls.typeButtons[i]->SetTextSize(16);
    }
    ApplyAdvKeyPageTexts();
}

void KeyboardDlg::LayoutAdvKeyPage(const RECT& client) { PlaceControls(*this, client, kRows); }

// Can run again after a language change; every lookup skips controls that do not exist yet.
void KeyboardDlg::ApplyAdvKeyPageTexts()
{
    for (const auto& text : kTexts) {
        MUI::MControl* control = GetControl(text.id);
        // A control id not found leaves its row untouched instead of failing.
        if (control == nullptr) continue;
        if (text.caption != 0) control->SetTitle(GetLanString(text.caption));
        if (text.tooltip != 0) control->SetTooltip(GetLanString(text.tooltip));
    }
    for (int i = 0; i < 6; ++i) {
        if (advKeyPage.typeButtons[i] != nullptr)
            advKeyPage.typeButtons[i]->SetTitle(GetLanString(kFirstTypeText + i));
    }
    // The layer texts are applied by item index, so kLayerTexts must list them in the selector's
    // item order.
    if (advKeyPage.layers != nullptr) {
        for (int i = 0; i < static_cast<int>(std::size(kLayerTexts)); ++i) {
            advKeyPage.layers->SetItemText(i, GetLanString(kLayerTexts[i]));
        }
    }
}

// Returns 1 when the notification was handled and 0 otherwise; value is not used.
int KeyboardDlg::OnAdvKeyPageMessage(unsigned id, int code, LPARAM value)
{
    // The keys and the list are matched before the click filter because they also act on a code
    // other than a click.
    switch (id) {
        case kKeyboard:
            // Code 5 is accepted here alongside a click; any other code is ignored.
            return code == MUI::kNotifyClick || code == 5 ? OnAdvKeySelected() : 0;
        case kList:
            // Both a click and a deletion in the list go to OnAdvKeyItemSelect, which receives the
            // code to tell them apart.
            return code == MUI::kNotifyClick || code == MUI::kNotifyItemDeleted
                       ? OnAdvKeyItemSelect(code)
                       : 0;
        default:
            break;
    }
    // From here on, only clicks act.
    if (code != MUI::kNotifyClick) return 0;
    // The profile combo and its menu button are handled together first; a handled click ends the
    // routing.
    if (OnProfileChooserClick(id, kProfileCombo, kProfileMenu, WM_ADVKEY_PROFILE_MENU)) return 1;
    switch (id) {
        case kResetKey: {
            // A missing keyboard gives -1, which the next check turns away just like "no key
            // selected".
            const int key =
                advKeyPage.keyboard != nullptr ? advKeyPage.keyboard->GetCurrentKeyValue() : -1;
            // Resetting is refused while an advanced type is armed, so the key cannot be changed
            // under a pending advanced assignment.
            if (key <= 0 || advKeyPage.armedType != 0) return 0;
            ResetKeyToDefault(key);
            return 1;
        }
        case kResetLayer:
            // The result of the confirmation is passed back as the handled flag.
            return ConfirmResetLayer();
        case kLayers:
            OnKeyLayerChanged(kLayers);
            return 1;
        default:
            if (id >= kFirstTypeButton && id <= kLastTypeButton) return OnAdvKeyTypeButton(id);
            (void)value;
            return 0;
    }
}

// Only the six type buttons are switched; other page controls keep their state.
void KeyboardDlg::EnableAdvKeyControls(bool enabled)
{
    for (MUI::MButton1* button : advKeyPage.typeButtons) {
        if (button != nullptr) button->SetEnabled(enabled);
    }
}

// Used by EnterAdvKeyPage on both entering and leaving: buttons re-enabled, any open editor
// destroyed, the armed type cleared, then the keyboard's checks cleared.
void KeyboardDlg::ResetAdvKeyPage()
{
    EnableAdvKeyControls(true);
    DestroyAdvKeyEditor();
    advKeyPage.armedType = 0;
    ClearAdvKeyChecks();
}

// Does nothing before the keyboard is built.
void KeyboardDlg::ClearAdvKeyChecks()
{
    if (MUI::KeyboardCtrl* view = advKeyPage.keyboard) {
        view->ResetAllItemCheck(false);
        view->SetAdvancedType(-1);
        view->SetPickFlag(1);
        // Redraws once after all three state changes.
        view->UpdateControl();
    }
}
