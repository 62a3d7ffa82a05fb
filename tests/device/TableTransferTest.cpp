// The performance, settings-block, colour and macro exchanges against the virtual keyboard,
// with a real settings database.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <span>
#include <vector>

#include "device/ColorTransfer.h"
#include "device/DeviceKeyPerf.h"
#include "device/DeviceManager.h"
#include "device/KeyPerfTransfer.h"
#include "device/MacroTransfer.h"
#include "device/SettingsTransfer.h"
#include "storage/RecordList.h"
#include "storage/StorageFixture.h"
#include "virtual-keyboard/Fault.h"
#include "virtual-keyboard/VirtualHidBackend.h"
#include "virtual-keyboard/VirtualKeyboard.h"

namespace {

// The profile that perf rows and lights are stored under. The settings test writes most config
// under profile 0 and one key under this one.
constexpr int kProfile = 1;

class TableTransferTest : public storage_test::StorageTest {
protected:
    // Plugs the virtual keyboard in as the HID device and finds it through DeviceManager. It then
    // builds the key index maps from the keyboard's default keymaps and clears the request log, so
    // each test's log holds only its own requests.
    void SetUp() override
    {
        StorageTest::SetUp();
        hid::SetBackend(&backend);
        backend.Plug(keyboard);
        manager.AddSupportedDevice(0x3B6D, 0xFD70, L"Morvessa Keyboard", 101, 0);
        manager.Rescan();
        ASSERT_NE(manager.GetCurrentHandle(), nullptr);
        const std::vector<uint8_t> defaults = keyboard->Memory().defaultKeymaps;
        BuildKeyIndexMaps(std::span<const uint8_t>(defaults.data(), vkb::kLayerTableSize), maps);
        // The chunk tests need mapped keys past the first chunk of seven 8-byte entries.
        ASSERT_GT(maps.indexToCode.size(), 60u);
        keyboard->ClearLog();
    }

    void TearDown() override
    {
        // Marks the manager connected again and closes all devices; only then is the backend
        // removed.
        manager.SetConnected(true);
        manager.CloseAllDevices();
        hid::SetBackend(nullptr);
        StorageTest::TearDown();
    }

    // The command of each logged request, in order.
    std::vector<int> Commands() const
    {
        std::vector<int> commands;
        for (const vkb::RequestRecord& r : keyboard->Requests()) commands.push_back(r.Command());
        return commands;
    }

    // The payload length of each logged request with this command, in order.
    std::vector<int> Lengths(int command) const
    {
        std::vector<int> lengths;
        for (const vkb::RequestRecord& r : keyboard->Requests()) {
            if (r.Command() == command) lengths.push_back(r.Length());
        }
        return lengths;
    }

    // The expected log of one batch: begin, the given commands, then end.
    static std::vector<int> Batch(std::vector<int> inner)
    {
        inner.insert(inner.begin(), CMD_BEGIN_BATCH);
        inner.push_back(CMD_END_BATCH);
        return inner;
    }

    // Adds a fault to the virtual keyboard from a rule string; it stays until ClearFaults.
    void Fault(const std::string& rule) { keyboard->AddFault(*vkb::ParseFault(rule)); }

    // One row per mapped key of profile, as a new profile gets them.
    void InsertPerfRows()
    {
        // Baseline rows. Actuation 75 and switch type 3 are the values a failed read must leave
        // untouched.
        std::vector<KeyPerfRecord> rows;
        for (const auto& [index, code] : maps.indexToCode) {
            KeyPerfRecord row;
            row.profile = kProfile;
            row.key_code = code;
            row.switch_type = 3;
            row.key_mode = 1;
            row.key_actuation = 75;
            row.rt_press = 5;
            row.rt_release = 5;
            rows.push_back(row);
        }
        db().InsertKeyPerfs(rows);
    }

