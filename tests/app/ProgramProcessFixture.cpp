/*
 * Runs the virtual keyboard as a child process that uses a fresh temporary folder, and writes
 * screen descriptions into that folder for Qt's offscreen platform. MakeFolder must come before
 * StartKeyboard and ScreenPlatform, since both build paths from dir_. EndAll drops the program,
 * stops the keyboard and then deletes the folder.
 */
#include "app/ProgramProcessFixture.h"

#include <signal.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/ProgramStates.h"

namespace apptest {

bool ProgramProcessFixture::MakeFolder()
{
    // Socket paths must stay short.
    char folder[] = "/tmp/tvkb.XXXXXX";
    // mkdtemp writes the made name over the XXXXXX in place, so folder holds the real path
    // afterwards.
    if (mkdtemp(folder) == nullptr) return false;
    dir_ = folder;
    return true;
}

void ProgramProcessFixture::EndAll()
{
    program_.reset();
    StopKeyboard();
    std::error_code ec;
    // The error_code overload means a failed removal throws nothing during teardown.
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
}

bool ProgramProcessFixture::StartKeyboard(const std::vector<std::string>& faults)
{
    std::vector<std::string> arguments{"--dir", dir_};
    arguments.insert(arguments.end(), faults.begin(), faults.end());
    keyboard_ =
        std::make_unique<ChildProgram>(TV_VIRTUAL_KEYBOARD_PATH, arguments,
                                       std::vector<std::string>{"ASAN_OPTIONS=detect_leaks=0"});
    // The start counts only once the keyboard prints "ready" within kProgramTimeout.
    return keyboard_->WaitForLine("ready", kProgramTimeout).has_value();
}

void ProgramProcessFixture::StopKeyboard()
{
    if (!keyboard_) return;
    // The keyboard gets SIGTERM and is waited for before it is released.
    kill(keyboard_->Pid(), SIGTERM);
    keyboard_->WaitForExit(kProgramTimeout);
    keyboard_.reset();
}

std::string ProgramProcessFixture::ScreenPlatform(int width, int height) const
{
    const std::string file =
        dir_ + "/screen-" + std::to_string(width) + "x" + std::to_string(height) + ".json";
    // For example, 800 by 600 writes dir_/screen-800x600.json and returns "offscreen:configfile="
    // followed by that path.
    std::ofstream(file) << R"({"screens": [{"name": "Screen", "x": 0, "y": 0, "width": )" << width
                        << R"(, "height": )" << height
                        << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    return "offscreen:configfile=" + file;
}

}  // namespace apptest
