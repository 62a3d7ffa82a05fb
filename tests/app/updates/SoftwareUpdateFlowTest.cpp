// The software and firmware checks the user's way: a click on the settings page queues the
// check, the worker asks the local HTTPS service and shows the outcome, the question is
// answered, and the software update downloads, checks and unpacks the package and leaves its
// installer to run at shutdown - here a stub that records it ran.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "UpdateFlowFixture.h"
#include "app/Environment.h"
#include "app/MainWindowTestSupport.h"
#include "platform/mui/MComboBox.h"
#include "platform/os/FileSha256.h"
#include "platform/os/ShellOpen.h"
#include "platform/text/Utf8.h"
#include "update/PackageDigest.h"
#include "update/SelfInstall.h"
#include "update/UpdateState.h"
#include "update/ZipMaker.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using updatetest::HttpsServer;
using updatetest::TrustTestCa;
using updatetest::ZipItem;
using updatetest::ZipMaker;

constexpr unsigned kSoftwareHint = MainId::kSetSoftwareHint;
constexpr unsigned kFirmwareHint = MainId::kSetFirmwareHint;
constexpr const char* kServerVersion = "1.0.0.3";
constexpr const char* kPackage = "software-upgrade/Tolvenic-Driver-1.0.0.3.zip";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, because
// the stream fails before the first character.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each test runs against an installation laid out by the user under `prefix_`, with shell opens
// recorded in `opened_` instead of carried out.
class SoftwareUpdateFlowTest : public updatetest::UpdateFlowFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, since the prefix is placed beside the data folder that it
        // provides.
        UpdateFlowFixture::SetUp();
        // An installation made by the user: <prefix>/bin/Tolvenic and <prefix>/share/tolvenic.
        prefix_ = fs::path(text::WideToUtf8(GetDataFolder())).parent_path() / "prefix";
        // Removed first, so nothing left by an earlier run (such as an old `installer-ran` record)
        // counts in this one.
        fs::remove_all(prefix_);
        fs::create_directories(prefix_ / "bin");
        fs::create_directories(prefix_ / "share");
        std::ofstream(prefix_ / "bin" / "Tolvenic") << "old program";
        // Needs TV_SOURCE_DIR set to the source tree; its data folder becomes share/tolvenic, so
        // the module folder looks like an installed one.
        fs::copy(fs::path(std::getenv("TV_SOURCE_DIR")) / "data", prefix_ / "share" / "tolvenic",
                 fs::copy_options::recursive);
        // The shutdown test expects `--prefix` to be `prefix_`, the folder two levels above this
        // module folder; a module folder in the build tree gives no prefix at all.
        SetModuleFolder(text::Utf8ToWide((prefix_ / "share" / "tolvenic").string()));
        record_ = prefix_ / "installer-ran";
        // Every target is recorded and reported as opened, so no real browser starts; the handler
        // captures `this`, so it must be reset before the fixture goes.
        os::SetShellOpenHandler([this](const std::wstring& target) {
            opened_.push_back(target);
            return true;
        });
    }

    void TearDown() override
    {
        // Reset before the base tear-down, so a late shell open cannot reach a vector that belongs
        // to a finished test.
        os::SetShellOpenHandler({});
        UpdateFlowFixture::TearDown();
        std::error_code ec;
        fs::remove_all(prefix_, ec);
    }

    // The service offers version 1.0.0.3 in a package whose installer records its arguments
    // (or in the package `write` makes at the path given).
    void PublishPackage(bool withDigest, bool tamperedDigest = false,
                        const std::function<void(const fs::path&)>& write = {})
    {
        // The version file ends in a newline, which the check accepts, as the first test shows
        // with 1.0.0.3.
        server_->Put("software-upgrade/version", std::string(kServerVersion) + "\n");
        const fs::path zip = server_->Root() / kPackage;
        fs::create_directories(zip.parent_path());
        // Removed so that ZipMaker, or a case's own `write`, starts from no file at all.
        fs::remove(zip);
        if (write) {
            write(zip);
        } else {
            ZipMaker maker(zip.string());
            // Mode 0100755 is a regular file with its execute bits set; the "installer cannot run"
            // case uses 0100644 to clear them.
            ASSERT_TRUE(maker.Add({"Tolvenic-Driver-1.0.0.3", InstallerScript(), 0100755}));
            ASSERT_TRUE(maker.Add({"bin/Tolvenic", "new program", 0100755}));
        }
        // Removed every time, so a case without a digest really gets a 404 for it and not the
        // digest of an earlier case.
        fs::remove(server_->Root() / (std::string(kPackage) + ".sha256"));
        if (withDigest) {
            // The digest of the zip exactly as written, so an untampered digest always matches.
            std::string digest = *os::FileSha256(zip.wstring());
            if (tamperedDigest) {
                // Flipping the first hex digit always changes it: "a3…" becomes "03…", "0f…"
                // becomes "1f…".
                digest[0] = digest[0] == '0' ? '1' : '0';
            }
            // The sha256sum layout: the hash, two spaces, then the file name.
            server_->Put(std::string(kPackage) + ".sha256",
                         digest + "  Tolvenic-Driver-1.0.0.3.zip\n");
        }
    }

    std::string InstallerScript() const
    {
        // The script writes each argument and then its working folder, one per line, to a .tmp
        // file and renames it; waiting on `record_` therefore never reads half a record. Run with
        // `--prefix P` in folder D, it records "--prefix\nP\nD\n".
        return "#!/bin/sh\nprintf '%s\\n' \"$@\" \"$PWD\" > '" + record_.string() +
               ".tmp' && mv '" + record_.string() + ".tmp' '" + record_.string() + "'\n";
    }

    std::wstring Hint(unsigned id) const { return dlg->GetControl(id)->GetTitle(); }

    fs::path prefix_;
    fs::path record_;
    std::vector<std::wstring> opened_;
};

