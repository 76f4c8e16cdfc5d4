/*
 * Checks the two index functions on small lists: the first of equal largest X values wins, a NaN
 * is passed over, and empty input gives 0 or -1.
 */
#include "shaping/edge_finders.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace plumex {
namespace {

TEST(EdgeFinders, LeadingEdgeIsTheFirstOfTheLargestX)
{
    EXPECT_EQ(findLE({0, 5, 5, 3}), 1);
    EXPECT_EQ(findLE({}), 0);
    EXPECT_EQ(findLE({-20000, -30000}), 0);
    EXPECT_EQ(findLE({1, std::nan(""), 0.5, 2}), 3);
    EXPECT_EQ(findLE({std::nan(""), 1}), 1);
}

TEST(EdgeFinders, TrailingEdgeIsTheLastIndex)
{
    EXPECT_EQ(findTE(std::vector<double>(201, 0.0)), 200);
    EXPECT_EQ(findTE({}), -1);
}

} // namespace
} // namespace plumex
