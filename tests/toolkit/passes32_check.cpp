// The faster path ordering, simplification, corridor scan and offset pass
// against their plain versions in a 32-bit process: the library's own
// sources built for that width, the same random cases as the native tests.
// Prints "N passed, N failed".
//
//   toolkit_passes32_check           the cases
//   toolkit_passes32_check --probe   exits 0 at once
#include "tests/toolkit/case_tally.hpp"
#include "tests/toolkit/differential_cases.hpp"
#include "tests/toolkit/offset_differential_cases.hpp"

#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "--probe") == 0)
        return 0;
    ferrovec::test::Tally tally;
    tally.check("a 32-bit process", sizeof(void*) == 4);
    tally.add("", ferrovec::test::runDifferentialCases());
    tally.add("", ferrovec::test::runOffsetDifferentialCases());
    std::printf("%d passed, %d failed\n", tally.passed, tally.failed);
    return tally.failed == 0 ? 0 : 1;
}
