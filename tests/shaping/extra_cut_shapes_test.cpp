/*
 * Checks the functions that insert a form into a placed profile after a start point P. For the
 * closed forms the inserted path runs from P to the junction's end J, round the form, back to J
 * and home to P, with code 8 where each pass over the junction begins. Root and tip take their own
 * index, angle and sizes but gain equally many points, so their lists stay the same length.
 * Further tests cover sync marks, turning points about a start, and refused calls, which must
 * leave all six lists as they were.
 */
#include "shaping/extra_cut_shapes.hpp"

#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::Pointwise;

// Sine and cosine of 45 degrees: a slanted side of 4 moves 4 * k, about 2.83, in both X and Y.
constexpr double k = std::numbers::sqrt2 / 2;

class ExtraCutShapes : public ::testing::Test {
protected:
    // Declared before w because members are built in declaration order and w takes form when it is
    // constructed.
    test::FakeFields form;
    CoreWindow w{form};

    // Five points along Y 20; the start point 2 is P = (100, 20). The tip is
    // the same, 10 mm higher.
    void SetUp() override
    {
        // Codes are 4 at both ends and 0 between, so a form started at point 2 meets a plain point
        // unless a test changes the codes.
        w.data.pRootX = {0, 50, 100, 150, 200};
        w.data.pRootY = {20, 20, 20, 20, 20};
        w.data.pRootS = {4, 0, 0, 0, 4};
        w.data.pTipX = w.data.pRootX;
        w.data.pTipY = {30, 30, 30, 30, 30};
        w.data.pTipS = w.data.pRootS;
    }

    // The points that a form inserted after index `at` of the root.
    Coords insertedX(std::size_t at, std::size_t n) const
    {
        // Skips the start point itself. The list must hold at least at + 1 + n points, which is
        // why the table test below asserts the size before it calls these helpers.
        return Coords(w.data.pRootX.begin() + at + 1, w.data.pRootX.begin() + at + 1 + n);
    }
    Coords insertedY(std::size_t at, std::size_t n) const
    {
        return Coords(w.data.pRootY.begin() + at + 1, w.data.pRootY.begin() + at + 1 + n);
    }
    Codes insertedS(std::size_t at, std::size_t n) const
    {
        return Codes(w.data.pRootS.begin() + at + 1, w.data.pRootS.begin() + at + 1 + n);
    }
};

TEST_F(ExtraCutShapes, RectangleAtZeroDegreesPointsTowardsTheLeadingEdge)
{
    // J lies 5 ahead of P at (105, 20). The width of 10 spreads Y from 15 to 25, and the depth of
    // 5 takes X from 105 to 110.
    addRectangle(w, 2, 2, 0, 0, 5, 5, 10, 10, 5, 5);
    EXPECT_THAT(insertedX(2, 7), Pointwise(DoubleNear(1e-9), Coords{105, 105, 110, 110, 105, 105, 100}));
    EXPECT_THAT(insertedY(2, 7), Pointwise(DoubleNear(1e-9), Coords{20, 15, 15, 25, 25, 20, 20}));
    // Point 2 turns from 0 to 8, the seven new codes follow, and the old points 3 and 4 keep their
    // 0 and 4: 5 + 7 = 12 entries.
    EXPECT_EQ(w.data.pRootS, (Codes{4, 0, 8, 4, 4, 4, 4, 4, 8, 4, 0, 4}));
    EXPECT_EQ(w.data.pRootX.size(), 12u);
    EXPECT_EQ(w.data.pRootY.size(), 12u);
    // The tip follows from its own start point.
    EXPECT_NEAR(w.data.pTipY[5], 25.0, 1e-9);
    EXPECT_EQ(w.data.pTipS, w.data.pRootS);
}

