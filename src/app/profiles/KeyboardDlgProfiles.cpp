// The profile list every editing page shows: the first profiles of a fresh database, adding,
// deleting, renaming and switching profiles, the profile menu, and writing the chosen profile to
// the keyboard (worker).
#include <algorithm>
#include <string>
#include <vector>

#include "app/CUIMessageBox.h"
#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "app/keys/KeyPageControls.h"
#include "app/performance/PerfPageControls.h"
#include "app/profiles/ProfileControls.h"
#include "device/AdvancedKeyTables.h"
#include "lighting/DefaultLightRows.h"
#include "macros/ProfileFileLimits.h"
#include "macros/ProfileNames.h"
#include "platform/mui/KeyLayerCtrl.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MenuWnd.h"
#include "platform/mui/WindowServices.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"
#include "storage/UniqueProfileName.h"

namespace {

// The layer selectors of the key-assignment and advanced-key pages.
constexpr unsigned kLayerSelectorIds[] = {KeyPageId::kLayers, AdvKeyPageId::kLayers};

constexpr int kDefaultNameText = 101;
constexpr int kOnlyProfileText = 220;
constexpr int kOnlyProfileCaption = 221;
constexpr int kSwitchNotMadeText = 2404;
constexpr int kSwitchNotMadeCaption = 1;
constexpr int kOneButton = 0;

using ProfileControlId::kMenuAdd;
using ProfileControlId::kMenuDelete;
using ProfileControlId::kMenuRename;

// The profile menu's items and their texts.
constexpr struct {
    int id;
    int text;
} kMenuItems[] = {{kMenuAdd, 35}, {kMenuDelete, 30}, {kMenuRename, 33}};
// The menu opens this far below the top-left corner of its button.
constexpr int kMenuOffsetY = 30;

// The profile combobox of each page that has one.
constexpr struct {
    int page;
    unsigned combo;
} kPageCombos[] = {{PAGE_KEYS, KeyPageId::kProfileCombo},
                   {PAGE_ADVANCED_KEYS, AdvKeyPageId::kProfileCombo},
                   {PAGE_MACROS, MacroPageId::kProfileCombo},
                   {PAGE_LIGHTING, LightPageId::kProfileCombo},
                   {PAGE_PERFORMANCE, PerfPageId::kProfileCombo}};

constexpr int kProfileType = 1;

}  // namespace

std::vector<MUI::MComboBox*> KeyboardDlg::ProfileCombos() const
{
    // They hold the same items in the same order with the same selection.
    std::vector<MUI::MComboBox*> combos;
    for (const unsigned id : ProfileControlId::kProfileCombos) {
        if (auto* combo = GetControlAs<MUI::MComboBox>(id)) combos.push_back(combo);
    }
    return combos;
}

bool KeyboardDlg::ActivateProfile(int profile)
{
    if (!KBDataBase::GetInstance().SetActiveProfile(profile)) return false;
    ShowActiveProfile(profile);
    return true;
}

void KeyboardDlg::ShowActiveProfile(int profile)
{
    page.currentProfile = profile;
    profiles.lightingProfile = profile;
    for (MUI::MComboBox* combo : ProfileCombos()) combo->SelectData(profile);
}

int KeyboardDlg::StoreNewProfile(const std::wstring& name)
{
    KBDataBase& db = KBDataBase::GetInstance();
    int id = 0;
    // A crash, a kill or a failed write part way leaves no half profile behind.
    const bool kept = db.WriteTogether([&] {
        ProfileRecord record;
        record.type = kProfileType;
        record.name = name;
        id = db.InsertProfile(record);
        return id > 0 && CreateDefaultKeyRows(id) && CreateDefaultKeyPerfRows(id) &&
               CreateDefaultLightRows(db, id) && db.InsertDefaultConfig(id);
    });
    return kept ? id : 0;
}

void KeyboardDlg::ShowStoredState()
{
    // The profile the lists show is the one stored as active (a pick may have moved one list
    // away from it), unless none could be read.
    const int active = KBDataBase::GetInstance().GetActiveProfile();
    if (active > 0) {
        if (active != page.currentProfile.load()) profiles.previousProfile = 0;
        ShowActiveProfile(active);
    }
    RefreshKeyAssignView();
}

