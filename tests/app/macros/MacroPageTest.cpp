// The macro page in the real main window, driven through its controls' notifications, the
// keyboard hook's synthetic keys and the file dialog, with the worker on its own thread against
// the in-process virtual keyboard: each change ends on the keyboard's macro memory.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "KeyboardMemory.h"
#include "app/Language.h"
#include "app/MainWindowTestSupport.h"
#include "device/KeyMacroType.h"
#include "device/MacroImage.h"
#include "macros/MacroNames.h"
#include "platform/mui/CRadioButton.h"
#include "platform/mui/CRecordList.h"
#include "platform/mui/KeyHook.h"
#include "platform/mui/KeyHookManager.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MEdit.h"
#include "platform/mui/MListBox.h"
#include "platform/os/FileDialog.h"
#include "platform/text/Utf8.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

using namespace MacroPageId;
using namespace std::chrono_literals;

// Tests the macro page of the real main window against the in-process virtual keyboard, with the
// worker on its own thread. SetUp plugs the keyboard, opens the window, replaces the page's
// millisecond clock with the fixture's `now` so recorded pauses are set by the test, and starts
// the worker. The tests act as the user would: Notify, Select and Menu call the window's message
// handlers as the controls would, Key and Tap inject native keys through the key hook, and
// AnswerFiles answers the file dialogs. Each result is checked in the database (Stored), in the
// step list (Shown) or in the keyboard's macro memory. The memory is compared with an image built
// from the database, and that comparison is polled because the worker writes asynchronously. The
// messages the page shows are looked for in captured standard error.
constexpr unsigned kNative = 8;  // desktop key codes are evdev codes plus 8
// Evdev codes of the A and S keys; Key adds kNative to them, so A reaches the window as 38.
constexpr int kEvdevA = 30;
constexpr int kEvdevS = 31;

// One macro step compared by value; the defaulted == lets whole vectors of steps be checked with
// EXPECT_EQ. In these tests types 2 and 3 pair a key's down and up, types 4 and 5 a mouse button's
// press and release, and the recording test expects type 0 for a second down with no up between.
struct Step {
    int type;
    int value;
    int delay;
    std::wstring desc;
    friend bool operator==(const Step&, const Step&) = default;
};

// Lets gtest print a Step in a failure message; the wide description is turned into UTF-8 because
// the stream is narrow.
std::ostream& operator<<(std::ostream& out, const Step& s)
{
    return out << "{" << s.type << ", " << s.value << ", " << s.delay << ", "
               << text::WideToUtf8(s.desc) << "}";
}

