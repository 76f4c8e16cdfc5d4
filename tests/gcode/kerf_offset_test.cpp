/*
 * Checks how a path is moved sideways by the kerf, from the smallest step to the whole.
 * offset1Segment shifts one segment, intersec joins two shifted lines, offsetASynchroPoint finds
 * the corner where the offset changes, and calculateOffset runs along the path and builds the new
 * point list with its codes. Coordinates are passed as all x values, then all y values, and the
 * tables follow that order. Several cases pin the thresholds at which a corner becomes a midpoint
 * instead of a true meeting point.
 */
#include "gcode/kerf_offset.hpp"

#include "shaping/calc_error.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pointwise;

// Room for rounding in the last digits only; expected values given to six decimals use a wider
// limit of their own.
constexpr double kTol = 1e-9;

TEST(ShiftedSegment, LeftOfTheDirectionOfTravel)
{
    struct Case {
        double px1, px2, py1, py2, o;
        ShiftedSegment want;
    };
    // The 3-4-5 case shows the rule: the direction is (0.6, 0.8), its left normal (-0.8, 0.6), and
    // five times that moves both ends by (-4, 3). A negative offset shifts to the right. A segment
    // without length has no direction and must come back unchanged instead of dividing by zero.
    const Case cases[] = {
        {0, 10, 0, 0, 1, {0, 10, 1, 1}},   // along +X: up
        {10, 0, 0, 0, 1, {10, 0, -1, -1}}, // along -X: down
        {0, 0, 0, 10, 1, {-1, -1, 0, 10}}, // along +Y: towards -X
        {0, 10, 0, 0, -0.5, {0, 10, -0.5, -0.5}},
        {0, 3, 0, 4, 5, {-4, -1, 3, 7}},
        {5, 5, 2, 2, 1, {5, 5, 2, 2}}, // zero length: not shifted
    };
    for (const Case& c : cases) {
        const ShiftedSegment s = offset1Segment(c.px1, c.px2, c.py1, c.py2, c.o);
        EXPECT_NEAR(s.x1, c.want.x1, kTol);
        EXPECT_NEAR(s.x2, c.want.x2, kTol);
        EXPECT_NEAR(s.y1, c.want.y1, kTol);
        EXPECT_NEAR(s.y2, c.want.y2, kTol);
    }
}

TEST(LineMeeting, OneDecimalPointTestAndCrossProductThreshold)
{
    struct Case {
        const char* what;
        double x1, x2, y1, y2, x3, x4, y3, y4;
        OffsetPoint want;
    };
    // A segment whose ends agree after rounding to one decimal counts as a point. If that is A,
    // the result is B's first point; if it is B, A's second. Otherwise d is the cross product of
    // the two segments, not scaled by their lengths, so short segments fall under the 0.1 limit as
    // well as parallel ones. In that case the result is the midpoint between A's second and B's
    // first point, (1, 0) and (2, 0) in the sixth row.
    const Case cases[] = {
        {"1.06 and 1.14 both round to 1.1: A is a point", 1.06, 1.14, 2, 2, 5, 5, 0, 10, {5, 0}},
        {"1.04 and 1.06 round apart: A is a line", 1.04, 1.06, 2, 2, 5, 5, 0, 10, {5, 2}},
        {"0.25 rounds to 0.2 (ties to even), apart from 0.3", 0.25, 0.3, 2, 2, 5, 5, 0, 10, {5, 2}},
        {"0.15 is stored below 0.15 and rounds to 0.1", 0.15, 0.1, 2, 2, 5, 5, 0, 10, {5, 0}},
        {"B is a point: A's second point", 0, 10, 0, 0, 5, 5.04, 3, 3, {10, 0}},
        {"|d| exactly 0.1: midpoint", 0, 1, 0, 0, 2, 2, 0, 0.1, {1.5, 0}},
        {"|d| just above 0.1: meeting point", 0, 1, 0, 0, 2, 2, 0, 0.1000001, {2, 0}},
        {"parallel: midpoint", 0, 10, 1, 1, 10, 20, 0, 0, {10, 0.5}},
        {"meeting point beyond both segments", 0, 1, 0, 0, 5, 5, 3, 4, {5, 0}},
    };
    for (const Case& c : cases) {
        const OffsetPoint p = intersec(c.x1, c.x2, c.y1, c.y2, c.x3, c.x4, c.y3, c.y4);
        EXPECT_NEAR(p.x, c.want.x, kTol) << c.what;
        EXPECT_NEAR(p.y, c.want.y, kTol) << c.what;
    }
}

