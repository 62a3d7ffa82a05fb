// The advanced-key editor's values: loading a stored key into its page and saving the page.
#include <cstdio>
#include <vector>

#include "keys/AdvKeyEditorIds.h"
#include "keys/AdvKeyEditorMessages.h"
#include "keys/CustomKeyDKSDlg.h"
#include "platform/mui/CRadioButton.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/KeyDKSCtrl.h"
#include "platform/mui/KeyMTCtrl.h"
#include "platform/mui/MText.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

using namespace AdvKeyEditorId;

// Text numbers of the message box shown when the database refuses a save.
constexpr int kSaveFailedText = 1101;
constexpr int kSaveFailedCaption = 1102;
// Bits 4 and 5 of key1_value hold the start mode of SOCD and OKS keys; bit 0 is set on every save
// of those types.
constexpr int kModeMask = 0x30;

int Low(int value) { return value & 0xFFFF; }
int High(int value) { return (value >> 16) & 0xFFFF; }
// Puts one 16-bit distance into both halves: 20 becomes 0x00140014; Low and High then read 20
// each, which LoadValues takes to mean the distance is not split.
int Both(int distance) { return (distance & 0xFFFF) * 0x10001; }

bool IsChecked(const MUI::MDialog& dialog, unsigned id)
{
    // A control missing from the page counts as unchecked.
    const auto* button = dialog.GetControlAs<MUI::CCheckButton>(id);
    return button != nullptr && button->GetCheck();
}

void Check(MUI::MDialog& dialog, unsigned id)
{
    // Does nothing when the id is not a radio on this page.
    if (auto* radio = dialog.GetControlAs<MUI::CRadioButton>(id)) radio->SetCheck(true);
}

// The non-empty binding captions in row order, joined by "+".
std::wstring JoinedNames(const std::vector<MUI::KeyCell>& cells, size_t count)
{
    // Captions "A", "", "C" join to "A+C"; rows past count or past the end of cells are ignored.
    std::wstring joined;
    for (size_t i = 0; i < count && i < cells.size(); ++i) {
        if (cells[i].caption.empty()) continue;
        if (!joined.empty()) joined += L"+";
        joined += cells[i].caption;
    }
    return joined;
}

}  // namespace

int CustomKeyDKSDlg::GetSocdModeBits() const
{
    for (unsigned id = kSocdModeFirst; id <= kSocdModeLast; ++id) {
        // Row r gives r * 16, e.g. the third row gives 32 (0x20); with none checked the result 0
        // matches the first row.
        if (IsChecked(*this, id)) return static_cast<int>(id - kSocdModeFirst) * 16;
    }
    return 0;
}

int CustomKeyDKSDlg::GetOksModeBits() const
{
    for (unsigned id = kOksModeFirst; id <= kOksModeLast; ++id) {
        // Shifted by one against the SOCD rows, so every checked row yields a non-zero mode: row 0
        // gives 16, row 2 gives 48; 0 means none is checked.
        if (IsChecked(*this, id)) return static_cast<int>(id - kOksModeFirst + 1) * 16;
    }
    return 0;
}