TEST_F(ExtraCutShapes, EveryFormAtMinusNinetyIsInsertedAsBuilt)
{
    struct Case {
        const char* form;
        std::function<void(CoreWindow&)> add;
        Coords x, y;
        Codes s;
    };
    // At -90 the junction drops 5 from P to J = (100, 15), and the sizes can be read straight off
    // the coordinates. The recess goes 3 left at depth 1 (Y 14), down to its floor at depth 6 (Y
    // 9), 4 right of J to X 104, and up to depth 2 (Y 13) before it returns to J.
    const Case cases[] = {
        {"line", [](CoreWindow& w) { addLine(w, 2, 2, -90, -90, 5, 5); }, {100, 100}, {15, 20}, {8, 4}},
        {"rectangle",
         [](CoreWindow& w) { addRectangle(w, 2, 2, -90, -90, 5, 5, 10, 10, 5, 5); },
         {100, 95, 95, 105, 105, 100, 100},
         {15, 15, 10, 10, 15, 15, 20},
         {4, 4, 4, 4, 4, 8, 4}},
        {"diamond",
         [](CoreWindow& w) { addDiamond(w, 2, 2, -90, -90, 5, 5, 4, 4); },
         {100, 100 - 4 * k, 100, 100 + 4 * k, 100, 100},
         {15, 15 - 4 * k, 15 - 8 * k, 15 - 4 * k, 15, 20},
         {4, 4, 4, 4, 8, 4}},
        {"triangle",
         [](CoreWindow& w) { addTriangle(w, 2, 2, -90, -90, 5, 5, 4, 4, 2, 2); },
         {100, 100 - 4 * k, 100 + 2 * k, 100, 100},
         {15, 15 - 4 * k, 15 - 2 * k, 15, 20},
         {4, 4, 4, 8, 4}},
        {"recess",
         [](CoreWindow& w) { addXcut(w, 2, 2, -90, -90, 5, 5, 3, 3, 1, 1, 4, 4, 2, 2, 6, 6); },
         {100, 97, 97, 104, 104, 100, 100},
         {15, 14, 9, 9, 13, 15, 20},
         {4, 4, 4, 4, 4, 8, 4}},
    };
    for (const Case& c : cases) {
        // Restores the five points; otherwise the size check against 5 + n would count the
        // previous form's points as well.
        SetUp();
        c.add(w);
        ASSERT_EQ(w.data.pRootX.size(), 5 + c.x.size()) << c.form;
        EXPECT_THAT(insertedX(2, c.x.size()), Pointwise(DoubleNear(1e-9), c.x)) << c.form;
        EXPECT_THAT(insertedY(2, c.x.size()), Pointwise(DoubleNear(1e-9), c.y)) << c.form;
        EXPECT_EQ(insertedS(2, c.x.size()), c.s) << c.form;
        EXPECT_EQ(w.data.pRootS[2], kSyncNoKerf) << c.form;
    }
}

TEST_F(ExtraCutShapes, CircleRunsCounterClockwiseFromTheJunctionsEnd)
{
    // A diameter of 10 puts the centre 5 below J, at (100, 10). Six steps to each quarter turn
    // give 25 points from J to J, and the return to P makes 26.
    addCircle(w, 2, 2, -90, -90, 5, 5, 10, 10);
    ASSERT_EQ(w.data.pRootX.size(), 5u + 26u);
    // Points i + 1, 7, 13, 19, 25 and 26: J, a quarter, half and three
    // quarters of a turn, J again, then P.
    Coords x, y;
    Codes s;
    for (std::size_t at : {3u, 9u, 15u, 21u, 27u, 28u}) {
        x.push_back(w.data.pRootX[at]);
        y.push_back(w.data.pRootY[at]);
        s.push_back(w.data.pRootS[at]);
    }
    EXPECT_THAT(x, Pointwise(DoubleNear(1e-9), Coords{100, 95, 100, 105, 100, 100}));
    EXPECT_THAT(y, Pointwise(DoubleNear(1e-9), Coords{15, 10, 5, 10, 15, 20}));
    EXPECT_EQ(s, (Codes{4, 4, 4, 4, 8, 4}));
    // The range covers indexes 3 to 26. The closing J at index 27 is left out because it carries 8
    // for the way back.
    EXPECT_EQ(std::count(w.data.pRootS.begin() + 3, w.data.pRootS.begin() + 27, kSyncPoint), 24);
}

