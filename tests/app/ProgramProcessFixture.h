// The real program and the virtual keyboard as processes of their own, in a temporary folder
// that holds the keyboard's sockets (and a test's screen description).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ChildProgram.h"

namespace apptest {

class ProgramProcessFixture {
protected:
    // Makes the folder; false when it cannot be made.
    bool MakeFolder();
    // Ends both processes and removes the folder.
    void EndAll();

    // Starts the virtual keyboard with the fault options given; false when it does not start.
    bool StartKeyboard(const std::vector<std::string>& faults = {});
    // Ends the keyboard as a pulled-out one: its sockets go away.
    void StopKeyboard();

    // Describes a screen of width x height pixels to Qt's offscreen desktop; the value of
    // QT_QPA_PLATFORM that gives a program that screen.
    std::string ScreenPlatform(int width, int height) const;

    std::string dir_;
    std::unique_ptr<ChildProgram> keyboard_;
    std::unique_ptr<ChildProgram> program_;
};

}  // namespace apptest
