// Whether the database reads of the worker step under way all succeeded. A table built from a
// read that failed is not what is stored (a failed read gives no rows, and the table would be
// made of defaults), so the keyboard is not given it: the step's device requests are refused
// (DeviceManager::SetWriteGate), which leaves the tables owed and written again later, once the
// database answers. Worker thread (or the thread running a step by hand).
#pragma once

class StepReadWatch {
public:
    // Opened by each worker step for its length.
    StepReadWatch();
    ~StepReadWatch();
    StepReadWatch(const StepReadWatch&) = delete;
    StepReadWatch& operator=(const StepReadWatch&) = delete;

    // The device's write gate: true outside a step, and inside one while no database read of
    // this thread failed since the step began.
    static bool ReadsSound();
};