// The window and keyboard come from MainWindowTest; this fixture adds the page's helpers and the
// fake clock `now`.
class MacroPageTest : public apptest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Both variables are set before the window is created, and TearDown unsets them after the
        // file dialog handler is cleared.
        setenv("TV_TEST_ENTRY", "1", 1);
        setenv("TOLVENIC_TEST_MESSAGE_ANSWER", "1", 1);
        Plug();
        CreateWindow();
        ASSERT_TRUE(Drain());
        ASSERT_TRUE(WaitFor([this] { return TabsShown(); }));
        // Recorded delays are differences of this clock, so a test advances `now` by hand: 40 ms
        // and then 5 ms between A's down and up give its down step a delay of 45.
        dlg->macroPage.clockMs = [this] { return now; };
        dlg->running = 0;
        ASSERT_TRUE(dlg->Start());
    }
    void TearDown() override
    {
        // The handler is cleared first, so no later test gets this test's file answer.
        os::SetFileDialogHandler({});
        unsetenv("TOLVENIC_TEST_MESSAGE_ANSWER");
        unsetenv("TV_TEST_ENTRY");
        MainWindowTest::TearDown();
    }

    static KBDataBase& db() { return KBDataBase::GetInstance(); }
    MacroPageControls& page() { return dlg->macroPage; }
    // Sends a control's notification to the window as the control would, a click with value 0
    // unless told otherwise.
    void Notify(unsigned id, int code = MUI::kNotifyClick, LPARAM value = 0)
    {
        dlg->OnMessage(id, code, value);
    }
    // Sets the list's selection and then sends the click with that index, the two halves of a
    // user's click.
    void Select(int index)
    {
        page().list->SetCurSel(index);
        Notify(kMacroList, MUI::kNotifyClick, index);
    }
    // Sends a context-menu command of the macro list, with the item in both message parameters.
    void Menu(int item) { dlg->OnWindowMessage(WM_MACRO_MENU_COMMAND, item, item); }
    // Adds kNative to turn an evdev code into a desktop key code. The result is InjectNativeKey's;
    // the recording test expects false once the recording has ended.
    static bool Key(int evdev, bool released, bool repeat = false)
    {
        return MUI::InjectNativeKey(static_cast<unsigned>(evdev) + kNative, released, repeat);
    }
    // One press and its release, neither of them a repeat.
    void Tap(int evdev)
    {
        Key(evdev, false);
        Key(evdev, true);
    }
    // The key box takes the next key typed.
    void CaptureKey(int evdev)
    {
        Notify(kKeyBox, MUI::kNotifyEditBegin);
        Tap(evdev);
        Notify(kKeyBox, MUI::kNotifyEditEnded);
    }
    std::vector<std::wstring> Names()
    {
        std::vector<std::wstring> names;
        for (int i = 0; i < page().list->GetItemCount(); ++i) {
            names.push_back(page().list->GetItemText(i));
        }
        return names;
    }
    // The list keeps each macro's database id as item data; the tests address macros by that id.
    int IdAt(int index) { return page().list->GetItemData(index); }
    // Key-down steps of A stored for a macro.
    static void StoreSteps(int macroId, size_t count)
    {
        std::vector<MacroStepRecord> steps(count);
        for (size_t i = 0; i < count; ++i) {
            steps[i].macro_id = macroId;
            steps[i].type = 2;
            steps[i].value = 'A';
            steps[i].record_index = static_cast<int>(i);
        }
        db().InsertMacroSteps(steps);
    }
    static std::vector<Step> Stored(int macroId)
    {
        std::vector<MacroStepRecord*> stored;
        db().GetMacroSteps(macroId, stored);
        std::vector<Step> steps;
        for (const MacroStepRecord& s : TakeRecords(stored)) {
            steps.push_back({s.type, s.value, s.delay_time, s.desc});
        }
        return steps;
    }
    std::vector<Step> Shown()
    {
        std::vector<Step> steps;
        for (const MUI::RecordItem& item : page().steps->GetAllItems()) {
            steps.push_back({item.type, item.value, item.delay, item.name});
        }
        return steps;
    }
    static MacroImage ImageOfDatabase()
    {
        std::vector<MacroRecord*> stored;
        db().GetMacros(stored);
        std::vector<std::vector<MacroStepRecord>> macros;
        for (const MacroRecord& macro : TakeRecords(stored)) {
            std::vector<MacroStepRecord*> steps;
            db().GetMacroSteps(macro.macro_id, steps);
            macros.push_back(TakeRecords(steps));
        }
        return BuildMacroImage(macros);
    }
    std::vector<uint8_t> MemoryPrefix(size_t length) const
    {
        const std::vector<uint8_t> memory = keyboard->Memory().macros;
        return {memory.begin(), memory.begin() + static_cast<std::ptrdiff_t>(length)};
    }
    // The keyboard's macro memory holds what the database does, byte for byte.
    bool MemoryMirrorsDatabase() const
    {
        const MacroImage image = ImageOfDatabase();
        return MemoryPrefix(image.used) ==
               std::vector<uint8_t>(image.bytes.begin(), image.bytes.begin() + image.used);
    }
    void ExpectMemoryMirrorsDatabase()
    {
        // Polled for up to ten seconds because the worker writes the keyboard on its own thread.
        EXPECT_TRUE(WaitFor([this] { return MemoryMirrorsDatabase(); }, 10s));
    }
    // The file dialogs answer with `path`.
    void AnswerFiles(const std::filesystem::path& path)
    {
        // Saving asks with the "Macro" filter and opening with "Macros". The filters hold embedded
        // nulls, so their lengths are passed: "Macro (*.xml)" is 13 characters, plus a null,
        // "*.xml" and two nulls, 21 in all, and one more for "Macros".
        os::SetFileDialogHandler([path](const os::FileDialogRequest& request) {
            EXPECT_EQ(request.filter, request.save
                                          ? std::wstring(L"Macro (*.xml)\0*.xml\0\0", 21)
                                          : std::wstring(L"Macros (*.xml)\0*.xml\0\0", 22));
            return std::optional<std::wstring>(path.wstring());
        });
    }
    std::filesystem::path TempFile(const char* name) const
    {
        // A file of the given name in the HOME directory.
        return std::filesystem::path(std::getenv("HOME")) / name;
    }

    // The fake clock's start; only differences between its values matter.
    int64_t now = 1000;
};

TEST_F(MacroPageTest, AFreshListHoldsNineMacrosTheFirstShown)
{
    // A fresh database holds nine macros, each played once with its recorded delays, and the first
    // is shown with the key radio, a play count of 1 and the first delay radio checked. The fixed
    // delay stays off until its radio is chosen.
    EXPECT_EQ(Names(), FirstMacroNames());
    EXPECT_EQ(page().list->GetCurSel(), 0);
    std::vector<MacroRecord*> stored;
    ASSERT_EQ(db().GetMacros(stored), 9);
    for (const MacroRecord& macro : TakeRecords(stored)) {
        EXPECT_EQ(macro.play_times, 1);
        EXPECT_EQ(macro.delay_type, MACRO_DELAY_RECORDED);
    }
    EXPECT_TRUE(page().keyRadio->GetCheck());
    EXPECT_EQ(page().playCount->GetTitle(), L"1");
    EXPECT_TRUE(page().delayRadios[0]->GetCheck());
    EXPECT_FALSE(page().fixedDelay->IsEnabled());
    EXPECT_TRUE(page().steps->IsEnabled());
}

