// The advanced-key page driven the user's way: type buttons, key clicks on the page's view,
// the editor's controls and the list's delete icon, with the worker run by hand against the
// in-process virtual keyboard. Each case ends on the keyboard's advanced tables, key table and
// performance table.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindowTestSupport.h"
#include "device/AdvancedKeyTables.h"
#include "keys/AdvKeyEditorIds.h"
#include "keys/CustomKeyDKSDlg.h"
#include "keys/CustomKeyDKSTipsDlg.h"
#include "keys/CustomKeyStrokeDlg.h"
#include "platform/mui/CKeyTestCtrl.h"
#include "platform/mui/CRadioButton.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/ControlClick.h"
#include "platform/mui/KeyDKSCtrl.h"
#include "platform/mui/KeyDKSCtrlEx.h"
#include "platform/mui/KeyFuncControl2.h"
#include "platform/mui/KeyHook.h"
#include "platform/mui/KeyMTCtrl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/KeyValueList2.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MButton1.h"
#include "platform/mui/MSlider.h"
#include "platform/mui/MTabCtrl.h"
#include "platform/mui/MTabLayout.h"
#include "platform/mui/MText.h"
#include "platform/mui/PaletteDrag.h"
#include "platform/mui/RawInput.h"
#include "platform/mui/TextFit.h"
#include "platform/mui/UiThread.h"
#include "platform/text/Utf8.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

using apptest::MainWindowTest;
using namespace AdvKeyEditorId;
using Bytes = std::vector<uint8_t>;

// Key codes as the key table and the database store them. Where two keys form one advanced key
// they are packed as second << 16 | first: kS << 16 | kA is 0x16 << 16 | 0x04 = 0x160004.
constexpr int kProfile = 1;
constexpr int kA = 0x04;
constexpr int kC = 0x06;
constexpr int kD = 0x07;
constexpr int kS = 0x16;
constexpr int kF = 0x09;
constexpr int kFn = 0xFF;

// Each case starts on profile kProfile with the advanced-key page showing. The editor opens
// through the page, so every helper below goes through the page or the open editor rather than
// building one.
class KeyboardDlgAdvKeyPageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // ConnectWithPerfRows fills the virtual keyboard's tables that the later KeyPerf and
        // KeyEntry reads expect to find.
        ConnectWithPerfRows(kProfile, 0);
        // The page is shown, so that its view takes clicks.
        dlg->ui.keysPage->SetVisible(false);
        dlg->ui.advancedKeysPage->SetVisible(true);
        // Pump lets the visibility change take effect before any test looks up points on the view.
        Pump();
    }

    // One database instance serves both the page and these reads, so Row and AdvancedKeys see what
    // Save wrote once the worker has run.
    static KBDataBase& db() { return KBDataBase::GetInstance(); }
    MUI::KeyboardCtrl& View() { return *dlg->advKeyPage.keyboard; }
    // Null while no editor is open. Save and Cancel close it later, not at once, which is why
    // callers wait for null with WaitFor.
    CustomKeyDKSDlg* Editor() { return dlg->advKeyPage.editor.get(); }

    // Sends a notification to the main window as if control `id` raised it. The default is a click
    // with value 0, as a button sends.
    void Notify(unsigned id, int code = MUI::kNotifyClick, LPARAM value = 0)
    {
        dlg->OnMessage(id, code, value);
    }
    void ClickKey(int code)
    {
        // Scans the drawn view for any point whose key code is `code`, then clicks there like a
        // user would. If the key is not drawn, the assert stops the helper.
        const auto at = MUI::FindControlPoint(
            View(), [&](int x, int y) { return View().GetKeyCodeAt(x, y) == code; });
        ASSERT_TRUE(at.has_value()) << code;
        ASSERT_TRUE(MUI::ClickControl(View(), *at));
        Pump();
    }
    void EditorClick(unsigned id, LPARAM value = 0)
    {
        // Stops the helper when no editor is open, instead of dereferencing null.
        ASSERT_NE(Editor(), nullptr);
        Editor()->OnMessage(id, MUI::kNotifyClick, value);
        Pump();
    }
    // A new advanced key of the type button on the keys, up to its value page.
    void StartNew(unsigned typeButton, std::initializer_list<int> keys)
    {
        // The type button opens the editor at its key-selection step, where each clicked key is
        // added to the target.
        Notify(typeButton);
        ASSERT_NE(Editor(), nullptr);
        for (int key : keys) ClickKey(key);
        // Next moves on to the value page only when the keys chosen suit the type. IsNew then
        // turns false, which the assert checks.
        EditorClick(kNext);
        ASSERT_FALSE(Editor()->IsNew());
    }
    void Save()
    {
        EditorClick(kSave);
        // The editor closes only after the save has gone through, so this waits for Editor() to
        // turn null.
        ASSERT_TRUE(WaitFor([&] { return Editor() == nullptr; }));
    }
    // Runs the worker until its queue is empty, so the device tables reflect every save made so
    // far.
    void Send() { ASSERT_TRUE(Drain()); }

    // The position of `code` in the window's key map. KeyEntry and KeyPerf index the device tables
    // by this position, not by the code, so the code must be in the map.
    int IndexOf(int code) const { return dlg->keyTables.maps.IndexOf(code); }
    Bytes KeyEntry(int layer, int code) const
    {
        // Copies one key's entry from layer `layer` so that it can be compared with a byte list.
        const auto e =
            keyboard->KeyEntry(static_cast<size_t>(layer), static_cast<size_t>(IndexOf(code)));
        return {e.begin(), e.end()};
    }
    std::array<uint8_t, 8> KeyPerf(int code) const
    {
        return keyboard->KeyPerf(static_cast<size_t>(IndexOf(code)));
    }
    // Copies `count` bytes from `at`. The callers work out `at` as a slot number times the slot
    // size and rely on the table being long enough.
    static Bytes Slice(const std::vector<uint8_t>& table, size_t at, size_t count)
    {
        return Bytes(table.begin() + static_cast<long>(at),
                     table.begin() + static_cast<long>(at + count));
    }
    // The key's stored row for the profile and layer, read back from the database.
    KeyMacroRecord Row(int code, int layer = 0)
    {
        KeyMacroRecord row;
        db().GetKeyMacro(kProfile, layer, code, row);
        return row;
    }
    std::vector<MagneticKeyRecord> AdvancedKeys()
    {
        std::vector<MagneticKeyRecord*> stored;
        // The profile's advanced keys as the database lists them, returned as values so that tests
        // can index and compare them.
        db().GetMagneticKeys(kProfile, stored);
        return TakeRecords(stored);
    }
};

