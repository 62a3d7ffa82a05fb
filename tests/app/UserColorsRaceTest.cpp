// The per-key colours the user sets against the frames the worker paints on the lighting page's
// keys: the live colours of the preview (the keyboard's effect shows one colour on every key
// here) and the music mode's frames (white). A mode or profile change made while a frame is read
// must not let that frame paint over the user colours, or the next paint would store it. Each case
// goes from the page's controls to the stored rows and the keyboard's user-colour table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/MainWindowTestSupport.h"
#include "device/DeviceReport.h"
#include "lighting/LightModes.h"
#include "platform/hid/HidSeam.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MComboBox3.h"
#include "platform/mui/MListBoxEx.h"
#include "storage/KBDataBase.h"
#include "storage/RecordList.h"
#include "support/ModalWindow.h"

namespace {

using namespace std::chrono_literals;
using apptest::MainWindowTest;
using Colors = std::map<int, int>;  // key code -> colour (red | green << 8 | blue << 16)

constexpr int kKeyA = 0x04;
constexpr int kKeyS = 0x16;
constexpr int kKeyD = 0x07;
constexpr int kKeyQ = 0x14;
constexpr int kEffectMode = 1;
constexpr int kLiveColor = 0x563412;
constexpr int kMusicMode = 128;
// The colour buttons the user paints with, and their colours.
constexpr struct {
    unsigned button;
    int color;
} kPaints[] = {{176, 0x0505FF}, {184, 0x00FF89}, {193, 0xFF0619}, {197, 0xFF9109}};

// Hands every request written to the keyboard to `onWrite` (its command byte) before it goes out.
class WatchedBackend : public hid::HidBackend {
public:
    explicit WatchedBackend(hid::HidBackend& inner) : inner_(inner) {}

    void SetOnWrite(std::function<void(uint8_t)> onWrite)
    {
        std::lock_guard lock(mutex_);
        onWrite_ = std::move(onWrite);
    }

    std::vector<hid::HidDeviceInfo> Enumerate(uint16_t vendorId, uint16_t productId) override
    {
        return inner_.Enumerate(vendorId, productId);
    }
    std::unique_ptr<hid::HidDevice> Open(const std::string& path) override
    {
        std::unique_ptr<hid::HidDevice> device = inner_.Open(path);
        if (!device) return nullptr;
        return std::make_unique<Device>(*this, std::move(device));
    }
    bool LastOpenDenied() const override { return inner_.LastOpenDenied(); }
    std::unique_ptr<hid::DeviceMonitor> MakeMonitor() override { return inner_.MakeMonitor(); }

private:
    class Device : public hid::HidDevice {
    public:
        Device(WatchedBackend& owner, std::unique_ptr<hid::HidDevice> inner)
            : owner_(owner), inner_(std::move(inner))
        {
        }
        int InputReportLength() const override { return inner_->InputReportLength(); }
        int OutputReportLength() const override { return inner_->OutputReportLength(); }
        int Write(const uint8_t* data, size_t length) override
        {
            // Report ID, mark 0x55, command.
            if (length > 2 && data[1] == 0x55) owner_.Wrote(data[2]);
            return inner_->Write(data, length);
        }
        int Read(uint8_t* data, size_t length, int timeoutMs) override
        {
            return inner_->Read(data, length, timeoutMs);
        }

    private:
        WatchedBackend& owner_;
        std::unique_ptr<hid::HidDevice> inner_;
    };

    void Wrote(uint8_t command)
    {
        std::function<void(uint8_t)> onWrite;
        {
            std::lock_guard lock(mutex_);
            onWrite = onWrite_;
        }
        if (onWrite) onWrite(command);
    }

    hid::HidBackend& inner_;
    std::mutex mutex_;
    std::function<void(uint8_t)> onWrite_;
};

// Holds the worker at the next write of one command until the test lets it on.
class WriteHold {
public:
    // The next write of the command holds the writer (also while one is held now).
    void Arm(uint8_t command)
    {
        std::lock_guard lock(mutex_);
        armed_ = command;
        reached_ = false;
    }
    void Disarm()
    {
        std::lock_guard lock(mutex_);
        armed_.reset();
    }
    // Worker side.
    void OnWrite(uint8_t command)
    {
        std::unique_lock lock(mutex_);
        if (armed_ != command) return;
        armed_.reset();
        reached_ = true;
        held_ = true;
        changed_.notify_all();
        // Bounded, so that a failed test cannot hang the worker.
        changed_.wait_for(lock, 10s, [this] { return released_; });
        released_ = false;
        held_ = false;
    }
    // True once the armed write holds the writer.
    bool WaitHeld()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, 10s, [this] { return reached_; });
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        if (held_) released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<uint8_t> armed_;
    bool reached_ = false;
    bool held_ = false;
    bool released_ = false;
};

class UserColorsRaceTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        hid::SetBackend(&watched);
        Plug();
        // The keyboard's effect shows every key in one colour, which no key's user colour has.
        keyboard->ModifyMemory([](vkb::KeyboardMemory& memory) {
            for (size_t at = 0; at + 2 < memory.liveColors.size(); at += 3) {
                memory.liveColors[at] = kLiveColor & 0xFF;
                memory.liveColors[at + 1] = (kLiveColor >> 8) & 0xFF;
                memory.liveColors[at + 2] = (kLiveColor >> 16) & 0xFF;
            }
        });
    }
    void TearDown() override
    {
        watched.SetOnWrite(nullptr);
        hold.Disarm();
        hold.Release();
        MainWindowTest::TearDown();
    }

    static KBDataBase& db() { return KBDataBase::GetInstance(); }
    LightPageControls& Page() { return dlg->lightPage; }
    void Notify(unsigned id, int code = MUI::kNotifyClick, LPARAM value = 0)
    {
        dlg->OnMessage(id, code, value);
    }
    void ShowLightingPage()
    {
        dlg->ShowWindow(SW_SHOW);
        for (int i = 0; i < dlg->ui.tabCtrl->GetItemCount(); ++i) {
            if (dlg->ui.tabCtrl->GetItemID(i) == PAGE_LIGHTING) Notify(MainId::kTabCtrl, 0, i);
        }
        ASSERT_EQ(dlg->page.currentPage.load(), PAGE_LIGHTING);
    }
    void ChooseMode(int mode)
    {
        ASSERT_GE(Page().modeList->SelectData(mode), 0) << mode;
        Notify(LightPageId::kModeList);
    }
    // The profile chosen in the page's combobox; `runWorker` carries the switch out while its
    // wait dialog is up.
    void ChooseProfile(int profile, const std::function<void()>& runWorker)
    {
        testsupport::WhenModalWindowUp(L"WaitDlg", [runWorker](HWND) { runWorker(); });
        Page().profileCombo->SelectData(profile);
        Notify(LightPageId::kProfileCombo);
        ASSERT_EQ(dlg->LightingPageProfile(), profile);
    }
    // The user picks one key and paints it with a colour button.
    void PaintKey(int code, unsigned button)
    {
        Notify(LightPageId::kSelectNone);
        Page().keyboard->SetKeyCheck(code, true);
        Notify(button);
    }

    // Every key of the view with its stored colour (0 for a key without a row).
    Colors Stored(int profile)
    {
        std::vector<UserLightRgbRecord*> rows;
        db().GetUserLightRgbs(profile, rows);
        Colors colors;
        for (const MUI::KeyItem& key : Page().keyboard->GetKeyItems()) colors[key.code] = 0;
        for (const UserLightRgbRecord& row : TakeRecords(rows)) colors[row.key_code] = row.key_rgb;
        return colors;
    }
    // The keyboard's user-colour table, read at every key of the view.
    Colors OnKeyboard()
    {
        const std::vector<uint8_t> table = keyboard->Memory().userColors;
        Colors colors;
        for (const MUI::KeyItem& key : Page().keyboard->GetKeyItems()) {
            const auto at = static_cast<size_t>(dlg->keyTables.maps.IndexOf(key.code)) * 3;
            colors[key.code] = table[at] | table[at + 1] << 8 | table[at + 2] << 16;
        }
        return colors;
    }
    static int Painted(const Colors& colors, int color)
    {
        return static_cast<int>(std::count_if(
            colors.begin(), colors.end(), [color](const auto& k) { return k.second == color; }));
    }

    WatchedBackend watched{backend};
    WriteHold hold;
};

