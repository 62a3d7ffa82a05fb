/*
 * Builds the keyboard's macro image. A header holds one 2-byte little-endian start offset per
 * macro slot, and each step after kMacroStepsStart occupies kMacroStepBytes. Those bytes are a
 * little-endian delay word, then a flag byte and a key byte. EncodeMacroStep turns a stored step
 * into the flag and key; KeyStep picks the plain-key, modifier or ordinary-key form through
 * KeyNameTable. BuildMacroImage lays macros out in the given order and records whether they all
 * fit and how many bytes to send.
 */
#include "device/MacroImage.h"

#include <algorithm>

#include "device/KeyNameTable.h"

namespace {

constexpr int kStepKeyDown = 2;
constexpr int kStepKeyUp = 3;
constexpr int kStepMouseDown = 4;
constexpr int kStepMouseUp = 5;
constexpr uint8_t kFlagModifier = 0x01;
constexpr uint8_t kFlagKey = 0x02;
constexpr uint8_t kFlagPress = 0x40;
constexpr uint8_t kFlagMouse = 0x80;
constexpr size_t kMinUsed = kMacroStepsStart + kMacroStepBytes;
constexpr int kLongestDelay = 0xFFFF;  // ms

// Low byte first: 0x1234 is written as 0x34 then 0x12; bits above 16 are dropped.
void PutWord(uint8_t* at, size_t value)
{
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>((value >> 8) & 0xFF);
}

std::array<uint8_t, 2> KeyStep(int value, uint8_t press)
{
    const KeyNameTable& names = KeyNameTable::GetInstance();
    // A value carrying kMacroPlainKeyFlag keeps only its low byte, which is translated from a
    // virtual key to a usage.
    if ((value & kMacroPlainKeyFlag) != 0) {
        return {static_cast<uint8_t>(press | kFlagKey),
                static_cast<uint8_t>(names.VirtualKeyToUsage(value & 0xFF))};
    }
    // 0xE0..0xE7 are the HID modifier usages (left Control through right GUI); they are sent as a
    // modifier bit, not as a usage.
    if (value >= 0xE0 && value <= 0xE7) {
        return {static_cast<uint8_t>(press | kFlagModifier),
                static_cast<uint8_t>(names.ModifierUsageToBit(value))};
    }
    return {static_cast<uint8_t>(press | kFlagKey),
            static_cast<uint8_t>(names.VirtualKeyToUsage(value))};
}

}  // namespace

std::array<uint8_t, 2> EncodeMacroStep(const MacroStepRecord& step)
{
    // Mouse steps send the low byte of the value unchanged as the key byte.
    const auto low = static_cast<uint8_t>(step.value & 0xFF);
    switch (step.type) {
        case kStepKeyDown:
            return KeyStep(step.value, kFlagPress);
        case kStepKeyUp:
            return KeyStep(step.value, 0);
        case kStepMouseDown:
            return {kFlagMouse | kFlagPress | kFlagKey, low};
        case kStepMouseUp:
            return {kFlagMouse | kFlagKey, low};
        default:
            // A step type without an encoding becomes flag 0 and key 0, but it still occupies a
            // step in the image.
            return {0, 0};
    }
}

MacroImage BuildMacroImage(const std::vector<std::vector<MacroStepRecord>>& macros)
{
    MacroImage image;
    size_t total = 0;
    for (const auto& steps : macros) total += steps.size();
    // fits is computed from the counts alone; the image below is built whether or not it fits.
    image.fits = macros.size() <= kMacroImageMacros && total <= kMacroImageMaxSteps;
    // Each header slot first points at the start of the step area, so slots past the last given
    // macro still hold a valid offset.
    for (int n = 0; n < kMacroImageMacros; ++n) PutWord(&image.bytes[n * 2], kMacroStepsStart);

    size_t position = kMacroStepsStart;
    for (size_t n = 0; n < macros.size() && n < kMacroImageMacros; ++n) {
        // An empty macro gets the same offset as the macro after it, since position does not
        // advance.
        PutWord(&image.bytes[n * 2], position);
        const auto& steps = macros[n];
        for (size_t s = 0; s < steps.size(); ++s) {
            // A step that would run past the image is dropped, along with the rest of that macro;
            // later macros still get a header offset, at the end.
            if (position + kMacroStepBytes > kMacroImageBytes) break;
            uint8_t* at = &image.bytes[position];
            // A delay of 0 is sent as 1 ms, and 70000 as 65535.
            PutWord(at, static_cast<size_t>(std::clamp(steps[s].delay_time, 1, kLongestDelay)));
            const auto [flag, key] = EncodeMacroStep(steps[s]);
            // Only a macro whose last step is a key-up gets kMacroLastKeyUpMark, and only on that
            // step.
            const bool lastKeyUp = s + 1 == steps.size() && steps[s].type == kStepKeyUp;
            at[2] = lastKeyUp ? static_cast<uint8_t>(flag | kMacroLastKeyUpMark) : flag;
            at[3] = key;
            position += kMacroStepBytes;
        }
    }
    // An image with no steps is still sent as the header plus one step's bytes.
    image.used = position < kMinUsed ? kMinUsed : position;
    return image;
}
