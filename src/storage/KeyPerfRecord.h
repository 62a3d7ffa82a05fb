// A row of t_key_perf_data: one key's switch settings in one profile.
#pragma once

#include <cstdint>

// The distances are slider positions of the keyboard model's precision (steps): millimetres =
// position x step / 100, the step being in 0.01 mm (MUI::PRECISION::Step(), 2 for most models).
struct KeyPerfRecord {
    int32_t perf_id = 0;
    int32_t profile = 0;
    int32_t key_code = 0;
    int32_t switch_type = 0;       // 0..23; SwitchTravel gives its full travel in 0.01 mm
    int32_t key_mode = 0;          // rapid-trigger mode
    int32_t key_actuation = 0;     // steps
    int32_t rt_press = 0;          // steps
    int32_t rt_release = 0;        // steps
    int32_t deadzone_state = 0;    // 1: the dead zones below are in force
    int32_t press_deadzone = 0;    // steps from the top of the travel
    int32_t release_deadzone = 0;  // steps from the bottom of the travel
};
