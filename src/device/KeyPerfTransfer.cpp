/*
 * Moves the per-key performance table between the keyboard and the profile's stored rows.
 * ReadFromDevice and ReadDeviceProfile both end in ReadAt, the first inside batch markers at
 * address 0, the second at a device profile's address. ReadAt decodes each entry into the shared
 * slots and stores the rows that have a key code. WriteToDevice encodes the stored rows into a
 * fresh table and sends it. KeyPerfState is shared by both directions under its mutex: its unread
 * flag, set by an incomplete read, blocks every write until a later read arrives whole.
 */
#include "device/KeyPerfTransfer.h"

#include <array>
#include <map>
#include <span>
#include <vector>

#include "device/DeviceManager.h"
#include "device/ProfileSwitchReport.h"
#include "device/TableRead.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

KeyPerfTransfer::KeyPerfTransfer(DeviceManager& device, KBDataBase& db, const KeyIndexMaps& maps,
                                 KeyPerfState& state)
    : device_(device), db_(db), maps_(maps), state_(state)
{
}

bool KeyPerfTransfer::ReadFromDevice(int profile)
{
    const bool begun = device_.BeginBatch();
    const bool read = ReadAt(profile, 0);
    // EndBatch is the first operand, so it runs even when BeginBatch or the read failed; with
    // begun or read first, a failure would short-circuit and skip the closing marker.
    return device_.EndBatch() && begun && read;
}

bool KeyPerfTransfer::ReadDeviceProfile(int profile, int deviceProfile)
{
    // Only the keyboard's own profiles: another number would wrap the 16-bit address.
    if (profile < 1 || deviceProfile < 0 || deviceProfile >= kDeviceProfiles) return false;
    // The range check keeps deviceProfile at 0..kDeviceProfiles-1, which the static_assert in
    // ProfileSwitchReport.h proves fits in 16 bits, so the cast cannot wrap.
    return ReadAt(profile, static_cast<uint16_t>(deviceProfile * kKeyPerfProfileStride));
}

bool KeyPerfTransfer::ReadAt(int profile, uint16_t base)
{
    const TableRead read = ReadTableChunks(device_, CMD_READ_KEY_PERF, base, kKeyPerfTableBytes);
    // A key whose dead zones read as 0 keeps its own row's dead-zone switch: a slot still
    // holds the key of the profile read before, which may be another one.
    std::map<int, int> deadZoneStates;
    {
        // The profile's stored dead-zone switches, by key code; when two rows share a code, the
        // later one overwrites the earlier in the map.
        std::vector<KeyPerfRecord*> stored;
        db_.GetKeyPerfs(profile, stored);
        for (const KeyPerfRecord& row : TakeRecords(stored)) {
            deadZoneStates[row.key_code] = row.deadzone_state;
        }
    }
    std::vector<KeyPerfRecord> rows;
    {
        // The slots and the unread flag are shared with WriteToDevice, which takes the same mutex,
        // so neither sees the other's half-done work.
        std::lock_guard lock(state_.mutex);
        // Nothing of a table read in part is stored: the next write would send the rows of the
        // missing keys over the keyboard's own.
        state_.unread = !read.Complete();
        if (state_.unread) return false;
        for (int index = 0; index < kKeyPerfKeys; ++index) {
            // Each key's entry sits kKeyPerfEntryBytes apart, in key-index order, starting at byte
            // 0 of the read.
            const size_t at = static_cast<size_t>(index) * kKeyPerfEntryBytes;
            KeyPerfRecord& slot = state_.slots[static_cast<size_t>(index)];
            slot.profile = profile;
            slot.key_code = maps_.CodeAt(index);
            const auto own = deadZoneStates.find(slot.key_code);
            // A key with no stored row starts from switch 0 before its entry is decoded over the
            // slot.
            slot.deadzone_state = own == deadZoneStates.end() ? 0 : own->second;
            DecodeKeyPerf(std::span<const uint8_t, kKeyPerfEntryBytes>(read.bytes.data() + at,
                                                                       kKeyPerfEntryBytes),
                          slot);
            // Every slot is refreshed, but only slots whose index maps to a key code above 0
            // become rows to store.
            if (slot.key_code > 0) rows.push_back(slot);
        }
    }
    // The database is written after the lock is released, from copies of the slots.
    if (!rows.empty()) db_.UpdateKeyPerfs(std::move(rows));
    // Always true here, because an incomplete read has already returned false above.
    return read.Complete();
}

bool KeyPerfTransfer::WriteToDevice(int profile)
{
    if (profile < 1) return false;
    std::vector<KeyPerfRecord*> stored;
    db_.GetKeyPerfs(profile, stored);
    const std::vector<KeyPerfRecord> rows = TakeRecords(stored);
    // An empty profile sends nothing rather than a table of zeros over the keyboard's own.
    if (rows.empty()) return false;

    // Zero-filled, so every key without a stored row is sent as all zeros.
    std::array<uint8_t, kKeyPerfTableBytes> table{};
    {
        std::lock_guard lock(state_.mutex);
        if (state_.unread) return false;
        // Rebuilt on each write, so it holds the switch type of exactly the rows this table
        // carries.
        state_.switchTypeByCode.clear();
        for (const KeyPerfRecord& row : rows) {
            const int index = maps_.IndexOf(row.key_code);
            // A row whose key code has no valid table index is neither encoded nor recorded in
            // switchTypeByCode.
            if (!KeyPerfIndexValid(index)) continue;
            EncodeKeyPerf(row, std::span<uint8_t, kKeyPerfEntryBytes>(
                                   table.data() + static_cast<size_t>(index) * kKeyPerfEntryBytes,
                                   kKeyPerfEntryBytes));
            state_.switchTypeByCode[row.key_code] = row.switch_type;
        }
    }
    // Sent after the lock is released, from the local table.
    return device_.WriteTableBatch(CMD_WRITE_KEY_PERF, 0, table);
}
