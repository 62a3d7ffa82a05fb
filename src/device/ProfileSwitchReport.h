// The report the keyboard sends by itself when the user switches layer or profile on it
// (kind 0xA1), as delivered with the report id removed: byte 1 the FN layer now active
// (0 the standard layer), byte 2 the keyboard's profile now active.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "device/DeviceKeyPerf.h"

inline constexpr uint8_t kProfileSwitchReportKind = 0xA1;
// The layers of the keyboard's key tables (0 the standard layer).
inline constexpr int kDeviceKeyLayers = 8;
// The keyboard's own profiles. The keyboard holds one performance table for all of them; after
// a switch the table is read at profile x 1024, an address the keyboard takes modulo 1024, so
// every profile's read reaches the same bytes.
inline constexpr int kDeviceProfiles = 4;

static_assert((kDeviceProfiles - 1) * kKeyPerfProfileStride + kKeyPerfTableBytes <= 0x10000,
              "every device profile's read address fits in 16 bits");

struct ProfileSwitch {
    int layer = 0;
    int deviceProfile = 0;
};

// The layer and profile; nothing for a report of another kind, or naming a layer the key
// tables do not have or a profile the keyboard does not have.
std::optional<ProfileSwitch> DecodeProfileSwitchReport(std::span<const uint8_t> report);
