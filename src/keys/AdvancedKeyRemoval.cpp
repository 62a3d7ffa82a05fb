/*
 * Removes an advanced key from a profile. It finds every non-default-layer row bound to the key,
 * plus any pair partner with no action of its own, and gives each its layer default. The record is
 * deleted before those defaults are written. It also gathers what the caller must resend: the
 * table bits, the layer mask and the pair keys. ReleaseAdvancedKey and ResetKeyRow reach the same
 * removal, starting from a single key's row.
 */
#include "keys/AdvancedKeyRemoval.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <utility>

#include "device/AdvancedKeyTables.h"
#include "device/KeyMacroType.h"
#include "keys/KeyDefaults.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

// The two keys of a pair packed as key2 << 16 | key1.
std::pair<int, int> PairKeys(int packed)
{
    // Going through uint32_t makes the shift unsigned: 0x00050003 gives key1 3 and key2 5.
    const auto pair = static_cast<uint32_t>(packed);
    return {static_cast<int>(pair & 0xFFFF), static_cast<int>(pair >> 16)};
}

}  // namespace

bool RemoveAdvancedKey(KBDataBase& db, int profile, int macroId, AdvancedKeyRemoval& removal)
{
    MagneticKeyRecord key;
    const bool known = db.GetMagneticKey(macroId, key);
    std::vector<KeyMacroRecord*> stored;
    db.GetProfileKeyMacros(profile, stored);
    const std::vector<KeyMacroRecord> rows = TakeRecords(stored);

    // (layer, key code) of every row to give its default.
    std::set<std::pair<int, int>> targets;
    std::set<int> pairKeys;
    for (const KeyMacroRecord& row : rows) {
        // Rows at or beyond kDeviceDefaultLayerOffset are left alone; only rows bound to this
        // macro id count.
        if (!IsAdvancedType(row.macro_type) || row.macro_value != macroId ||
            row.fn_layer >= kDeviceDefaultLayerOffset) {
            continue;
        }
        targets.emplace(row.fn_layer, row.key_code);
        removal.tableBits |= AdvTableBitOf(row.macro_type);
        const int partner = PairedKey(row, row.key_code);
        if (partner <= 0) continue;
        pairKeys.insert(row.key_code);
        pairKeys.insert(partner);
        // The half an OKS left unbound holds no action of its own; one given another action
        // since keeps it.
        const auto other = std::find_if(rows.begin(), rows.end(), [&](const auto& r) {
            return r.fn_layer == row.fn_layer && r.key_code == partner;
        });
        // A partner with no row at all, or with an action of its own, is not reset.
        if (other != rows.end() && other->macro_type == KMT_NONE) {
            targets.emplace(row.fn_layer, partner);
        }
    }
    if (known) {
        // Counted even when no row was bound, so the record's own table is resent.
        removal.tableBits |= AdvTableBitOf(key.macro_type);
        if (IsPairType(key.macro_type)) {
            const auto [key1, key2] = PairKeys(key.key_value);
            for (const int half : {key1, key2}) {
                if (half > 0) pairKeys.insert(half);
            }
        }
    }
    // Deleted before the defaults are written; a failure anywhere returns false with removal
    // already partly filled.
    if (!db.DeleteMagneticKey(macroId)) return false;
    for (const auto& [layer, code] : targets) {
        if (!WriteLayerDefault(db, profile, layer, code)) return false;
        // Layers outside 0..31 are reset but cannot appear in the 32-bit mask.
        if (layer >= 0 && layer < 32) removal.layers |= 1u << layer;
    }
    for (const int code : pairKeys) {
        // removal may carry keys from earlier calls; each key is added only once.
        if (std::find(removal.pairKeys.begin(), removal.pairKeys.end(), code) ==
            removal.pairKeys.end())
            removal.pairKeys.push_back(code);
    }
    return true;
}

bool ReleaseAdvancedKey(KBDataBase& db, int profile, int layer, int keyCode,
                        AdvancedKeyRemoval& removal)
{
    KeyMacroRecord row;
    if (!db.GetKeyMacro(profile, layer, keyCode, row) || !IsAdvancedType(row.macro_type)) {
        // No row, or a row that is not advanced, counts as success and changes nothing.
        return true;
    }
    return RemoveAdvancedKey(db, profile, row.macro_value, removal);
}

bool ResetKeyRow(KBDataBase& db, int profile, int layer, int keyCode, AdvancedKeyRemoval& removal)
{
    // The default is written only after the release succeeds.
    return ReleaseAdvancedKey(db, profile, layer, keyCode, removal) &&
           WriteLayerDefault(db, profile, layer, keyCode);
}
