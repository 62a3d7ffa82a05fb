/*
 * Checks that the captions LanguageKeyActionTexts builds follow CurrentLanguageId, using the
 * language texts in the data folder of the source tree named by TV_SOURCE_DIR.
 */
#include "app/KeyActionTexts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/Environment.h"
#include "app/Language.h"
#include "device/KeyMacroType.h"
#include "platform/text/Utf8.h"

namespace {

TEST(KeyActionTexts, MouseCaptionsAreTheLanguageTexts)
{
    // Captions of mouse actions come from the shipped English texts.
    SetModuleFolder(text::Utf8ToWide(std::string(std::getenv("TV_SOURCE_DIR")) + "/data/"));
    CurrentLanguageId = 1033;
    const KeyActionTexts texts = LanguageKeyActionTexts();
    for (int action = MOUSE_LEFT; action <= MOUSE_BUTTON4; ++action) {
        const std::wstring text = GetLanString(MouseActionTextId(action));
        EXPECT_FALSE(text.empty()) << "action " << action;
        EXPECT_EQ(texts.mouseCaption(action), text);
    }
    // Fixed ids: MouseActionTextId gives 156 for MOUSE_BUTTON4 and 0 for action 9.
    EXPECT_EQ(MouseActionTextId(MOUSE_BUTTON4), 156);
    EXPECT_EQ(MouseActionTextId(9), 0);
}

TEST(KeyActionTexts, ConsumerAndBaseLayerCaptionsFollowTheLanguage)
{
    // English gives the decoder's own names; Chinese its media tiles' texts, on one line.
    SetModuleFolder(text::Utf8ToWide(std::string(std::getenv("TV_SOURCE_DIR")) + "/data/"));
    const struct {
        int language;
        int usage;
        const wchar_t* caption;
    } cases[] = {
        {1033, 0xE2, L"Mute"},
        {1033, 0x6F, L"Screen Bright+"},
        {1033, 0x223, L"Web Home"},
        {2052, 0xE2, L"\u9759\u97F3"},
        {2052, 0xEA, L"\u97F3\u91CF-"},
        {2052, 0x6F, L"\u5C4F\u5E55 \u4EAE\u5EA6+"},
        {1033, 0x999, L""},
    };
    // The last case expects an empty caption for usage 0x999, which has no text.
    for (const auto& c : cases) {
        CurrentLanguageId = c.language;
        const KeyActionTexts texts = LanguageKeyActionTexts();
        EXPECT_EQ(texts.consumerCaption(c.usage), c.caption) << c.language << " " << c.usage;
        // For 1033 the language text must equal ConsumerUsageCaption's own name. The empty case is
        // skipped because it has no name to compare.
        if (c.language == 1033 && *c.caption != 0) {
            EXPECT_EQ(texts.consumerCaption(c.usage), ConsumerUsageCaption(c.usage));
        }
    }
    CurrentLanguageId = 2052;
    EXPECT_EQ(LanguageKeyActionTexts().functionCaption(FUNC_BASE_LAYER), L"\u6807\u51C6\u5C42");
    // Function 0x01 has no 2052 text, and its caption comes back empty.
    EXPECT_EQ(LanguageKeyActionTexts().functionCaption(0x01), L"") << "the decoder's own";
    CurrentLanguageId = 1033;
    EXPECT_EQ(LanguageKeyActionTexts().functionCaption(FUNC_BASE_LAYER), L"Base");
}

}  // namespace
