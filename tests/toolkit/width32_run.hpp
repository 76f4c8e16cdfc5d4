// The 32-bit check program of the toolkit's tests, run natively or under
// emulation (scripts/run-32bit chooses), for the tests that compare its
// records with the native library's.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"

#include <cstdlib>
#include <string>
#include <sys/wait.h>

namespace ferrovec::test {

struct Width32Run {
    int status = 0;
    std::string log; // what the program wrote
    // This machine runs no 32-bit program, natively or emulated.
    bool skipped() const { return WIFEXITED(status) && WEXITSTATUS(status) == 77; }
    bool passed() const { return WIFEXITED(status) && WEXITSTATUS(status) == 0; }
};

#ifdef PLUMEX_WIDTH32_CHECK
// Runs the check program with `arguments`, its output in a log in `dir`.
inline Width32Run runWidth32Check(const ScratchDir& dir, const std::string& arguments)
{
    const std::string logFile = dir.path("run32.log");
    const std::string command =
        std::string(PLUMEX_RUN32) + " " + PLUMEX_WIDTH32_CHECK + " " + arguments + " > " + logFile + " 2>&1";
    Width32Run run;
    run.status = std::system(command.c_str());
    fileBytes(logFile, run.log);
    return run;
}
#endif

} // namespace ferrovec::test
