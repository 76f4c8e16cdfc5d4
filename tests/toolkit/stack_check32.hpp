// The 32-bit calling convention of the exports, checked at the machine
// level: each export is called the way a standard-call caller does (the
// arguments pushed, nothing removed after the call), and the stack pointer
// must stand where it stood before the arguments went on.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"

#include <string>
#include <vector>

namespace ferrovec::test {

// One line per export whose call leaves the stack pointer moved (or that
// is missing), empty when every export keeps it. Only in a 32-bit process.
std::vector<std::string> exportsThatMoveTheStack(const FerrovecLibrary& lib);

} // namespace ferrovec::test
