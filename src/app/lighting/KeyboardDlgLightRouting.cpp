// The lighting page's control notifications and its profile and preset menus.
#include "app/KeyboardDlg.h"
#include "app/profiles/ProfileControls.h"
#include "lighting/LightPresetFile.h"
#include "platform/mui/MComboBox3.h"

namespace {

using namespace LightPageId;

}  // namespace

// Returns 1 when a control of the page handled the notification and 0 otherwise. The key view,
// mode list and colour edits take every notification code, while all other controls react to a
// click only.
int KeyboardDlg::OnLightPageMessage(unsigned id, int code, LPARAM)
{
    // The key view, the mode list and the colour edits report every notification; the other
    // controls their click.
    switch (id) {
        case kKeyboard:
            SaveUserKeyColors(code);
            return 1;
        case kModeList:
            OnLightModeSelected(code);
            return 1;
        case kRedEdit:
            OnRedEdit(code);
            return 1;
        case kGreenEdit:
            OnGreenEdit(code);
            return 1;
        case kBlueEdit:
            OnBlueEdit(code);
            return 1;
        default:
            break;
    }
    // Any non-click notification from the remaining controls is left unhandled.
    if (code != MUI::kNotifyClick) return 0;
    // The colour buttons form the inclusive id range kFirstColorButton..kLastColorButton.
    if (id >= kFirstColorButton && id <= kLastColorButton) {
        OnColorButton(id);
        return 1;
    }
    // Either side of any direction pair goes to the same handler, which is given the clicked id.
    for (const auto& pair : kDirectionPairs) {
        if (id == pair[0] || id == pair[1]) {
            OnDirectionChanged(id);
            return 1;
        }
    }
    switch (id) {
        // The profile combo is also handled on a click notification.
        case kProfileCombo:
            OnProfileComboChanged(id);
            return 1;
        case kProfileMenu:
            ShowLightProfileMenu();
            return 1;
        case kPresetCombo:
            OnLightPresetSelected();
            return 1;
        case kReset:
            ResetLighting();
            return 1;
        case kEnableSwitch:
            OnEnableLightSwitch();
            return 1;
        case kBrightness:
            OnBrightnessChanged();
            return 1;
        case kSpeed:
            OnSpeedChanged();
            return 1;
        case kColorful:
            OnColorfulCheck(code);
            return 1;
        case kPalette:
            OnPaletteColor();
            return 1;
        case kSelectNone:
        case kInvertSelection:
        case kSelectAll:
            OnLightSelection(id);
            return 1;
        case kMusicForeground:
            OnMusicForeModeChanged();
            return 1;
        case kMusicAmplitude:
            OnMusicAmplitudeChanged();
            return 1;
        case kMusicBackground:
            OnMusicBackModeChanged();
            return 1;
        case kMusicBackBrightness:
            OnMusicBackBrightnessChanged();
            return 1;
        default:
            return 0;
    }
}

// Opens the shared profile menu at the menu button, and its choice comes back as
// WM_LIGHT_MENU_COMMAND.
void KeyboardDlg::ShowLightProfileMenu() { ShowProfileMenu(kProfileMenu, WM_LIGHT_MENU_COMMAND); }

void KeyboardDlg::OnLightMenuCommand(int item)
{
    // Items in the profile range from kMenuAdd through kMenuRename go to the custom key handler,
    // and preset ids load their preset. Any other item is ignored.
    if (item >= ProfileControlId::kMenuAdd && item <= ProfileControlId::kMenuRename) {
        OnCustomKeyMenuCommand(item);
    } else if (item >= kFirstLightPreset && item < kFirstLightPreset + kLightPresetCount) {
        LoadDefaultLightPreset(item);
    }
}

void KeyboardDlg::OnLightPresetSelected()
{
    MUI::MComboBox3* presets = lightPage.presetCombo;
    // Does nothing without a combo or a selection. Otherwise the item data, kFirstLightPreset + i,
    // reaches the preset branch of OnLightMenuCommand.
    if (presets == nullptr || presets->GetCurSel() < 0) return;
    OnLightMenuCommand(presets->GetCurData());
}
