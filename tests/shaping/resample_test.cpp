#include "shaping/resample.hpp"

#include "shaping/calc_error.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;

// Positions of the points along a straight section from 0 to 1 on X.
std::vector<double> stationsOf(const CodedProfile& p) { return p.x; }

TEST(SectionResampling, AirfoilWithThreeSyncPointsGets201Points)
{
    test::Airfoil a = test::naca4("2412", 161);
    // Leading edge, the 81st point, is a synchronisation point too.
    a.s[80] = 4;
    ASSERT_EQ(a.x[80], 0.0);
    const CodedProfile r = changeNbrPoints(a.x, a.y, a.s, 101, 1.0);
    ASSERT_EQ(r.x.size(), 201u);
    ASSERT_EQ(r.y.size(), 201u);
    for (std::size_t i = 0; i < r.s.size(); ++i)
        EXPECT_EQ(r.s[i], (i == 0 || i == 100 || i == 200) ? 4 : 0) << i;
    // Section bounds keep their exact positions.
    EXPECT_EQ(r.x[0], a.x[0]);
    EXPECT_EQ(r.x[100], 0.0);
    EXPECT_EQ(r.y[100], 0.0);
    EXPECT_EQ(r.x[200], a.x.back());
    // Upper side first (positive Y), lower side after.
    EXPECT_GT(r.y[50], 0.0);
    EXPECT_LT(r.y[150], 0.0);
}

TEST(SectionResampling, SpreadingFactorStationsDependOnDirection)
{
    const Codes s{4, 0, 4};
    const CodedProfile towardsLarger = changeNbrPoints({0, 0.5, 1}, {0, 0, 0}, s, 5, 2.0);
    EXPECT_THAT(stationsOf(towardsLarger), ElementsAre(0, 0.4375, 0.75, 0.9375, 1));
    const CodedProfile towardsSmaller = changeNbrPoints({1, 0.5, 0}, {0, 0, 0}, s, 5, 2.0);
    EXPECT_THAT(stationsOf(towardsSmaller), ElementsAre(1, 1 - 0.0625, 1 - 0.25, 1 - 0.5625, 0));
    // Equal first and last X: not mirrored; stations along the length in Y.
    const CodedProfile vertical = changeNbrPoints({0, 0, 0}, {0, 0.5, 1}, s, 5, 2.0);
    EXPECT_THAT(vertical.y, ElementsAre(0, 0.0625, 0.25, 0.5625, 1));
}

TEST(SectionResampling, UniformSpacingAlongTheLength)
{
    // An L-shaped section of length 2: equal steps of 0.5 along it.
    const CodedProfile r = changeNbrPoints({0, 1, 1}, {0, 0, 1}, {4, 0, 4}, 5, 1.0);
    EXPECT_THAT(r.x, ElementsAre(0, 0.5, 1, 1, 1));
    EXPECT_THAT(r.y, ElementsAre(0, 0, 0, 0.5, 1));
}

TEST(SectionResampling, TwoPointsKeepOnlyTheSyncPoints)
{
    const CodedProfile r = changeNbrPoints({1, 0.5, 0, 0.5, 1}, {0, 1, 0, -1, 0}, {4, 0, 4, 0, 4}, 2, 1.0);
    EXPECT_THAT(r.x, ElementsAre(1, 0, 1));
    EXPECT_THAT(r.y, ElementsAre(0, 0, 0));
    EXPECT_THAT(r.s, ElementsAre(4, 4, 4));
}

TEST(SectionResampling, OnePointPerSectionLeavesTheFirstPoint)
{
    const CodedProfile r = changeNbrPoints({1, 0.5, 0, 0.5, 1}, {0, 1, 0, -1, 0}, {4, 0, 4, 0, 4}, 1, 1.0);
    EXPECT_THAT(r.x, ElementsAre(1));
    const CodedProfile single = interpolateProfile({0, 1}, {0, 0}, {}, 1, 1.0);
    EXPECT_THAT(single.x, ElementsAre(1));                                         // towards larger X: its end
    EXPECT_THAT(interpolateProfile({1, 0}, {0, 0}, {}, 1, 1.0).x, ElementsAre(1)); // its start
}

TEST(SectionResampling, CodeEightDoesNotBoundASectionAndFirstKeepsItsCode)
{
    const CodedProfile r = changeNbrPoints({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {8, 4, 8, 0, 4}, 3, 1.0);
    // Sections: 1..4 only (code 8 is a plain point here).
    EXPECT_THAT(r.x, ElementsAre(0, 2.5, 4));
    EXPECT_THAT(r.s, ElementsAre(8, 0, 4));
}

TEST(SectionResampling, EmptyAndSinglePointProfiles)
{
    EXPECT_TRUE(changeNbrPoints({}, {}, {}, 10, 1.0).x.empty());
    const CodedProfile one = changeNbrPoints({3}, {4}, {4}, 10, 1.0);
    EXPECT_THAT(one.x, ElementsAre(3));
    EXPECT_THAT(one.s, ElementsAre(4));
}

TEST(SectionResampling, ZeroLengthStepIsLeftOutOfTheParameter)
{
    // The doubled point at (1, 0) shares one station; the rest is re-sampled
    // as if it were there once.
    const CodedProfile r = changeNbrPoints({0, 1, 1, 2}, {0, 0, 0, 0}, {4, 0, 0, 4}, 5, 1.0);
    EXPECT_THAT(r.x, ElementsAre(0, 0.5, 1, 1.5, 2));
    for (double v : r.y)
        EXPECT_EQ(v, 0.0);
}

TEST(SectionResampling, ZeroLengthSectionIsRefused)
{
    EXPECT_THROW(changeNbrPoints({1, 1, 1}, {2, 2, 2}, {4, 0, 4}, 5, 1.0), CalcError);
    EXPECT_THROW(changeNbrPoints({0, std::nan(""), 1}, {0, 0, 0}, {4, 0, 4}, 5, 1.0), CalcError);
}

TEST(SectionResampling, InputsAreNotModifiedAndCountFollowsTheSections)
{
    const Coords x{1, 0.6, 0.2, 0, 0.3, 0.7, 1};
    const Coords y{0, 0.05, 0.06, 0, -0.04, -0.03, 0};
    const Codes s{4, 0, 4, 0, 4, 0, 4};
    const Coords xBefore = x;
    const CodedProfile r = changeNbrPoints(x, y, s, 7, 2.5);
    EXPECT_EQ(x, xBefore);
    EXPECT_EQ(r.x.size(), 1u + 3u * 6u);
    for (std::size_t i = 0; i < r.x.size(); ++i) {
        EXPECT_TRUE(std::isfinite(r.x[i]) && std::isfinite(r.y[i]));
        EXPECT_EQ(r.s[i], i % 6 == 0 ? 4 : 0) << i;
    }
}

} // namespace
} // namespace plumex