TEST_F(KeyboardDlgAdvKeyPageTest, ModTapAndToggleExplanationsAreReadableAndWhole)
{
    // Mod-tap (124) and toggle (125): every text of the value page is drawn at 12 px or more
    // and fits its box.
    for (const unsigned typeButton : {124u, 125u}) {
        // Both types open on the same key, and the trace tells a failure of one from the other.
        SCOPED_TRACE(typeButton);
        StartNew(typeButton, {kA});
        int texts = 0;
        for (MUI::MControl* control : Editor()->GetControls()) {
            // Only visible text controls are checked. Each one is painted offscreen and every
            // string it drew is recorded with its font and box.
            if (!control->IsVisible() || dynamic_cast<MUI::MText*>(control) == nullptr) continue;
            for (const MUI::DrawnText& drawn : MUI::RecordDrawnTexts(*control)) {
                SCOPED_TRACE(text::WideToUtf8(drawn.text));
                EXPECT_GE(drawn.font.size, 12);
                EXPECT_TRUE(MUI::TextFits(drawn));
                ++texts;
            }
        }
        // The mod-tap page has to draw at least 6 texts and the toggle page at least 2, so that an
        // empty page cannot pass.
        EXPECT_GE(texts, typeButton == 124u ? 6 : 2);
        // Cancel, like Save, closes later. The wait lets the next type button open a fresh editor.
        EditorClick(kCancel);
        ASSERT_TRUE(WaitFor([&] { return Editor() == nullptr; }));
    }
}

TEST_F(KeyboardDlgAdvKeyPageTest, RapidSnapOnTwoKeysBindsBothAndSetsTheirPerformance)
{
    // Picking A and then S forms one advanced key on both.
    StartNew(126, {kA, kS});
    Save();
    Send();
    const auto keys = AdvancedKeys();
    ASSERT_EQ(keys.size(), 1u);
    // A in the low half and S in the high: 0x16 << 16 | 0x04.
    EXPECT_EQ(keys[0].key_value, kS << 16 | kA);
    // The two distances, 20 each, packed as 20 << 16 | 20, which is 20 * 0x10001.
    EXPECT_EQ(keys[0].key2_value, 20 * 0x10001);
    // Bound on two keys, listed once.
    const auto listed = dlg->advKeyPage.list->GetItems();
    ASSERT_EQ(listed.size(), 1u);
    // The pair is listed once, with both key names in the caption.
    EXPECT_EQ(listed[0].caption, L"A / S");
    EXPECT_EQ(listed[0].value, keys[0].macro_id);
    // Each key of the pair is checked with the other as its partner. Both rows carry the same
    // packed pair, and each names the other in macro_value3.
    for (const auto& [key, partner] : {std::pair{kA, kS}, std::pair{kS, kA}}) {
        const KeyMacroRecord row = Row(key);
        EXPECT_EQ(row.macro_type, 17);
        EXPECT_EQ(row.macro_value2, kS << 16 | kA);
        EXPECT_EQ(row.macro_value3, partner);
        const Bytes entry = KeyEntry(0, key);
        ASSERT_EQ(entry.size(), 3u);
        EXPECT_EQ(entry[0], 0x93);
        // The third byte of the entry is the partner's position in the key table, not its code.
        EXPECT_EQ(entry[2], IndexOf(partner));
        // The second byte chooses the pair slot. The slot holds this key's binding and then the
        // partner's, three bytes each.
        const Bytes slot = Slice(keyboard->Memory().pairTable, entry[1] * kPairSlotBytes, 6);
        EXPECT_EQ(slot, (Bytes{0x10, 0, static_cast<uint8_t>(key), 0x10, 0,
                               static_cast<uint8_t>(partner)}));
        const auto perf = KeyPerf(key);
        EXPECT_EQ(perf[1], 1) << "rapid-snap mode";
        // Slider 75, read back as 74. The performance table holds one less than the stored
        // distance, as the SOCD case shows with 10 and 30 read back as 9 and 29.
        EXPECT_EQ(perf[2], 74) << "actuation 1.50 mm";
        EXPECT_EQ(perf[4], 19) << "press distance 0.40 mm";
        EXPECT_EQ(perf[6], 19) << "release distance 0.40 mm";
    }
}