TEST_F(MacroPageTest, InsertedKeysAndButtonsGoWhereTheyAreAskedAndReachTheKeyboard)
{
    const int id = IdAt(0);
    CaptureKey(kEvdevA);
    EXPECT_EQ(page().keyBox->GetTitle(), L"A");
    // The insert writes to the database at once, with no save, and adds the key's down and up as
    // two steps of 10 ms.
    Notify(kInsertEvent);  // appended: nothing selected
    CaptureKey(kEvdevS);
    page().steps->SetCurSel(0);
    page().insertPosition->SetCurSel(0);
    // With the first step selected and position 0, S's pair goes before A's, as the expected order
    // S, S, A, A shows.
    Notify(kInsertEvent);  // before the first step
    const std::vector<Step> keys = {
        {2, 'S', 10, L"S"}, {3, 'S', 10, L"S"}, {2, 'A', 10, L"A"}, {3, 'A', 10, L"A"}};
    EXPECT_EQ(Stored(id), keys);
    // Macro 1 first in the memory, the eight empty ones after it, the rest unused.
    std::vector<uint8_t> expected(80, 0);
    for (int n = 0; n < 32; ++n) expected[static_cast<size_t>(n) * 2] = n >= 1 && n <= 8 ? 80 : 64;
    const uint8_t steps[] = {10, 0, 0x42, 0x16, 10, 0, 0x02, 0x16,
                             10, 0, 0x42, 0x04, 10, 0, 0x82, 0x04};
    std::copy(std::begin(steps), std::end(steps), expected.begin() + 64);
    EXPECT_TRUE(WaitFor([&] { return MemoryPrefix(80) == expected; }, 10s));
    // Checked again after the wait so that a timeout prints the bytes that differ.
    EXPECT_EQ(MemoryPrefix(80), expected);

    // A mouse button after the last step is appended; after another step it follows that one.
    page().mouseRadio->SetCheck(true);
    // Choosing the mouse radio swaps the key box for the mouse combo.
    Notify(kMouseEventRadio);
    EXPECT_TRUE(page().mouseCombo->IsVisible());
    EXPECT_FALSE(page().keyBox->IsVisible());
    // Combo item 1 is the middle button (value 2) and item 2 the right (value 3), as the stored
    // values and the names from language strings 308 and 309 show.
    page().mouseCombo->SetCurSel(1);
    page().steps->SetCurSel(3);
    page().insertPosition->SetCurSel(0);
    // Inserted with the last step selected, so the middle button's press and release end the
    // macro.
    Notify(kInsertEvent);
    page().steps->SetCurSel(0);
    page().insertPosition->SetCurSel(1);
    page().mouseCombo->SetCurSel(2);
    // Position 1 with the first step selected puts the right button's pair right after it.
    Notify(kInsertEvent);
    const std::wstring middle = GetLanString(308);
    const std::wstring right = GetLanString(309);
    EXPECT_EQ(Stored(id), (std::vector<Step>{keys[0],
                                             {4, 3, 10, right},
                                             {5, 3, 10, right},
                                             keys[1],
                                             keys[2],
                                             keys[3],
                                             {4, 2, 10, middle},
                                             {5, 2, 10, middle}}));
    ExpectMemoryMirrorsDatabase();
}

TEST_F(MacroPageTest, AKeyEventWithoutACapturedKeyInsertsNothing)
{
    // With no key captured the insert adds nothing to the database or to the list.
    Notify(kInsertEvent);
    EXPECT_TRUE(Stored(IdAt(0)).empty());
    EXPECT_EQ(page().steps->GetItemCount(), 0);
}

TEST_F(MacroPageTest, PlayCountAndFixedDelayAreHeldToWhatTheKeyboardTakes)
{
    struct Case {
        const wchar_t* playCount;
        const wchar_t* fixedDelay;
        int playTimes;
        int delay;
        const wchar_t* shownCount;
        const wchar_t* shownDelay;
    };
    // The play count is held to 1 to 99 (0 and an empty field become 1) and the fixed delay to 0
    // to 65535. The field shows the held value after the save, and the link count follows the play
    // count. The last case is the one the reselection below reads back.
    const Case cases[] = {
        {L"0", L"25", 1, 25, L"1", L"25"},
        {L"", L"70000", 1, 65535, L"1", L"65535"},
        {L"150", L"0", 99, 0, L"99", L"0"},
        {L"7", L"10", 7, 10, L"7", L"10"},
    };
    const int id = IdAt(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(text::WideToUtf8(c.playCount));
        page().playCount->SetTitle(c.playCount);
        // The third delay radio is the fixed delay, stored as MACRO_DELAY_FIXED, and choosing it
        // enables the delay field.
        page().delayRadios[2]->SetCheck(true);
        Notify(kDelayFixed);
        EXPECT_TRUE(page().fixedDelay->IsEnabled());
        page().fixedDelay->SetTitle(c.fixedDelay);
        Notify(kSave);
        MacroRecord macro;
        ASSERT_TRUE(db().GetMacro(id, macro));
        EXPECT_EQ(macro.play_times, c.playTimes);
        EXPECT_EQ(macro.link_count, c.playTimes);
        EXPECT_EQ(macro.delay_type, MACRO_DELAY_FIXED);
        EXPECT_EQ(macro.delay_time, c.delay);
        EXPECT_EQ(page().playCount->GetTitle(), c.shownCount);
        EXPECT_EQ(page().fixedDelay->GetTitle(), c.shownDelay);
    }
    // Shown again as stored.
    Select(1);
    Select(0);
    EXPECT_EQ(page().playCount->GetTitle(), L"7");
    EXPECT_TRUE(page().delayRadios[2]->GetCheck());
    EXPECT_EQ(page().fixedDelay->GetTitle(), L"10");
}

