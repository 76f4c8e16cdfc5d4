// The offset and ordering exports through the loaded 64-bit library; the
// 32-bit check runs the same cases.
#include "tests/toolkit/offset_cases.hpp"

#include <gtest/gtest.h>

namespace ferrovec::test {
namespace {

TEST(OffsetExports, SharedCases)
{
    const FerrovecLibrary lib(PLUMEX_ROOT_DIR "/Ferrovec64.so");
    ASSERT_TRUE(lib.loaded());
    for (const CaseOutcome& outcome : runOffsetCases(lib))
        for (const std::string& failure : outcome.failures)
            ADD_FAILURE() << outcome.name << ": " << failure;
}

} // namespace
} // namespace ferrovec::test