TEST_F(ExtraCutShapes, ExitFormEndsAtTheTrailingFaceWithoutKerf)
{
    // An off-centre P separates relative from fixed positions: X 120 + 10 = 130 and 120 - 200 =
    // -80, Y 30 + 100 = 130, while the last point has X 0 at P's own height.
    w.data.pRootX[2] = 120, w.data.pRootY[2] = 30;
    addExit(w, 2, 2, 10, 10, 100, 100, -200, -200);
    EXPECT_THAT(insertedX(2, 5), Pointwise(DoubleNear(1e-12), Coords{130, 130, -80, -80, 0}));
    EXPECT_THAT(insertedY(2, 5), Pointwise(DoubleNear(1e-12), Coords{30, 130, 130, 35, 30}));
    EXPECT_EQ(insertedS(2, 5), (Codes{8, 8, 8, 8, 8}));
    EXPECT_EQ(w.data.pRootS[2], kSyncNoKerf);
}

TEST_F(ExtraCutShapes, StartPointCodesMoveTheSectionBoundaryBack)
{
    // A coded start point hands code 4 to the point before it; at index 0
    // there is none; a plain start point leaves the point before it alone.
    w.data.pRootS = {4, 0, 4, 0, 4};
    w.data.pTipS = {4, 0, 0, 0, 4};
    addLine(w, 2, 2, 0, 0, 1, 1);
    EXPECT_EQ(w.data.pRootS, (Codes{4, 4, 8, 8, 4, 0, 4}));
    EXPECT_EQ(w.data.pTipS, (Codes{4, 0, 8, 8, 4, 0, 4}));
    // Works on the list the first call left: code 4 at index 0 becomes 8, the new 8 and 4 follow
    // it, and the older codes move back two places.
    addLine(w, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(w.data.pRootS, (Codes{8, 8, 4, 4, 8, 8, 4, 0, 4}));
}

TEST_F(ExtraCutShapes, FormAtTheLastIndexIsAppended)
{
    addLine(w, 4, 4, 90, 90, 3, 3);
    EXPECT_THAT(w.data.pRootX, Pointwise(DoubleNear(1e-9), Coords{0, 50, 100, 150, 200, 200, 200}));
    EXPECT_THAT(w.data.pRootY, Pointwise(DoubleNear(1e-9), Coords{20, 20, 20, 20, 20, 23, 20}));
}

TEST_F(ExtraCutShapes, LineLengthMayBeZeroOrNegative)
{
    // Even at length 0 the root gains its two points, both equal to P, so its count still matches
    // the tip's.
    addLine(w, 2, 2, 0, 0, 0, -4);
    EXPECT_THAT(insertedX(2, 2), Pointwise(DoubleNear(1e-9), Coords{100, 100}));
    EXPECT_THAT(insertedY(2, 2), Pointwise(DoubleNear(1e-9), Coords{20, 20}));
    // The tip's junction ends on the other side of P, opposite the angle.
    EXPECT_NEAR(w.data.pTipX[3], 96.0, 1e-9);
}

TEST_F(ExtraCutShapes, RootAndTipFollowTheirOwnParameters)
{
    addXcut(w, 2, 1, -90, -90, 5, 2, 3, 3, 1, 1, 4, 4, 2, 2, 6, 9);
    // Root floor at 20 - 5 - 6; tip starts at (50, 30): floor at 30 - 2 - 9.
    EXPECT_NEAR(w.data.pRootY[5], 9.0, 1e-9);
    // The tip form starts after index 1, so its floor begins at index 4, against 5 on the root;
    // its X is 50 - 3 = 47.
    EXPECT_NEAR(w.data.pTipY[4], 19.0, 1e-9);
    EXPECT_NEAR(w.data.pTipX[4], 47.0, 1e-9);
    EXPECT_EQ(w.data.pRootX.size(), w.data.pTipX.size());
}

TEST_F(ExtraCutShapes, SyncMarkTurnsAnyCodeIntoFour)
{
    w.data.pRootS[3] = kSyncNoKerf;
    addSync(w, 3, 1);
    EXPECT_EQ(w.data.pRootS, (Codes{4, 0, 0, 4, 4}));
    EXPECT_EQ(w.data.pTipS, (Codes{4, 4, 0, 0, 4}));
}

TEST_F(ExtraCutShapes, BadIndexOrOverflowingFormChangesNothing)
{
    // One copy serves all the cases, since each must leave the data alone; a case that changed it
    // would make the later ones fail too.
    const WingData before = w.data;
    struct Case {
        const char* what;
        std::function<void(CoreWindow&)> add;
    };
    // In the overflow case only the root exceeds the largest double (1e308 + 1e308), yet the tip
    // must stay unchanged as well. A turn of three points after index 2 would need index 5, and
    // the lists end at 4.
    const Case cases[] = {
        // Both indexes are checked before either side is marked.
        {"sync tip past the end", [](CoreWindow& w) { addSync(w, 2, 5); }},
        {"sync root negative", [](CoreWindow& w) { addSync(w, -1, 2); }},
        {"form tip past the end", [](CoreWindow& w) { addCircle(w, 2, 99, 0, 0, 1, 1, 2, 2); }},
        {"form root negative", [](CoreWindow& w) { addRectangle(w, -1, 2, 0, 0, 1, 1, 2, 2, 3, 3); }},
        {"form beyond any number", [](CoreWindow& w) { addRectangle(w, 2, 2, 0, 0, 1e308, 1, 1e308, 2, 1e308, 3); }},
        {"turn past the end", [](CoreWindow& w) { rotatePts(w, 2, 2, 90, 90, 3); }},
        {"turn negative count", [](CoreWindow& w) { rotatePts(w, 2, 2, 90, 90, -1); }},
    };
    for (const Case& c : cases) {
        EXPECT_THROW(c.add(w), CalcError) << c.what;
        EXPECT_EQ(w.data.pRootX, before.pRootX) << c.what;
        EXPECT_EQ(w.data.pRootY, before.pRootY) << c.what;
        EXPECT_EQ(w.data.pRootS, before.pRootS) << c.what;
        EXPECT_EQ(w.data.pTipX, before.pTipX) << c.what;
        EXPECT_EQ(w.data.pTipY, before.pTipY) << c.what;
        EXPECT_EQ(w.data.pTipS, before.pTipS) << c.what;
    }
}

TEST_F(ExtraCutShapes, RotatePtsTurnsTheFollowingPointsCounterClockwiseAboutTheStart)
{
    // The count of 2 leaves out the start point: root points 2 and 3 move and 4 stays, while the
    // tip's turn reaches index 4, the last one possible.
    rotatePts(w, 1, 2, 90, -90, 2);
    // Root about (50, 20): (100, 20) -> (50, 70), (150, 20) -> (50, 120).
    EXPECT_THAT(w.data.pRootX, Pointwise(DoubleNear(1e-9), Coords{0, 50, 50, 50, 200}));
    EXPECT_THAT(w.data.pRootY, Pointwise(DoubleNear(1e-9), Coords{20, 20, 70, 120, 20}));
    // Tip about (100, 30), clockwise: (150, 30) -> (100, -20), (200, 30) -> (100, -70).
    EXPECT_THAT(w.data.pTipX, Pointwise(DoubleNear(1e-9), Coords{0, 50, 100, 100, 100}));
    EXPECT_THAT(w.data.pTipY, Pointwise(DoubleNear(1e-9), Coords{30, 30, 30, -20, -70}));
}

} // namespace
} // namespace plumex
