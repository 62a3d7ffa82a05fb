// What a shell command prints on its standard output: the tests that ask the X server about
// their windows read it from xprop.
#pragma once

#include <cstdio>
#include <string>

namespace testsupport {

inline std::string CommandOutput(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
        pclose(pipe);
    }
    return out;
}

}  // namespace testsupport
