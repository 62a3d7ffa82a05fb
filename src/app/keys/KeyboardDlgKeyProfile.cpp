// The key-assignment page's profile combo box and layout-preset chooser.
#include <string>

#include "app/KeyboardDlg.h"
#include "app/profiles/ProfileControls.h"
#include "keys/KeyLayoutPresets.h"
#include "platform/mui/MComboBox3.h"
#include "storage/KBDataBase.h"

// Passes the key page's own combo id, so the shared handler acts on this page's combo box.
void KeyboardDlg::OnCustomKeyProfileChanged() { OnProfileComboChanged(KeyPageId::kProfileCombo); }

void KeyboardDlg::OnKeyPresetSelected()
{
    if (keyPage.presetCombo == nullptr) return;
    // The item data of the chosen entry: a preset id, a profile-menu command, or anything else,
    // which only gets stored.
    const int choice = keyPage.presetCombo->GetCurData();
    switch (choice) {
        case PRESET_STANDARD:
        case PRESET_MAC_SWAP:
        case PRESET_DVORAK:
        case PRESET_COLEMAK:
        case PRESET_WORKMAN:
            // The view is refreshed after the preset is applied, so it shows the rewritten rows.
            ApplyKeyLayoutPreset(choice);
            RefreshKeyAssignView();
            break;
        // The profile-menu entries the preset chooser also takes.
        case ProfileControlId::kMenuAdd:
        case ProfileControlId::kMenuDelete:
        case ProfileControlId::kMenuRename:
            OnCustomKeyMenuCommand(choice);
            break;
        default:
            break;
    }
    KBDataBase::GetInstance().SetConfig(0, L"key_profile_preset", std::to_wstring(choice));
    QueueCommand(QCMD_WRITE_SETTINGS);
}
