/*
 * Works out each key row's default action per layer and builds the rows that new profiles start
 * with. Base-layer defaults come from the key itself. FN-layer defaults come from the keyboard's
 * own defaults, stored under profile 1 at layer offset 100 once DeviceDefaultsStored finds them,
 * and from function 1 before that. AdoptDeviceDefaults rewrites older profiles once those arrive,
 * and WriteLayerDefault resets and stores a single key.
 */
#include "keys/KeyDefaults.h"

#include "device/KeyMacroType.h"
#include "device/KeyNameTable.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

// What the keys of a new profile's FN layers start with.
constexpr int kFnLayerDefaultFunction = 1;

}  // namespace

void SetBaseLayerDefault(KeyMacroRecord& row)
{
    // For the FN key, macro_value holds FUNC_FN1 instead of its key code; every other key maps to
    // itself.
    const bool fnKey = row.key_code == kFnKeyCode;
    row.macro_type = fnKey ? KMT_FUNCTION : KMT_KEY;
    row.macro_value = fnKey ? FUNC_FN1 : row.key_code;
    row.macro_value2 = 0;
    row.macro_value3 = 0;
    row.macro_desc = KeyNameTable::GetInstance().KeyUsageToName(row.key_code);
}

bool DeviceDefaultsStored(KBDataBase& db)
{
    std::vector<KeyMacroRecord*> stored;
    // Only FN layer 1 of the device defaults is probed, and one stored row there counts as all
    // stored. The records are handed to TakeRecords and only the count is used.
    const int count =
        db.GetLayerKeyMacros(kDeviceDefaultsProfile, kDeviceDefaultLayerOffset + 1, stored);
    TakeRecords(stored);
    return count > 0;
}

void SetLayerDefault(KBDataBase& db, KeyMacroRecord& row)
{
    if (row.fn_layer == 0) {
        SetBaseLayerDefault(row);
        return;
    }
    KeyMacroRecord device;
    // A macro key among the keyboard's defaults is no default a macro key can fall back to.
    if (db.GetKeyMacro(kDeviceDefaultsProfile, row.fn_layer + kDeviceDefaultLayerOffset,
                       row.key_code, device) &&
        device.macro_type != KMT_MACRO) {
        row.macro_type = device.macro_type;
        row.macro_value = device.macro_value;
        row.macro_value2 = device.macro_value2;
        row.macro_value3 = device.macro_value3;
        row.macro_desc = device.macro_desc;
        return;
    }
    // If defaults are stored but give no usable row for this key, the keyboard holds nothing
    // there, hence KMT_NONE. If none are stored yet, the key gets function 1, as in
    // DefaultKeyRows.
    const bool read = DeviceDefaultsStored(db);
    row.macro_type = read ? KMT_NONE : KMT_FUNCTION;
    row.macro_value = read ? 0 : kFnLayerDefaultFunction;
    row.macro_value2 = 0;
    row.macro_value3 = 0;
    row.macro_desc.clear();
}

int PairedKey(const KeyMacroRecord& row, int keyCode)
{
    if (row.macro_type != KMT_RS && row.macro_type != KMT_SOCD && row.macro_type != KMT_OKS) {
        return 0;
    }
    // macro_value2 packs both keys, key1 in the low 16 bits and key2 in the high 16 bits. Example:
    // 0x00160004 on key 0x04 gives 0x16, and on key 0x16 gives 0x04.
    const auto pair = static_cast<uint32_t>(row.macro_value2);
    const int key1 = static_cast<int>(pair & 0xFFFF);
    const int key2 = static_cast<int>(pair >> 16);
    if (keyCode == key1) return key2;
    if (keyCode == key2) return key1;
    return 0;
}

std::vector<KeyMacroRecord> DefaultKeyRows(int profile,
                                           const std::vector<std::pair<int, std::wstring>>& keys)
{
    std::vector<KeyMacroRecord> rows;
    // Exactly keys.size() × 9 rows, with all of layer 0 before layer 1, and so on.
    rows.reserve(keys.size() * kProfileLayerCount);
    for (int layer = 0; layer < kProfileLayerCount; ++layer) {
        for (const auto& [code, name] : keys) {
            KeyMacroRecord row;
            row.profile = profile;
            row.fn_layer = layer;
            row.key_code = code;
            if (layer == 0) {
                // The FN key keeps its FN1 function: as a plain key it would send usage 255
                // and leave the FN layers out of reach.
                row.macro_type = code == kFnKeyCode ? KMT_FUNCTION : KMT_KEY;
                row.macro_value = code == kFnKeyCode ? FUNC_FN1 : code;
                row.macro_desc = name;
            } else {
                row.macro_type = KMT_FUNCTION;
                row.macro_value = kFnLayerDefaultFunction;
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

std::vector<KeyMacroRecord> NewProfileKeyRows(KBDataBase& db, int profile,
                                              const std::vector<std::pair<int, std::wstring>>& keys)
{
    std::vector<KeyMacroRecord> rows = DefaultKeyRows(profile, keys);
    // While no defaults are stored, the rows stay as DefaultKeyRows made them.
    if (!DeviceDefaultsStored(db)) return rows;
    for (KeyMacroRecord& row : rows) {
        if (row.fn_layer > 0) SetLayerDefault(db, row);
    }
    return rows;
}

std::vector<int> AdoptDeviceDefaults(KBDataBase& db)
{
    std::vector<int> changed;
    if (!DeviceDefaultsStored(db)) return changed;
    std::vector<ProfileRecord*> profiles;
    db.GetProfiles(profiles);
    for (const ProfileRecord& profile : TakeRecords(profiles)) {
        std::vector<KeyMacroRecord*> stored;
        db.GetProfileKeyMacros(profile.profile, stored);
        std::vector<KeyMacroRecord> rows;
        bool untouched = true;
        for (KeyMacroRecord& row : TakeRecords(stored)) {
            // Only FN layers 1..8 count; base-layer rows and rows outside the profile's layers are
            // neither checked nor changed.
            if (row.fn_layer < 1 || row.fn_layer >= kProfileLayerCount) continue;
            if (row.macro_type != KMT_FUNCTION || row.macro_value != kFnLayerDefaultFunction ||
                !row.macro_desc.empty()) {
                untouched = false;
                // A single edited FN row keeps the whole profile as it is, so no user choice is
                // overwritten.
                break;
            }
            rows.push_back(std::move(row));
        }
        // A profile with no FN rows at all is neither touched nor reported.
        if (!untouched || rows.empty()) continue;
        for (KeyMacroRecord& row : rows) SetLayerDefault(db, row);
        db.UpdateKeyMacros(std::move(rows));
        changed.push_back(profile.profile);
    }
    return changed;
}

bool WriteLayerDefault(KBDataBase& db, int profile, int layer, int keyCode)
{
    KeyMacroRecord row;
    // The read result is not checked; profile, layer and key are set afterwards either way, so the
    // update targets this key.
    db.GetKeyMacro(profile, layer, keyCode, row);
    row.profile = profile;
    row.fn_layer = layer;
    row.key_code = keyCode;
    SetLayerDefault(db, row);
    return db.UpdateKeyMacro(row);
}