TEST_F(SoftwareUpdateFlowTest, ClickDownloadUnpackAndInstallAtShutdown)
{
    PublishPackage(true);
    CreateWindow();
    ASSERT_TRUE(ClickAndCheck(MainId::kSetCheckSoftware, QCMD_CHECK_SOFTWARE));
    EXPECT_EQ(Hint(kSoftwareHint), L"New version found:v1.0.0.3");
    // The state only says an update is available; nothing is downloaded until the question is
    // answered.
    EXPECT_EQ(dlg->updates.softwareState.load(), UPDATE_AVAILABLE);

    // The posted notification asks; a yes queues the installation.
    AnswerNextBox(1);
    // The question comes from a posted notification, so it is answered only while messages are
    // pumped; a queued command shows that the yes has arrived.
    ASSERT_TRUE(WaitFor([this] { return !dlg->worker.queue.Empty(); }));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"New version found:v1.0.0.3, update now?"});
    EXPECT_EQ(TakeQueue(), std::vector<int>{QCMD_INSTALL_SOFTWARE});
    // The queue was emptied by TakeQueue, so the install is queued again and run on this thread by
    // `Run`.
    dlg->QueueCommand(QCMD_INSTALL_SOFTWARE);
    dlg->Run();

    ASSERT_TRUE(HasPendingInstaller());
    const fs::path temp = fs::path(text::WideToUtf8(GetDataFolder())) / "temp";
    // After unpacking the zip is deleted; the unpacked tree stays for the installer.
    EXPECT_FALSE(fs::exists(temp / "Tolvenic-Driver-1.0.0.3.zip"));  // unpacked, then removed
    EXPECT_EQ(Read(temp / "Tolvenic-Driver-1.0.0.3" / "bin" / "Tolvenic"), "new program");
    EXPECT_FALSE(fs::exists(record_));  // nothing runs while the program does

    // At shutdown the installer runs with the prefix the program was installed in.
    dlg.reset();
    // The window is destroyed first, as at shutdown; only then does the pending installer run.
    ASSERT_TRUE(RunPendingInstaller());
    ASSERT_TRUE(WaitFor([this] { return fs::exists(record_); }, 30s));
    // The installer got `--prefix` and the prefix, and ran inside the unpacked folder.
    EXPECT_EQ(Read(record_), "--prefix\n" + prefix_.string() + "\n" +
                                 (temp / "Tolvenic-Driver-1.0.0.3").string() + "\n");
    // A run clears the pending installer, so it does not run a second time.
    EXPECT_FALSE(HasPendingInstaller());
}