    std::map<int, KeyPerfRecord> PerfRows()
    {
        std::vector<KeyPerfRecord*> stored;
        db().GetKeyPerfs(kProfile, stored);
        std::map<int, KeyPerfRecord> rows;
        // Keyed by key code, so a test can pick one key's row directly.
        for (const KeyPerfRecord& row : TakeRecords(stored)) rows[row.key_code] = row;
        return rows;
    }

    void SetConfig(int profile, const wchar_t* key, const wchar_t* value)
    {
        ASSERT_TRUE(db().SetConfig(profile, key, value)) << key;
    }

    vkb::VirtualHidBackend backend;
    std::shared_ptr<vkb::VirtualKeyboard> keyboard = std::make_shared<vkb::VirtualKeyboard>();
    DeviceManager manager;
    KeyIndexMaps maps;
    // Perf state shared with the transfers; the tests check it after reads and writes.
    KeyPerfState perf;
    std::vector<int> pauses;
    // Records each pause instead of sleeping, so the settings tests can count them.
    SettingsTransfer::Pause pause = [this](int ms) { pauses.push_back(ms); };
};

TEST_F(TableTransferTest, PerformanceWriteSendsEveryRowAtItsKeyIndex)
{
    InsertPerfRows();
    // The code at the lowest mapped index.
    const int first = maps.CodeAt(maps.indexToCode.begin()->first);
    KeyPerfRecord row = PerfRows()[first];
    // These values need more than one byte. The expected entry shows actuation 256 sent as 0xFF
    // and rt_press 512 also as 0xFF in byte 4. The other rows show the usual offset of one:
    // actuation 75 as 74, and 5 as 4.
    row.key_actuation = 256;
    row.rt_press = 512;
    row.deadzone_state = 1;
    row.press_deadzone = 3;
    db().UpdateKeyPerfs({row});
    // A key index past the table (the maps reach 143) is never written.
    maps.codeToIndex[0x99] = 140;
    KeyPerfRecord outside = row;
    outside.key_code = 0x99;
    db().InsertKeyPerfs({outside});

    KeyPerfTransfer transfer(manager, db(), maps, perf);
    ASSERT_TRUE(transfer.WriteToDevice(kProfile));

    // 128 keys of 8 bytes make 1024 bytes. That is 18 chunks of 56 and a last chunk of 16, so 19
    // writes.
    EXPECT_EQ(Commands(), Batch(std::vector<int>(19, CMD_WRITE_KEY_PERF)));
    EXPECT_EQ(Lengths(CMD_WRITE_KEY_PERF).back(), 16);
    const int firstIndex = maps.IndexOf(first);
    EXPECT_EQ(keyboard->KeyPerf(firstIndex),
              (std::array<uint8_t, 8>{0xA3, 1, 0xFF, 0x00, 0xFF, 0x07, 4, 0}));
    for (const auto& [index, code] : maps.indexToCode) {
        if (index == firstIndex) continue;
        EXPECT_EQ(keyboard->KeyPerf(index), (std::array<uint8_t, 8>{0xA3, 1, 74, 0, 4, 0, 4, 0}))
            << index;
    }
    // A switch type is kept for every mapped key but not for 0x99.
    EXPECT_EQ(perf.switchTypeByCode.size(), maps.indexToCode.size());
    EXPECT_EQ(perf.switchTypeByCode.count(0x99), 0u);
}

TEST_F(TableTransferTest, PerformanceWriteWithoutRowsSendsNothing)
{
    KeyPerfTransfer transfer(manager, db(), maps, perf);
    // Profile 0 has no perf rows either, and no request goes out.
    EXPECT_FALSE(transfer.WriteToDevice(kProfile));
    EXPECT_FALSE(transfer.WriteToDevice(0));
    EXPECT_TRUE(keyboard->Requests().empty());
}

TEST_F(TableTransferTest, PerformanceReadTakesTheTableOnlyWholeAndAsksForLostChunksAgain)
{
    InsertPerfRows();
    const auto [lowIndex, lowCode] = *maps.indexToCode.begin();     // in chunk 0
    const auto [highIndex, highCode] = *maps.indexToCode.rbegin();  // in a later chunk
    // Chunk 0 holds bytes 0 to 55, which is indexes 0 to 6, so the two keys sit in different
    // chunks.
    ASSERT_LT(lowIndex * 8, 56);
    ASSERT_GE(highIndex * 8, 56);
    keyboard->ModifyMemory([&](vkb::KeyboardMemory& m) {
        for (const int index : {lowIndex, highIndex}) {
            const std::array<uint8_t, 8> entry{0xA4, 2, 0xFF, 0, 4, 0x06, 9, 0};
            std::copy(entry.begin(), entry.end(), m.keyPerf.begin() + index * 8);
        }
    });
    KeyPerfTransfer transfer(manager, db(), maps, perf);

    // The keyboard answers nothing: nothing is stored, and the table is not written over the
    // keyboard's own.
    Fault("no-answer=0xA0");
    // With every answer lost, all 19 reads still go out but no row changes. The next write then
    // returns false before sending anything, so the keyboard keeps its 0xFF actuation byte.
    EXPECT_FALSE(transfer.ReadFromDevice(kProfile));
    EXPECT_EQ(Commands(), Batch(std::vector<int>(19, CMD_READ_KEY_PERF)));
    for (const auto& [code, row] : PerfRows()) {
        EXPECT_EQ(row.key_actuation, 75) << code;
        EXPECT_EQ(row.switch_type, 3) << code;
    }
    keyboard->ClearLog();
    EXPECT_FALSE(transfer.WriteToDevice(kProfile));
    EXPECT_TRUE(keyboard->Requests().empty());
    EXPECT_EQ(keyboard->KeyPerf(highIndex)[2], 0xFF);

    // Two answers lost: their chunks are asked for again and the table is taken whole.
    keyboard->ClearFaults();
    // Only two answers are lost, for the chunks at addresses 0 and 56, so 21 reads go out. Request
    // 0 begins the batch, 1 to 19 are the first pass, and 20 and 21 are the retries.
    Fault("no-answer=0xA0:2");
    keyboard->ClearLog();
    EXPECT_TRUE(transfer.ReadFromDevice(kProfile));
    EXPECT_EQ(Commands(), Batch(std::vector<int>(21, CMD_READ_KEY_PERF)));
    const std::vector<vkb::RequestRecord> requests = keyboard->Requests();
    ASSERT_GE(requests.size(), 22u);
    EXPECT_EQ(requests[20].Address(), 0) << "the lost chunks again, in order";
    EXPECT_EQ(requests[21].Address(), 56);
    std::map<int, KeyPerfRecord> rows = PerfRows();
    for (const int code : {lowCode, highCode}) {
        const KeyPerfRecord& row = rows[code];
        EXPECT_EQ(row.switch_type, 4) << code;
        EXPECT_EQ(row.key_mode, 2);
        // Byte 2 of 0xFF reads back as 256, byte 4 of 4 as 5, and byte 6 of 9 as 10: one more than
        // the byte.
        EXPECT_EQ(row.key_actuation, 256);
        EXPECT_EQ(row.rt_press, 5);
        EXPECT_EQ(row.press_deadzone, 3);
        EXPECT_EQ(row.rt_release, 10);
        EXPECT_EQ(row.deadzone_state, 1);
    }
    {
        std::lock_guard lock(perf.mutex);
        EXPECT_EQ(perf.slots[highIndex].key_code, highCode);
        EXPECT_EQ(perf.slots[highIndex].profile, kProfile);
        // A whole read clears unread, which lets the following write go out.
        EXPECT_FALSE(perf.unread);
    }
    EXPECT_TRUE(transfer.WriteToDevice(kProfile));
}

TEST_F(TableTransferTest, DeviceProfileReadTakesItsOwnTableWithoutBatch)
{
    InsertPerfRows();
    const auto [index, code] = *maps.indexToCode.rbegin();
    keyboard->ModifyMemory([&](vkb::KeyboardMemory& m) {
        const std::array<uint8_t, 8> entry{0xA2, 0, 9, 0, 4, 0x06, 4, 0};
        std::copy(entry.begin(), entry.end(), m.keyPerf.begin() + index * 8);
    });
    KeyPerfTransfer transfer(manager, db(), maps, perf);
    // Device profile 2 starts at address 2048, which is 2 × 1024 bytes in. Its reads go out
    // without batch commands.
    ASSERT_TRUE(transfer.ReadDeviceProfile(kProfile, 2));
    EXPECT_EQ(Commands(), std::vector<int>(19, CMD_READ_KEY_PERF));
    ASSERT_FALSE(keyboard->Requests().empty());
    EXPECT_EQ(keyboard->Requests().front().Address(), 2048);
    const KeyPerfRecord row = PerfRows()[code];
    // Entry byte 0xA2 gives switch type 2, and byte 9 gives actuation 10.
    EXPECT_EQ(row.switch_type, 2);
    EXPECT_EQ(row.key_actuation, 10);
    EXPECT_EQ(row.press_deadzone, 3);
}

TEST_F(TableTransferTest, SettingsWritePatchesTheSwitchBytesAndKeepsTheRest)
{
    db().InsertDefaultConfig(kProfile);
    SetConfig(0, L"reporte_rate", L"3");
    SetConfig(0, L"tick_rate", L"1");
    SetConfig(0, L"dead_zone", L"1");
    SetConfig(0, L"disable_alttab", L"1");
    SetConfig(0, L"perf_tachyon_mode", L"1");
    SetConfig(0, L"debounce_level", L"2");
    SetConfig(kProfile, L"perf_bottomrapidtrigger_mode", L"1");
    // Byte 7 is set to all ones, so the test shows which bits the write clears and which it keeps.
    keyboard->ModifyMemory([](vkb::KeyboardMemory& m) { m.settings[7] = 0xFF; });
    const std::vector<uint8_t> before = keyboard->Settings();

    SettingsTransfer transfer(manager, db(), pause);
    ASSERT_TRUE(transfer.WriteSwitchSettings(kProfile, false));

    // The block is read first and written back, so bytes outside 4 to 7 keep what the keyboard
    // held.
    EXPECT_EQ(Commands(), Batch({CMD_READ_SETTINGS, CMD_WRITE_SETTINGS}));
    EXPECT_EQ(pauses, std::vector<int>{kSettingsStorePauseMs});
    const std::vector<uint8_t> after = keyboard->Settings();
    for (size_t k = 0; k < after.size(); ++k) {
        if (k >= 4 && k <= 7) continue;
        EXPECT_EQ(after[k], before[k]) << "byte " << k;
    }
    // Byte 7 comes out 0x57: bits 0x01, 0x02 and 0x40 are set, 0x04 and 0x10 are kept from 0xFF,
    // and the rest are cleared.
    EXPECT_EQ(after[4], 0x13);
    EXPECT_EQ(after[5], 1);
    EXPECT_EQ(after[6], 0x02);
    // Calibration bit cleared though it was set; bits 2 and 4 as they were.
    EXPECT_EQ(after[7], 0x14 | 0x01 | 0x02 | 0x40);
}

// A light row for the given mode, with brightness 3, speed 1, direction 1, colour index 2 and
// colour 0x0000FF.
LightRecord Light(int profile, int mode)
{
    LightRecord light;
    light.profile = profile;
    light.mode = mode;
    light.name = L"1";
    light.brightness = 3;
    light.speed = 1;
    light.direction = 1;
    light.colorful = 0;
    light.colorindex = 2;
    light.color_value = 0x0000FF;
    return light;
}

TEST_F(TableTransferTest, FailedSettingsReadWritesNothingAndEndsTheBatch)
{
    db().InsertDefaultConfig(kProfile);
    LightRecord light = Light(kProfile, 5);
    db().InsertLight(light);
    // Both writes fail. No pause is taken, no settings write goes out, memory stays as it was, and
    // every begun batch is ended.
    Fault("no-answer=0x05:2");
    const std::vector<uint8_t> before = keyboard->Settings();
    SettingsTransfer transfer(manager, db(), pause);
    EXPECT_FALSE(transfer.WriteSwitchSettings(kProfile, true));
    EXPECT_FALSE(transfer.WriteLighting(kProfile, 5));
    EXPECT_TRUE(pauses.empty());
    for (const int command : Commands()) EXPECT_NE(command, CMD_WRITE_SETTINGS);
    EXPECT_EQ(keyboard->Settings(), before);
    EXPECT_FALSE(keyboard->InBatch());
    EXPECT_EQ(keyboard->BatchesBegun(), keyboard->BatchesEnded());
}

TEST_F(TableTransferTest, LightingWriteAndReadMoveBytesEightToSixteen)
{
    LightRecord light = Light(kProfile, 5);
    db().InsertLight(light);
    LightRecord other = Light(kProfile, 7);
    db().InsertLight(other);
    const std::vector<uint8_t> before = keyboard->Settings();

    SettingsTransfer transfer(manager, db(), pause);
    ASSERT_TRUE(transfer.WriteLighting(kProfile, 5));
    std::vector<uint8_t> after = keyboard->Settings();
    // Bytes 8 to 16 from light 5: mode 5, brightness 3, speed 1 sent as 3, direction 1, colorful
    // 0, index 2. The colour 0x0000FF follows low byte first, as 0xFF, 0, 0.
    EXPECT_EQ(std::vector<uint8_t>(after.begin() + 8, after.begin() + 17),
              (std::vector<uint8_t>{5, 3, 3, 1, 0, 2, 0xFF, 0, 0}));
    EXPECT_EQ(std::vector<uint8_t>(after.begin(), after.begin() + 8),
              std::vector<uint8_t>(before.begin(), before.begin() + 8));

    // The keyboard switched to mode 7 with its own fields and colours.
    const auto [index, code] = *maps.indexToCode.rbegin();
    keyboard->ModifyMemory([&](vkb::KeyboardMemory& m) {
        // On the read, speed byte 4 gives speed 0: as on the write, speed and byte sum to 4. The
        // bytes 0x10, 0x20, 0x30 give colour 0x302010.
        const std::vector<uint8_t> fields{7, 1, 4, 0, 1, 3, 0x10, 0x20, 0x30};
        std::copy(fields.begin(), fields.end(), m.settings.begin() + 8);
        m.userColors[index * 3] = 0x12;
    });
    ASSERT_TRUE(transfer.ReadLighting(kProfile, maps));
    // The mode the keyboard holds becomes the profile's active light mode.
    EXPECT_EQ(db().GetActiveLightMode(kProfile), 7);
    LightRecord read;
    ASSERT_TRUE(db().GetLight(kProfile, 7, read));
    EXPECT_EQ(read.brightness, 1);
    EXPECT_EQ(read.speed, 0);
    EXPECT_EQ(read.colorful, 1);
    EXPECT_EQ(read.colorindex, 3);
    EXPECT_EQ(read.color_value, 0x302010);
    std::vector<UserLightRgbRecord*> stored;
    db().GetUserLightRgbs(kProfile, stored);
    const std::vector<UserLightRgbRecord> colors = TakeRecords(stored);
    EXPECT_EQ(colors.size(), maps.indexToCode.size());
    for (const UserLightRgbRecord& row : colors) {
        // Every mapped key gets a colour row. Untouched colour memory reads back as 0xFFFFFF; the
        // key whose first byte is 0x12 reads back as 0xFFFF12, with the first byte lowest.
        EXPECT_EQ(row.key_rgb, row.key_code == code ? 0xFFFF12 : 0xFFFFFF) << row.key_code;
    }
}

TEST_F(TableTransferTest, UserColoursAreStoredOnlyWhenTheyArriveWhole)
{
    const auto [lowIndex, lowCode] = *maps.indexToCode.begin();
    const int highCode = maps.indexToCode.rbegin()->second;
    db().InsertUserLightRgbs({{0, kProfile, kProfile, lowCode, 0x0000AA}});
    SettingsTransfer transfer(manager, db(), pause);
    const auto colors = [this] {
        std::vector<UserLightRgbRecord*> stored;
        db().GetUserLightRgbs(kProfile, stored);
        std::map<int, int> byCode;
        for (const UserLightRgbRecord& row : TakeRecords(stored))
            byCode[row.key_code] = row.key_rgb;
        return byCode;
    };
    // With no answer at all the read returns false, the stored row for lowCode stays 0x0000AA, and
    // the batch is ended.
    Fault("no-answer=0x0A");
    EXPECT_FALSE(transfer.ReadLighting(kProfile, maps));
    EXPECT_EQ(colors(), (std::map<int, int>{{lowCode, 0x0000AA}}));
    EXPECT_FALSE(keyboard->InBatch());

    // A lost answer is asked for again.
    keyboard->ClearFaults();
    // One lost answer is asked for again, and the whole table then replaces the old row.
    Fault("no-answer=0x0A:1");
    EXPECT_TRUE(transfer.ReadLighting(kProfile, maps));
    EXPECT_EQ(colors()[lowCode], 0xFFFFFF);
    EXPECT_EQ(colors()[highCode], 0xFFFFFF);
    EXPECT_EQ(colors().size(), maps.indexToCode.size());
}

TEST_F(TableTransferTest, UserColoursGoToTheirKeyIndexes)
{
    const auto [index, code] = *maps.indexToCode.rbegin();
    // Index 141 is past the 128-key table, so this row is left out of the write and out of sent.
    maps.codeToIndex[0x99] = 141;
    db().InsertUserLightRgbs(
        {{0, kProfile, kProfile, code, 0x030201}, {0, kProfile, kProfile, 0x99, 0x030201}});
    std::vector<KeyColor> sent;
    ASSERT_TRUE(ColorTransfer(manager, maps).WriteUserColors(db(), kProfile, sent));
    // 128 keys of 3 bytes make 384 bytes, which is six chunks of 56 and one of 48.
    EXPECT_EQ(Commands(), Batch(std::vector<int>(7, CMD_WRITE_USER_COLORS)));
    EXPECT_EQ(Lengths(CMD_WRITE_USER_COLORS).back(), 48);
    EXPECT_EQ(sent, (std::vector<KeyColor>{{code, 0x030201}}));
    const std::vector<uint8_t> colors = keyboard->Memory().userColors;
    EXPECT_EQ(std::vector<uint8_t>(colors.begin() + index * 3, colors.begin() + index * 3 + 3),
              (std::vector<uint8_t>{1, 2, 3}));
    // The rest of the table holds zeros after the write: 384 bytes less the 3 of the one key leave
    // 381.
    EXPECT_EQ(std::count(colors.begin(), colors.end(), 0), 381);
}

TEST_F(TableTransferTest, LiveColoursReadWholeOrNotAtAll)
{
    const auto [index, code] = *maps.indexToCode.rbegin();
    keyboard->ModifyMemory([&](vkb::KeyboardMemory& m) {
        m.liveColors[index * 3] = 85;
        m.liveColors[index * 3 + 1] = 30;
        m.liveColors[index * 3 + 2] = 0;
    });
    std::vector<KeyColor> colors;
    ColorTransfer transfer(manager, maps);
    ASSERT_TRUE(transfer.ReadLiveColors(true, colors));
    EXPECT_EQ(colors.size(), maps.indexToCode.size());
    // The bytes 85, 30, 0 read as 255 and 90 with this call, three times each, first byte lowest.
    EXPECT_EQ(std::count(colors.begin(), colors.end(), KeyColor{code, 255 | 90 << 8}), 1);

    keyboard->ClearLog();
    // A lost answer here is not asked for again. There is a single read, colors is cleared, and
    // the call returns false.
    Fault("no-answer=0xDE:1");
    EXPECT_FALSE(transfer.ReadLiveColors(false, colors));
    EXPECT_TRUE(colors.empty());
    EXPECT_EQ(Commands(), Batch({CMD_READ_LIVE_COLORS}));
}

TEST_F(TableTransferTest, LiveColourWriteStopsAtTheFirstFailureAndEndsItsBatch)
{
    const auto [index, code] = *maps.indexToCode.rbegin();
    ColorTransfer transfer(manager, maps);
    // 0x99 has no index in these maps. The mapped key's colour is written low byte first, so 0x30
    // is its first byte.
    ASSERT_TRUE(transfer.WriteLiveColors({{code, 0x102030}, {0x99, 1}}));
    EXPECT_EQ(keyboard->Memory().liveColors[index * 3], 0x30);

    keyboard->ClearLog();
    // The failing write ends the transfer with false; the log shows only the batch begin and end.
    Fault("fail-write=0xDD:3");
    EXPECT_FALSE(transfer.WriteLiveColors({{code, 0}}));
    EXPECT_EQ(Commands(), (std::vector<int>{CMD_BEGIN_BATCH, CMD_END_BATCH}))
        << "the chunks stop at the failed one; the batch still ends";
    EXPECT_FALSE(keyboard->InBatch());
}

TEST_F(TableTransferTest, MacroImageChunksFollowTheUsedLength)
{
    struct Case {
        int steps;
        std::vector<int> lengths;
    };
    // An image that fills whole chunks ends on a chunk of 0 bytes.
    for (const Case& c : {Case{0, {56, 12}}, Case{11, {56, 52}}, Case{12, {56, 56, 0}},
                          Case{26, {56, 56, 56, 0}}}) {
        // Existing macros are deleted first, so each case writes only its own.
        std::vector<MacroRecord*> old;
        db().GetMacros(old);
        for (const MacroRecord& m : TakeRecords(old)) db().DeleteMacro(m.macro_id);
        if (c.steps > 0) {
            const int id = db().InsertNewMacro(L"M");
            for (int s = 0; s < c.steps; ++s) {
                MacroStepRecord step;
                step.macro_id = id;
                // Steps alternate type 2 and 3, and each takes 4 bytes after a 64-byte head.
                step.type = s % 2 == 0 ? 2 : 3;
                step.record_index = s;
                step.value = 'A';
                step.delay_time = 10;
                db().InsertMacroStep(step);
            }
        }
        keyboard->ClearLog();
        // 11 steps make 64 + 44 = 108 bytes, sent in chunks of 56 and 52. 12 steps make 112 bytes,
        // exactly two chunks, so a 0-byte chunk follows. With no steps, 68 bytes are still
        // written.
        ASSERT_TRUE(WriteMacrosToKeyboard(manager, db())) << c.steps;
        EXPECT_EQ(Lengths(CMD_WRITE_MACROS), c.lengths) << c.steps;
        // The keyboard plays the image up to the end of its shorter last chunk.
        EXPECT_EQ(keyboard->Memory().macroLength, std::max<size_t>(68, 64 + 4 * c.steps))
            << c.steps;
        const std::vector<uint8_t> image = keyboard->Memory().macros;
        EXPECT_EQ(image[0], 0x40);
        if (c.steps == 11) {
            // Bytes 104 to 107 hold the eleventh step, at 64 + 10 × 4.
            EXPECT_EQ(std::vector<uint8_t>(image.begin() + 104, image.begin() + 108),
                      (std::vector<uint8_t>{10, 0, 0x42, 0x04}))
                << "a key press at the end carries no end mark";
        }
    }
}

}  // namespace
