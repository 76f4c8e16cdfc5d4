/*
 * Exercises the point-reduction routines with small outlines whose kept points can be worked out
 * by hand. The plain and coded variants handle one outline, the multi-profile variant takes lists
 * of arrays and can reduce them in lock step, and a greedy variant is covered last. Expected
 * results are given as the X values that survive, so the inputs use X values that make the kept
 * points recognisable. Codes matter in two ways: a coded point stays in the result, and depending
 * on the routine it may or may not split a range.
 */
#include "shaping/simplify.hpp"

#include "shaping/calc_error.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace plumex {
namespace {

using ::testing::ElementsAre;

// The coded five-point example: a spike at a synchronisation point.
const Coords kX{0, 0.5, 1, 1.5, 2};
const Coords kY{0, 0.1, 5, 0.1, 0};
const Codes kS{0, 0, 4, 0, 0};

// The chord runs along Y = 0. The plain points lie 0.1 from it, within 0.2, so nothing splits. The
// spike at distance 5 stays only because of its code.
TEST(Simplify, CodedPointIsKeptButNeverSplits)
{
    const CodedProfile r = simplifyRDP_xys(kX, kY, kS, 0.2);
    EXPECT_THAT(r.x, ElementsAre(0, 1, 2));
    EXPECT_THAT(r.y, ElementsAre(0, 5, 0));
    EXPECT_THAT(r.s, ElementsAre(0, 4, 0));
}

// Here the spike does split the range. The new chord from (0, 0) to (1, 5) leaves (0.5, 0.1) about
// 0.47 away, above 0.2, so the plain points survive too.
TEST(Simplify, MultiProfileLetsTheCodedPointSplit)
{
    const auto r = simplifyRDP_n_profiles({{kX, kY, {0, 0, 4, 0, 0}}}, 0.2, 0, false);
    ASSERT_EQ(r.size(), 1u);
    ASSERT_EQ(r[0].size(), 3u);
    EXPECT_THAT(r[0][0], ElementsAre(0, 0.5, 1, 1.5, 2));
    EXPECT_THAT(r[0][2], ElementsAre(0, 0, 4, 0, 0));
}

TEST(Simplify, PointBeyondTheChordEndIsMeasuredToThatEnd)
{
    EXPECT_THAT(simplifyRDP_xy({0, 3, 1}, {0, 0, 0}, 1).x, ElementsAre(0, 3, 1));
    // The result is a squared distance: X 3 lies 2 beyond the chord end at X 1, giving 4.
    // Tolerances passed to the simplifiers are plain lengths.
    EXPECT_EQ(point_line_distance(3, 0, 0, 0, 1, 0), 4.0);
    EXPECT_EQ(point_line_distance(2, 2, 1, 1, 1, 1), 2.0); // zero-length chord
}

TEST(Simplify, SmallSequencesAndStraightLines)
{
    EXPECT_THAT(simplifyRDP_xy({7}, {8}, 0.1).x, ElementsAre(7));
    EXPECT_THAT(simplifyRDP_xy({7, 9}, {8, 8}, 0.1).x, ElementsAre(7, 9));
    // With a tolerance of 0, points exactly on the chord still drop, so a point must be strictly
    // farther than the tolerance to stay.
    EXPECT_THAT(simplifyRDP_xy({0, 1, 2, 3}, {0, 1, 2, 3}, 0).x, ElementsAre(0, 3));
    EXPECT_THAT(simplifyRDP_xys({0, 1, 2, 3}, {0, 1, 2, 3}, {0, 0, 8, 0}, 0).x, ElementsAre(0, 2, 3));
}

TEST(Simplify, ClosedOutlineSplitsAtTheFarthestPlainPoint)
{
    // First and last point coincide; (2, 2) is farthest but coded.
    const CodedProfile r = simplifyRDP_xys({0, 1, 2, 1, 0}, {0, 0, 2, 1, 0}, {0, 0, 4, 0, 0}, 0.5);
    // The zero-length chord makes (1, 1), at about 1.41, the farthest plain point. The next chord,
    // (0, 0) to (1, 1), leaves (1, 0) about 0.71 away, so it stays as well.
    EXPECT_THAT(r.x, ElementsAre(0, 1, 2, 1, 0));
    const XYProfile plain = simplifyRDP_xy({0, 1, 2, 0.2, 0}, {0, 0.9, 2, 0.1, 0}, 0.5);
    EXPECT_THAT(plain.x, ElementsAre(0, 2, 0));
}

TEST(Simplify, TieGoesToTheLowerIndexAndEqualNeighboursDrop)
{
    // (1, 1) and (2, 1) are equally far from the first chord; splitting at
    // (1, 1) leaves (2, 1) within the tolerance of the next chord.
    EXPECT_THAT(simplifyRDP_xy({0, 1, 2, 3}, {0, 1, 1, 0}, 0.5).x, ElementsAre(0, 1, 3));
    // (1, 1) twice: the second lies on the end of the new chord.
    EXPECT_THAT(simplifyRDP_xy({0, 1, 1, 2}, {0, 1, 1, 0}, 0.5).x, ElementsAre(0, 1, 2));
    // The repeated point survives this time because the second copy carries a code.
    EXPECT_THAT(simplifyRDP_xys({0, 1, 1, 2}, {0, 1, 1, 0}, {0, 0, 4, 0}, 0.5).x, ElementsAre(0, 1, 1, 2));
}

TEST(Simplify, RangeOfOnlyCodedPointsIsNotSplit)
{
    EXPECT_THAT(simplifyRDP_xys({0, 1, 2, 3}, {0, 9, -9, 0}, {0, 4, 4, 0}, 0.1).x, ElementsAre(0, 1, 2, 3));
}

// The tent's middle point is 1 from its chord and the flat profile's is 0. In lock step the
// smaller value, 0, decides for both, so the point goes from both and the profiles stay equally
// long.
TEST(Simplify, LockStepUsesTheSmallestDistance)
{
    const SeqProfile tent{{0, 1, 2}, {0, 1, 0}};
    const SeqProfile flat{{0, 1, 2}, {0, 0, 0}};
    const auto global = simplifyRDP_n_profiles({tent, flat}, 0.5, 0, true);
    EXPECT_THAT(global[0][0], ElementsAre(0, 2));
    EXPECT_THAT(global[1][0], ElementsAre(0, 2));
    const auto separate = simplifyRDP_n_profiles({tent, flat}, 0.5, 0, false);
    EXPECT_THAT(separate[0][0], ElementsAre(0, 1, 2));
    EXPECT_THAT(separate[1][0], ElementsAre(0, 2));
    EXPECT_EQ(separate[0].size(), 2u);
}

TEST(Simplify, KeepEveryAddsTheGrid)
{
    Coords x(45), y(45, 0.0);
    for (int i = 0; i < 45; ++i)
        x[static_cast<std::size_t>(i)] = i;
    // Indices 0, 20 and 40 come from the grid, and 44 is kept as the last point. A step of 0 or
    // less adds no grid.
    EXPECT_THAT(simplifyRDP_n_profiles({{x, y}}, 0.1, 20, true)[0][0], ElementsAre(0, 20, 40, 44));
    EXPECT_EQ(simplifyRDP_n_profiles({{x, y}}, 0.1, 1, false)[0][0].size(), 45u);
    EXPECT_THAT(simplifyRDP_n_profiles({{x, y}}, 0.1, 0, false)[0][0], ElementsAre(0, 44));
    EXPECT_THAT(simplifyRDP_n_profiles({{x, y}}, 0.1, -3, false)[0][0], ElementsAre(0, 44));
}

TEST(Simplify, LengthErrors)
{
    const SeqProfile ten{Coords(10, 0.0), Coords(10, 0.0)};
    const SeqProfile eleven{Coords(11, 0.0), Coords(11, 0.0)};
    const SeqProfile ragged{Coords(10, 0.0), Coords(9, 0.0)};
    // Returns the error text so that the two length checks can be told apart; the simplified
    // profiles are discarded.
    auto message = [](const std::vector<SeqProfile>& p, bool global) {
        try {
            simplifyRDP_n_profiles(p, 0.1, 0, global);
        } catch (const CalcError& e) {
            return std::string(e.what());
        }
        return std::string("no error");
    };
    EXPECT_EQ(message({ten, eleven}, true), "All profiles must have the same number of points !");
    EXPECT_EQ(message({ten, eleven}, false), "no error");
    EXPECT_EQ(message({ragged}, true), "All profiles must have the same number of points !");
    EXPECT_EQ(message({ragged}, false), "Arrays in a profile must all have the same length !");
}

TEST(Simplify, EmptyInputs)
{
    EXPECT_THROW(simplifyRDP_xys({}, {}, {}, 0.1), CalcError);
    EXPECT_THROW(simplifyRDP_xy({}, {}, 0.1), CalcError);
    // A profile with no points is an error in either mode, while an empty list of profiles is an
    // error only in lock step.
    EXPECT_THROW(simplifyRDP_n_profiles({{Coords{}, Coords{}}}, 0.1, 0, false), CalcError);
    EXPECT_THROW(simplifyRDP_n_profiles({}, 0.1, 0, true), CalcError);
    EXPECT_TRUE(simplifyRDP_n_profiles({}, 0.1, 0, false).empty());
    EXPECT_THROW(simplifyRDP_xys({0, 1}, {0}, {0, 0}, 0.1), CalcError);
}

TEST(Simplify, DeepNestingDoesNotExhaustTheStack)
{
    // A zigzag: every range splits at its first interior point, so the
    // ranges nest as deep as the point count.
    const std::size_t n = 20000;
    Coords x(n), y(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<double>(i);
        y[i] = i % 2 ? 1.0 : -1.0;
    }
    const XYProfile r = simplifyRDP_xy(x, y, 1e-9);
    EXPECT_EQ(r.x.size(), n);
    EXPECT_EQ(simplifyRDP_xys(x, y, Codes(n, 0), 1e-9).x.size(), n);
}

TEST(Simplify, OlderGreedySimplifier)
{
    const CodedProfile r = simplifyOneProfile({0, 1, 2, 3, 4}, {0, 0, 1, 0, 0}, {0, 0, 0, 0, 0}, 0.1);
    // Keeps what each straight run needs; the uncoded last point is dropped.
    EXPECT_THAT(r.x, ElementsAre(0, 1, 2, 3));
    const CodedProfile coded = simplifyOneProfile({0, 1, 2, 3, 4}, {0, 0, 0, 0, 0}, {0, 0, 4, 0, 8}, 0.1);
    EXPECT_THAT(coded.x, ElementsAre(0, 2, 4));
    // Empty input gives an empty result here, where the other single-outline routines throw.
    EXPECT_TRUE(simplifyOneProfile({}, {}, {}, 0.1).x.empty());
}

} // namespace
} // namespace plumex