TEST_F(KeyboardDlgAdvKeyPageTest, SocdPriorityModeIsMirroredOnKeyB)
{
    StartNew(127, {kA, kD});
    // Picks the second priority mode instead of the default first.
    Editor()->GetControlAs<MUI::CRadioButton>(kSocdModeFirst + 1)->SetCheck(true);
    Save();
    Send();
    // The two keys of the pair get different mode bytes, so the setting is stored on key B as well
    // as on key A.
    EXPECT_EQ(KeyPerf(kA)[1], 0x11);
    EXPECT_EQ(KeyPerf(kD)[1], 0x21);
    EXPECT_EQ(KeyEntry(0, kA)[0], 0x94);

    // Reopened from key B, the editor shows the stored pair, not the clicked key.
    ClickKey(kD);
    ASSERT_NE(Editor(), nullptr);
    // The stored pair, D in the high half and A in the low, even though only D was clicked.
    EXPECT_EQ(Editor()->KeyValue(), static_cast<uint32_t>(kD << 16 | kA));
    EXPECT_TRUE(Editor()->GetControlAs<MUI::CRadioButton>(kSocdModeFirst + 1)->GetCheck());
}

TEST_F(KeyboardDlgAdvKeyPageTest, OneKeySwitchOfOneKeyLeavesTheOtherKeysDefault)
{
    StartNew(128, {kA, kS});
    // Picks the second mode instead of the default first.
    Editor()->GetControlAs<MUI::CRadioButton>(kOksModeFirst + 1)->SetCheck(true);
    Save();
    Send();
    EXPECT_EQ(Row(kA).macro_type, 19);
    // Only A takes the type. S, chosen as the second key, keeps a plain row holding its own code.
    const KeyMacroRecord other = Row(kS);
    EXPECT_EQ(other.macro_type, 0);
    EXPECT_EQ(other.macro_value, kS) << "the key's own code, never -1 or the partner";
    EXPECT_EQ(KeyEntry(0, kA)[0], 0x95);
    // The same three bytes that a plain key gets back after deletion in
    // DeletingAPairRestoresBothKeysAndTheirPerformance.
    EXPECT_EQ(KeyEntry(0, kS), (Bytes{0x10, 0, kS}));
}

TEST_F(KeyboardDlgAdvKeyPageTest, DynamicKeystrokeOnTheFnKeyIsSentAndItsDeletionRestoresFn1)
{
    StartNew(123, {kFn});
    auto* dks = Editor()->GetControlAs<MUI::KeyDKSCtrl>(kDks);
    auto* functions = Editor()->GetControlAs<MUI::KeyFuncControl2>(kKeyFunctions);
    const auto items = functions->GetItems();
    // Finds a function item's position by its usage code, or -1 when there is none. The ASSERT on
    // SetCurItem then stops the test.
    const auto indexOf = [&](int usage) {
        for (size_t i = 0; i < items.size(); ++i)
            if (items[i].values[1] == usage) return static_cast<int>(i);
        return -1;
    };
    // Bindings A, (empty), C and D.
    for (const auto& [row, usage] : {std::pair{0, kA}, std::pair{2, kC}, std::pair{3, kD}}) {
        dks->SetCurItem(row);
        ASSERT_TRUE(functions->SetCurItem(indexOf(usage)));
        // The function list's click puts the chosen function into the current row of the grid.
        EditorClick(kKeyFunctions);
    }
    dks->SetItemState(16, 0x1);
    Save();
    Send();
    const auto keys = AdvancedKeys();
    ASSERT_EQ(keys.size(), 1u);
    // The name joins only the bound rows, so the empty row 1 adds no "+".
    EXPECT_EQ(keys[0].key1_name, L"A+C+D");
    std::vector<KeyItemRecord*> stored;
    db().GetKeyItems(keys[0].macro_id, stored);
    const auto itemRows = TakeRecords(stored);
    // All four rows are stored, the empty one included, with value 0 and an empty name.
    ASSERT_EQ(itemRows.size(), 4u);
    EXPECT_EQ(itemRows[1].key_value, 0);
    EXPECT_EQ(itemRows[1].key_name, L"");

    const Bytes entry = KeyEntry(0, kFn);
    EXPECT_EQ(entry[0], 0x90);
    // The second byte of the entry chooses a DKS slot of kDksSlotBytes. A slot is 24 bytes: 4
    // travel points and four bindings of 5 bytes each.
    const Bytes slot = Slice(keyboard->Memory().dksTable, entry[1] * kDksSlotBytes, 24);
    // Travel points 1.5, 3.5, 3.5 and 1.5 mm, then the four bindings.
    EXPECT_EQ(Slice(slot, 0, 4), (Bytes{15, 35, 35, 15}));
    // The first binding is 5 bytes at offset 4. The third binding therefore begins at 4 + 2 * 5 =
    // 14.
    EXPECT_EQ(Slice(slot, 4, 5), (Bytes{0x10, 0, kA, 1, 0}));
    EXPECT_EQ(Slice(slot, 14, 3), (Bytes{0x10, 0, kC}));

    // The list's delete icon.
    auto* list = dlg->advKeyPage.list;
    ASSERT_EQ(list->GetItemCount(), 1);
    // The deletion acts on the item selected in the list, so that item is selected before the
    // icon's notification is sent.
    list->SetSelectValue(keys[0].macro_id);
    Notify(AdvKeyPageId::kList, MUI::kNotifyItemDeleted, keys[0].macro_id);
    Send();
    EXPECT_TRUE(AdvancedKeys().empty());
    EXPECT_EQ(list->GetItemCount(), 0);
    // With the advanced key gone, the Fn key is given back its row and entry.
    EXPECT_EQ(Row(kFn).macro_type, 12);
    EXPECT_EQ(Row(kFn).macro_value, 0x1FF);
    EXPECT_EQ(KeyEntry(0, kFn), (Bytes{0xF0, 0xFF, 0x01}));
}