TEST(SyncCornerOffset, ChangeOfOffsetAtSixDecimals)
{
    struct Case {
        double x1, x2, x3, y1, y2, y3, o1, o2;
        OffsetPoint want;
    };
    // First row: the segment along X shifted by 0.8 is the line y = 0.8. The one from (1, 0) to
    // (0, 1) shifted by 0.2 is x + y = 1 - 0.2 * sqrt(2) = 0.717157. They meet at x = -0.082843.
    // Swapping the two offsets, as in the fifth row, moves both lines and gives another corner.
    const Case cases[] = {
        {0, 1, 0, 0, 0, 1, 0.8, 0.2, {-0.082843, 0.8}},
        {0, 1, 2, 0, 0, 1, 0.8, 0.2, {1.517157, 0.8}},
        {0, 1, 2, 0, 0, -1, 0.8, 0.2, {0.482843, 0.8}},
        {0, 1, 0, 0, 0, -1, 0.8, 0.2, {2.082843, 0.8}},
        {0, 1, 0, 0, 0, 1, 0.2, 0.8, {-0.331371, 0.2}},
        {0, 1, 2, 0, 0, 1, 0.2, 0.8, {0.068629, 0.2}},
        {0, 1, 2, 0, 0, -1, 0.2, 0.8, {1.931371, 0.2}},
        {0, 1, 0, 0, 0, -1, 0.2, 0.8, {2.331371, 0.2}},
        // Nearly in line with different offsets: the lines meet near
        // (-7.5, 0.4), far behind the corner; the facing segment ends'
        // midpoint is used instead.
        {0, 10, 20, 0, 0, 0.2, 0.4, 0.75, {9.9925015, 0.574925}},
        {0, 10, 20, 0, 0, -0.2, -0.4, -0.75, {9.9925015, -0.574925}},
    };
    for (const Case& c : cases) {
        const SyncCorner corner = offsetASynchroPoint(c.x1, c.x2, c.x3, c.y1, c.y2, c.y3, c.o1, c.o2);
        const std::string row =
            ::testing::PrintToString(std::vector<double>{c.x1, c.x2, c.x3, c.y1, c.y2, c.y3, c.o1, c.o2});
        // The limit is half a unit of the sixth decimal, the precision of the expected values.
        EXPECT_NEAR(corner.first.x, c.want.x, 5e-7) << row;
        EXPECT_NEAR(corner.first.y, c.want.y, 5e-7) << row;
        // Both halves of the corner have to be exactly equal, as the path holds this point twice.
        EXPECT_EQ(corner.second.x, corner.first.x) << row;
        EXPECT_EQ(corner.second.y, corner.first.y) << row;
    }
}

TEST(SyncCornerOffset, SpikeCaseIsWhereTheLinesReallyMeet)
{
    // The fixture of the spike case: the two shifted lines do meet far
    // behind the corner, so the limit above is what keeps the wire near it.
    const ShiftedSegment a = offset1Segment(0, 10, 0, 0, 0.4);
    const ShiftedSegment b = offset1Segment(10, 20, 0, 0.2, 0.75);
    // The cross product is about 10 * 0.2 = 2, well above the 0.1 limit, so intersec does return
    // the distant point; its own threshold does not catch this case.
    const OffsetPoint meet = intersec(a.x1, a.x2, a.y1, a.y2, b.x1, b.x2, b.y1, b.y2);
    EXPECT_NEAR(meet.x, -7.50749925, 1e-6);
    EXPECT_NEAR(meet.y, 0.4, 1e-9);
}

// One path with its offsets per segment and codes per point, followed by the expected path. ox, oy
// and os may be longer than the input, because interior sync points appear twice.
struct PathCase {
    const char* what;
    Coords x, y, r;
    Codes s;
    Coords ox, oy;
    Codes os;
};