TEST_F(SoftwareUpdateFlowTest, APackageThatFailsItsChecksIsRefusedAndTheUserToldWhy)
{
    // Builds a `write` from entries; the ASSERT inside only ends that lambda, not the test.
    const auto zipOf = [](std::vector<ZipItem> items) {
        return [items](const fs::path& zip) {
            ZipMaker maker(zip.string());
            for (const ZipItem& item : items) ASSERT_TRUE(maker.Add(item)) << item.name;
        };
    };
    const std::string installer = InstallerScript();
    const struct {
        const char* what;
        bool digest;
        bool tampered;
        std::function<void(const fs::path&)> write;
        const char* version;
        std::wstring from;    // where the package is fetched; empty: the service's own folder
        const wchar_t* told;  // nullptr: installed
    } cases[] = {
        {"the published digest does not match",
         true,
         true,
         {},
         kServerVersion,
         {},
         L"The downloaded package does not match its published checksum. Nothing was "
         L"installed."},
        // A digest that could not be read is no check: only a service that publishes none (a
        // 404) lets the package through unchecked.
        {"the digest answers a server error",
         true,
         false,
         {},
         kServerVersion,
         server_->Url("digest/500/files/software-upgrade/"),
         L"The downloaded package does not match its published checksum. Nothing was "
         L"installed."},
        {"the digest's connection is cut",
         true,
         false,
         {},
         kServerVersion,
         server_->Url("digest/cut/files/software-upgrade/"),
         L"The downloaded package does not match its published checksum. Nothing was "
         L"installed."},
        {"the package of that version is missing",
         true,
         false,
         {},
         "1.0.0.4",
         {},
         L"The update package could not be downloaded. Try again later."},
        {"the service is gone when the package is fetched",
         true,
         false,
         {},
         kServerVersion,
         L"https://127.0.0.1:1/files/software-upgrade/",
         L"The update service could not be reached. Check the connection and try again."},
        {"an entry leaves the folder",
         true,
         false,
         zipOf({{"Tolvenic-Driver-1.0.0.3", installer, 0100755}, {"../../evil", "evil"}}),
         kServerVersion,
         {},
         L"The update package is damaged or unsafe. Nothing was installed."},
        {"600 MiB in entries over one data",
         true,
         false,
         [](const fs::path& zip) {
             // 600 entries sharing one 1 MiB (1 << 20 bytes) of data, as the case's label says.
             ASSERT_TRUE(
                 updatetest::WriteOverlappingZip(zip.string(), std::string(1 << 20, 'z'), 600));
         },
         kServerVersion,
         {},
         L"The update package is damaged or unsafe. Nothing was installed."},
        {"the installer cannot run",
         true,
         false,
         zipOf({{"Tolvenic-Driver-1.0.0.3", installer, 0100644}}),
         kServerVersion,
         {},
         L"The update package holds no installer. Nothing was installed."},
        // Last: its unpacked package stays for the installer.
        {"no digest published: the package is taken",
         false,
         false,
         {},
         kServerVersion,
         {},
         nullptr},
    };
    // The same temp folder the first test unpacks into.
    const fs::path temp = fs::path(text::WideToUtf8(GetDataFolder())) / "temp";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PublishPackage(c.digest, c.tampered, c.write);
        // Overwrites the version PublishPackage wrote (this time with no newline), so a case can
        // offer a version whose package is absent.
        server_->Put("software-upgrade/version", c.version);
        CreateWindow();
        // The click on the version control queues the same check as the check button.
        ASSERT_TRUE(ClickAndCheck(MainId::kSetSoftwareVersion, QCMD_CHECK_SOFTWARE));
        asked_.clear();
        // Two boxes are answered; in the last case only the offer is asked.
        AnswerBoxes({1, 1});  // the offer, the refusal
        ASSERT_TRUE(WaitFor([this] { return !dlg->worker.queue.Empty(); }));
        // The base is changed after the check and the yes, so only the package and digest fetches
        // go to the other address.
        if (!c.from.empty()) dlg->info.softwareUpdateBase = c.from;
        dlg->Run();
        // Only the last case leaves an installer pending.
        EXPECT_EQ(HasPendingInstaller(), c.told == nullptr);
        if (c.told != nullptr) {
            ASSERT_TRUE(WaitFor([this] { return asked_.size() == 2; }));
            EXPECT_EQ(asked_[1], c.told);
            EXPECT_FALSE(fs::exists(temp / "Tolvenic-Driver-1.0.0.3"));
            EXPECT_FALSE(fs::exists(temp.parent_path() / "evil"));
        }
        // Lets any further box show, so the count below also proves no third question came.
        Pump(50ms);
        EXPECT_EQ(asked_.size(), c.told == nullptr ? 1u : 2u);
        // Cleared so the next case starts with no installer pending.
        SetPendingInstaller("", "");
        dlg.reset();
    }
    // RunPendingInstaller is never called here, so even the accepted package never ran.
    EXPECT_FALSE(fs::exists(record_));
}