TEST_F(KeyboardDlgAdvKeyPageTest, DropsAndExtendedTilesFillTheBindingsTheTablesCanCarry)
{
    StartNew(123, {kC});
    CustomKeyDKSDlg& editor = *Editor();
    auto* dks = editor.GetControlAs<MUI::KeyDKSCtrl>(kDks);
    auto* functions = editor.GetControlAs<MUI::KeyFuncControl2>(kKeyFunctions);
    const auto items = functions->GetItems();
    // In this editor the function list leaves out the usage 3 item and shows no modifier chips.
    for (const auto& item : items) EXPECT_NE(item.values[1], 3) << "no Disable key";
    EXPECT_TRUE(functions->GetChips().empty()) << "no modifier chips";
    // A key function dropped on the second binding row.
    for (size_t i = 0; i < items.size(); ++i) {
        // Selects S in the function list, which is the item a drop carries.
        if (items[i].values[1] == kS) functions->SetCurItem(static_cast<int>(i));
    }
    const RECT grid = dks->GetRect();
    const RECT row = dks->GetCellRect(1);
    // The cell's rectangle is relative to the grid, so the drop point is the grid's origin plus
    // the cell's origin, moved 5 px into the cell.
    editor.OnWindowMessage(
        MUI::kDropMessage, 0,
        MUI::PackClientPoint(POINT{grid.left + row.left + 5, grid.top + row.top + 5}));
    // The drop fills row 1 only, with S's caption, code and kind.
    EXPECT_EQ(dks->GetItems()[1], (MUI::KeyCell{L"S", kS, 2}));
    // Only the keys and the extended keys can be bound.
    auto* tabs = editor.GetControlAs<MUI::KeyTypeTab>(kTypeTab);
    // Of 6 tabs, only tab 0 and tab 2 accept clicks.
    for (int tab = 0; tab < 6; ++tab) EXPECT_EQ(tabs->IsTabEnabled(tab), tab == 0 || tab == 2);
    // The tab strip's own click makes the tab current, then notifies.
    tabs->SetCurTab(2);
    EditorClick(kTypeTab, 2);
    auto* tiles = editor.GetControlAs<MUI::KeyValueList2>(kKeyValues);
    ASSERT_TRUE(tiles->IsVisible());
    ASSERT_GT(tiles->GetItemCount(), 0);
    const MUI::KeyValueList2::Tile tile = tiles->GetItems()[0];
    // Picks the first tile and targets row 2, so the click on the tile list binds that tile there.
    tiles->SetSelectKeyValue(tile.value);
    dks->SetCurItem(2);
    EditorClick(kKeyValues);
    EXPECT_EQ(dks->GetItems()[2], (MUI::KeyCell{tile.caption, tile.value, 2}));
}

