// The sequence operation cases (cleaning, smoothing) that every build of
// the library must pass alike, run through its exports. Framework-free,
// like the other shared cases.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

namespace ferrovec::test {

// NettoyageFichier, PtClean, NettoyageSynchro, PtSyncClean,
// LissageSequence and PtSmooth.
std::vector<CaseOutcome> runSequenceCases(const FerrovecLibrary& lib);

} // namespace ferrovec::test
