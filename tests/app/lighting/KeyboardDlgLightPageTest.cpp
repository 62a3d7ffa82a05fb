// The lighting page driven through its control notifications, with the worker run by hand
// against the in-process virtual keyboard: each case ends on the keyboard's settings block
// (data bytes 8-16) and its user-colour table.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "app/MainWindowTestSupport.h"
#include "device/DeviceReport.h"
#include "lighting/LightModes.h"
#include "platform/mui/CCheckButton.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/CirclePalette.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MComboBox3.h"
#include "platform/mui/MEdit.h"
#include "platform/mui/MLevelCtrl.h"
#include "platform/mui/MListBoxEx.h"
#include "platform/mui/MSlider.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

using apptest::MainWindowTest;
using Lighting = std::array<uint8_t, 9>;  // settings data bytes 8-16

// These are the HID usage codes of A, S and Esc, mapped to table indexes through the window's key
// maps.
constexpr int kKeyA = 0x04;
constexpr int kKeyS = 0x16;
constexpr int kKeyEsc = 0x29;

// Before each test the fixture plugs in the virtual keyboard, creates the window and runs the
// queued work. Each case therefore starts with the device open, a lighting profile above 0 and an
// empty request log.
class KeyboardDlgLightPageTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Plug();
        CreateWindow();
        ASSERT_TRUE(Drain());
        ASSERT_TRUE(dlg->connection.deviceOpened.load());
        ASSERT_GT(Profile(), 0);
        keyboard->ClearLog();
    }

    static KBDataBase& db() { return KBDataBase::GetInstance(); }
    LightPageControls& Page() { return dlg->lightPage; }
    // Light rows, config values and user colours are all read under the lighting page's profile.
    int Profile() const { return dlg->LightingPageProfile(); }
    bool Shown(unsigned id) const { return dlg->GetControl(id)->IsVisible(); }

    // Sends a control notification as the window would; a click is the default code.
    void Notify(unsigned id, int code = MUI::kNotifyClick) { dlg->OnMessage(id, code, 0); }
    // Runs the queued worker commands, so writes reach the virtual keyboard before the checks.
    void Send() { ASSERT_TRUE(Drain()); }
    void ChooseMode(int mode)
    {
        // SelectData returns a negative index when no row carries that mode, so the assertion
        // catches a mode the list lacks.
        ASSERT_GE(Page().modeList->SelectData(mode), 0) << mode;
        Notify(LightPageId::kModeList);
    }
    void Flip(MUI::CCheckButton* box, bool on)
    {
        box->SetCheck(on);
        Notify(box->GetID());
    }
    void Type(unsigned id, const std::wstring& text)
    {
        // The RGB edits have ids 171 to 173, so subtracting 171 indexes rgbEdits; for example, 172
        // selects index 1, the green edit.
        Page().rgbEdits[id - 171]->SetTitle(text);
        Notify(id, MUI::kNotifyTextChanged);
    }

    // Copies bytes 8 to 16. As the tests read them, index 0 is the mode, 1 the brightness, 3 the
    // direction, 4 the colourful flag, and 6 to 8 red, green and blue.
    Lighting KeyboardLighting() const
    {
        const std::vector<uint8_t> block = keyboard->Settings();
        Lighting bytes{};
        std::copy_n(block.begin() + 8, bytes.size(), bytes.begin());
        return bytes;
    }
    // The table holds three bytes per key at the key's index in the key map; a key at index 10
    // uses bytes 30 to 32.
    std::array<uint8_t, 3> UserColor(int code) const
    {
        const auto table = keyboard->Memory().userColors;
        const size_t at = static_cast<size_t>(dlg->keyTables.maps.IndexOf(code)) * 3;
        return {table[at], table[at + 1], table[at + 2]};
    }
    LightRecord Row(int mode)
    {
        LightRecord row;
        // EXPECT rather than ASSERT, so a missing row fails the test but still returns a default
        // record.
        EXPECT_TRUE(db().GetLight(Profile(), mode, row));
        return row;
    }
    std::wstring Config(const wchar_t* key)
    {
        std::wstring value;
        db().GetConfig(Profile(), key, value);
        return value;
    }
    size_t StoredUserColors()
    {
        std::vector<UserLightRgbRecord*> rows;
        db().GetUserLightRgbs(Profile(), rows);
        return TakeRecords(rows).size();
    }
};

