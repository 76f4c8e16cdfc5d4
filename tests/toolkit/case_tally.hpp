// The count of passed and failed cases that the 32-bit check programs
// print as "N passed, N failed", each failure on a line of its own.
#pragma once

#include "tests/toolkit/shared_cases.hpp"

#include <cstdio>
#include <string>
#include <vector>

namespace ferrovec::test {

struct Tally {
    int passed = 0;
    int failed = 0;

    void add(const std::string& prefix, const std::vector<CaseOutcome>& outcomes)
    {
        for (const auto& outcome : outcomes) {
            if (outcome.failures.empty()) {
                ++passed;
                continue;
            }
            ++failed;
            for (const auto& failure : outcome.failures)
                std::printf("FAILED %s%s: %s\n", prefix.c_str(), outcome.name.c_str(), failure.c_str());
        }
    }

    void check(const char* name, bool ok)
    {
        if (ok) {
            ++passed;
        } else {
            ++failed;
            std::printf("FAILED %s\n", name);
        }
    }
};

} // namespace ferrovec::test
