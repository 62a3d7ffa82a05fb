// Per-key user colours on the lighting page: the key view's painting stored as the profile's
// colour set, the six preset colourings, and the selection buttons.
#include <string>
#include <vector>

#include "app/Environment.h"
#include "app/KeyboardDlg.h"
#include "lighting/LightModes.h"
#include "lighting/LightPresetFile.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MListBoxEx.h"
#include "storage/KBDataBase.h"

namespace {

// Joined to the module folder on each preset load.
constexpr const wchar_t* kPresetFile = L"profile/default_light.xml";

}  // namespace

void KeyboardDlg::SaveUserKeyColors(int code)
{
    // Acts only on a click, and only while the user mode is the current light mode, so paints made
    // in other modes are never stored as user colours.
    if (code != MUI::kNotifyClick || page.currentLightMode.load() != LIGHT_MODE_USER) return;
    const int profile = LightingPageProfile();
    // A profile of zero or below, or a page without its key view, stores nothing.
    if (profile <= 0 || lightPage.keyboard == nullptr) return;
    StoreViewColors(profile);
}

void KeyboardDlg::LoadDefaultLightPreset(int presetId)
{
    MUI::KeyboardCtrl* view = lightPage.keyboard;
    const int profile = LightingPageProfile();
    if (view == nullptr || profile <= 0) return;
    // Only key codes the view has an item for are accepted from the preset file; the view's item
    // count is passed to ReadLightPreset as well.
    const auto isKey = [view](int keyCode) { return view->GetKeyItem(keyCode, nullptr); };
    const auto items = ReadLightPreset(GetModuleFolder() + kPresetFile, presetId, isKey,
                                       static_cast<size_t>(view->GetKeyItemCount()));
    // An unread preset leaves both the stored rows and the view as they were.
    if (!items) return;

    KBDataBase& db = KBDataBase::GetInstance();
    // The profile's old rows are deleted and every key is reset to colour 0 first, so keys the
    // preset leaves out keep none of their earlier colours.
    db.DeleteUserLightRgbs(profile);
    view->ResetAllItemsColor(0);
    std::vector<UserLightRgbRecord> rows;
    for (const auto& [keyCode, color] : *items) {
        UserLightRgbRecord row;
        row.profile = profile;
        // The user-light id is the profile number itself.
        row.userlight_id = profile;
        row.key_code = keyCode;
        row.key_rgb = color;
        rows.push_back(row);
        view->SetKeyColor(keyCode, static_cast<MUI::COLORREF>(color));
    }
    // All rows are inserted with one call after the loop.
    db.InsertUserLightRgbs(std::move(rows));
    view->UpdateControl();
    // Selecting the user mode and running its click handler makes the page act on the colours just
    // written.
    lightPage.modeList->SelectData(LIGHT_MODE_USER);
    OnLightModeSelected(MUI::kNotifyClick);
}

void KeyboardDlg::OnLightSelection(unsigned buttonId)
{
    MUI::KeyboardCtrl* view = lightPage.keyboard;
    if (view == nullptr) return;
    // Any other button id leaves the selection unchanged.
    switch (buttonId) {
        case LightPageId::kSelectNone:
            view->ResetAllItemCheck(false);
            break;
        case LightPageId::kInvertSelection:
            view->InvertSelectItem();
            break;
        case LightPageId::kSelectAll:
            view->ResetAllItemCheck(true);
            break;
        default:
            break;
    }
}
