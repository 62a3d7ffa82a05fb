/*
 * Checks the seam that swaps the HID backend for a test double, and the check on the virtual
 * keyboard folder. hid::SetBackend installs a double that hid::Backend and hid::MakeDeviceMonitor
 * then serve. Passing nullptr puts back a backend other than the double, and this global state is
 * shared between tests. The folder test builds each folder state inside a fresh temporary
 * directory. It compares hid::VirtualKeyboardDirProblem's message, where an empty string means the
 * folder is accepted.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/hid/HidSeam.h"

namespace {

// Start raises a counter owned elsewhere and returns true once it is positive. The counter's owner
// must outlive the monitor.
class CountingMonitor : public hid::DeviceMonitor {
public:
    explicit CountingMonitor(int& starts) : starts_(starts) {}
    bool Start(Callback) override { return ++starts_ > 0; }
    void Stop() override {}

private:
    int& starts_;
};

class Double : public hid::HidBackend {
public:
    explicit Double(bool ownMonitor) : ownMonitor_(ownMonitor) {}
    // Both ids are ignored; exactly one device, with path "double", is always returned.
    std::vector<hid::HidDeviceInfo> Enumerate(uint16_t, uint16_t) override
    {
        hid::HidDeviceInfo info;
        info.path = "double";
        return {info};
    }
    std::unique_ptr<hid::HidDevice> Open(const std::string&) override { return nullptr; }
    std::unique_ptr<hid::DeviceMonitor> MakeMonitor() override
    {
        // Returning null makes the seam supply its own monitor, whose Start returns false.
        if (!ownMonitor_) return nullptr;
        return std::make_unique<CountingMonitor>(starts);
    }
    int starts = 0;

private:
    bool ownMonitor_;
};

TEST(HidSeam, InstalledDoubleServesBackendAndMonitor)
{
    Double withMonitor(true);
    hid::SetBackend(&withMonitor);
    ASSERT_EQ(&hid::Backend(), &withMonitor);
    EXPECT_EQ(hid::Backend().Enumerate().at(0).path, "double");
    EXPECT_TRUE(hid::MakeDeviceMonitor()->Start([](bool, const std::wstring&) {}));
    // A count of 1 proves the monitor came from the installed double.
    EXPECT_EQ(withMonitor.starts, 1);

    // A double without a monitor gets one that never reports.
    Double withoutMonitor(false);
    hid::SetBackend(&withoutMonitor);
    EXPECT_FALSE(hid::MakeDeviceMonitor()->Start([](bool, const std::wstring&) {}));

    hid::SetBackend(nullptr);
    EXPECT_NE(&hid::Backend(), static_cast<hid::HidBackend*>(&withoutMonitor));
}

// Whoever may put a socket in the virtual keyboards' folder plays the keyboard: the folder is
// taken only when it is this user's own and nobody else may write to it.
TEST(HidSeam, VirtualKeyboardFolderMustBeTheUsersAndClosedToOthers)
{
    namespace fs = std::filesystem;
    // mkdtemp fills in the X's inside `base` itself, so `base` names the made directory
    // afterwards.
    char base[] = "/tmp/tvhid.XXXXXX";
    ASSERT_NE(mkdtemp(base), nullptr);
    const std::string folder = std::string(base) + "/kb";
    struct Case {
        const char* what;
        std::function<bool()> make;
        std::string problem;  // empty: taken
    };
    // Only write access for group or others is refused: 0755 is accepted. A symlink is refused
    // even when its target is private, with the same message as a missing folder.
    const Case cases[] = {
        {"private", [&] { return mkdir(folder.c_str(), 0700) == 0; }, ""},
        {"readable by others", [&] { return mkdir(folder.c_str(), 0755) == 0; }, ""},
        {"group may write",
         [&] { return mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 0770) == 0; },
         folder + " may be written by other users"},
        {"anyone may write",
         [&] { return mkdir(folder.c_str(), 0700) == 0 && chmod(folder.c_str(), 01777) == 0; },
         folder + " may be written by other users"},
        {"another user's",
         [&] {
             // chown to uid 65534 needs privilege. Without it the case cannot be prepared and
             // counts as a failure, not a skip.
             return mkdir(folder.c_str(), 0700) == 0 && chown(folder.c_str(), 65534, 65534) == 0;
         },
         folder + " belongs to uid 65534, not to this user"},
        {"a link to a private folder", [&] { return symlink(base, folder.c_str()) == 0; },
         folder + " is not a folder"},
        {"missing", [] { return true; }, folder + " is not a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all clears the previous case's folder. For the symlink case it removes the link,
        // not `base`.
        fs::remove_all(folder);
        if (!c.make()) {
            ADD_FAILURE() << "cannot prepare the case";
            continue;
        }
        EXPECT_EQ(hid::VirtualKeyboardDirProblem(folder), c.problem);
    }
    // Clears the temporary directory and whatever the last case left in it.
    fs::remove_all(base);
}

}  // namespace
