/*
 * Builds the performance rows a new profile starts with: one per key code, in the given order,
 * each with the same switch type, mode, actuation and rapid-trigger distances.
 */
#include "keys/KeyPerfDefaults.h"

namespace {

constexpr int kSwitchType = 3;
constexpr int kRapidTrigger = 1;
constexpr int kActuation = 75;            // slider steps
constexpr int kRapidTriggerDistance = 5;  // slider steps

}  // namespace

std::vector<KeyPerfRecord> DefaultKeyPerfRows(int profile, const std::vector<int>& keyCodes)
{
    std::vector<KeyPerfRecord> rows;
    rows.reserve(keyCodes.size());
    for (const int code : keyCodes) {
        KeyPerfRecord row;
        row.profile = profile;
        row.key_code = code;
        row.switch_type = kSwitchType;
        row.key_mode = kRapidTrigger;
        row.key_actuation = kActuation;
        // Press and release use the same distance.
        row.rt_press = kRapidTriggerDistance;
        row.rt_release = kRapidTriggerDistance;
        rows.push_back(row);
    }
    return rows;
}