TEST(PathOffset, CornersRunsAndSyncPoints)
{
    // Short segments: the cross product 0.3 * 0.3 = 0.09 is under 0.1, so the corner is the
    // midpoint of (0.3, 1) and (-0.7, 0), that is (-0.2, 0.5). In the last case the plain corner
    // uses offset 1 for both segments and gives (9, 1), while the end point uses the last
    // segment's own offset 3 and gives x = 7. So an offset can change cleanly only at a sync
    // point.
    const PathCase cases[] = {
        {"right angle at a plain point", {0, 10, 10}, {0, 0, 10}, {1, 1}, {4, 0, 4}, {0, 9, 9}, {1, 1, 10}, {4, 0, 4}},
        {"straight run: the midpoint of equal ends",
         {0, 10, 20},
         {0, 0, 0},
         {1, 1},
         {4, 0, 4},
         {0, 10, 20},
         {1, 1, 1},
         {4, 0, 4}},
        {"short segments: midpoint, not the meeting point",
         {0, 0.3, 0.3},
         {0, 0, 0.3},
         {1, 1},
         {4, 0, 4},
         {0, -0.2, -0.7},
         {1, 0.5, 0.3},
         {4, 0, 4}},
        {"change of offset on a straight run: sync point doubled",
         {0, 10, 20, 20},
         {0, 0, 0, 10},
         {1, 0, 0},
         {4, 8, 0, 4},
         {0, 10, 10, 20, 20},
         {1, 0.5, 0.5, 0, 10},
         {4, 8, 8, 0, 4}},
        {"two points: both shifted, nothing doubled", {0, 10}, {0, 0}, {2}, {4, 4}, {0, 10}, {2, 2}, {4, 4}},
        {"zero-length segment stays", {5, 5}, {2, 2}, {1}, {4, 4}, {5, 5}, {2, 2}, {4, 4}},
        {"a plain point takes the incoming segment's offset",
         {0, 10, 10},
         {0, 0, 10},
         {1, 3},
         {8, 0, 8},
         {0, 9, 7},
         {1, 1, 10},
         {8, 0, 8}},
    };
    for (const PathCase& c : cases) {
        const OffsetPath p = calculateOffset(c.x, c.y, c.r, c.s);
        EXPECT_THAT(p.x, Pointwise(DoubleNear(kTol), c.ox)) << c.what;
        EXPECT_THAT(p.y, Pointwise(DoubleNear(kTol), c.oy)) << c.what;
        EXPECT_THAT(p.s, ElementsAreArray(c.os)) << c.what;
    }
}

TEST(PathOffset, EveryInteriorSyncPointDoubled)
{
    // A square run clockwise with sync points at two corners and offsets
    // that change there.
    const OffsetPath p = calculateOffset({0, 0, 10, 10, 0}, {0, 10, 10, 0, 0}, {0.5, 0.25, 0.25, 0.5}, {4, 4, 0, 8, 4});
    EXPECT_THAT(p.s, ElementsAreArray({4, 4, 4, 0, 8, 8, 4}));
    ASSERT_EQ(p.x.size(), 7u);
    // Compared exactly: the two entries are one point written twice, which gives the closing
    // section and the opening one their own end.
    EXPECT_EQ(p.x[1], p.x[2]);
    EXPECT_EQ(p.y[1], p.y[2]);
    EXPECT_EQ(p.x[4], p.x[5]);
    EXPECT_EQ(p.y[4], p.y[5]);
    // Travel up the Y axis shifted by 0.5 to the left, then along the top by
    // 0.25 downwards: they meet at (-0.5, 10.25).
    EXPECT_NEAR(p.x[1], -0.5, kTol);
    EXPECT_NEAR(p.y[1], 10.25, kTol);
}

TEST(PathOffset, PointCountComesFromTheOffsets)
{
    // The result has one point more than there are offsets, so an empty offset list gives an empty
    // path rather than an error. This is how unmatched root and tip sections pass through.
    EXPECT_THAT(calculateOffset({0, 1}, {0, 0}, {}, {4, 4}).x, IsEmpty());
    EXPECT_THAT(calculateOffset({}, {}, {}, {}).s, IsEmpty());
    // Fewer offsets than segments: only the points they reach, the last code
    // of the list on the end point.
    const OffsetPath part = calculateOffset({0, 10, 20}, {0, 0, 0}, {1}, {4, 0, 8});
    // One offset reaches two points. The end point takes 8, the last code given, and not the 0 at
    // its own index, so that the shortened path still ends on a sync point.
    EXPECT_THAT(part.x, Pointwise(DoubleNear(kTol), Coords{0, 10}));
    EXPECT_THAT(part.s, ElementsAreArray({4, 8}));
    // More offsets than the path has segments is refused, never read past.
    EXPECT_THROW(calculateOffset({0, 10}, {0, 0}, {1, 1}, {4, 0, 4}), CalcError);
    EXPECT_THROW(calculateOffset({0, 10, 20}, {0, 0}, {1, 1}, {4, 0, 4}), CalcError);
    EXPECT_THROW(calculateOffset({0, 10, 20}, {0, 0, 0}, {1, 1}, {4, 0}), CalcError);
}

} // namespace
} // namespace plumex
