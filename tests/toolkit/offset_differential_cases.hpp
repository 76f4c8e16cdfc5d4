// The library's offset pass against the pass as it was before its crossing
// search and filters were made fast (reference_offset.hpp), over many random
// outlines with islands: stars and waves, lattice points that tie, straight
// runs, repeated nodes, very short segments and synchronisation points, at
// distances small and large against the shapes' curves. The pieces must be
// the same byte for byte. Framework-free, so that the 32-bit check runs the
// same cases in its own width.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

namespace ferrovec::test {

std::vector<CaseOutcome> runOffsetDifferentialCases();

} // namespace ferrovec::test