// The list holds 22 modes; mode 255 (the off row), 20 and 21 never appear in it.
TEST_F(KeyboardDlgLightPageTest, LoadListsTheModesAndShowsTheActiveOnesControls)
{
    MUI::MListBoxEx& list = *Page().modeList;
    ASSERT_EQ(list.GetItemCount(), 22) << "23 rows without the off row";
    for (int i = 0; i < list.GetItemCount(); ++i) {
        EXPECT_NE(list.GetItemData(i), 255);
        EXPECT_NE(list.GetItemData(i), 20);
        EXPECT_NE(list.GetItemData(i), 21);
    }
    // The factory keyboard shows mode 1 at brightness 4 and speed 2.
    EXPECT_EQ(list.GetCurData(), 1);
    EXPECT_EQ(dlg->page.currentLightMode.load(), 1);
    EXPECT_EQ(dlg->page.lightFunc.load(), 0x003u);
    EXPECT_TRUE(Page().enableSwitch->GetCheck());
    EXPECT_TRUE(Shown(LightPageId::kBrightness));
    EXPECT_EQ(Page().brightness->GetPos(), 4);
    // The model's brightness range ends at 4: the slider stands at its end, not near 0.
    EXPECT_EQ(Page().brightness->GetRangeMax(), 4);
    EXPECT_EQ(Page().speed->GetLevel(), 2);
    EXPECT_FALSE(Shown(LightPageId::kDirectionLabel)) << "mode 1 has no direction";
    EXPECT_FALSE(Shown(LightPageId::kPalette)) << "nor a colour panel";
    EXPECT_FALSE(Shown(LightPageId::kMusicForegroundLabel)) << "nor the music panel";
    EXPECT_EQ(list.GetItemText(list.GetCurSel()), L"Neon");
}

TEST_F(KeyboardDlgLightPageTest, EachModeShowsItsOwnDirectionPair)
{
    // (mode, the pair shown: its first button; 0 for none).
    const struct {
        int mode;
        unsigned first;
    } cases[] = {{6, LightPageId::kDirectionPairs[0][0]},
                 {7, LightPageId::kDirectionPairs[1][0]},
                 {8, LightPageId::kDirectionPairs[2][0]},
                 {10, LightPageId::kDirectionPairs[3][0]},
                 {1, 0},
                 {5, 0}};
    // The first button of each of the four direction pairs; each pair's second button is the first
    // plus one.
    const unsigned firsts[] = {
        LightPageId::kDirectionPairs[0][0], LightPageId::kDirectionPairs[1][0],
        LightPageId::kDirectionPairs[2][0], LightPageId::kDirectionPairs[3][0]};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ChooseMode(c.mode);
        EXPECT_EQ(Shown(LightPageId::kDirectionLabel), c.first != 0);
        for (const unsigned first : firsts) {
            EXPECT_EQ(Shown(first), first == c.first);
            EXPECT_EQ(Shown(first + 1), first == c.first);
        }
        EXPECT_TRUE(Shown(LightPageId::kBrightness));
        EXPECT_TRUE(Shown(LightPageId::kSpeed));
        // In these cases the colourful box shows only for modes 6 and above.
        EXPECT_EQ(Shown(LightPageId::kColorful), c.mode >= 6) << "the colourful box";
        Send();
        EXPECT_EQ(KeyboardLighting()[0], c.mode);
    }
}

