/*
 * Supplies the key-action decoder's captions from the language texts: mouse actions through a
 * fixed table of text numbers, consumer usages through their media tile's caption, and the
 * base-layer function through its palette tile's text.
 */
#include "app/KeyActionTexts.h"

#include "app/Language.h"
#include "device/KeyMacroType.h"
#include "keys/KeyPalette.h"

int MouseActionTextId(int action)
{
    switch (action) {
        case MOUSE_LEFT:
            return 151;
        case MOUSE_MIDDLE:
            return 152;
        case MOUSE_RIGHT:
            return 153;
        case MOUSE_DOUBLE_CLICK:
            return 154;
        case MOUSE_WHEEL_UP:
            return 157;
        case MOUSE_WHEEL_DOWN:
            return 158;
        case MOUSE_BUTTON5:
            return 155;
        case MOUSE_BUTTON4:
            return 156;
        default:
            return 0;
    }
}

std::wstring ConsumerLanguageCaption(int usage)
{
    const int textId = MediaTileText(usage);
    // A usage with no media tile gets an empty caption, with no text lookup made.
    if (textId == 0) return {};
    std::wstring caption = PaletteCaptionText(GetLanString(textId));
    for (wchar_t& c : caption) {
        if (c == L'\n') c = L' ';
    }
    return caption;
}

KeyActionTexts LanguageKeyActionTexts()
{
    return {
        [](int action) { return GetLanString(MouseActionTextId(action)); },
        ConsumerLanguageCaption,
        [](int code) {
            // Every function code other than the base layer gets an empty caption.
            return code == FUNC_BASE_LAYER ? GetLanString(kBaseLayerText) : std::wstring();
        },
    };
}