TEST_F(MacroPageTest, StepEditsChangeOnlyTheListUntilSaved)
{
    const int id = IdAt(0);
    for (const int key : {kEvdevA, kEvdevS}) {
        CaptureKey(key);
        // With no step selected each key's pair is appended, giving A down, A up, S down, S up.
        page().steps->SetCurSel(-1);
        Notify(kInsertEvent);
    }
    const std::vector<Step> saved = Stored(id);
    ASSERT_EQ(saved.size(), 4u);
    page().steps->SetCurSel(2);
    // Moving step 2 up makes it step 1 and moves the selection with it.
    Notify(kStepUp);
    EXPECT_EQ(page().steps->GetCurSel(), 1);
    EXPECT_EQ(Shown()[1], saved[2]);
    Notify(kStepDown);
    Notify(kStepDown);
    EXPECT_EQ(page().steps->GetCurSel(), 3);
    page().steps->SetCurSel(0);
    Notify(kStepUp);  // the first stays first
    // Deleting the first of four steps leaves three, with the selection still on index 0.
    Notify(kDeleteStep);
    EXPECT_EQ(page().steps->GetCurSel(), 0);
    EXPECT_EQ(page().steps->GetItemCount(), 3);
    // Moving, deleting and clearing change only the list; the database keeps the four saved steps
    // until kSave writes the now empty list.
    EXPECT_EQ(Stored(id), saved);
    Notify(kClearSteps);
    EXPECT_EQ(page().steps->GetItemCount(), 0);
    EXPECT_EQ(Stored(id), saved);
    Notify(kSave);
    EXPECT_TRUE(Stored(id).empty());
    ExpectMemoryMirrorsDatabase();
}

TEST_F(MacroPageTest, SavingRelabelsTheKeysBoundToTheMacroOnEveryProfile)
{
    // Key 0x04 on layer 0 is bound to the second macro on profiles 1 and 2, but only profile 1 or
    // 2 can be the one shown.
    const int id = IdAt(1);
    for (const int profile : {1, 2}) {
        KeyMacroRecord row;
        ASSERT_TRUE(db().GetKeyMacro(profile, 0, 0x04, row));
        row.macro_type = KMT_MACRO;
        row.macro_value = id;
        ASSERT_TRUE(db().UpdateKeyMacro(row));
    }
    Select(1);
    CaptureKey(kEvdevS);
    Notify(kInsertEvent);
    for (const int profile : {1, 2}) {
        KeyMacroRecord row;
        ASSERT_TRUE(db().GetKeyMacro(profile, 0, 0x04, row));
        // One captured key stores two steps; each bound key's label then reads "M", the macro id,
        // a line break and "(2)".
        EXPECT_EQ(row.macro_desc, L"M" + std::to_wstring(id) + L"\n(2)") << profile;
    }
}