TEST_F(KeyboardDlgLightPageTest, ValueHandlersEndInTheSettingsBlock)
{
    ChooseMode(6);
    Send();
    // Within the model's brightness range of 0 to 4.
    Page().brightness->SetPos(2);
    Notify(LightPageId::kBrightness);
    Page().speed->SetLevel(1);
    Notify(LightPageId::kSpeed);
    Notify(LightPageId::kDirectionPairs[0][0]);  // right: direction 1
    Send();
    EXPECT_EQ(KeyboardLighting(), (Lighting{6, 2, 3, 1, 1, 0, 255, 0, 0}));

    // Unticking colourful shows red; a preset colour, then a typed green.
    Flip(Page().colorful, false);
    Send();
    EXPECT_EQ(KeyboardLighting(), (Lighting{6, 2, 3, 1, 0, 0, 255, 0, 0}));
    EXPECT_EQ(Page().rgbEdits[0]->GetTitle(), L"255");
    Notify(LightPageId::kFirstColorButton + 14);  // 122, 7, 255
    Send();
    EXPECT_EQ(KeyboardLighting(), (Lighting{6, 2, 3, 1, 0, 0, 122, 7, 255}));
    EXPECT_EQ(Page().palette->GetColor(), MUI::MakeColorRef(122, 7, 255))
        << "the wheel shows the swatch's colour";
    // Typed values are clamped to 0..255: 300 becomes 255 and -5 becomes 0.
    Type(172, L"300");
    EXPECT_EQ(Page().rgbEdits[1]->GetTitle(), L"255");
    Type(171, L"-5");
    EXPECT_EQ(Page().rgbEdits[0]->GetTitle(), L"0");
    Notify(LightPageId::kDirectionPairs[0][1]);  // left: direction 0
    Send();
    EXPECT_EQ(KeyboardLighting(), (Lighting{6, 2, 3, 0, 0, 0, 0, 255, 255}));
    // color_value packs blue, green and red from high byte to low: red 0, green 255 and blue 255
    // give 0xFFFF00.
    EXPECT_EQ(Row(6).color_value, 0xFFFF00);

    // A colour choice clears a ticked box.
    Flip(Page().colorful, true);
    Notify(LightPageId::kFirstColorButton + 2);  // 255, 5, 5
    Send();
    EXPECT_FALSE(Page().colorful->GetCheck());
    EXPECT_EQ(KeyboardLighting(), (Lighting{6, 2, 3, 0, 0, 0, 255, 5, 5}));
    // Mode 1 keeps the white it was loaded with, 0xFFFFFF.
    EXPECT_EQ(Row(1).color_value, 0xFFFFFF) << "other modes keep their colour";

    Page().palette->SetColor(MUI::MakeColorRef(10, 200, 30));
    Notify(LightPageId::kPalette);
    Send();
    EXPECT_EQ(KeyboardLighting(), (Lighting{6, 2, 3, 0, 0, 0, 10, 200, 30}));
    EXPECT_EQ(Page().rgbEdits[1]->GetTitle(), L"200");
}

TEST_F(KeyboardDlgLightPageTest, AKeyboardWithItsLightingOffLoadsSwitchedOff)
{
    // Byte 8 is the mode byte; 255 there means the lighting is off.
    keyboard->ModifyMemory([](vkb::KeyboardMemory& memory) { memory.settings[8] = 255; });
    dlg->ReadLightingFromDevice(Profile());
    dlg->LoadLightModes();
    EXPECT_FALSE(Page().enableSwitch->GetCheck());
    EXPECT_EQ(dlg->page.currentLightMode.load(), 255);
    // Loading as off changes only the current mode. The stored active mode stays 1, so the switch
    // has a mode to return to.
    EXPECT_EQ(db().GetActiveLightMode(Profile()), 1) << "switching on restores the mode";
    Flip(Page().enableSwitch, true);
    Send();
    EXPECT_EQ(KeyboardLighting()[0], 1);
}

// A stored brightness of 300 does not fit a byte and is sent as 255.
TEST_F(KeyboardDlgLightPageTest, BrightnessBeyondAByteIsSentAsTheTop)
{
    LightRecord row = Row(1);
    row.brightness = 300;
    db().UpdateLight(1, row);
    dlg->QueueCommand(QCMD_WRITE_LIGHTING);
    Send();
    EXPECT_EQ(KeyboardLighting()[1], 255);
}

// While the lighting is off, choosing mode 7 stores it as the active mode, but the current mode
// and the keyboard byte stay 255 until the switch is turned back on.
TEST_F(KeyboardDlgLightPageTest, SwitchedOffAModeChosenThenOnShowsThatMode)
{
    Flip(Page().enableSwitch, false);
    Send();
    EXPECT_EQ(KeyboardLighting()[0], 255);
    EXPECT_EQ(Config(L"enable_light"), L"0");
    EXPECT_EQ(dlg->page.lightFunc.load(), 0u) << "the off row hides every value control";
    EXPECT_FALSE(Shown(LightPageId::kBrightness));

    ChooseMode(7);
    Send();
    EXPECT_EQ(dlg->page.currentLightMode.load(), 255);
    EXPECT_EQ(KeyboardLighting()[0], 255);
    EXPECT_EQ(db().GetActiveLightMode(Profile()), 7) << "the chosen mode, not the off row";

    Flip(Page().enableSwitch, true);
    Send();
    EXPECT_EQ(KeyboardLighting()[0], 7);
    EXPECT_EQ(Config(L"enable_light"), L"1");
    EXPECT_TRUE(Shown(LightPageId::kDirectionPairs[1][0]));

    // A reload keeps it all.
    dlg->LoadLightModes();
    EXPECT_EQ(dlg->page.currentLightMode.load(), 7);
}