TEST_F(SoftwareUpdateFlowTest, AKeyboardSettingGoesOutWhileTheServiceIsSilent)
{
    // The service takes 4 s before it answers the check.
    server_->Put("software-upgrade/version", "1.0.0.2\n");
    // Set before the window is made, so its check goes through the service's 4 s pause.
    setenv("TOLVENIC_UPDATE_BASE_URL", text::WideToUtf8(server_->Url("pause/4000/files/")).c_str(),
           1);
    Plug();
    CreateWindow(false);  // the worker on its own thread
    // Loaded from the keyboard.
    ASSERT_TRUE(WaitFor([this] { return TabsShown() && dlg->worker.queue.Empty(); }));
    AnswerNextBox(1);
    const auto clicked = std::chrono::steady_clock::now();
    // The click goes straight to the window, since the worker thread takes its own queue.
    ASSERT_EQ(dlg->OnMessage(MainId::kSetCheckSoftware, MUI::kNotifyClick, 0), 1);
    Pump(300ms);  // the worker waits on the service
    // The low four bits of setting byte 4 hold 1 before the pick, and 4 after it.
    ASSERT_EQ(keyboard->Settings()[4] & 0x0F, 1);
    dlg->GetControlAs<MUI::MComboBox>(MainId::kReportRateCombo)->PickItem(3);  // data 4
    const auto picked = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitFor([this] { return (keyboard->Settings()[4] & 0x0F) == 4; }, 3s));
    const auto written = std::chrono::steady_clock::now();
    // About a second (the transfer's break while the service is silent), not the 4 s of the check.
    EXPECT_LT(written - picked, 2000ms);
    EXPECT_TRUE(asked_.empty()) << "the check was still waiting";
    // The check then ends as usual.
    ASSERT_TRUE(WaitFor([this] { return !asked_.empty(); }, 30s));
    EXPECT_EQ(asked_, std::vector<std::wstring>{L"You already have the latest version."});
    // The check really waited for the paused service.
    EXPECT_GE(std::chrono::steady_clock::now() - clicked, 4s);
}

TEST_F(SoftwareUpdateFlowTest, ADistributionsProgramOnlyOpensTheDownloadPage)
{
    PublishPackage(true);
    // Run from the build tree (no install prefix).
    SetModuleFolder(text::Utf8ToWide((fs::path(std::getenv("TV_SOURCE_DIR")) / "data").string()));
    CreateWindow();
    ASSERT_TRUE(ClickAndCheck(MainId::kSetCheckSoftware, QCMD_CHECK_SOFTWARE));
    AnswerNextBox(1);
    ASSERT_TRUE(WaitFor([this] { return !dlg->worker.queue.Empty(); }));
    // Running the yes only opens the downloads page through the recorded handler.
    dlg->Run();
    ASSERT_TRUE(WaitFor([this] { return !opened_.empty(); }));
    EXPECT_EQ(opened_, std::vector<std::wstring>{MainLink::kDownloadsPage});
    EXPECT_FALSE(HasPendingInstaller());
    // A program under /usr is not taken for an installation made by the user.
    EXPECT_FALSE(IsUserInstall("/usr"));
}

