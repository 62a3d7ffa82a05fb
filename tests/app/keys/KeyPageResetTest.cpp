/*
 * Tests the key page's reset operations against stored key rows. A single key is reset either by
 * the reset button, which acts on the view's current key, or by calling ResetKeyToDefault
 * directly. On the base layer a key goes back to its own code, and each half of an advanced pair
 * takes its partner with it. On an Fn layer a key copies the keyboard's own row, and a stored
 * preset is laid over a base-layer reset. A layer reset first asks for confirmation and is fully
 * undone when a row fails to write. A last test checks where the page's controls sit and which
 * texts they show.
 */
#include <gtest/gtest.h>

#include "app/CUIMessageBox.h"
#include "app/WorkerCommand.h"
#include "app/keys/KeyPageFixture.h"
#include "device/KeyMacroType.h"
#include "device/KeyNameTable.h"
#include "platform/mui/KeyLayerCtrl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/MComboBox3.h"
#include "storage/StorageFixture.h"

namespace {

using namespace keypage_test;

// Adds helpers on top of KeyPageTest that write distinctive rows, check base defaults, switch
// layers and answer the confirmation box.
class KeyPageResetTest : public KeyPageTest {
protected:
    // Makes the key on the given layer a macro with odd values, so a later reset can be seen to
    // change it; the tests read a remaining KMT_MACRO as "untouched".
    void Customise(int keyCode, int layer = 0)
    {
        KeyMacroRecord row = Row(keyCode, layer);
        row.macro_type = KMT_MACRO;
        row.macro_value = 3;
        row.macro_value2 = 1;
        row.macro_desc = L"M3";
        StoreRow(row);
    }
    // Stores both keys as one advanced pair of the given type, writing the two rows the same way.
    void Pair(int type, int key1, int key2)
    {
        for (int key : {key1, key2}) {
            KeyMacroRecord row = Row(key);
            row.macro_type = type;
            row.macro_value = 11;
            // The low 16 bits hold key1 and the high 16 bits hold key2, e.g. key1 4 and key2 5
            // give 0x50004; both halves carry the same value.
            row.macro_value2 = (key2 << 16) | key1;
            row.macro_desc = L"pair";
            StoreRow(row);
        }
    }
    // On the base layer the default is a plain key mapped to its own code, with no second value,
    // described by the name table's name for that code.
    void ExpectBaseDefault(int keyCode)
    {
        const KeyMacroRecord row = Row(keyCode);
        EXPECT_EQ(row.macro_type, KMT_KEY) << keyCode;
        EXPECT_EQ(row.macro_value, keyCode);
        EXPECT_EQ(row.macro_value2, 0);
        EXPECT_EQ(row.macro_desc, KeyNameTable::GetInstance().KeyUsageToName(keyCode));
    }
    // The control's selection is set before the notification, so the page's handler sees the layer
    // already chosen; the layer also travels as the notification's value.
    void SelectLayer(int layer)
    {
        Control<MUI::KeyLayerCtrl>(KeyPageId::kLayers).SetSelectKeyLayer(layer);
        Notify(KeyPageId::kLayers, layer);
    }
    // Answers the next confirmation with its first (1) or second (2) button; its text and
    // caption go to confirmation_.
    void AnswerConfirmation(int answer)
    {
        WhenModalWindowUp(L"MessageBox", [this, answer](HWND hwnd) {
            auto* box = dynamic_cast<CUIMessageBox*>(MUI::MWindow::FromHandle(hwnd));
            confirmation_ = {box->Message(), box->Caption()};
            // An answer of 1 presses the first button; any other value presses the second.
            box->OnMessage(answer == 1 ? kMessageBoxFirstButtonId : kMessageBoxSecondButtonId, 2,
                           0);
        });
    }
    // Holds the message and caption of the last answered box; it stays empty when no box appeared.
    std::pair<std::wstring, std::wstring> confirmation_;
};

// Only the current key is reset, and exactly one keymap write is queued; the other customised key
// keeps its macro.
TEST_F(KeyPageResetTest, SelectedKeyGoesBackToItsOwnCode)
{
    Customise(kKeyA);
    Customise(kKeyB);
    View().SetCurrentKeyValue(kKeyA);
    Notify(KeyPageId::kResetKey);
    ExpectBaseDefault(kKeyA);
    EXPECT_EQ(Row(kKeyB).macro_type, KMT_MACRO);
    EXPECT_EQ(TakeCommands(), std::vector<int>{QCMD_WRITE_KEYMAP});

    // With -1 as the current key no key is chosen, so the reset queues nothing.
    View().SetCurrentKeyValue(-1);
    Notify(KeyPageId::kResetKey);
    EXPECT_TRUE(TakeCommands().empty());
}

// The Fn key's default is the FN1 function rather than its own code, but its description still
// comes from the name table.
TEST_F(KeyPageResetTest, FnKeyGoesBackToFn1)
{
    Customise(kKeyFn);
    Dlg().ResetKeyToDefault(kKeyFn);
    const KeyMacroRecord row = Row(kKeyFn);
    EXPECT_EQ(row.macro_type, KMT_FUNCTION);
    EXPECT_EQ(row.macro_value, FUNC_FN1);
    EXPECT_EQ(row.macro_desc, KeyNameTable::GetInstance().KeyUsageToName(kKeyFn));
}

// For each pair type, resetting either half restores both halves, while an unrelated customised
// key stays a macro.
TEST_F(KeyPageResetTest, EitherHalfOfAPairResetsBothOnTheBaseLayer)
{
    for (int type : {KMT_RS, KMT_SOCD, KMT_OKS}) {
        for (int reset : {kKeyA, kKeyB}) {
            // The pair is written again in every round because the previous round's reset cleared
            // it.
            Pair(type, kKeyA, kKeyB);
            Customise(kKeyQ);
            Dlg().ResetKeyToDefault(reset);
            ExpectBaseDefault(kKeyA);
            ExpectBaseDefault(kKeyB);
            EXPECT_EQ(Row(kKeyQ).macro_type, KMT_MACRO) << type;
        }
    }
    // An advanced key of one key has no partner: B's own DKS stays.
    Pair(KMT_DKS, kKeyA, kKeyA);
    // B's DKS row does not carry A in a packed value, so it is not A's partner and survives A's
    // reset.
    KeyMacroRecord other = Row(kKeyB);
    other.macro_type = KMT_DKS;
    other.macro_value = 12;
    StoreRow(other);
    Dlg().ResetKeyToDefault(kKeyA);
    ExpectBaseDefault(kKeyA);
    EXPECT_EQ(Row(kKeyB).macro_type, KMT_DKS);
}

TEST_F(KeyPageResetTest, FnLayerKeysTakeTheKeyboardDefaults)
{
    // Profile 1 holds the keyboard's own layer 3 at fn_layer 103, for key A only.
    KeyMacroRecord device;
    device.profile = 1;
    device.fn_layer = 103;
    device.key_code = kKeyA;
    device.macro_type = KMT_CONSUMER;
    device.macro_value = 0xE9;
    device.macro_desc = L"Vol+";
    KeyMacroRecord firstLayer = device;  // the keyboard's defaults have been read
    firstLayer.fn_layer = 101;
    // Both device rows belong to profile 1; layer 3's keyboard defaults are held at fn_layer 103.
    db().InsertKeyMacros({device, firstLayer});
    SelectLayer(3);
    Customise(kKeyA, 3);
    Customise(kKeyB, 3);
    // This pair is on the base layer; the layer-3 reset must leave it alone, which the check on
    // A's base row confirms.
    Pair(KMT_RS, kKeyA, kKeyQ);  // on the base layer only

    // A on layer 3 takes the type, value and description of the device row, but keeps fn_layer 3
    // rather than 103.
    Dlg().ResetKeyToDefault(kKeyA);
    KeyMacroRecord row = Row(kKeyA, 3);
    EXPECT_EQ(row.macro_type, KMT_CONSUMER);
    EXPECT_EQ(row.macro_value, 0xE9);
    EXPECT_EQ(row.macro_desc, L"Vol+");
    EXPECT_EQ(row.fn_layer, 3);
    // The keyboard holds nothing for B on layer 3: B gets no action, its empty entry.
    Dlg().ResetKeyToDefault(kKeyB);
    EXPECT_EQ(Row(kKeyB, 3).macro_type, KMT_NONE);
    EXPECT_EQ(Row(kKeyB, 3).macro_value, 0);
    EXPECT_EQ(Row(kKeyB, 3).macro_desc, L"");
    EXPECT_EQ(Row(kKeyA, 0).macro_type, KMT_RS);
    // Each of the two single-key resets queues its own keymap write.
    EXPECT_EQ(TakeCommands(), (std::vector<int>{QCMD_WRITE_KEYMAP, QCMD_WRITE_KEYMAP}));
}

// Preset 205 is stored in the config. Resetting Q lays the preset over Q alone, B keeps its macro,
// and the preset combo shows 205.
TEST_F(KeyPageResetTest, StoredPresetIsLaidOverTheResetKeyOnly)
{
    db().SetConfig(0, L"key_profile_preset", L"205");
    Customise(kKeyQ);
    Customise(kKeyB);
    View().SetCurrentKeyValue(kKeyQ);
    Notify(KeyPageId::kResetKey);
    EXPECT_EQ(Row(kKeyQ).macro_type, KMT_KEY);
    EXPECT_EQ(Row(kKeyQ).macro_value, 0x34);  // Q's place in Dvorak
    EXPECT_EQ(Row(kKeyB).macro_type, KMT_MACRO);
    EXPECT_EQ(Control<MUI::MComboBox3>(KeyPageId::kPresetCombo).GetCurData(), 205);
}

TEST_F(KeyPageResetTest, OnAnFnLayerTheStoredPresetLeavesTheKeyboardsDefaults)
{
    db().SetConfig(0, L"key_profile_preset", L"205");
    KeyMacroRecord device;
    device.profile = 1;
    device.fn_layer = 102;
    device.macro_type = KMT_CONSUMER;
    device.macro_desc = L"Vol+";
    for (int key : {kKeyA, kKeyQ}) {
        device.key_code = key;
        // A and Q get different values so the checks can tell which device row each key copied.
        device.macro_value = key == kKeyA ? 0xE9 : 0xEA;
        db().InsertKeyMacros({device});
    }
    SelectLayer(2);
    Customise(kKeyA, 2);
    Customise(kKeyQ, 2);
    View().SetCurrentKeyValue(kKeyQ);
    Notify(KeyPageId::kResetKey);
    EXPECT_EQ(Row(kKeyQ, 2).macro_type, KMT_CONSUMER);
    EXPECT_EQ(Row(kKeyQ, 2).macro_value, 0xEA);
    EXPECT_EQ(Row(kKeyA, 2).macro_type, KMT_MACRO);
    // The answer is registered before the notification that opens the modal box.
    AnswerConfirmation(1);
    Notify(KeyPageId::kResetLayer);
    EXPECT_EQ(Row(kKeyA, 2).macro_type, KMT_CONSUMER);
    EXPECT_EQ(Row(kKeyA, 2).macro_value, 0xE9);
    EXPECT_EQ(Row(kKeyQ, 2).macro_value, 0xEA);
    EXPECT_EQ(Row(kKeyB, 2).macro_type, KMT_FUNCTION) << "a key without a default stays";
    EXPECT_EQ(Control<MUI::MComboBox3>(KeyPageId::kPresetCombo).GetCurData(), 205);
    EXPECT_EQ(TakeCommands(), (std::vector<int>{QCMD_WRITE_KEYMAP, QCMD_WRITE_KEYMAP}));
}

// Answering with the second button leaves the macro untouched and queues no write.
TEST_F(KeyPageResetTest, ResetAllAsksFirstAndKeepsEverythingOnNo)
{
    Customise(kKeyA);
    AnswerConfirmation(2);
    Notify(KeyPageId::kResetLayer);
    EXPECT_EQ(confirmation_.first, L"T235");
    EXPECT_EQ(confirmation_.second, L"T236");
    EXPECT_EQ(Row(kKeyA).macro_type, KMT_MACRO);
    EXPECT_TRUE(TakeCommands().empty());
}

// The first layer reset restores every key on the base layer, including X, B's SOCD partner, and
// Fn's FN1. The second round, with preset 206 stored, lays the preset over the reset layer.
TEST_F(KeyPageResetTest, ResetAllResetsTheLayerWithPartnersThenThePreset)
{
    Customise(kKeyA);
    Pair(KMT_SOCD, kKeyB, kKeyX);
    Customise(kKeyFn);
    AnswerConfirmation(1);
    Notify(KeyPageId::kResetLayer);
    for (int key : {kKeyA, kKeyB, kKeyQ, kKeyX}) ExpectBaseDefault(key);
    EXPECT_EQ(Row(kKeyFn).macro_value, FUNC_FN1);
    EXPECT_EQ(TakeCommands(), std::vector<int>{QCMD_WRITE_KEYMAP});

    // The preset is read when the reset runs, so setting it here affects only the second round.
    db().SetConfig(0, L"key_profile_preset", L"206");
    Customise(kKeyA);
    AnswerConfirmation(1);
    Notify(KeyPageId::kResetLayer);
    EXPECT_EQ(Row(kKeyA).macro_value, kKeyA);
    EXPECT_EQ(Row(kKeyQ).macro_value, 0x14);  // Colemak keeps Q
    EXPECT_EQ(Row(kKeyB).macro_value, kKeyB);
    EXPECT_EQ(Control<MUI::MComboBox3>(KeyPageId::kPresetCombo).GetCurData(), 206);
    EXPECT_EQ(TakeCommands(), (std::vector<int>{QCMD_WRITE_KEYMAP, QCMD_WRITE_KEYMAP}));
}

TEST_F(KeyPageResetTest, LayerResetFailingPartWayKeepsTheLayerAndWritesNothing)
{
    // Fn, the layer's last row, cannot be written: A's reset before it is undone as well, and
    // nothing goes to the keyboard.
    Customise(kKeyA);
    Customise(kKeyFn);
    // The SQLite trigger aborts any UPDATE of a t_key_macro_data row whose key_code is 255, making
    // the layer reset fail at that row.
    storage_test::Exec(db().GetDbPath(),
                       "CREATE TRIGGER fail BEFORE UPDATE ON t_key_macro_data WHEN "
                       "NEW.key_code = 255 BEGIN SELECT RAISE(ABORT, 'no'); END");
    Dlg().ResetLayerToDefault();
    EXPECT_EQ(Row(kKeyA).macro_type, KMT_MACRO);
    EXPECT_EQ(Row(kKeyFn).macro_type, KMT_MACRO);
    EXPECT_TRUE(TakeCommands().empty());
}

// The fixture's profile 1 already has 45 rows, so CreateDefaultKeyRows(1) adds none and overwrites
// nothing; A's macro stays.
TEST_F(KeyPageResetTest, DefaultRowsAreMadeOnlyForAProfileWithoutRows)
{
    EXPECT_EQ(db().GetKeyMacroCount(1), 5 * 9);
    Customise(kKeyA);
    Dlg().CreateDefaultKeyRows(1);
    EXPECT_EQ(db().GetKeyMacroCount(1), 5 * 9);
    EXPECT_EQ(Row(kKeyA).macro_type, KMT_MACRO);
}

using KeyPageLookTest = KeyPageTest;

TEST_F(KeyPageLookTest, ControlsSitInTheirRectanglesWithTheirTexts)
{
    // Each entry pairs a control id with its expected rectangle, given as left, top, right,
    // bottom. The function and value panels share one rectangle, and kMousePictureFirst + 7 is the
    // eighth picture.
    const struct {
        unsigned id;
        RECT rect;
    } rows[] = {{KeyPageId::kPaletteBackground, {340, 550, 1410, 880}},
                {KeyPageId::kLayers, {1154, 120, 1514, 140}},
                {KeyPageId::kTypeTab, {33, 285, 203, 885}},
                {KeyPageId::kKeyFunctions, {390, 480, 1550, 860}},
                {KeyPageId::kKeyValues, {390, 480, 1550, 860}},
                {KeyPageId::kPresetCombo, {900, 920, 1030, 943}},
                {KeyPageId::kResetKey, {1058, 920, 1123, 943}},
                {KeyPageId::kImportProfile, {1328, 920, 1393, 943}},
                {KeyPageId::kMousePictureFirst, {370, 610, 472, 765}},
                {KeyPageId::kMousePictureFirst + 7, {1245, 610, 1347, 765}},
                {KeyPageId::kKeyboard, {230, 200, 1500, 540}}};
    // Streaming the id makes a failing check name its control.
    for (const auto& row : rows)
        EXPECT_EQ(Control<MUI::MControl>(row.id).GetRect(), row.rect) << row.id;

    EXPECT_EQ(Control<MUI::MControl>(KeyPageId::kResetKey).GetTitle(), L"T95");
    EXPECT_EQ(Control<MUI::MControl>(KeyPageId::kResetKey).GetTooltip(), L"T99");
    EXPECT_EQ(Control<MUI::MControl>(KeyPageId::kPresetCombo).GetTooltip(), L"T102");
    EXPECT_EQ(Control<MUI::KeyLayerCtrl>(KeyPageId::kLayers).GetItemText(1), L"T109");
    EXPECT_EQ(Control<MUI::KeyTypeTab>(KeyPageId::kTypeTab).GetTabTitle(5), L"T125");
    EXPECT_EQ(Control<MUI::MComboBox3>(KeyPageId::kPresetCombo).GetItemText(4), L"T229");
    EXPECT_EQ(Control<MUI::MComboBox3>(KeyPageId::kPresetCombo).GetItemCount(), 5);

    // Re-applied texts give the preset chooser its own tooltip and relabel default profiles.
    ProfileCombo().AddItem(L"配置方案2", 2);
    ProfileCombo().AddItem(L"Mine", 3);
    auto* other =
        Dlg().GetControlAs<MUI::MComboBox>(MacroPageId::kProfileCombo);  // the macro page's
    ASSERT_NE(other, nullptr);
    other->DelAllItems();
    for (const wchar_t* name : {L"Profile 1", L"配置方案2", L"Mine"}) other->AddItem(name, 0);
    Dlg().ApplyKeyPageTexts();
    Dlg().RelabelProfileNames();  // the profile list's part of a language change
    EXPECT_EQ(other->GetItemText(1), L"T1012");
    EXPECT_EQ(other->GetItemText(2), L"Mine");
    EXPECT_EQ(Control<MUI::MControl>(KeyPageId::kPresetCombo).GetTooltip(), L"T103");
    EXPECT_EQ(ProfileCombo().GetItemText(0), L"T101 1");
    EXPECT_EQ(ProfileCombo().GetItemText(1), L"T1012");
    EXPECT_EQ(ProfileCombo().GetItemText(2), L"Mine");
}

}  // namespace