TEST_F(MacroPageTest, NewDeleteCopyPasteAndRenameKeepListDatabaseAndKeyboardTogether)
{
    Notify(kNewMacro);
    // Nine macros exist, so the new one is named with language string 331 and 10, and it is
    // selected at index 9.
    EXPECT_EQ(Names().back(), GetLanString(331) + L" 10");
    EXPECT_EQ(page().list->GetCurSel(), 9);
    ExpectMemoryMirrorsDatabase();

    // Copy M 1, look at another macro, paste twice.
    Select(0);
    CaptureKey(kEvdevA);
    Notify(kInsertEvent);
    Notify(kCopyMacro);
    Select(2);
    // Two pastes of the copied M 1 add "M 1 - 1" and "M 1 - 2" at the end, with M 1's step, and
    // leave the selection where it was.
    Menu(MACRO_MENU_PASTE);
    Menu(MACRO_MENU_PASTE);
    const std::vector<std::wstring> names = Names();
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[10], L"M 1 - 1");
    EXPECT_EQ(names[11], L"M 1 - 2");
    EXPECT_EQ(Stored(IdAt(11)), Stored(IdAt(0)));
    EXPECT_EQ(page().list->GetCurSel(), 2) << "a pasted macro is not selected";
    ExpectMemoryMirrorsDatabase();

    // Rename in the list: stored.
    dlg->ui.tabCtrl->SetCurSel(3);  // the macro page is shown
    Select(3);
    Menu(MACRO_MENU_RENAME);
    QLineEdit* editor = nullptr;
    ASSERT_TRUE(WaitFor([&] {
        QWidget* widget = page().list->Widget();
        editor = widget != nullptr ? widget->findChild<QLineEdit*>() : nullptr;
        return editor != nullptr;
    }));
    // Names are cut to what a profile file holds, so that an export of them reads back.
    editor->setText(QStringLiteral("Sprint") + QString(300, QChar('x')));
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(editor, &enter);
    ASSERT_TRUE(WaitFor([&] { return !page().list->IsEditing(); }));
    MacroRecord renamed;
    ASSERT_TRUE(db().GetMacro(IdAt(3), renamed));
    const std::wstring sprint = L"Sprint" + std::wstring(250, L'x');
    EXPECT_EQ(renamed.name, sprint);
    EXPECT_EQ(Names()[3], sprint);

    // A key bound to M 1 goes back to its default when M 1 is deleted, and the keys of the
    // macros after it follow their macros' new places.
    // That holds on the layers not shown too: S on FN layer 1 plays M 1 - 2, F10 there M 1.
    const int profile = dlg->page.currentProfile.load();
    // Binds a key to a macro in the database only, on any layer of the current profile; the delete
    // must then carry these rows to the keyboard itself.
    const auto bind = [&](int layer, int code, int macro) {
        KeyMacroRecord row;
        ASSERT_TRUE(db().GetKeyMacro(profile, layer, code, row));
        row.macro_type = KMT_MACRO;
        row.macro_value = macro;
        ASSERT_TRUE(db().UpdateKeyMacro(row));
    };
    bind(0, 0x16, IdAt(11));
    bind(1, 0x16, IdAt(11));
    bind(1, 0x43, IdAt(0));
    // The key's slot in the keyboard's key table, used to read its entry on each layer.
    const size_t index = static_cast<size_t>(dlg->keyTables.maps.IndexOf(0x16));
    const int deleted = IdAt(0);
    Select(0);
    Notify(kDeleteMacro);
    EXPECT_EQ(Names().size(), 11u);
    EXPECT_EQ(page().list->GetCurSel(), 0);
    ExpectMemoryMirrorsDatabase();
    // M 1 - 2 is now the eleventh macro (index 10), played once.
    EXPECT_TRUE(WaitFor([&] { return keyboard->KeyEntry(0, index)[1] == 10; }, 10s));
    EXPECT_EQ(keyboard->KeyEntry(0, index)[2], 1);
    EXPECT_TRUE(WaitFor([&] { return keyboard->KeyEntry(1, index)[1] == 10; }, 10s));
    // F10 keeps its row on layer 1, with the keyboard's own default there (mute).
    KeyMacroRecord row;
    // The key bound to the deleted macro is not removed; its row returns to the consumer code 0xE2
    // and the keyboard gets that entry too.
    ASSERT_TRUE(db().GetKeyMacro(profile, 1, 0x43, row));
    EXPECT_EQ(row.macro_type, KMT_CONSUMER);
    EXPECT_EQ(row.macro_value, 0xE2);
    const size_t f10 = static_cast<size_t>(dlg->keyTables.maps.IndexOf(0x43));
    EXPECT_EQ(keyboard->KeyEntry(1, f10), (std::array<uint8_t, 3>{0x30, 0xE2, 0x00}));
    EXPECT_FALSE(db().GetMacro(deleted, renamed));
}

TEST_F(MacroPageTest, TheKeyboardsLimitsAreKeptWithAMessage)
{
    while (page().list->GetItemCount() < kMacroImageMacros) Notify(kNewMacro);
    testing::internal::CaptureStderr();
    Notify(kNewMacro);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(GetLanString(2500))),
              std::string::npos);
    EXPECT_EQ(page().list->GetItemCount(), kMacroImageMacros);

    // 880 steps in all: two more are refused and nothing is stored.
    StoreSteps(IdAt(1), kMacroImageMaxSteps);
    CaptureKey(kEvdevS);
    testing::internal::CaptureStderr();
    Notify(kInsertEvent);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(GetLanString(2501))),
              std::string::npos);
    EXPECT_TRUE(Stored(IdAt(0)).empty());
}

