/*
 * Sorts the worker's queue codes into overlapping sets, each a plain switch over the enum.
 * IsKeyboardWrite and ClosesWaitDialog hold only device codes, IsStateWrite holds only keyboard
 * writes, and RunsAtExit is the keyboard writes plus calibration. Any code not listed, such as the
 * connect, arrival, probe and software or firmware codes, is false in every set.
 */
#include "app/WorkerCommand.h"

// The reads (load from device, after load, after calibration) and the reload after reset count
// here, though they write nothing.
bool IsDeviceCommand(int code)
{
    switch (code) {
        case QCMD_LOAD_FROM_DEVICE:
        case QCMD_APPLY_PROFILE:
        case QCMD_WRITE_KEYMAP:
        case QCMD_WRITE_MACROS:
        case QCMD_WRITE_LIGHTING:
        case QCMD_WRITE_USER_COLORS:
        case QCMD_FACTORY_RESET:
        case QCMD_RELOAD_AFTER_RESET:
        case QCMD_WRITE_KEY_PERF:
        case QCMD_WRITE_SETTINGS:
        case QCMD_SET_CALIBRATION:
        case QCMD_AFTER_LOAD:
        case QCMD_AFTER_CALIBRATION:
        case QCMD_WRITE_LAYER_KEYMAP:
            return true;
        default:
            return false;
    }
}

// QCMD_RELOAD_AFTER_RESET closes the dialog but is not a keyboard write. QCMD_WRITE_LIGHTING is a
// keyboard write that shows no dialog.
bool ClosesWaitDialog(int code)
{
    switch (code) {
        case QCMD_APPLY_PROFILE:
        case QCMD_WRITE_KEYMAP:
        case QCMD_WRITE_MACROS:
        case QCMD_FACTORY_RESET:
        case QCMD_RELOAD_AFTER_RESET:
        case QCMD_WRITE_LAYER_KEYMAP:
            return true;
        default:
            return false;
    }
}

bool IsKeyboardWrite(int code)
{
    switch (code) {
        case QCMD_APPLY_PROFILE:
        case QCMD_WRITE_KEYMAP:
        case QCMD_WRITE_MACROS:
        case QCMD_WRITE_LIGHTING:
        case QCMD_WRITE_USER_COLORS:
        case QCMD_WRITE_KEY_PERF:
        case QCMD_WRITE_SETTINGS:
        case QCMD_WRITE_LAYER_KEYMAP:
            return true;
        default:
            return false;
    }
}

bool RunsAtExit(int code) { return IsKeyboardWrite(code) || code == QCMD_SET_CALIBRATION; }

// The four codes here are exactly the keyboard writes that lack a wait dialog.
bool IsStateWrite(int code)
{
    switch (code) {
        case QCMD_WRITE_LIGHTING:
        case QCMD_WRITE_USER_COLORS:
        case QCMD_WRITE_KEY_PERF:
        case QCMD_WRITE_SETTINGS:
            return true;
        default:
            return false;
    }
}
