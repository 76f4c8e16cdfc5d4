// The drawing-file cases that every build of the library must pass alike,
// run through LireFichier and File2Seq. Framework-free, like the other
// shared cases.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

namespace ferrovec::test {

// Drawings built here and the example drawings under `dataDir`/dxf.
std::vector<CaseOutcome> runDrawingCases(const FerrovecLibrary& lib, const std::string& dataDir);

} // namespace ferrovec::test