TEST_F(MacroPageTest, RecordingTakesTheKeysTypedIntoTheWindowWithTheirPauses)
{
    const int id = IdAt(0);
    // Recording turns the page's hook on, shows the stop button and locks the macro list until it
    // ends.
    Notify(kStartRecording);
    EXPECT_TRUE(page().stopRecording->IsVisible());
    EXPECT_FALSE(page().list->IsEnabled());
    EXPECT_EQ(page().hookMode, MACRO_HOOK_RECORD);
    Key(kEvdevA, false);  // held: one down ...
    now += 40;
    Key(kEvdevA, false, true);  // ... its repeats dropped ...
    Key(kEvdevA, false, true);
    now += 5;
    Key(kEvdevA, true);  // ... and one up
    // Each step's delay is the time to the next event: A's down 45, A's up 40000 ms held to 31000.
    // Repeats of a held key add no steps, and each key maps to its own code and name, such as left
    // Shift to 225.
    now += 40000;        // a long pause counts 31 s
    Tap(71);             // numeric pad 7
    now += 3;
    Tap(42);  // left Shift
    Tap(54);  // right Shift
    Tap(96);  // numeric pad Enter
    Key(kEvdevS, false);
    Key(kEvdevS, false);  // a second down without its up: a repeat step
    Key(kEvdevS, true);
    Notify(kStopRecording);
    EXPECT_EQ(page().hookMode, MACRO_HOOK_OFF);
    // Stopping removes the hook from the hook manager as well as turning the page's mode off.
    EXPECT_EQ(MUI::KeyHookManager::Active(), nullptr);
    EXPECT_TRUE(page().startRecording->IsVisible());
    EXPECT_TRUE(page().list->IsEnabled());
    EXPECT_EQ(Stored(id), (std::vector<Step>{
                              {2, 'A', 45, L"A"},
                              {3, 'A', 31000, L"A"},
                              {2, 103, 0, L"Num 7"},
                              {3, 103, 3, L"Num 7"},
                              {2, 225, 0, L"Shift"},
                              {3, 225, 0, L"Shift"},
                              {2, 229, 0, L"RShift"},
                              {3, 229, 0, L"RShift"},
                              {2, 108, 0, L"Num Enter"},
                              {3, 108, 0, L"Num Enter"},
                              {2, 'S', 0, L"S"},
                              {0, 'S', 0, L"S"},
                              {3, 'S', 0, L"S"},
                          }));
    ExpectMemoryMirrorsDatabase();
    // Keys go on to the window once the recording ended.
    EXPECT_FALSE(Key(kEvdevA, false));
}

TEST_F(MacroPageTest, ClosingThePopupsEndsARecordingWithItsSteps)
{
    Notify(kStartRecording);
    Tap(kEvdevA);
    // The keyboard pulled out: the worker's connection change closes the popups.
    Unplug();
    dlg->QueueCommand(QCMD_DEVICE_REMOVED);
    EXPECT_TRUE(WaitFor([this] { return page().hookMode == MACRO_HOOK_OFF; }));
    EXPECT_EQ(Stored(IdAt(0)).size(), 2u);
    EXPECT_EQ(MUI::KeyHookManager::Active(), nullptr);
}

TEST_F(MacroPageTest, TheStepBudgetWarnsRefusesAndStopsARecording)
{
    // 20 macros and 300 steps leave 10: warned, recording goes on.
    while (page().list->GetItemCount() < 20) Notify(kNewMacro);
    // Twenty macros and 300 stored steps leave ten; starting warns with language string 362 and
    // sets stepLimit to 10.
    StoreSteps(IdAt(19), 300);
    Select(0);
    testing::internal::CaptureStderr();
    Notify(kStartRecording);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(GetLanString(362))),
              std::string::npos);
    ASSERT_EQ(page().hookMode, MACRO_HOOK_RECORD);
    EXPECT_EQ(page().stepLimit, 10);
    // The eleventh step ends the recording (after the hook's dispatch) with every step kept.
    testing::internal::CaptureStderr();
    // Six taps make twelve events; the eleventh ends the recording once the hook has dispatched
    // it, with a warning, and eleven steps are kept.
    for (int i = 0; i < 6; ++i) Tap(kEvdevA);
    EXPECT_TRUE(WaitFor([this] { return page().hookMode == MACRO_HOOK_OFF; }));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(GetLanString(362))),
              std::string::npos);
    EXPECT_EQ(Stored(IdAt(0)).size(), 11u);
    ExpectMemoryMirrorsDatabase();

    // One more step stored: 8 left, refused.
    db().DeleteMacroSteps(IdAt(0));
    StoreSteps(IdAt(18), 1);
    testing::internal::CaptureStderr();
    Notify(kStartRecording);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(GetLanString(361))),
              std::string::npos);
    EXPECT_EQ(page().hookMode, MACRO_HOOK_OFF);
    EXPECT_FALSE(page().stopRecording->IsVisible());
}