void CustomKeyDKSDlg::LoadValues()
{
    // A key without a database id (a new one) has nothing to load; a missing record also leaves
    // the page's defaults.
    if (macroId_ <= 0) return;
    KBDataBase& db = KBDataBase::GetInstance();
    MagneticKeyRecord key;
    if (!db.GetMagneticKey(macroId_, key)) return;
    switch (type_) {
        case kTypeDks: {
            auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks);
            if (dks == nullptr) return;
            // Each trigger point takes one byte, two per field: key1_value 0x140A gives points 10
            // and 20.
            const int points[] = {key.key1_value & 0xFF, (key.key1_value >> 8) & 0xFF,
                                  key.key2_value & 0xFF, (key.key2_value >> 8) & 0xFF};
            for (int k = 0; k < 4; ++k)
                dks->SetItemValue(MUI::KeyDKSCtrl::kFirstPoint + k, points[k]);
            std::vector<KeyItemRecord*> stored;
            db.GetKeyItems(macroId_, stored);
            const std::vector<KeyItemRecord> items = TakeRecords(stored);
            // A set of fewer than four rows fills the rows it has; the others stay empty.
            for (size_t row = 0; row < items.size() && row < MUI::KeyDKSCtrl::kBindingRows; ++row) {
                const int index = static_cast<int>(row);
                dks->SetItem(index, items[row].key_name, items[row].key_value, 0);
                dks->SetItemState(
                    MUI::KeyDKSCtrl::kFirstStateIndex + MUI::KeyDKSCtrl::kStateIndexStep * index,
                    items[row].trigger_state1);
            }
            return;
        }
        case kTypeMt:
        case kTypeTgl: {
            auto* mt = GetControlAs<MUI::KeyMTCtrl>(kMt);
            if (mt == nullptr) return;
            mt->SetItem(0, key.key1_name, key.key1_value, 0);
            if (type_ == kTypeMt) {
                mt->SetItem(1, key.key2_name, key.key2_value, 0);
                // The slider gets whole 10 ms steps and its label is bypassed (label id 0) so the
                // stored time is written exactly: 255 ms puts the slider at 25 but reads 255ms.
                SetSlider(kHoldSlider, 0, key.reserved / kHoldStepMs);
                if (auto* label = GetControlAs<MUI::MText>(kHoldLabel)) {
                    char text[32];
                    std::snprintf(text, sizeof text, "%dms", key.reserved);
                    label->SetTitle(
                        std::wstring(text, text + std::char_traits<char>::length(text)));
                }
            }
            return;
        }
        case kTypeRs:
            // A stored distance is shown only when both halves agree; otherwise the slider keeps
            // its default.
            if (Low(key.key2_value) == High(key.key2_value)) {
                SetSlider(kRsDistance, kRsDistanceLabel, Low(key.key2_value));
            }
            SetSlider(kRsActuation, kRsActuationLabel, key.reserved);
            return;
        case kTypeSocd: {
            const int mode = (key.key1_value & kModeMask) >> 4;
            // Nothing above the low four bits means no mode bits, so the first row; otherwise 0x21
            // gives mode 2 and checks the third row.
            if (key.key1_value <= 15) {
                Check(*this, kSocdModeFirst);
            } else {
                Check(*this, kSocdModeFirst + static_cast<unsigned>(mode));
            }
            // Differing halves mean separate press (low) and release (high) distances: 0x00140028
            // gives press 40 and release 20.
            const bool split = Low(key.key2_value) != High(key.key2_value);
            if (auto* button = GetControlAs<MUI::CSwitchButton>(kSocdSplit))
                button->SetCheck(split);
            if (split) {
                SetSlider(kSocdPress, kSocdPressLabel, Low(key.key2_value));
                SetSlider(kSocdRelease, kSocdReleaseLabel, High(key.key2_value));
            } else {
                SetSlider(kSocdDistance, kSocdDistanceLabel, Low(key.key2_value));
            }
            // Run after the switch takes its loaded state.
            OnSocdSplitSwitch();
            SetSlider(kSocdActuation, kSocdActuationLabel, key.reserved);
            return;
        }
        case kTypeOks: {
            const int mode = (key.key1_value & kModeMask) >> 4;
            // Mode 1..3 checks the row one below it; mode 0 keeps the first row, which the page
            // checks at creation.
            if (mode >= 1) Check(*this, kOksModeFirst + static_cast<unsigned>(mode - 1));
            if (Low(key.key2_value) == High(key.key2_value)) {
                SetSlider(kOksDistance, kOksDistanceLabel, Low(key.key2_value));
            }
            SetSlider(kOksActuation, kOksActuationLabel, key.reserved);
            return;
        }
        default:
            return;
    }
}