TEST_F(KeyboardDlgAdvKeyPageTest, TwoSavesBeforeTheWorkerRunsSendBothTables)
{
    // First save: mod-tap on C. Send is not called until both editors have saved.
    StartNew(124, {kC});
    auto* mt = Editor()->GetControlAs<MUI::KeyMTCtrl>(kMt);
    mt->SetItem(0, L"A", kA, 2);
    mt->SetItem(1, L"D", kD, 2);
    Save();
    // Second save: toggle on F, while the first save's commands are still waiting in the queue.
    StartNew(125, {kF});
    Editor()->GetControlAs<MUI::KeyMTCtrl>(kMt)->SetItem(0, L"S", kS, 2);
    Save();
    // One run of the worker must carry out both queued saves.
    Send();
    const Bytes mtEntry = KeyEntry(0, kC);
    EXPECT_EQ(mtEntry[0], 0x92);
    // The default hold of 200 ms is stored as 20, so one step is 10 ms. A 500 ms hold later reads
    // back as 50.
    EXPECT_EQ(mtEntry[2], 20) << "hold time 200 ms";
    EXPECT_EQ(Slice(keyboard->Memory().pairTable, mtEntry[1] * kPairSlotBytes, 6),
              (Bytes{0x10, 0, kA, 0x10, 0, kD}));
    const Bytes tglEntry = KeyEntry(0, kF);
    EXPECT_EQ(tglEntry[0], 0x91);
    EXPECT_EQ(Slice(keyboard->Memory().toggleTable, tglEntry[1] * kToggleSlotBytes, 3),
              (Bytes{0x10, 0, kS}));
    EXPECT_EQ(dlg->advKeyPage.list->GetItemCount(), 2);
    // The count label pads to two digits, so 2 is shown as "02".
    EXPECT_EQ(dlg->advKeyPage.listCount->GetTitle(), L"02");
}

TEST_F(KeyboardDlgAdvKeyPageTest, ModTapWithoutBothBindingsStaysOpenAndSavesNothing)
{
    StartNew(124, {kC});
    // Only the first of the two mod-tap bindings is set.
    Editor()->GetControlAs<MUI::KeyMTCtrl>(kMt)->SetItem(0, L"A", kA, 2);
    // The save is refused: the editor stays open, nothing reaches the database and no command is
    // queued for the worker.
    EditorClick(kSave);
    EXPECT_NE(Editor(), nullptr);
    EXPECT_TRUE(AdvancedKeys().empty());
    EXPECT_TRUE(TakeQueue().empty());
}

TEST_F(KeyboardDlgAdvKeyPageTest, RapidSnapWithOneKeyIsRefusedWithTheMissingKeysMessage)
{
    std::vector<std::wstring> shown;
    // An editor built on its own, with services that the test records. Texts are looked up by
    // number, so each message shows as its number pair, text/caption.
    AdvKeyEditorServices services;
    services.text = [](int number) { return std::to_wstring(number); };
    services.messageBox = [&](HWND, const std::wstring& text, const std::wstring& caption) {
        shown.push_back(text + L"/" + caption);
    };
    CustomKeyDKSDlg editor(services);
    // Opens a rapid-snap editor on profile kProfile, layer 0.
    editor.SetKeyInfo(kTypeRs, kProfile, 0, 0, 1);
    ASSERT_NE(editor.Create(dlg->GetHWND(), RECT{254, 570, 1600, 970}), nullptr);
    // A single key, with nothing in the high half, is refused at Next with one message, and the
    // editor stays on key selection.
    editor.SetTargetKey(kA);
    editor.OnMessage(kNext, MUI::kNotifyClick, 0);
    EXPECT_EQ(shown, std::vector<std::wstring>{L"1099/1100"});
    EXPECT_TRUE(editor.IsNew()) << "the key-selection step stays";
    // A packed pair, S over A, passes Next and shows no further message.
    editor.SetTargetKey(kS << 16 | kA);
    editor.OnMessage(kNext, MUI::kNotifyClick, 0);
    EXPECT_FALSE(editor.IsNew());
    EXPECT_EQ(shown.size(), 1u);
}

TEST_F(KeyboardDlgAdvKeyPageTest, ClosingThePopupsEndsTheEditorAndEnablesTheTypeButtons)
{
    // While the editor is open, the type buttons stay disabled.
    Notify(AdvKeyPageId::kFirstTypeButton);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_FALSE(dlg->advKeyPage.typeButtons[0]->IsEnabled());
    // Closing all popups ends the editor later, not at once. After it ends, the buttons are
    // enabled again and no type is left armed.
    dlg->CloseAllPopups();
    EXPECT_TRUE(WaitFor([&] { return Editor() == nullptr; }));
    EXPECT_TRUE(dlg->advKeyPage.typeButtons[0]->IsEnabled());
    EXPECT_EQ(dlg->advKeyPage.armedType, 0);
}

