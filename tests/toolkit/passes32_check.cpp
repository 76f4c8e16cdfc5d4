// The faster path ordering, simplification, corridor scan and offset pass
// against their plain versions in a 32-bit process: the library's own
// sources built for that width, the same random cases as the native tests.
// Prints "N passed, N failed".
//
//   toolkit_passes32_check           the cases
//   toolkit_passes32_check --probe   exits 0 at once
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
    int passed = 0;
    int failed = 0;
    if (sizeof(void*) != 4) {
        std::printf("FAILED not a 32-bit process\n");
        ++failed;
    }
    std::vector<ferrovec::test::CaseOutcome> outcomes = ferrovec::test::runDifferentialCases();
    for (auto& outcome : ferrovec::test::runOffsetDifferentialCases())
        outcomes.push_back(std::move(outcome));
    for (const auto& outcome : outcomes) {
        if (outcome.failures.empty()) {
            ++passed;
            continue;
        }
        ++failed;
        for (const auto& failure : outcome.failures)
            std::printf("FAILED %s: %s\n", outcome.name.c_str(), failure.c_str());
    }
    std::printf("%d passed, %d failed\n", passed, failed);
    return failed == 0 ? 0 : 1;
}