TEST_F(SoftwareUpdateFlowTest, NoOfferForTheSameVersionABadReplyOrAMissingFile)
{
    // The text every failed check tells, whatever the cause.
    constexpr const wchar_t* kUnreachable =
        L"The update service could not be reached. Check the connection and try again.";
    const struct {
        const char* reply;  // nullptr: no version file
        bool serviceUp;
        const wchar_t* told;
        int state;
    } cases[] = {
        {"1.0.0.2\n", true, L"You already have the latest version.", UPDATE_NONE},
        {"<html>Not here</html>", true, kUnreachable, 0},
        {"1.0.0.00003", true, kUnreachable, 0},  // 11 characters
        {nullptr, true, kUnreachable, 0},        // 404
        {"1.0.0.3\n", false, kUnreachable, 0},   // nothing listens at the service's port
    };
    for (const auto& c : cases) {
        std::error_code ec;
        // Removed every time, so the nullptr case gets a 404 and no reply left from the case
        // before.
        fs::remove(server_->Root() / "software-upgrade" / "version", ec);
        if (c.reply != nullptr) {
            server_->Put("software-upgrade/version", c.reply);
        }
        CreateWindow();
        if (!c.serviceUp) {
            dlg->info.softwareUpdateBase = L"https://127.0.0.1:1/files/software-upgrade/";
        }
        // A failed check must leave this label as it was.
        const std::wstring before = Hint(kSoftwareHint);
        asked_.clear();
        // Every case tells exactly one box; a yes to it queues nothing.
        AnswerNextBox(1);
        ASSERT_TRUE(ClickAndCheck(MainId::kSetCheckSoftware, QCMD_CHECK_SOFTWARE));
        ASSERT_TRUE(WaitFor([this] { return !asked_.empty(); }));
        // Gives a second box time to appear, so the equality below also proves there was none.
        Pump(200ms);
        EXPECT_EQ(asked_, std::vector<std::wstring>{c.told}) << (c.reply ? c.reply : "404");
        if (c.state == UPDATE_NONE) {
            EXPECT_EQ(Hint(kSoftwareHint), L"You already have the latest version.");
        } else {
            EXPECT_EQ(Hint(kSoftwareHint), before) << (c.reply ? c.reply : "404");
        }
        // Failures leave the state 0; only the same version sets UPDATE_NONE.
        EXPECT_EQ(dlg->updates.softwareState.load(), c.state);
        EXPECT_TRUE(dlg->worker.queue.Empty());
        dlg.reset();
    }
}

TEST_F(SoftwareUpdateFlowTest, FirmwareCheckComparesTheKeyboardsReleaseNumber)
{
    // The virtual keyboard's release number is 0x105.
    const struct {
        const char* server;
        // With no keyboard there is no release number to compare against.
        bool keyboard;
        int state;
    } cases[] = {
        {"105", true, UPDATE_NONE},
        {"106", true, UPDATE_AVAILABLE},
        {"1.0.6", true, UPDATE_AVAILABLE},  // a different number of parts
        {"106", false, 0},                  // no keyboard: nothing to compare
        {nullptr, true, 0},                 // no version file: the failed check is told
    };
    for (const auto& c : cases) {
        std::error_code ec;
        fs::remove(server_->Root() / "firmware-upgrade" / "version", ec);
        if (c.server != nullptr) {
            server_->Put("firmware-upgrade/version", c.server);
        }
        if (c.keyboard) {
            Plug();
        }
        CreateWindow();
        if (c.keyboard) {
            // The first connection reads the keyboard's release number that the check compares
            // against.
            dlg->QueueCommand(QCMD_FIRST_CONNECT);
            ASSERT_TRUE(Drain());
        }
        // A box is answered and checked only when a keyboard is connected.
        const bool told = c.keyboard;
        if (told) {
            // Answering no leaves the worker's queue empty, which is checked below.
            AnswerNextBox(2);  // no: nothing is queued
        }
        ASSERT_TRUE(ClickAndCheck(MainId::kSetFirmwareVersion, QCMD_CHECK_FIRMWARE));
        Pump(200ms);
        const std::string server = c.server != nullptr ? c.server : "404";
        EXPECT_EQ(dlg->updates.firmwareState.load(), c.state) << server;
        if (c.state == UPDATE_AVAILABLE) {
            // The service's text is shown as it stands, so "1.0.6" shows as "New version
            // found:v1.0.6".
            EXPECT_EQ(Hint(kFirmwareHint), L"New version found:v" + text::Utf8ToWide(server));
        }
        if (told) {
            ASSERT_TRUE(WaitFor([this] { return !asked_.empty(); })) << server;
            // Only the missing version file's box text is checked; other cases only need a box.
            if (c.server == nullptr) {
                EXPECT_EQ(asked_, std::vector<std::wstring>{L"The update service could not be "
                                                            L"reached. Check the connection and "
                                                            L"try again."});
            }
        }
        EXPECT_TRUE(dlg->worker.queue.Empty());
        asked_.clear();
        dlg.reset();
        // Each case starts with no keyboard plugged.
        Unplug();
    }
}

}  // namespace