TEST_F(KeyboardDlgAdvKeyPageTest, HeldPcKeysAreListedOnceWhileThePageIsShown)
{
    // Finds the tab that shows `page` among the first 7 tabs, or -1 when none does.
    const auto tabOf = [&](int page) {
        for (int i = 0; i < 7; ++i)
            if (dlg->ui.tabCtrl->GetItemID(i) == page) return i;
        return -1;
    };
    // The codes of the keys the key-test control shows right now, in its own order.
    const auto shown = [&] {
        std::vector<int> codes;
        for (const auto& key : dlg->advKeyPage.keyTest->GetKeys()) codes.push_back(key.second);
        return codes;
    };
    const MUI::KBDLLHOOKSTRUCT keyA{0x41, 0x1E, 0, 0, 0};
    const MUI::KBDLLHOOKSTRUCT shift{0xA0, 0x2A, 0, 0, 0};
    // Showing the page turns raw input on. The input that follows is fed straight in through
    // InjectKeyEvent.
    dlg->OnPageChanged(tabOf(PAGE_ADVANCED_KEYS));
    ASSERT_TRUE(MUI::IsRawInputRegistered());
    // Auto-repeat presses the key again and again: it is listed once.
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(MUI::InjectKeyEvent(WM_KEYDOWN, keyA));
    // With A still held, Shift is pressed as well, and both are listed.
    MUI::InjectKeyEvent(WM_KEYDOWN, shift);
    EXPECT_EQ(shown(), (std::vector<int>{kA, 0xE1}));
    // Releasing A takes A off the list and leaves Shift.
    MUI::InjectKeyEvent(WM_KEYUP, keyA);
    EXPECT_EQ(shown(), std::vector<int>{0xE1});
    // Leaving the page ends raw input and empties the list.
    dlg->OnPageChanged(tabOf(PAGE_KEYS));
    EXPECT_FALSE(MUI::IsRawInputRegistered());
    EXPECT_TRUE(shown().empty());
    // After the page is left, key presses add nothing to the list.
    MUI::InjectKeyEvent(WM_KEYDOWN, keyA);
    EXPECT_TRUE(shown().empty());
}

// Sets an environment variable for the test's lifetime.
class ScopedEnv {
public:
    // Keeps the name pointer, not a copy, so the name has to outlive the object. Every caller
    // passes a string literal.
    ScopedEnv(const char* name, const char* value) : name_(name) { setenv(name, value, 1); }
    // Removes the variable rather than putting back an earlier value.
    ~ScopedEnv() { unsetenv(name_); }

private:
    const char* name_;
};

TEST_F(KeyboardDlgAdvKeyPageTest, NewSocdEditorStartsWithItsDefaults)
{
    StartNew(127, {kA, kD});
    CustomKeyDKSDlg& editor = *Editor();
    EXPECT_TRUE(editor.GetControlAs<MUI::CRadioButton>(kSocdModeFirst)->GetCheck());
    EXPECT_FALSE(editor.GetControlAs<MUI::CSwitchButton>(kSocdSplit)->GetCheck());
    // Slider position 20 is shown as "0.40mm", and 75 as "1.50mm". Later cases check that the same
    // distances are stored.
    EXPECT_EQ(editor.GetControlAs<MUI::MSlider>(kSocdDistance)->GetPos(), 20);
    EXPECT_EQ(editor.GetControlAs<MUI::MText>(kSocdDistanceLabel)->GetTitle(), L"0.40mm");
    EXPECT_EQ(editor.GetControlAs<MUI::MSlider>(kSocdActuation)->GetPos(), 75);
    EXPECT_EQ(editor.GetControlAs<MUI::MText>(kSocdActuationLabel)->GetTitle(), L"1.50mm");
    // With the split switch off, the separate press slider is hidden. The shared distance slider
    // is used in its place.
    EXPECT_FALSE(editor.GetControl(kSocdPress)->IsVisible());
    EXPECT_NE(editor.GetControl(kSocdPressText), editor.GetControl(kSocdReleaseText))
        << "the two distance texts have their own ids";
}

TEST_F(KeyboardDlgAdvKeyPageTest, SocdSeparateDistancesAreStoredAndShownAgain)
{
    StartNew(127, {kA, kD});
    CustomKeyDKSDlg& editor = *Editor();
    // The switch is set first and then notified, as the control's own click would do. The editor
    // then shows the press and release sliders in place of the shared one.
    editor.GetControlAs<MUI::CSwitchButton>(kSocdSplit)->SetCheck(true);
    EditorClick(kSocdSplit);
    EXPECT_TRUE(editor.GetControl(kSocdPress)->IsVisible());
    EXPECT_FALSE(editor.GetControl(kSocdDistance)->IsVisible());
    editor.GetControlAs<MUI::MSlider>(kSocdPress)->SetPos(10);
    editor.GetControlAs<MUI::MSlider>(kSocdRelease)->SetPos(30);
    Save();
    Send();
    ASSERT_EQ(AdvancedKeys().size(), 1u);
    // Release in the high half and press in the low: 30 << 16 | 10.
    EXPECT_EQ(AdvancedKeys()[0].key2_value, 30 << 16 | 10);
    // As in the rapid-snap case, the table holds one less than the slider: 10 is read back as 9
    // and 30 as 29.
    EXPECT_EQ(KeyPerf(kA)[4], 9);
    EXPECT_EQ(KeyPerf(kA)[6], 29);
    // Reopened from the list: the switch is on with both distances.
    dlg->advKeyPage.list->SetSelectValue(AdvancedKeys()[0].macro_id);
    Notify(AdvKeyPageId::kList);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->GetControlAs<MUI::CSwitchButton>(kSocdSplit)->GetCheck());
    EXPECT_EQ(Editor()->GetControlAs<MUI::MSlider>(kSocdRelease)->GetPos(), 30);
}

