// The faster path ordering, simplification and corridor scan give what
// their plain versions give, byte for byte, in this process's width (the
// 32-bit check runs the same cases: toolkit_passes32_check).
#include "tests/toolkit/differential_cases.hpp"

#include <gtest/gtest.h>

namespace ferrovec::test {
namespace {

TEST(FasterPasses, GiveWhatThePlainVersionsGiveByteForByte)
{
    for (const CaseOutcome& outcome : runDifferentialCases())
        for (const std::string& failure : outcome.failures)
            ADD_FAILURE() << outcome.name << ": " << failure;
}

} // namespace
} // namespace ferrovec::test
