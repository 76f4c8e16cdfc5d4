// The offset and ordering cases (DecalSequence, SeqOffset, SeqOrganize) that
// every build of the library must pass alike. Framework-free, like the other
// shared cases.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

namespace ferrovec::test {

std::vector<CaseOutcome> runOffsetCases(const FerrovecLibrary& lib);

} // namespace ferrovec::test
