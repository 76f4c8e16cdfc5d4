// The library's path ordering, path simplification and corridor scan
// against their plain versions (reference_passes.hpp) over many random
// inputs full of ties, equal distances, straight runs hugging the tolerance,
// synchronisation points and numbers that are not finite: the results must
// be the same byte for byte. Framework-free, so that the 32-bit check runs
// the same cases in its own width.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

#include <cstdint>
#include <string>

namespace ferrovec::test {

// A node of a random drawing: where it lies and its synchronisation flag.
struct CasePoint {
    double x;
    double y;
    std::int32_t flag = 0;
};

// The exact bits of a double, so that the comparison is byte for byte.
std::string exactBits(double v);

std::vector<CaseOutcome> runDifferentialCases();

} // namespace ferrovec::test