int CustomKeyDKSDlg::SaveAdvKey()
{
    MagneticKeyRecord key;
    key.profile = profile_;
    key.key_value = static_cast<int32_t>(keyValue_);
    key.fn_layer = 0;
    key.macro_type = type_ + kTypeOffset;
    std::vector<MUI::KeyCell> cells;
    switch (type_) {
        case kTypeDks: {
            const auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks);
            if (dks == nullptr) return 0;
            cells = dks->GetItems();
            const auto point = [&](int k) {
                return cells[static_cast<size_t>(MUI::KeyDKSCtrl::kFirstPoint + k)].value & 0xFF;
            };
            // Points back into bytes, the reverse of LoadValues: points 10 and 20 give 20 << 8 |
            // 10 = 0x140A.
            key.key1_value = point(1) << 8 | point(0);
            key.key2_value = point(3) << 8 | point(2);
            key.key1_name = JoinedNames(cells, MUI::KeyDKSCtrl::kBindingRows);
            // For DKS, reserved carries the key itself, not a time or an actuation point.
            key.reserved = static_cast<int32_t>(keyValue_);
            break;
        }
        case kTypeMt:
        case kTypeTgl: {
            const auto* mt = GetControlAs<MUI::KeyMTCtrl>(kMt);
            if (mt == nullptr) return 0;
            cells = mt->GetItems();
            const size_t needed = type_ == kTypeMt ? 2 : 1;
            // Returning 0 here writes nothing and shows no message: MT needs both cells filled,
            // TGL its one cell.
            if (cells.size() < needed) return 0;
            for (size_t i = 0; i < needed; ++i) {
                if (cells[i].caption.empty()) return 0;  // the editor stays open
            }
            key.key1_value = cells[0].value;
            key.key1_name = cells[0].caption;
            if (type_ == kTypeMt) {
                key.key2_value = cells[1].value;
                key.key2_name = cells[1].caption;
                // Slider steps back to milliseconds: 20 steps store 200.
                key.reserved = SliderPos(kHoldSlider) * kHoldStepMs;
            }
            break;
        }
        case kTypeRs:
            key.key1_value = 1;
            key.key2_value = Both(SliderPos(kRsDistance));
            key.reserved = SliderPos(kRsActuation);
            break;
        case kTypeSocd:
            // Mask 0xF1 keeps bits 4..7 and bit 0, then bit 0 is set: the third SOCD row gives
            // 0x20 | 1 = 0x21.
            key.key1_value = (GetSocdModeBits() & 0xF1) | 1;
            // Split keeps release in the high half and press in the low half, press 40 and release
            // 20 giving 0x00140028, the layout LoadValues reads back.
            key.key2_value =
                IsChecked(*this, kSocdSplit)
                    ? (SliderPos(kSocdRelease) & 0xFFFF) << 16 | (SliderPos(kSocdPress) & 0xFFFF)
                    : Both(SliderPos(kSocdDistance));
            key.reserved = SliderPos(kSocdActuation);
            break;
        case kTypeOks:
            key.key1_value = (GetOksModeBits() & 0xF1) | 1;
            key.key2_value = Both(SliderPos(kOksDistance));
            key.reserved = SliderPos(kOksActuation);
            break;
        default:
            return 0;
    }
    // On refusal the editor stays open with its values after the message box.
    if (!SaveRecord(key)) {
        services_.messageBox(GetHWND(), services_.text(kSaveFailedText),
                             services_.text(kSaveFailedCaption));
        return 0;
    }
    // macroId_ now holds the id SaveRecord assigned, so a new key reports its fresh id; the window
    // only hides, because the owner destroys it when handling the message.
    PostToOwner(WM_ADVKEY_SAVED, macroId_);
    closing_ = true;
    ShowWindow(SW_HIDE);
    return 1;
}

bool CustomKeyDKSDlg::SaveRecord(MagneticKeyRecord& key)
{
    KBDataBase& db = KBDataBase::GetInstance();
    // Works on a copy so macroId_ changes only when the whole write is kept; a failure leaves a
    // new key new.
    int id = macroId_;
    // The key and a DKS key's four bindings are kept together or not at all.
    const bool kept = db.WriteTogether([&] {
        // An id below 1 means a new key: insert it, and an id below 1 coming back means failure.
        if (id < 1) {
            id = db.InsertMagneticKey(key);
            if (id < 1) return false;
        } else if (!db.UpdateMagneticKey(id, key)) {
            return false;
        }
        if (type_ != kTypeDks) return true;
        const auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks);
        if (dks == nullptr) return false;
        const std::vector<MUI::KeyCell> cells = dks->GetItems();
        // Old bindings are deleted first, so the rows inserted next replace them rather than add
        // to them.
        if (!db.DeleteKeyItems(id)) return false;
        for (int row = 0; row < MUI::KeyDKSCtrl::kBindingRows; ++row) {
            KeyItemRecord item;
            item.macro_id = id;
            item.trigger_state1 = dks->GetItemState(MUI::KeyDKSCtrl::kFirstStateIndex +
                                                    MUI::KeyDKSCtrl::kStateIndexStep * row);
            item.key_value = cells[static_cast<size_t>(row)].value;
            item.key_name = cells[static_cast<size_t>(row)].caption;
            if (db.InsertKeyItem(item) < 1) return false;
        }
        return true;
    });
    if (kept) macroId_ = id;
    return kept;
}
