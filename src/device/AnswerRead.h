// Reading one report from a keyboard interface, for the exchanges and the probe of a scan.
#pragma once

#include <array>
#include <cstdint>

#include "device/DeviceReport.h"
#include "platform/hid/HidSeam.h"

// One input report as delivered, into a cleared answer: the bytes read, 0 on time-out, -1 when
// the device is gone.
int ReadAnswer(hid::HidDevice& device, std::array<uint8_t, REPORT_SIZE>& answer, int timeoutMs);
