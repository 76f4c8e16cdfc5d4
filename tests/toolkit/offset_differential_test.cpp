// The faster offset pass gives what the pass with its plain crossing search
// and filters gives, byte for byte, in this process's width (the 32-bit
// check runs the same cases: toolkit_passes32_check).
#include "tests/toolkit/offset_differential_cases.hpp"

#include <gtest/gtest.h>

namespace ferrovec::test {
namespace {

TEST(FasterOffsetPass, GivesWhatThePlainPassGivesByteForByte)
{
    for (const CaseOutcome& outcome : runOffsetDifferentialCases())
        for (const std::string& failure : outcome.failures)
            ADD_FAILURE() << outcome.name << ": " << failure;
}

} // namespace
} // namespace ferrovec::test
