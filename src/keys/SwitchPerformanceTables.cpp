/*
 * Looks up fixed performance values and rescales slider positions. Switch travel and the default
 * dead zone are read by switch type, and a type outside the table gets a fallback. A precision
 * record is chosen by model id, and preset values by preset id. The functions share no state, and
 * all their data are compile-time constants.
 */
#include "keys/SwitchPerformanceTables.h"

#include <array>
#include <iterator>

namespace {

// Indexed by switch type, in the same 0.01 mm units as the default: type 8 gives 340, type 9 gives
// 400.
constexpr std::array<int, 24> kSwitchTravelTable = {400, 330, 330, 400, 400, 330, 330, 330,
                                                    340, 400, 330, 330, 330, 330, 340, 330,
                                                    330, 330, 330, 400, 330, 330, 330, 330};
constexpr int kDefaultTravel = 400;  // 0.01 mm
// Dead zones in slider steps.
constexpr std::array<int, 5> kDeadZoneDefaultTable = {12, 12, 12, 12, 12};
constexpr int kDeadZoneBeyondTable = 12;

constexpr MUI::PRECISION kStandardPrecision{{2, 2, 1, 5, 1, 110, 25}};
constexpr MUI::PRECISION kFinePrecision{{1, 1, 1, 10, 1, 220, 50}};
constexpr MUI::PRECISION kCoarsePrecision{{10, 2, 5, 5, 5, 110, 25}};

constexpr struct {
    int id;
    PerfPresetValues values;
} kPresets[] = {
    {PERF_PRESET_GAMING, {1, 75, 5, 5}},
    {PERF_PRESET_FAST, {1, 50, 5, 5}},
    {PERF_PRESET_OFFICE, {0, 90, 0, 0}},
};

}  // namespace

int SwitchTravel(int switchType)
{
    // Casting the size to int keeps the comparison signed, so a negative type falls back instead
    // of wrapping to a huge index.
    if (switchType < 0 || switchType >= static_cast<int>(kSwitchTravelTable.size())) {
        return kDefaultTravel;
    }
    return kSwitchTravelTable[static_cast<size_t>(switchType)];
}

int DeadZoneDefault(int switchType)
{
    // Types 5 and up, and negative types, take the beyond-table value, which equals every entry in
    // the table.
    if (switchType < 0 || switchType >= static_cast<int>(kDeadZoneDefaultTable.size())) {
        return kDeadZoneBeyondTable;
    }
    return kDeadZoneDefaultTable[static_cast<size_t>(switchType)];
}

MUI::PRECISION SwitchPrecisionOf(int modelId)
{
    // Only ids 103, 105 and 107 get the fine record, and only 104 and 106 get the coarse one. Any
    // other id, known or not, gets the standard record.
    switch (modelId) {
        case 103:
        case 105:
        case 107:
            return kFinePrecision;
        case 104:
        case 106:
            return kCoarsePrecision;
        default:
            return kStandardPrecision;
    }
}

bool PerfPresetOf(int presetId, PerfPresetValues& values)
{
    // Linear search where the first matching id wins; on a miss `values` is left untouched.
    for (const auto& preset : kPresets) {
        if (preset.id == presetId) {
            values = preset.values;
            return true;
        }
    }
    return false;
}

int RescalePosition(int position, int oldStep, int newStep)
{
    // A zero or negative new step would divide by zero or flip the sign, so the position comes
    // back unchanged. Example: position 25 with old step 2 and new step 1 gives 50; position 25
    // with old step 1 and new step 2 gives 12.5, which truncates to 12.
    if (newStep <= 0) return position;
    const float scaled =
        static_cast<float>(position) * static_cast<float>(oldStep) / static_cast<float>(newStep);
    return static_cast<int>(scaled);
}
