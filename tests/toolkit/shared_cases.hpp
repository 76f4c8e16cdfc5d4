// The coordinate-file reading and the file-writing cases that every build of
// the library must pass alike, run through its exports. Framework-free: each
// case gives the list of what went wrong, empty when it passed.
#pragma once

#include "tests/toolkit/ferrovec_library.hpp"

#include <string>
#include <vector>

namespace ferrovec::test {

struct CaseOutcome {
    std::string name;
    std::vector<std::string> failures;
};

// LireFichier over the coordinate-file table, then the drawing cases.
std::vector<CaseOutcome> runReadCases(const FerrovecLibrary& lib);

// EcrireFichier and EcrireFichier3D, each file compared byte for byte with
// its expected text or with the fixture under `dataDir`.
std::vector<CaseOutcome> runWriteCases(const FerrovecLibrary& lib, const std::string& dataDir);

} // namespace ferrovec::test