TEST_F(MacroPageTest, AnExportedMacroImportsAsTheSameMacro)
{
    const std::filesystem::path file = TempFile("macro.xml");
    AnswerFiles(file);
    // With no macro selected the export returns 0, shows language string 340 and writes no file.
    page().list->SetCurSel(-1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(dlg->ExportMacro(), 0) << "no macro selected";
    EXPECT_NE(testing::internal::GetCapturedStderr().find(text::WideToUtf8(GetLanString(340))),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file));

    Select(0);
    CaptureKey(kEvdevA);
    Notify(kInsertEvent);
    page().playCount->SetTitle(L"3");
    page().delayRadios[2]->SetCheck(true);
    page().fixedDelay->SetTitle(L"20");
    Notify(kSave);
    Notify(kExportMacro);
    std::ifstream in(file, std::ios::binary);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    // The export is UTF-8 with CRLF line ends: the header line, then one item per step in stored
    // order. Type 3 is the fixed delay chosen by the third radio, as the imported delay_type of 3
    // shows below.
    EXPECT_EQ(written,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
              "<macro>\r\n"
              "<macroinfo name=\"M 1\" times=\"3\" type=\"3\" delaytime=\"20\"/>\r\n"
              "<macroitems>\r\n"
              "<item desc=\"A\" type=\"2\" value=\"65\" delay_time=\"10\"/>\r\n"
              "<item desc=\"A\" type=\"3\" value=\"65\" delay_time=\"10\"/>\r\n"
              "</macroitems>\r\n"
              "</macro>\r\n");

    // Each import adds a macro with the file's name, so two of them are named "M 1", at indexes 9
    // and 10. The selection stays on the first macro.
    Notify(kImportMacro);
    Notify(kImportMacro);
    ASSERT_EQ(Names().size(), 11u);
    EXPECT_EQ(Names()[9], L"M 1");
    EXPECT_EQ(Names()[10], L"M 1");
    for (const int index : {9, 10}) {
        EXPECT_EQ(Stored(IdAt(index)), Stored(IdAt(0)));
        MacroRecord imported;
        ASSERT_TRUE(db().GetMacro(IdAt(index), imported));
        EXPECT_EQ(imported.play_times, 3);
        EXPECT_EQ(imported.delay_type, 3);
        EXPECT_EQ(imported.delay_time, 20);
        // The keyboard plays a bound macro as often as its link count says.
        EXPECT_EQ(imported.link_count, 3);
    }
    EXPECT_EQ(page().list->GetCurSel(), 0);
    ExpectMemoryMirrorsDatabase();

    // A key bound to the imported macro plays it three times.
    KeyMacroRecord row;
    ASSERT_TRUE(db().GetKeyMacro(dlg->page.currentProfile.load(), 0, 0x16, row));
    row.macro_type = KMT_MACRO;
    row.macro_value = IdAt(10);
    ASSERT_TRUE(db().UpdateKeyMacro(row));
    // Binding the key in the database is not enough; QCMD_WRITE_KEYMAP makes the worker write the
    // key map, and the entry then names macro 10 with 3 plays.
    dlg->QueueCommand(QCMD_WRITE_KEYMAP);
    const size_t index = static_cast<size_t>(dlg->keyTables.maps.IndexOf(0x16));
    EXPECT_TRUE(WaitFor([&] { return keyboard->KeyEntry(0, index)[0] == 0x70; }, 10s));
    EXPECT_EQ(keyboard->KeyEntry(0, index), (std::array<uint8_t, 3>{0x70, 10, 3}));
}