TEST_F(KeyboardDlgAdvKeyPageTest, EditingAModTapKeyFromTheListSendsTheNewHoldTime)
{
    StartNew(124, {kC});
    auto* mt = Editor()->GetControlAs<MUI::KeyMTCtrl>(kMt);
    mt->SetItem(0, L"A", kA, 2);
    mt->SetItem(1, L"D", kD, 2);
    Save();
    Send();
    const int id = AdvancedKeys().at(0).macro_id;
    dlg->advKeyPage.list->SetSelectValue(id);
    Notify(AdvKeyPageId::kList);
    ASSERT_NE(Editor(), nullptr);
    // Opened from the list, the editor goes straight to its value page with the stored bindings.
    EXPECT_FALSE(Editor()->IsNew());
    EXPECT_EQ(Editor()->GetControlAs<MUI::KeyMTCtrl>(kMt)->GetItems()[1].caption, L"D");
    Editor()->GetControlAs<MUI::MSlider>(kHoldSlider)->SetPos(50);
    // The slider's notification updates the label, and the label reads 10 ms per step: 50 is shown
    // as "500ms".
    EditorClick(kHoldSlider);
    EXPECT_EQ(Editor()->GetControlAs<MUI::MText>(kHoldLabel)->GetTitle(), L"500ms");
    Save();
    Send();
    EXPECT_EQ(AdvancedKeys().size(), 1u) << "the same key, updated";
    // The same record is updated in place. The database stores the hold in ms (500), and the key
    // entry stores it in steps (50).
    EXPECT_EQ(AdvancedKeys()[0].reserved, 500);
    EXPECT_EQ(KeyEntry(0, kC)[2], 50);
}

TEST_F(KeyboardDlgAdvKeyPageTest, DeletingAPairRestoresBothKeysAndTheirPerformance)
{
    StartNew(126, {kA, kS});
    Save();
    Send();
    ASSERT_EQ(KeyPerf(kA)[1], 1);
    // The profile's plain keys: rapid trigger off, actuation 1.80 mm.
    db().SetConfig(kProfile, L"perf_rapidtrigger_mode", L"0");
    db().SetConfig(kProfile, L"global_key_actuation", L"90");
    const int id = AdvancedKeys().at(0).macro_id;
    dlg->advKeyPage.list->SetSelectValue(id);
    Notify(AdvKeyPageId::kList, MUI::kNotifyItemDeleted, id);
    Send();
    for (int key : {kA, kS}) {
        // global_key_actuation 90 is read back as 89, which is one less, as with the other
        // distances.
        EXPECT_EQ(KeyPerf(key)[2], 89);
        EXPECT_EQ(Row(key).macro_type, 2);
        EXPECT_EQ(Row(key).macro_value, key);
        EXPECT_EQ(KeyEntry(0, key), (Bytes{0x10, 0, static_cast<uint8_t>(key)}));
        EXPECT_EQ(KeyPerf(key)[1], 0);
    }
}

TEST_F(KeyboardDlgAdvKeyPageTest, ResetLayerOnlyOnYes)
{
    StartNew(125, {kF});
    Editor()->GetControlAs<MUI::KeyMTCtrl>(kMt)->SetItem(0, L"S", kS, 2);
    Save();
    Send();
    const ScopedEnv entry("TV_TEST_ENTRY", "1");
    // Each answer is tried in turn on the same key. With "2" and "0" the toggle row stays at type
    // 16. Only "1" resets it to a plain row of type 2.
    for (const auto& [answer, type] : {std::pair{"2", 16}, std::pair{"0", 16}, std::pair{"1", 2}}) {
        const ScopedEnv env("TOLVENIC_TEST_MESSAGE_ANSWER", answer);
        Notify(AdvKeyPageId::kResetLayer);
        Send();
        EXPECT_EQ(Row(kF).macro_type, type) << "answer " << answer;
    }
    // Once reset, the key entry is the plain three bytes with F's own code.
    EXPECT_EQ(KeyEntry(0, kF), (Bytes{0x10, 0, kF}));
}

TEST_F(KeyboardDlgAdvKeyPageTest, AFailedSaveIsReportedAndKeepsTheEditorOpen)
{
    const ScopedEnv entry("TV_TEST_ENTRY", "1");
    const ScopedEnv env("TOLVENIC_TEST_MESSAGE_ANSWER", "1");
    StartNew(126, {kA, kS});
    // The path is split up before Close so that the same database can be reopened afterwards. For
    // example, ".../a/b/p_datav4.db" gives the folder ".../a/" and the name "p".
    const std::filesystem::path file = db().GetDbPath();
    const std::wstring folder = file.parent_path().parent_path().wstring() + L"/";
    std::wstring name = file.filename().wstring();
    name = name.substr(0, name.size() - std::wstring(L"_datav4.db").size());
    // With the database closed, the save fails. The editor stays open with no macro id, and no
    // command is queued.
    db().Close();
    EditorClick(kSave);
    EXPECT_NE(Editor(), nullptr) << "still open";
    EXPECT_EQ(Editor()->MacroId(), 0);
    EXPECT_TRUE(TakeQueue().empty());
    // After reopening, the database shows that nothing was written.
    ASSERT_TRUE(db().Open(folder, name));
    EXPECT_TRUE(AdvancedKeys().empty());
}