void KeyboardDlg::LoadProfiles()
{
    for (const unsigned id : kLayerSelectorIds) {
        if (auto* layers = GetControlAs<MUI::KeyLayerCtrl>(id)) layers->SetSelectKeyLayer(0);
    }
    page.currentFnLayer = 0;
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    for (MUI::MComboBox* combo : combos) combo->DelAllItems();

    KBDataBase& db = KBDataBase::GetInstance();
    std::vector<ProfileRecord*> stored;
    if (db.GetProfiles(stored) == 0) {
        // All three with the first active, or none: the next load tries again.
        db.WriteTogether([&] {
            int first = 0;
            for (const std::wstring& name : FirstProfileNames(GetNameWord(kDefaultNameText))) {
                const int id = StoreNewProfile(name);
                if (id <= 0) return false;
                if (first == 0) first = id;
            }
            return db.SetActiveProfile(first);
        });
        db.GetProfiles(stored);
    }
    const std::vector<ProfileRecord> list = TakeRecords(stored);
    const std::wstring word = GetNameWord(kDefaultNameText);
    for (const ProfileRecord& profile : list) {
        const std::wstring shown = ListedProfileName(profile.name, word);
        for (MUI::MComboBox* combo : combos) combo->AddItem(shown, profile.profile);
    }

    int active = db.GetActiveProfile();
    // A list whose active row is gone would leave every page without a profile.
    const bool listed = std::any_of(
        list.begin(), list.end(), [active](const ProfileRecord& p) { return p.profile == active; });
    if (!listed && !list.empty()) {
        active = list.front().profile;
        db.SetActiveProfile(active);
    }
    page.currentProfile = active;
    profiles.lightingProfile = active;
    profiles.previousProfile = 0;
    for (MUI::MComboBox* combo : combos) combo->SelectData(active);

    LoadKeyTablesFromDevice();
}

void KeyboardDlg::AddProfile()
{
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    if (combos.empty()) return;
    std::vector<std::wstring> names;
    for (int i = 0; i < combos.front()->GetItemCount(); ++i) {
        names.push_back(combos.front()->GetItemText(i));
    }
    const std::wstring name = MakeUniqueProfileName(GetNameWord(kDefaultNameText), names);
    KBDataBase& db = KBDataBase::GetInstance();
    int id = 0;
    // Made and made active together; on a failure the list and the active profile stay (the
    // database notice tells the user).
    if (!db.WriteTogether([&] {
            id = StoreNewProfile(name);
            return id > 0 && db.SetActiveProfile(id);
        })) {
        return;
    }
    ListNewActiveProfile(id, OneLineProfileName(name));
}

void KeyboardDlg::ListNewActiveProfile(int profile, const std::wstring& shown)
{
    profiles.previousProfile = page.currentProfile.load();
    page.currentProfile = profile;
    profiles.lightingProfile = profile;
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    if (!combos.empty()) {
        const int index = combos.front()->AddItem(shown, profile);
        for (size_t i = 1; i < combos.size(); ++i) combos[i]->AddItem(shown, profile);
        for (MUI::MComboBox* combo : combos) combo->SetCurSel(index);
    }
    QueueWithWaitDlg(QCMD_APPLY_PROFILE);
}

void KeyboardDlg::DeleteProfile()
{
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    if (combos.empty()) return;
    MUI::MComboBox& list = *combos.front();
    if (list.GetItemCount() <= 1) {
        ShowMessageBox(GetHWND(), GetLanString(kOnlyProfileText).c_str(),
                       GetLanString(kOnlyProfileCaption).c_str(), kOneButton);
        return;
    }
    const int index = list.GetCurSel();
    if (index < 0) return;
    const int id = list.GetItemData(index);
    // The one before the deleted one, or the new first one.
    const int select = index > 0 ? index - 1 : 0;
    const int next = list.GetItemData(index > 0 ? index - 1 : 1);
    KBDataBase& db = KBDataBase::GetInstance();
    // Only the profile row goes; its other rows stay, out of reach, since ids are not reused.
    // The row goes and the next profile becomes active together, or neither happens.
    if (!db.WriteTogether([&] { return db.DeleteProfile(id) && db.SetActiveProfile(next); })) {
        return;
    }

    for (MUI::MComboBox* combo : combos) combo->DeleteItem(index);
    for (MUI::MComboBox* combo : combos) combo->SetCurSel(select);

    // The deleted profile cannot be gone back to.
    profiles.previousProfile = 0;
    ShowActiveProfile(next);
    QueueWithWaitDlg(QCMD_APPLY_PROFILE);
}

void KeyboardDlg::BeginRenameProfile()
{
    const int shown = page.currentPage.load();
    for (const auto& entry : kPageCombos) {
        if (entry.page != shown) continue;
        if (auto* combo = GetControlAs<MUI::MComboBox>(entry.combo)) {
            combo->ShowEdit();
            SetFocusControl(combo);
        }
        return;
    }
}

void KeyboardDlg::EndRenameProfile(unsigned comboId)
{
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    auto* edited = GetControlAs<MUI::MComboBox>(comboId);
    if (combos.empty() || edited == nullptr) return;
    const int index = combos.front()->GetCurSel();
    if (index < 0) return;
    const int id = combos.front()->GetItemData(index);
    // A profile file holds names of this length at most: a longer one could not be read back.
    const std::wstring text = edited->GetTitleEx().substr(0, ProfileFileLimit::kTextLength);
    KBDataBase& db = KBDataBase::GetInstance();
    std::wstring name;
    if (text.empty()) {
        // Nothing is stored; every list shows the stored name again, as a load would.
        if (!db.GetProfileName(id, name)) return;
        name = ListedProfileName(name, GetNameWord(kDefaultNameText));
    } else {
        if (!db.RenameProfile(id, text)) return;
        name = OneLineProfileName(text);
    }
    for (MUI::MComboBox* combo : combos) combo->SetItemText(index, name);
}

