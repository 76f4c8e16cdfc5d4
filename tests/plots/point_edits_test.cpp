// The profile editor's list operations: the not-a-knot spline against hand
// figures, insertion, thinning, deletion, closing and opening.
#include "plots/point_edits.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plumex {
namespace {

// Points (i, i * i) for i from 0 to n - 1. Each x equals its index, so the tests can tell from x
// alone which points stayed, went or moved.
PointLists ramp(int n)
{
    PointLists p;
    for (int i = 0; i < n; ++i) {
        p.x.push_back(i);
        p.y.push_back(i * i);
    }
    return p;
}

struct SplineCase {
    std::vector<double> y;    // at x = 0, 1, 2, ... (both coordinates run through the spline)
    std::vector<double> newY; // the inserted points' y at x = 0.5, 1.5, ...
};

TEST(PointEdits, SplineInsertionMatchesTheHandFigures)
{
    // The parabola x(2 - x) gives 0.75 at 0.5 and 1.5. With four points, the not-a-knot condition
    // at both inner knots makes the three pieces one cubic, and that cubic is 1 at 0.5.
    const SplineCase cases[] = {
        {{0, 1}, {0.5}},                                // two points: the midpoint
        {{0, 1, 0}, {0.75, 0.75}},                      // the parabola
        {{0, 1, 0, 1}, {1.0, 0.5, 0.0}},                // the one cubic
        {{0, 1, 0, 1, 0}, {1.125, 0.375, 0.375, 1.125}} // not-a-knot ends
    };
    for (const SplineCase& c : cases) {
        SCOPED_TRACE(c.y.size());
        PointLists p;
        std::vector<int> selection;
        for (std::size_t i = 0; i < c.y.size(); ++i) {
            p.x.push_back(static_cast<double>(i));
            p.y.push_back(c.y[i]);
            selection.push_back(static_cast<int>(i));
        }
        const InsertResult r = insertBetween(p, selection, InsertKind::Spline);
        ASSERT_FALSE(r.splineFailed);
        // One point goes into each gap, so n points become 2n - 1: old points at even indices, new
        // ones at odd.
        ASSERT_EQ(r.points.x.size(), 2 * c.y.size() - 1);
        for (std::size_t k = 0; k < c.newY.size(); ++k) {
            EXPECT_NEAR(r.points.x[2 * k + 1], k + 0.5, 1e-12);
            EXPECT_NEAR(r.points.y[2 * k + 1], c.newY[k], 1e-12);
            EXPECT_EQ(r.points.y[2 * k], c.y[k]); // the old points stay
        }
    }
}

TEST(PointEdits, SplineOfManyUnevenKnotsReproducesACubic)
{
    // A cubic is its own not-a-knot spline, whatever the knot spacing.
    const std::vector<double> t{0, 0.5, 2, 2.5, 4, 7, 7.25};
    auto f = [](double a) { return 0.5 * a * a * a - 2 * a * a + a - 3; };
    std::vector<double> v;
    for (double a : t)
        v.push_back(f(a));
    // The samples reach the first and the last segment too, where the end conditions matter most.
    const auto at = splineValuesAt(t, v, {0.25, 1.0, 3.0, 6.9, 7.1});
    ASSERT_TRUE(at);
    for (std::size_t i = 0; i < at->size(); ++i)
        EXPECT_NEAR((*at)[i], f(std::vector<double>{0.25, 1.0, 3.0, 6.9, 7.1}[i]), 1e-9);
}

TEST(PointEdits, SplineOfANonFiniteValueFailsAndInsertsNothing)
{
    PointLists p = ramp(6);
    p.y[3] = std::numeric_limits<double>::quiet_NaN();
    const InsertResult r = insertBetween(p, {2, 3, 4}, InsertKind::Spline);
    EXPECT_TRUE(r.splineFailed);
    // Only x is compared, as the NaN in y is unequal even to itself.
    EXPECT_EQ(r.points.x, p.x);
    EXPECT_EQ(r.selection, (std::vector<int>{2, 3, 4}));
}

TEST(PointEdits, LinearInsertionGrowsTheRunAndItsSelection)
{
    const PointLists p = ramp(10);
    const InsertResult r = insertBetween(p, {3, 4, 5}, InsertKind::Linear);
    ASSERT_EQ(r.points.x.size(), 12u);
    EXPECT_EQ(r.points.x[4], 3.5);
    // Halfway between the neighbours' y is 12.5; the curve behind the points would give 12.25.
    EXPECT_EQ(r.points.y[4], (9.0 + 16.0) / 2);
    EXPECT_EQ(r.points.x[6], 4.5);
    EXPECT_EQ(r.points.x[7], 5.0);
    EXPECT_EQ(r.points.x[11], 9.0);
    // Three selected points have two gaps. The old point 5 moves to index 7, and the selection
    // grows to cover the new points too.
    EXPECT_EQ(r.selection, (std::vector<int>{3, 4, 5, 6, 7}));
}

TEST(PointEdits, ThinningDropsEverySecondSelectedPoint)
{
    struct Case {
        std::vector<int> selection;
        std::vector<double> removedX;
        std::vector<int> left;
    };
    // Every second one is counted within the selection, not by index. From 2, 5, 9, 12 the points
    // 5 and 12 go; 2 stays in place, and 9 becomes 8 because one point before it went.
    const Case cases[] = {
        {{10, 11, 12, 13, 14}, {11, 13}, {10, 11, 12}},
        {{10, 11, 12, 13}, {11, 13}, {10, 11}},
        {{2, 5, 9, 12}, {5, 12}, {2, 8}},
    };
    for (const Case& c : cases) {
        const auto [points, left] = thinSelection(ramp(20), c.selection);
        EXPECT_EQ(points.x.size(), 20 - c.removedX.size());
        for (double gone : c.removedX)
            EXPECT_EQ(std::count(points.x.begin(), points.x.end(), gone), 0);
        EXPECT_EQ(left, c.left);
    }
    // Two points, both selected: one is left; thinning has no floor.
    EXPECT_EQ(thinSelection(ramp(2), {0, 1}).first.x.size(), 1u);
}

TEST(PointEdits, ClosingAndOpening)
{
    PointLists open{{0, 1, 0}, {0, 1, 2}};
    const PointLists closed = closedOrOpened(open);
    // Closing appends a copy of the first point, and opening takes it off again.
    EXPECT_EQ(closed.x, (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(closedOrOpened(closed), open);
    // The smallest difference counts as open.
    PointLists nearly{{0, 1, std::nextafter(0.0, 1.0)}, {0, 1, 0}};
    EXPECT_EQ(closedOrOpened(nearly).x.size(), 4u);
    // A single point is never opened into nothing.
    EXPECT_EQ(closedOrOpened(PointLists{{1}, {2}}).x.size(), 1u);
    EXPECT_TRUE(closedOrOpened(PointLists{}).x.empty());
}

TEST(PointEdits, SelectionsAreCheckedAndCutToTheCurve)
{
    EXPECT_TRUE(consecutive({}));
    EXPECT_TRUE(consecutive({4}));
    EXPECT_TRUE(consecutive({3, 4, 5}));
    EXPECT_FALSE(consecutive({3, 5}));
    EXPECT_FALSE(consecutive({0, 9})); // no wrap-around
    // Indices of 5 and above lie past the end of a five-point curve and are dropped.
    EXPECT_EQ(validSelection({1, 4, 7, 9}, 5), (std::vector<int>{1, 4}));
    EXPECT_EQ(withoutSelection(ramp(5), {0, 2, 4}).x, (std::vector<double>{1, 3}));
}

} // namespace
} // namespace plumex