TEST_F(MacroPageTest, HostileFilesImportNothingAndAreRefusedInTheWindow)
{
    const std::filesystem::path file = TempFile("hostile.xml");
    AnswerFiles(file);
    const std::string good =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<macro>\r\n"
        "<macroinfo name=\"x\" times=\"1\" type=\"1\" delaytime=\"0\"/>\r\n<macroitems>\r\n"
        "<item desc=\"A\" type=\"2\" value=\"65\" delay_time=\"0\"/>\r\n</macroitems>\r\n"
        "</macro>\r\n";
    std::string huge =
        "<macro><macroinfo name=\"x\" times=\"1\" type=\"1\" delaytime=\"0\"/>"
        "<macroitems>";
    // About 3.7 MB of steps, far more than the keyboard can take.
    for (int i = 0; i < 100000; ++i) huge += "<item desc=\"A\" type=\"2\" value=\"65\"/>";
    huge += "</macroitems></macro>";
    std::string tooMany = "<macro><macroinfo name=\"x\"/><macroitems>";
    // 881 steps, one more than the 880 the keyboard holds.
    for (int i = 0; i < 881; ++i) tooMany += "<item type=\"2\" value=\"65\"/>";
    tooMany += "</macroitems></macro>";
    std::string binary;
    // A fixed pattern of all 256 byte values, the same on every run.
    for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 37 + 11) % 256);
    // 100 << 20 is 104,857,600 bytes: the good file followed by zero bytes.
    constexpr auto kHundredMegabytes = std::uintmax_t{100} << 20;
    const struct {
        const char* name;
        std::string bytes;
        std::uintmax_t size = 0;  // the file is grown to this size (its tail all zero bytes)
    } cases[] = {
        {"empty", ""},
        {"not XML", "not xml at all"},
        {"truncated export", good.substr(0, good.size() / 2)},
        {"truncated tag", "<macro><macroinfo name=\"x\""},
        {"binary", binary},
        {"another root", "<profile><macroinfo name=\"x\"/></profile>"},
        {"no header", "<macro><macroitems/></macro>"},
        {"unknown step type",
         "<macro><macroinfo name=\"x\"/><macroitems><item type=\"9\" value=\"1\"/>"
         "</macroitems></macro>"},
        {"negative value",
         "<macro><macroinfo name=\"x\"/><macroitems><item type=\"2\" value=\"-5\"/>"
         "</macroitems></macro>"},
        {"100,000 steps", huge},
        {"more steps than the keyboard holds", tooMany},
        // Numbers are plain decimal texts, as in a profile file.
        {"letters in the play count",
         "<macro><macroinfo name=\"x\" times=\"abc\"/><macroitems/></macro>"},
        {"letters in the delay",
         "<macro><macroinfo name=\"x\" delaytime=\"2x\"/><macroitems/></macro>"},
        {"letters in a step type",
         "<macro><macroinfo name=\"x\"/><macroitems><item type=\"2x\" value=\"65\"/>"
         "</macroitems></macro>"},
        {"space before a delay",
         "<macro><macroinfo name=\"x\"/><macroitems><item type=\"2\" value=\"65\" "
         "delay_time=\" 5\"/></macroitems></macro>"},
        {"100 MB", good, kHundredMegabytes},
    };
    const std::string refusal = text::WideToUtf8(GetLanString(2511));
    // An empty refusal text would be found in any output and make the checks below pass.
    ASSERT_FALSE(refusal.empty());
    std::vector<MacroRecord*> before;
    const int macros = db().GetMacros(before);
    TakeRecords(before);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case truncates the file, so no bytes of an earlier case remain.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << c.bytes;
        if (c.size > 0) std::filesystem::resize_file(file, c.size);
        testing::internal::CaptureStderr();
        const auto started = std::chrono::steady_clock::now();
        Notify(kImportMacro);
        const auto took = std::chrono::steady_clock::now() - started;
        const std::string told = testing::internal::GetCapturedStderr();
        EXPECT_NE(told.find(refusal), std::string::npos) << told;
        EXPECT_NE(told.find(text::WideToUtf8(GetLanString(2510))), std::string::npos);
        // Each import must end within three seconds, including the 100 MB file and the 100,000
        // steps.
        EXPECT_LT(took, 3s) << "the window is not held up";
        std::vector<MacroRecord*> after;
        // A refused file changes nothing: the macro count, the nine names and a step total of zero
        // stay as they were.
        EXPECT_EQ(db().GetMacros(after), macros);
        TakeRecords(after);
        EXPECT_EQ(Names().size(), 9u);
        EXPECT_EQ(db().GetMacroStepTotal(), 0);
    }
    // A missing file is no file: nothing is imported, nothing is said.
    std::filesystem::remove(file);
    testing::internal::CaptureStderr();
    Notify(kImportMacro);
    EXPECT_EQ(testing::internal::GetCapturedStderr().find(refusal), std::string::npos);
    EXPECT_EQ(Names().size(), 9u);
    // The undamaged file imports.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << good;
    Notify(kImportMacro);
    EXPECT_EQ(Names().size(), 10u);
    EXPECT_EQ(db().GetMacroStepTotal(), 1);
}

TEST_F(MacroPageTest, ImportedNumbersAreHeldToTheirRanges)
{
    const std::filesystem::path file = TempFile("wide.xml");
    AnswerFiles(file);
    // The name is 304 characters, times 500, type 9, delaytime 99999, and the step delays -4 and
    // 70000, each outside what is kept.
    std::ofstream(file, std::ios::binary)
        << "<macro><macroinfo name=\"Wide" << std::string(300, 'x')
        << "\" times=\"500\" type=\"9\" delaytime=\"99999\"/>"
           "<macroitems><item desc=\"A\" type=\"2\" value=\"65\" delay_time=\"-4\"/>"
           "<item desc=\"A\" type=\"3\" value=\"65\" delay_time=\"70000\"/></macroitems></macro>";
    Notify(kImportMacro);
    ASSERT_EQ(Names().size(), 10u);
    MacroRecord imported;
    ASSERT_TRUE(db().GetMacro(IdAt(9), imported));
    // The name is cut to 256 characters, 4 + 252. Times becomes 99, type 3, delaytime 65535, and
    // the step delays 0 and 65535.
    EXPECT_EQ(imported.name, L"Wide" + std::wstring(252, L'x'))
        << "cut to what a profile file holds";
    EXPECT_EQ(imported.play_times, 99);
    EXPECT_EQ(imported.delay_type, 3);
    EXPECT_EQ(imported.delay_time, 65535);
    EXPECT_EQ(Stored(IdAt(9)), (std::vector<Step>{{2, 65, 0, L"A"}, {3, 65, 65535, L"A"}}));
}

}  // namespace
