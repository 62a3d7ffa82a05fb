// Writes every macro of the database to the keyboard as one macro image. Worker thread.
#pragma once

class DeviceManager;
class KBDataBase;

// One batch with the image's used bytes in chunks of up to 56, the last one shorter (of 0 bytes
// when the used length is a multiple of 56), which ends the image on the keyboard. Macros that do
// not fit the image are not written at all: false, and nothing is sent. True only when every
// exchange passed.
bool WriteMacrosToKeyboard(DeviceManager& device, KBDataBase& db);
