/*
 * Tests how DecodeKeyLayer compares a layer read from the keyboard with the stored rows. Each case
 * puts one three-byte entry at key index 5 (key code 0x08) of a default KeyLayerRead, and the row
 * lookup hands back a chosen stored row. If the entry already encodes the row's action, the layer
 * yields nothing to store, even when the row's caption differs from the decoder's. An entry with
 * another action yields the row with the decoder's action and caption.
 */
#include "device/KeyLayerDecoder.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "device/KeyActionEncoder.h"
#include "device/KeyMacroType.h"

namespace {

constexpr int kKeyIndex = 5;
constexpr int kKeyCode = 0x08;

struct StoredCase {
    const char* what;
    int type;
    int value;
    int value2;
    const wchar_t* caption;
    uint8_t entry[3];
};

// Rows as the palette, the key-function items and the defaults give them, each beside the
// entry the keyboard holds for it; the decoder names most of these actions in other words.
const StoredCase kAgreeing[] = {
    {"palette Lock", KMT_FUNCTION, 0x01, 0, L"Lock", {0xF0, 0x01, 0x00}},
    {"palette Color +", KMT_FUNCTION, 0x3C, 0, L"Color +", {0xF0, 0x3C, 0x00}},
    {"palette Win Lock", KMT_FUNCTION, 0x02, 0, L"Win\nLock", {0xF0, 0x02, 0x00}},
    {"palette base layer", KMT_FUNCTION, FUNC_BASE_LAYER, 0, L"Base", {0xF0, 0xFF, 0x00}},
    {"FN key", KMT_FUNCTION, FUNC_FN1, 0, L"FN", {0xF0, 0xFF, 0x01}},
    {"new FN layer", KMT_FUNCTION, 0x01, 0, L"", {0xF0, 0x01, 0x00}},
    {"media tile", KMT_CONSUMER, 0x183, 0, L"Player", {0x30, 0x83, 0x01}},
    {"media tile, two lines", KMT_CONSUMER, 0x6F, 0, L"Screen\nBright+", {0x30, 0x6F, 0x00}},
    {"key with modifier", KMT_KEY, 0x04, 0xE1, L"Shift+A", {0x10, 0x02, 0x04}},
    {"disabled", KMT_DISABLED, 1, 0, L"Disable", {0x10, 0x00, 0x00}},
    {"mouse", KMT_MOUSE, MOUSE_LEFT, 0, L"Left", {0x20, 0x01, 0x00}},
};

KeyLayerRead LayerWith(const uint8_t entry[3])
{
    KeyLayerRead layer;
    // Key index 5 fills bytes 15 to 17 of the layer.
    std::copy(entry, entry + 3, layer.bytes.begin() + kKeyIndex * 3);
    return layer;
}

std::vector<KeyMacroRecord> Decode(const KeyLayerRead& layer, const KeyMacroRecord& stored)
{
    // Only key index 5 is mapped, so only that entry is compared.
    const std::map<int, int> indexToCode = {{kKeyIndex, kKeyCode}};
    return DecodeKeyLayer(layer, indexToCode,
                          [&stored](int, KeyMacroRecord& row) {
                              row = stored;
                              return true;
                          },
                          {}, {});
}

KeyMacroRecord Row(const StoredCase& c)
{
    KeyMacroRecord row;
    row.profile = 2;
    row.fn_layer = 1;
    row.key_code = kKeyCode;
    row.macro_type = c.type;
    row.macro_value = c.value;
    row.macro_value2 = c.value2;
    row.macro_desc = c.caption;
    return row;
}

TEST(KeyLayerDecoder, ARowTheKeyboardAgreesWithIsLeftAsItStands)
{
    for (const StoredCase& c : kAgreeing) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(RowSendsCode(Row(c), c.entry));
        EXPECT_TRUE(Decode(LayerWith(c.entry), Row(c)).empty()) << "nothing to store";
    }
}

TEST(KeyLayerDecoder, ARowTheKeyboardHoldsAnotherActionForTakesTheDecodersCaption)
{
    // The palette's "Lock" key on a keyboard that holds Color - (0x3C): renamed and changed.
    const StoredCase lock = kAgreeing[0];
    // 0x3C is the action of the "Color +" case, which the decoder captions "Color -".
    const uint8_t other[3] = {0xF0, 0x3C, 0x00};
    const std::vector<KeyMacroRecord> rows = Decode(LayerWith(other), Row(lock));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].macro_type, KMT_FUNCTION);
    EXPECT_EQ(rows[0].macro_value, 0x3C);
    EXPECT_EQ(rows[0].macro_desc, L"Color -");
    // A row without an action (an empty FN-layer key) agrees with no entry.
    KeyMacroRecord empty;
    empty.key_code = kKeyCode;
    EXPECT_FALSE(RowSendsCode(empty, other));
    const uint8_t nothing[3] = {0, 0, 0};
    EXPECT_FALSE(RowSendsCode(empty, nothing));
}

}  // namespace