TEST_F(KeyboardDlgLightPageTest, PaintedKeysAndPresetsReachTheUserColours)
{
    // Select-all is disabled until the user-colour mode 0 is chosen.
    EXPECT_FALSE(dlg->GetControl(LightPageId::kSelectAll)->IsEnabled());
    ChooseMode(0);
    Send();
    EXPECT_TRUE(dlg->GetControl(LightPageId::kSelectAll)->IsEnabled());
    EXPECT_EQ(KeyboardLighting()[0], 0);
    EXPECT_TRUE(Page().keyboard->GetUserColorMode());

    Notify(LightPageId::kSelectAll);              // every key
    Notify(LightPageId::kFirstColorButton + 12);  // white
    Send();
    EXPECT_EQ(UserColor(kKeyEsc), (std::array<uint8_t, 3>{255, 255, 255}));
    Notify(LightPageId::kSelectNone);  // none
    Page().keyboard->SetKeyCheck(kKeyA, true);
    Notify(LightPageId::kFirstColorButton + 2);  // 255, 5, 5
    Send();
    EXPECT_EQ(UserColor(kKeyA), (std::array<uint8_t, 3>{255, 5, 5}));
    EXPECT_EQ(UserColor(kKeyS), (std::array<uint8_t, 3>{255, 255, 255}));
    // The profile keeps 84 user-colour rows after painting, the same count as after the load.
    EXPECT_EQ(StoredUserColors(), 84u);
    Notify(LightPageId::kInvertSelection);  // invert
    EXPECT_FALSE(Page().keyboard->IsKeyChecked(kKeyA));
    EXPECT_TRUE(Page().keyboard->IsKeyChecked(kKeyS));

    // The "Gaming" preset: W, A, S, D red, Esc orange.
    Page().presetCombo->SelectData(205);
    Notify(LightPageId::kPresetCombo);
    Send();
    EXPECT_EQ(UserColor(kKeyA), (std::array<uint8_t, 3>{255, 20, 20}));
    EXPECT_EQ(UserColor(kKeyEsc), (std::array<uint8_t, 3>{255, 140, 0}));
    // The key view packs colours the same way, so 255, 20, 20 shows as 0x1414FF.
    EXPECT_EQ(Page().keyboard->GetKeyColor(kKeyA), 0x1414FFu);

    // Reset: the user colours go, mode 1 comes back, the modes' values stay.
    const LightRecord before = Row(6);
    Notify(LightPageId::kReset);
    Send();
    EXPECT_EQ(StoredUserColors(), 0u);
    EXPECT_EQ(KeyboardLighting()[0], 1);
    EXPECT_EQ(Page().modeList->GetCurData(), 1);
    EXPECT_EQ(Row(6).brightness, before.brightness);
    EXPECT_EQ(Row(6).color_value, before.color_value);
}

// While the lighting is off, a preset queues one lighting write, stores the colours and selects
// mode 0 in the list. The current mode stays 255 until the switch is turned on.
TEST_F(KeyboardDlgLightPageTest, PresetWhileSwitchedOffStoresItAndSelectsTheUserMode)
{
    Flip(Page().enableSwitch, false);
    Send();
    Page().presetCombo->SelectData(202);
    Notify(LightPageId::kPresetCombo);
    EXPECT_EQ(TakeQueue(), std::vector<int>{QCMD_WRITE_LIGHTING});
    EXPECT_EQ(StoredUserColors(), 84u);
    EXPECT_EQ(Page().modeList->GetCurData(), 0);
    EXPECT_EQ(dlg->page.currentLightMode.load(), 255);

    // Switching on sends the colours and the mode.
    Flip(Page().enableSwitch, true);
    Send();
    EXPECT_EQ(KeyboardLighting()[0], 0);
    EXPECT_NE(UserColor(kKeyEsc), (std::array<uint8_t, 3>{255, 255, 255}));
}

// Mode 3 is not the user-colour mode, so a click on the keyboard view queues nothing and the
// stored colours stay.
TEST_F(KeyboardDlgLightPageTest, PaintingOutsideTheUserModeStoresNothing)
{
    ChooseMode(3);
    TakeQueue();
    Notify(LightPageId::kKeyboard);
    EXPECT_TRUE(TakeQueue().empty());
    EXPECT_EQ(StoredUserColors(), 84u) << "the colours read from the keyboard stay";
}

}  // namespace