// The worker run by hand: the page's change is made right inside the preview's read, as the
// window's thread would make it while the worker waits for the keyboard's answer.
TEST_F(UserColorsRaceTest, AChangeMadeWhileThePreviewReadsKeepsTheUserColours)
{
    const struct Case {
        const char* name;
        std::function<void()> before;  // brings the page to an effect mode with its preview
        std::function<void()> change;  // made during the preview's read
        int profile;
    } cases[] = {
        {"per-key colours chosen", [&] { ChooseMode(kEffectMode); },
         [&] { ChooseMode(LIGHT_MODE_USER); }, 1},
        {"a preset chosen", [&] { ChooseMode(kEffectMode); },
         [&] {
             Page().presetCombo->SelectData(205);
             Notify(LightPageId::kPresetCombo);
         },
         1},
        {"the lighting switched on in the per-key mode",
         [&] {
             Page().enableSwitch->SetCheck(false);
             Notify(LightPageId::kEnableSwitch);
             ChooseMode(LIGHT_MODE_USER);
         },
         [&] {
             Page().enableSwitch->SetCheck(true);
             Notify(LightPageId::kEnableSwitch);
         },
         1},
        {"another profile in an effect mode, then its per-key colours",
         [&] { ChooseProfile(2, [&] { EXPECT_TRUE(Drain()); }); },
         [&] { ChooseMode(LIGHT_MODE_USER); }, 2},
    };
    CreateWindow();
    ASSERT_TRUE(Drain());
    ASSERT_TRUE(dlg->connection.deviceOpened.load());
    ShowLightingPage();
    ASSERT_TRUE(Drain());

    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        c.before();
        ASSERT_TRUE(Drain());
        ASSERT_EQ(dlg->LightingPageProfile(), c.profile);

        // One preview step shows the keyboard's white keys.
        dlg->lightPage.lastPreview = {};
        dlg->Run();
        ASSERT_EQ(Page().keyboard->GetKeyColor(kKeyQ), static_cast<MUI::COLORREF>(kLiveColor))
            << "the preview did not paint";

        Colors expected;
        bool changed = false;
        watched.SetOnWrite([&](uint8_t command) {
            if (changed || command != CMD_READ_LIVE_COLORS) return;
            changed = true;
            c.change();
            expected = Stored(c.profile);
        });
        dlg->lightPage.lastPreview = {};
        dlg->Run();
        watched.SetOnWrite(nullptr);
        ASSERT_TRUE(changed) << "no preview read";
        ASSERT_EQ(dlg->page.currentLightMode.load(), LIGHT_MODE_USER);

        // The user paints one key: the set stored is the profile's with that key changed.
        PaintKey(kKeyA, kPaints[i].button);
        expected[kKeyA] = kPaints[i].color;
        ASSERT_TRUE(Drain());
        const Colors stored = Stored(c.profile);
        EXPECT_EQ(Painted(stored, kLiveColor), 0) << "preview colours were stored";
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(OnKeyboard(), expected);
    }
}

// The worker on its own thread, held at chosen requests: many rounds of profile switches
// between a per-key profile and one that shows the preview or the music mode, each with a mode
// change while a frame is on its way, then a paint.
TEST_F(UserColorsRaceTest, ProfileSwitchesModeChangesAndPaintsInAnyOrderKeepTheUserColours)
{
    // Profile 2's music mode paints every key white.
    MusicLayerRecord music;
    CreateWindow(false);
    ASSERT_TRUE(WaitFor([&] { return TabsShown() && dlg->worker.queue.Empty(); }));
    ASSERT_TRUE(db().GetMusicLayer(2, music));
    music.backmode = 6;
    music.backb_right = 5;
    ASSERT_TRUE(db().UpdateMusicLayer(2, music));
    ShowLightingPage();
    watched.SetOnWrite([this](uint8_t command) { hold.OnWrite(command); });
    // The worker has sent the profile's stored colours and has nothing left to do.
    const auto settled = [&](int profile) {
        return WaitFor(
            [&] { return dlg->worker.queue.Empty() && OnKeyboard() == Stored(profile); });
    };
    const auto switchTo = [&](int profile) {
        ChooseProfile(profile, [] {});
        ASSERT_TRUE(WaitFor([&] { return dlg->worker.queue.Empty(); }));
    };
    // Profile 1 keeps its per-key colours throughout.
    ChooseMode(LIGHT_MODE_USER);

    constexpr int kRounds = 4;
    const int keys[] = {kKeyA, kKeyS, kKeyD, kKeyQ};
    for (int round = 0; round < kRounds; ++round) {
        const bool withMusic = round % 2 == 1;
        SCOPED_TRACE(std::string(withMusic ? "music" : "preview") + " round " +
                     std::to_string(round));
        const auto& paint = kPaints[static_cast<size_t>(round) % std::size(kPaints)];
        const int key = keys[static_cast<size_t>(round) % std::size(keys)];

        switchTo(2);
        ChooseMode(withMusic ? kMusicMode : kEffectMode);
        // A frame on its way: the preview's read, or a music frame sent.
        hold.Arm(withMusic ? CMD_WRITE_LIVE_COLORS : CMD_READ_LIVE_COLORS);
        ASSERT_TRUE(hold.WaitHeld()) << "no frame";
        ChooseMode(LIGHT_MODE_USER);
        Colors expected = Stored(2);
        // The paint comes before the worker sends the colours the mode change queued.
        hold.Arm(CMD_WRITE_USER_COLORS);
        hold.Release();
        ASSERT_TRUE(hold.WaitHeld());
        PaintKey(key, paint.button);
        hold.Release();
        expected[key] = paint.color;
        ASSERT_TRUE(settled(2));
        EXPECT_EQ(Stored(2), expected);
        EXPECT_EQ(Painted(Stored(2), 0xFFFFFF) + Painted(Stored(2), kLiveColor), 0)
            << "frame colours were stored";

        // Back on the per-key profile, a paint there keeps the rest of its set.
        switchTo(1);
        Colors first = Stored(1);
        PaintKey(key, paint.button);
        first[key] = paint.color;
        ASSERT_TRUE(settled(1));
        EXPECT_EQ(Stored(1), first);
        EXPECT_EQ(OnKeyboard(), first);
    }
}

}  // namespace
