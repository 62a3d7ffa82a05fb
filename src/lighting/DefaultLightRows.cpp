/*
 * Builds a profile's default lighting rows and writes them, together with a music layer, through
 * KBDataBase. ModeRow gives every mode the same brightness, speed and colour defaults, plus a
 * control mask taken from ModeFunctions. DefaultLightRows orders the rows as music, modes 0 to 19,
 * mode 22, then off. CreateDefaultLightRows first makes sure the music layer exists, then inserts
 * rows only into a profile that has none, and only then sets the active mode.
 */
#include "lighting/DefaultLightRows.h"

#include <string>

#include "storage/KBDataBase.h"

namespace {

constexpr int kMusicMode = 128;
constexpr int kUserColorMode = 0;
constexpr int kOffMode = 255;
constexpr int kLastListedEffect = 19;
constexpr int kExtraEffect = 22;
// Each mode's caption is the text number 662 + its code (music 661, off none).
constexpr int kCaptionBase = 662;
constexpr int kMusicCaption = 661;

// The controls each mode uses.
unsigned ModeFunctions(int mode)
{
    // Any mode not listed here, such as 4, 9 or the extra effect 22, gets the 0x033 mask.
    switch (mode) {
        case kMusicMode:
            return 0x200;
        case kUserColorMode:
            return 0x111;
        case 1:
        case 5:
            return 0x003;
        case 2:
        case 3:
            return 0x031;
        case 6:
            return 0x037;
        case 7:
            return 0x03B;
        case 8:
            return 0x073;
        case 10:
            return 0x0B3;
        case kOffMode:
            return 0;
        default:
            return 0x033;
    }
}

LightRecord ModeRow(int profile, int mode, int caption)
{
    LightRecord row;
    row.profile = profile;
    // The name holds the caption's number as text. For example, mode 5 gives "667", music gives
    // "661", and off gets "0".
    row.name = std::to_wstring(caption);
    row.mode = mode;
    row.brightness = 100;
    row.speed = 4;
    row.direction = 0;
    row.colorful = 1;
    row.colorindex = 0;
    row.color_value = 255;  // red
    // The mask is unsigned and is cast to fit the record's int field.
    row.config_func = static_cast<int>(ModeFunctions(mode));
    row.reserved = 0;
    row.status = 0;
    return row;
}

constexpr const wchar_t* kMusicLayerName = L"Music";
constexpr int kMusicForegroundMode = 2;
constexpr int kFirstActiveMode = 1;

}  // namespace

std::vector<LightRecord> DefaultLightRows(int profile)
{
    std::vector<LightRecord> rows;
    rows.push_back(ModeRow(profile, kMusicMode, kMusicCaption));
    // The inclusive bound yields 20 rows, for modes 0 to 19. With the music, extra and off rows,
    // the list holds 23 rows.
    for (int mode = kUserColorMode; mode <= kLastListedEffect; ++mode) {
        rows.push_back(ModeRow(profile, mode, kCaptionBase + mode));
    }
    rows.push_back(ModeRow(profile, kExtraEffect, kCaptionBase + kExtraEffect));
    rows.push_back(ModeRow(profile, kOffMode, 0));
    return rows;
}

bool CreateDefaultLightRows(KBDataBase& db, int profile)
{
    // Thanks to short-circuiting, the layer is inserted only when the profile has none. An insert
    // result of zero or less counts as failure.
    if (db.GetMusicLayerCount(profile) < 1 &&
        db.InsertMusicLayer(profile, kMusicLayerName, kMusicForegroundMode) <= 0) {
        return false;
    }
    // A profile that already has lights returns true with its rows and active mode untouched, so
    // defaults are never inserted twice.
    if (db.GetLightCount(profile) >= 1) return true;
    // The active mode is set only after the insert succeeded; `&&` skips it when the insert fails.
    return db.InsertLights(DefaultLightRows(profile)) > 0 &&
           db.SetActiveLightMode(profile, kFirstActiveMode);
}
