// The command the no-access panel shows runs, in the user's shell and then root's, exactly the
// rule's install and the two udevadm calls, whatever the program's folder is named: run here
// with stand-ins for sudo, install and udevadm that write down what they were given.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/UdevRuleCommand.h"
#include "platform/text/Utf8.h"

namespace {

namespace fs = std::filesystem;

// Writes an executable shell script.
void WriteTool(const fs::path& path, const std::string& body)
{
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
}

// The calls a stand-in wrote down: each ended by a \001, its arguments by NULs.
std::vector<std::vector<std::string>> Calls(const fs::path& log)
{
    std::vector<std::vector<std::string>> calls;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line, '\001');) {
        std::vector<std::string> args;
        std::istringstream fields(line);
        for (std::string arg; std::getline(fields, arg, '\0');) args.push_back(arg);
        calls.push_back(args);
    }
    return calls;
}

class UdevRuleCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char folder[] = "/tmp/tvudev.XXXXXX";
        ASSERT_NE(mkdtemp(folder), nullptr);
        dir_ = folder;
        fs::create_directory(dir_ / "bin");
        WriteTool(dir_ / "bin/sudo", "exec \"$@\"");
        const std::string record =
            "for a in \"$@\"; do printf '%s\\0' \"$a\"; done >>\"$TV_TOOL_LOG/$(basename "
            "\"$0\")\"; "
            "printf '\\001' >>\"$TV_TOOL_LOG/$(basename \"$0\")\"";
        WriteTool(dir_ / "bin/install", record);
        WriteTool(dir_ / "bin/udevadm", record);
    }
    void TearDown() override
    {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }

    // Runs `command` as the user would in `shell`, the stand-ins first on the path.
    void Run(const std::string& shell, const std::string& command)
    {
        fs::remove_all(dir_ / "log");
        fs::create_directory(dir_ / "log");
        setenv("TV_TOOL_LOG", (dir_ / "log").c_str(), 1);
        setenv("TV_COMMAND", command.c_str(), 1);
        setenv("TV_SHELL", shell.c_str(), 1);
        setenv("TV_PATH", (dir_.string() + "/bin:" + std::getenv("PATH")).c_str(), 1);
        EXPECT_EQ(std::system("PATH=\"$TV_PATH\" \"$TV_SHELL\" -c \"$TV_COMMAND\" </dev/null"), 0)
            << command;
    }

    fs::path dir_;
};

TEST_F(UdevRuleCommandTest, RootRunsTheRulesInstallForAnyFolderName)
{
    // "@" stands for the test's folder, where a command slipped in would leave its file.
    const std::vector<std::string> folders = {
        "/opt/tolvenic/",
        "/home/a b/Tolvenic",
        "/tmp/it's/",
        "/tmp/say \"hi\"/",
        "/tmp/$(touch @/ran)/",
        "/tmp/`touch @/ran`/",
        "/tmp/$HOME and ${PATH} $1/",
        "/tmp/back\\slash\\n/",
        "/tmp/'; touch @/ran; '/",
        "/tmp/\"; touch @/ran; \"/",
        "/tmp/'\"'\"; touch @/ran #/",
        "/tmp/new\nline/",
    };
    std::vector<std::string> shells = {"/bin/sh"};
    if (fs::exists("/bin/bash")) shells.push_back("/bin/bash");
    for (std::string folder : folders) {
        for (size_t at = folder.find('@'); at != std::string::npos; at = folder.find('@', at))
            folder.replace(at, 1, dir_.string());
        const std::wstring wide = text::Utf8ToWide(folder);
        std::string shown;
        for (const std::wstring& line : UdevRuleCommandLines(wide))
            shown += (shown.empty() ? "" : "\n") + text::WideToUtf8(line);
        for (const std::string& shell : shells) {
            for (const std::string& command : {text::WideToUtf8(UdevRuleCommand(wide)), shown}) {
                Run(shell, command);
                const std::string where = shell + ": " + command;
                const std::string rule =
                    folder + (folder.back() == '/' ? "" : "/") + "udev/70-tolvenic.rules";
                EXPECT_EQ(Calls(dir_ / "log/install"),
                          (std::vector<std::vector<std::string>>{
                              {"-m", "644", rule, "/etc/udev/rules.d/"}}))
                    << where;
                EXPECT_EQ(Calls(dir_ / "log/udevadm"),
                          (std::vector<std::vector<std::string>>{
                              {"control", "--reload-rules"},
                              {"trigger", "--subsystem-match=hidraw", "--subsystem-match=usb"}}))
                    << where;
                EXPECT_FALSE(fs::exists(dir_ / "ran")) << where;
                fs::remove(dir_ / "ran");
            }
        }
    }
}

}  // namespace
