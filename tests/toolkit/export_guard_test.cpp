/*
 * Checks that guarded hands a normal return value through and turns std::bad_alloc and
 * std::length_error into FERROVEC_E_MEMORY instead of letting them escape.
 */
#include "toolkit/export_guard.hpp"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>

namespace ferrovec {
namespace {

TEST(ExportGuard, NothingThrownLeavesAnExport)
{
    EXPECT_EQ(guarded([]() -> std::int32_t { return 3; }), 3);
    EXPECT_EQ(guarded([]() -> std::int32_t { throw std::bad_alloc(); }), FERROVEC_E_MEMORY);
    EXPECT_EQ(guarded([]() -> std::int32_t { throw std::length_error("vector"); }), FERROVEC_E_MEMORY);
}

} // namespace
} // namespace ferrovec
