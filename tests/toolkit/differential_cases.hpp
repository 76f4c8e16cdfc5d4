// The library's path ordering, path simplification and corridor scan
// against their plain versions (reference_passes.hpp) over many random
// inputs full of ties, equal distances, straight runs hugging the tolerance,
// synchronisation points and numbers that are not finite: the results must
// be the same byte for byte. Framework-free, so that the 32-bit check runs
// the same cases in its own width.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

namespace ferrovec::test {

std::vector<CaseOutcome> runDifferentialCases();

} // namespace ferrovec::test
