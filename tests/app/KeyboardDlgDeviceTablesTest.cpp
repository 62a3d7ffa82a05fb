// The worker codes that move switch performance, the settings block, colours and macros,
// run by the main window against the in-process virtual keyboard.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "Fault.h"
#include "app/MainWindowTestSupport.h"
#include "device/DeviceKeyPerf.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"

namespace {

using apptest::MainWindowTest;

constexpr int kProfile = 1;

// Every test calls Connect first; the other helpers work on the window, keyboard and profile it
// sets up.
class KeyboardDlgDeviceTablesTest : public MainWindowTest {
protected:
    // A connected window whose load has run, working on profile 1, with the keyboard's log
    // cleared.
    void Connect()
    {
        Plug();
        CreateWindow();
        // Set before the drain, so the first load already works on profile 1.
        dlg->page.currentProfile = kProfile;
        ASSERT_TRUE(Drain());
        ASSERT_TRUE(dlg->connection.deviceOpened.load());
        db().InsertDefaultConfig(kProfile);
        // Cleared after the load, so Requests and Commands show only what the test's own codes
        // send.
        keyboard->ClearLog();
    }

    static KBDataBase& db() { return KBDataBase::GetInstance(); }

    // Queues one code and runs a single worker step, so the keyboard has handled that code alone
    // when this returns.
    void RunCode(int code)
    {
        dlg->QueueCommand(code);
        dlg->Run();
    }

    std::vector<int> Commands() const
    {
        std::vector<int> commands;
        // Lists the command of each request logged since Connect cleared the log, in the order
        // sent.
        for (const vkb::RequestRecord& r : keyboard->Requests()) commands.push_back(r.Command());
        return commands;
    }