void KeyboardDlg::OnProfileComboChanged(unsigned comboId)
{
    auto* source = GetControlAs<MUI::MComboBox>(comboId);
    if (source == nullptr) return;
    const int profile = source->GetCurData();
    if (profile <= 0) return;
    const int shown = page.currentProfile.load();
    // Refused by the database, the pick is not shown as made (see ShowStoredState).
    if (!ActivateProfile(profile)) return;
    profiles.previousProfile = shown;
    QueueWithWaitDlg(QCMD_APPLY_PROFILE);
}

void KeyboardDlg::ShowCustomKeyProfileMenu()
{
    ShowProfileMenu(KeyPageId::kProfileMenu, WM_CUSTOMKEY_MENU);
}

void KeyboardDlg::ShowPerfProfileMenu() { ShowProfileMenu(PerfPageId::kProfileMenu, WM_PERF_MENU); }

void KeyboardDlg::OnPerfMenuCommand(int item) { OnCustomKeyMenuCommand(item); }

void KeyboardDlg::ShowProfileMenu(unsigned buttonId, UINT notifyMessage)
{
    const MUI::MControl* button = GetControl(buttonId);
    if (button == nullptr) return;
    const RECT rect = button->GetRect();
    POINT corner{rect.left, rect.top};
    MUI::ClientToScreen(GetHWND(), &corner);
    // Below the button, or above it where the screen ends first (the buttons sit at the
    // window's lower edge).
    const RECT anchor{corner.x, corner.y, corner.x + RectWidth(rect), corner.y + kMenuOffsetY};
    MUI::MenuWnd menu(GetHWND(), notifyMessage);
    for (const auto& item : kMenuItems) {
        menu.AddItem(static_cast<unsigned>(item.id), GetLanString(item.text));
    }
    menu.Popup(anchor);
}

bool KeyboardDlg::OnProfileChooserClick(unsigned id, unsigned comboId, unsigned menuId,
                                        UINT menuMessage)
{
    if (id == comboId) {
        OnProfileComboChanged(comboId);
        return true;
    }
    if (id == menuId) {
        ShowProfileMenu(menuId, menuMessage);
        return true;
    }
    return false;
}

void KeyboardDlg::OnCustomKeyMenuCommand(int item)
{
    switch (item) {
        case kMenuAdd:
            AddProfile();
            break;
        case kMenuDelete:
            DeleteProfile();
            break;
        case kMenuRename:
            BeginRenameProfile();
            break;
        default:
            break;
    }
}

void KeyboardDlg::ApplyProfile()
{
    RefreshKeyAssignView();
    LoadPerfSettings();
    LoadLightModes();
    keyTables.advTableMask = ADV_TABLE_DKS | ADV_TABLE_PAIR | ADV_TABLE_TOGGLE;
    WriteMacrosToDevice();
    if (WriteProfileKeyMapsToDevice()) {
        // The switch is made: a later write that fails has no profile to go back to.
        profiles.previousProfile = 0;
        WriteUserColorsToDevice();
        WriteLightingToDevice();
        WriteKeyPerfToDevice();
        WriteSettingsToDevice();
        return;
    }

    // The keyboard did not take the whole profile (pulled out, or its answers lost): the profile
    // it held before stays the active one, so that nothing later reads its tables into the
    // new profile's rows.
    const int previous = profiles.previousProfile.exchange(0);
    if (previous <= 0) return;
    ActivateProfile(previous);
    RefreshKeyAssignView();
    LoadPerfSettings();
    LoadLightModes();
    // The keyboard may hold part of the other profile: every table of this one is owed to it.
    // The user learns that the switch was not made, which tells more than that writes are owed.
    worker.unsent.Mark(UnsentTables::kAll);
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    const std::wstring name =
        combos.empty() ? std::wstring() : combos.front()->GetItemText(combos.front()->GetCurSel());
    PostNoticeText(FillText(GetLanString(kSwitchNotMadeText), name), kSwitchNotMadeCaption);
}

void KeyboardDlg::RelabelProfileNames()
{
    const std::vector<MUI::MComboBox*> combos = ProfileCombos();
    if (combos.empty()) return;
    const std::wstring word = GetNameWord(kDefaultNameText);
    for (int i = 0; i < combos.front()->GetItemCount(); ++i) {
        const std::wstring name = ProfileDisplayName(combos.front()->GetItemText(i), word);
        for (MUI::MComboBox* combo : combos) combo->SetItemText(i, name);
    }
}
