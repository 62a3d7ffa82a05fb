#include "platform/hid/HidSeam.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace hid {

namespace {

std::atomic<HidBackend*> g_installed{nullptr};

// The folder kVirtualKeyboardDirEnv names, once it has passed VirtualKeyboardDirProblem (made
// for this user alone when missing); nullptr when unset or refused, the refusal told once on
// standard error.
const char* VirtualKeyboardDir()
{
    static const std::string checked = [] {
        const char* dir = std::getenv(kVirtualKeyboardDirEnv);
        if (dir == nullptr || *dir == '\0') return std::string();
        mkdir(dir, 0700);
        const std::string problem = VirtualKeyboardDirProblem(dir);
        if (problem.empty()) return std::string(dir);
        std::fprintf(stderr, "%s: %s; not used\n", kVirtualKeyboardDirEnv, problem.c_str());
        return std::string();
    }();
    return checked.empty() ? nullptr : checked.c_str();
}

// Made once and never destroyed: device handles may outlive any static destruction order.
HidBackend& DefaultBackend()
{
    static HidBackend* const backend = [] {
        if (const char* dir = VirtualKeyboardDir()) return MakeSocketBackend(dir).release();
        return MakeHidapiBackend().release();
    }();
    return *backend;
}

// Stands in when a test double brings no monitor of its own.
class SilentMonitor final : public DeviceMonitor {
public:
    bool Start(Callback) override { return false; }
    void Stop() override {}
};

}  // namespace

std::string VirtualKeyboardDirProblem(const std::string& dir)
{
    struct stat info {};
    if (lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return dir + " is not a folder";
    }
    if (info.st_uid != getuid()) {
        return dir + " belongs to uid " + std::to_string(info.st_uid) + ", not to this user";
    }
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        return dir + " may be written by other users";
    }
    return {};
}

HidBackend& Backend()
{
    if (HidBackend* installed = g_installed.load()) return *installed;
    return DefaultBackend();
}

void SetBackend(HidBackend* backend) { g_installed.store(backend); }

std::unique_ptr<DeviceMonitor> MakeDeviceMonitor()
{
    if (HidBackend* installed = g_installed.load()) {
        std::unique_ptr<DeviceMonitor> own = installed->MakeMonitor();
        if (own) return own;
        return std::make_unique<SilentMonitor>();
    }
    if (const char* dir = VirtualKeyboardDir()) return MakeSocketMonitor(dir);
    return MakeUdevMonitor();
}

}  // namespace hid