    // Writes one row per key index in the window's key table, all alike but for the given
    // actuation, so every key's entry can be checked against a single expected value.
    void InsertPerfRows(int actuation)
    {
        std::vector<KeyPerfRecord> rows;
        for (const auto& [index, code] : dlg->keyTables.maps.indexToCode) {
            KeyPerfRecord row;
            row.profile = kProfile;
            row.key_code = code;
            row.switch_type = 3;
            row.key_mode = 1;
            row.key_actuation = actuation;
            row.rt_press = 5;
            row.rt_release = 5;
            rows.push_back(row);
        }
        db().InsertKeyPerfs(rows);
    }
};

TEST_F(KeyboardDlgDeviceTablesTest, PerformanceAndSettingsCodesReachTheKeyboard)
{
    Connect();
    InsertPerfRows(256);
    ASSERT_TRUE(db().SetConfig(0, L"reporte_rate", L"2"));
    ASSERT_TRUE(db().SetConfig(kProfile, L"perf_bottomrapidtrigger_mode", L"1"));

    RunCode(QCMD_WRITE_KEY_PERF);
    // Every row is alike, so every key's 8-byte entry must hold the same bytes; the actuation of
    // 256 shows as 0xFF in byte 2.
    for (const auto& [index, code] : dlg->keyTables.maps.indexToCode) {
        ASSERT_EQ(keyboard->KeyPerf(index), (std::array<uint8_t, 8>{0xA3, 1, 0xFF, 0, 4, 0, 4, 0}))
            << index;
    }

    RunCode(QCMD_WRITE_SETTINGS);
    EXPECT_EQ(keyboard->Settings()[4], 0x02);
    // Mask 0x0B tests bits 0, 1 and 3 together: with calibration off, only bit 1 may be set.
    EXPECT_EQ(keyboard->Settings()[7] & 0x0B, 0x02);

    // While calibrating, bit 3 travels in the settings block and the keyboard is told.
    dlg->perf.calibrating = true;
    RunCode(QCMD_SET_CALIBRATION);
    EXPECT_TRUE(keyboard->Calibrating());
    RunCode(QCMD_WRITE_SETTINGS);
    EXPECT_EQ(keyboard->Settings()[7] & 0x08, 0x08);
    dlg->perf.calibrating = false;
    RunCode(QCMD_SET_CALIBRATION);
    EXPECT_FALSE(keyboard->Calibrating());
    RunCode(QCMD_WRITE_SETTINGS);
    EXPECT_EQ(keyboard->Settings()[7] & 0x08, 0);
}

TEST_F(KeyboardDlgDeviceTablesTest, LoadReadsPerformanceAndWritesTheSettings)
{
    Connect();
    InsertPerfRows(75);
    // The key table's last index, so the entry is written at index times 8 in the key performance
    // memory; settings byte 4 is set to 0x77 so the load's settings write can be seen replacing
    // it.
    const auto [index, code] = *dlg->keyTables.maps.indexToCode.rbegin();
    keyboard->ModifyMemory([index = index](vkb::KeyboardMemory& m) {
        const std::array<uint8_t, 8> entry{0xA1, 2, 39, 0, 9, 0x06, 9, 0};
        std::copy(entry.begin(), entry.end(), m.keyPerf.begin() + index * 8);
        m.settings[4] = 0x77;
    });
    RunCode(QCMD_LOAD_FROM_DEVICE);

    // The row for that key takes the keyboard's entry in place of the 75 inserted; byte 2 of 39,
    // for example, is expected back as an actuation of 40.
    KeyPerfRecord row;
    std::vector<KeyPerfRecord*> stored;
    db().GetKeyPerfs(kProfile, stored);
    for (const KeyPerfRecord& r : TakeRecords(stored)) {
        if (r.key_code == code) row = r;
    }
    EXPECT_EQ(row.switch_type, 1);
    EXPECT_EQ(row.key_mode, 2);
    EXPECT_EQ(row.key_actuation, 40);
    EXPECT_EQ(row.press_deadzone, 3);
    EXPECT_EQ(row.deadzone_state, 1);
    // The load ends with the settings write from the configuration (report rate "1").
    EXPECT_EQ(keyboard->Settings()[4], 0x01);
    ASSERT_FALSE(Commands().empty());
    EXPECT_EQ(Commands().back(), CMD_END_BATCH);
}

TEST_F(KeyboardDlgDeviceTablesTest, FailedSettingsReadLeavesTheKeyboardsSettings)
{
    Connect();
    const std::vector<uint8_t> before = keyboard->Settings();
    // The settings read fails, so the write that would follow it must never be sent and no batch
    // may be left open.
    keyboard->AddFault(*vkb::ParseFault("no-answer=0x05:1"));
    RunCode(QCMD_WRITE_SETTINGS);
    EXPECT_EQ(keyboard->Settings(), before);
    for (const int command : Commands()) EXPECT_NE(command, CMD_WRITE_SETTINGS);
    EXPECT_FALSE(keyboard->InBatch());
}

TEST_F(KeyboardDlgDeviceTablesTest, LightingColourAndMacroCodesReachTheKeyboard)
{
    Connect();
    LightRecord light;
    light.profile = kProfile;
    light.mode = 3;
    light.name = L"1";
    light.brightness = 2;
    light.speed = 3;
    light.color_value = 0x00FF00;
    // The profile's default rows hold the mode already; its fields become the ones above.
    LightRecord stored;
    // Update when the profile's default rows already hold mode 3, otherwise insert, so exactly one
    // row of that mode carries these fields.
    if (db().GetLight(kProfile, light.mode, stored)) {
        ASSERT_TRUE(db().UpdateLight(light.mode, light));
    } else {
        db().InsertLight(light);
    }
    dlg->page.currentLightMode = 3;
    RunCode(QCMD_WRITE_LIGHTING);
    const std::vector<uint8_t> settings = keyboard->Settings();
    // The lighting write fills settings bytes 8 through 16 from the mode's row; green 0x00FF00
    // shows as the 0xFF in byte 15.
    EXPECT_EQ(std::vector<uint8_t>(settings.begin() + 8, settings.begin() + 17),
              (std::vector<uint8_t>{3, 2, 1, 0, 0, 0, 0, 0xFF, 0}));

    const auto [index, code] = *dlg->keyTables.maps.indexToCode.rbegin();
    ASSERT_TRUE(db().DeleteUserLightRgbs(kProfile));
    // Colour 0x112233 is expected in the key's three bytes at index times 3 with its lowest byte
    // first: 0x33, 0x22, 0x11.
    db().InsertUserLightRgbs({{0, kProfile, kProfile, code, 0x112233}});
    RunCode(QCMD_WRITE_USER_COLORS);
    const std::vector<uint8_t> colors = keyboard->Memory().userColors;
    EXPECT_EQ(std::vector<uint8_t>(colors.begin() + index * 3, colors.begin() + index * 3 + 3),
              (std::vector<uint8_t>{0x33, 0x22, 0x11}));

    const int macro = db().InsertNewMacro(L"M");
    MacroStepRecord step;
    step.macro_id = macro;
    step.type = 3;
    // One step of type 3 with delay 7; the checked four bytes start at offset 64 of the macro
    // image.
    step.value = 'B';
    step.delay_time = 7;
    db().InsertMacroStep(step);
    RunCode(QCMD_WRITE_MACROS);
    const std::vector<uint8_t> image = keyboard->Memory().macros;
    // A key release that ends its macro carries the end mark.
    EXPECT_EQ(std::vector<uint8_t>(image.begin() + 64, image.begin() + 68),
              (std::vector<uint8_t>{7, 0, 0x82, 0x05}));
}

TEST_F(KeyboardDlgDeviceTablesTest, CodesWithoutKeyboardSendNothing)
{
    Connect();
    InsertPerfRows(75);
    // The keyboard stays plugged in; only the flag is cleared, so an empty request log shows each
    // code checks the flag before sending.
    dlg->connection.deviceOpened = false;
    for (const int code : {QCMD_WRITE_KEY_PERF, QCMD_WRITE_SETTINGS, QCMD_SET_CALIBRATION,
                           QCMD_WRITE_LIGHTING, QCMD_WRITE_USER_COLORS, QCMD_WRITE_MACROS}) {
        RunCode(code);
    }
    EXPECT_TRUE(keyboard->Requests().empty());
}

}  // namespace