TEST(AdvKeyPopups, TipsOfTheOneKeyTypesOnlyAndTheStrokePickersChoice)
{
    // These popups are built without the main window, so an application has to exist first.
    MUI::EnsureApplication();
    const auto text = [](int number) { return std::to_wstring(number); };
    EXPECT_EQ(CustomKeyDKSTipsDlg(kTypeDks, text).Title(), L"720");
    EXPECT_EQ(CustomKeyDKSTipsDlg(kTypeMt, text).Body(), L"726 \n\n 727\n\n 728");
    // Only the DKS and mod-tap types have tips. The other three types get an empty title and an
    // empty body.
    for (int type : {kTypeRs, kTypeSocd, kTypeOks}) {
        EXPECT_EQ(CustomKeyDKSTipsDlg(type, text).Title(), L"");
        EXPECT_EQ(CustomKeyDKSTipsDlg(type, text).Body(), L"");
    }
    // The default button gives 3.6 mm and apply closes with OK.
    CustomKeyStrokeDlg picker(15, text);
    ASSERT_NE(picker.CreatePopup(nullptr, RECT{100, 100, 460, 400}), nullptr);
    // The clicks are queued for the UI thread, so they run only once ShowModal's loop is running.
    MUI::PostToUiThread([&] {
        picker.OnMessage(kStrokeDefault, MUI::kNotifyClick, 0);
        picker.OnMessage(kStrokeApply, MUI::kNotifyClick, 0);
    });
    // Apply ends the modal loop with 1.
    EXPECT_EQ(picker.ShowModal(), 1);
    EXPECT_EQ(picker.Value(), 36);
    MUI::KeyDKSCtrl cells;
    cells.SetItemValue(MUI::KeyDKSCtrl::kFirstPoint, picker.Value());
    MUI::KeyCell point;
    ASSERT_TRUE(cells.GetItem(MUI::KeyDKSCtrl::kFirstPoint, point));
    EXPECT_EQ(point.caption, L"3.6mm");
    // A click outside closes it without a choice, at once.
    CustomKeyStrokeDlg outside(15, text);
    ASSERT_NE(outside.CreatePopup(nullptr, RECT{100, 100, 460, 400}), nullptr);
    // Losing activation ends it with 2 and keeps the value it opened with, 15.
    MUI::PostToUiThread([&] { outside.OnNcActivate(false); });
    EXPECT_EQ(outside.ShowModal(), 2);
    EXPECT_EQ(outside.Value(), 15);
}

TEST(RawInputParse, KeysAndButtonsAsTheirEvents)
{
    // Each case gives a message and a key, and the event ParseRawInput has to make of them.
    const struct {
        UINT message;
        uint32_t vk, scan;
        int kind, released, code;
        const wchar_t* name;
    } cases[] = {
        {WM_KEYDOWN, 0x10, 0x2A, MUI::kRawInputKeyboard, 0, 160, L"Shift"},
        {WM_SYSKEYUP, 0x12, 0x38, MUI::kRawInputKeyboard, 1, 164, L"Alt"},
        {WM_KEYUP, 0x5C, 0x5C, MUI::kRawInputKeyboard, 1, 92, L"RWindows"},
        {WM_KEYDOWN, 0x90, 0x45, MUI::kRawInputKeyboard, 0, 144, L"Num Lock"},
    };
    for (const auto& c : cases) {
        // Only the first two fields of the hook structure are set. The rest are zero.
        const MUI::KBDLLHOOKSTRUCT key{c.vk, c.scan, 0, 0, 0};
        MUI::RawInputEvent event;
        ASSERT_TRUE(MUI::ParseRawInput(c.message, reinterpret_cast<LPARAM>(&key), event));
        EXPECT_EQ(event.kind, c.kind);
        EXPECT_EQ(event.released, c.released);
        EXPECT_EQ(event.code, c.code);
        EXPECT_EQ(event.name, c.name);
    }
    // A zeroed button structure. For the right button, the parse does not depend on mouseData.
    MUI::MSLLHOOKSTRUCT button{};
    MUI::RawInputEvent event;
    ASSERT_TRUE(MUI::ParseRawInput(WM_RBUTTONUP, reinterpret_cast<LPARAM>(&button), event));
    EXPECT_EQ(event.kind, MUI::kRawInputMouse);
    EXPECT_EQ(event.code, 3);
    EXPECT_EQ(event.released, 1);
    EXPECT_EQ(event.name, L"mouse_right");
    // The high word of mouseData is set to 2, and together with this message it gives code 7,
    // named mouse_button5.
    button.mouseData = 2 << 16;
    ASSERT_TRUE(MUI::ParseRawInput(0x020B, reinterpret_cast<LPARAM>(&button), event));
    EXPECT_EQ(event.code, 7);
    EXPECT_EQ(event.name, L"mouse_button5");
}

}  // namespace
