/*
 * Checks how two wire paths, given on the profile planes, are carried out to the column planes,
 * with the feed of each move and the warning text that goes with them. Most tests call
 * projectionAll through the fixture's project(), which runs it on a window over fake fields; a
 * test changes a field first and then projects. Expected warnings are whole strings, so an extra,
 * missing or reordered line fails. Input without usable motion must throw CalcError, while an
 * empty path is answered with a warning. The last tests cover the two plane geometry helpers on
 * their own.
 */
#include "gcode/projection.hpp"

#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace plumex {
namespace {

struct Side {
    Coords x, y;
};

// The same path on both profile planes: a wire square to the columns.
// Out along X to 100, up to 30, back along X, down to the origin.
Side squarePath() { return {{0, 50, 100, 100, 0, 0}, {0, 0, 0, 30, 30, 0}}; }

// A path of unit moves along X on one side, and on the other side moves of
// `shortMove` (a slow move) or 1 (a normal move) by the `slow` pattern; away
// from the origin so that the skewed wire stays within the axes.
std::pair<Side, Side> pathWithSlowMoves(const std::vector<bool>& slow, double shortMove)
{
    // Starting at 100 matters when the slow side is on the left. After five moves of 0.1 against
    // five of 1, with planes 450 apart and the left column 120 further out, the column stands 4.5
    // * 120 / 450 = 1.2 behind its profile point: at 99.3 here, but at -0.7 for a path begun at 0.
    Side normal{{100}, {0}};
    Side other{{100}, {0}};
    for (bool s : slow) {
        normal.x.push_back(normal.x.back() + 1);
        normal.y.push_back(0);
        other.x.push_back(other.x.back() + (s ? shortMove : 1));
        other.y.push_back(0);
    }
    return {normal, other};
}

// The framework builds a new fixture for each test, so a field set in one test does not carry over
// to the next.
class Projection : public ::testing::Test {
protected:
    ProjectionResult project(const Side& left, const Side& right, double lg = 120, double l = 450, double ld = 20)
    {
        // The callee takes both X lists before both Y lists, left before right. All four have the
        // same type, so a swapped pair would still compile.
        return projectionAll(w, left.x, right.x, left.y, right.y, lg, l, ld);
    }

    test::FakeFields fields;
    // Declared after the fields because members are built in order and the window is constructed
    // from them.
    CoreWindow w{fields};
};

TEST_F(Projection, ExtendsTheWireToBothColumnPlanes)
{
    // Left plane point (10, 20), right plane point (20, 40), planes 100 apart;
    // the columns stand 50 mm outside the left plane and 25 mm outside the right.
    const Side left{{0, 10}, {0, 20}};
    const Side right{{0, 20}, {0, 40}};
    const ProjectionResult r = project(left, right, 50, 100, 25);
    // From left to right plane the wire gains 10 in X and 20 in Y over 100 mm, or 0.1 and 0.2 per
    // mm. Going 50 mm out on the left gives 10 - 5 = 5 and 20 - 10 = 10; 25 mm out on the right
    // gives 20 + 2.5 = 22.5 and 40 + 5 = 45.
    EXPECT_DOUBLE_EQ(r.GX[1], 5);
    EXPECT_DOUBLE_EQ(r.GY[1], 10);
    EXPECT_DOUBLE_EQ(r.DX[1], 22.5);
    EXPECT_DOUBLE_EQ(r.DY[1], 45);
}

TEST_F(Projection, SwappingTheSidesSwapsTheColumns)
{
    const Side root{{0, 10, 30, 25, 0}, {0, 5, 12, -3, 0}};
    const Side tip{{0, 40, 52, 47, 0}, {0, 8, 10, 1, 0}};
    const ProjectionResult rightWing = project(root, tip, 120, 450, 35);
    // The two column distances are exchanged along with the sides. Positions get a small tolerance
    // because the mirrored calculation may round differently.
    const ProjectionResult leftWing = project(tip, root, 35, 450, 120);
    for (std::size_t i = 0; i < root.x.size(); ++i) {
        EXPECT_NEAR(rightWing.GX[i], leftWing.DX[i], 1e-9) << i;
        EXPECT_NEAR(rightWing.GY[i], leftWing.DY[i], 1e-9) << i;
        EXPECT_NEAR(rightWing.DX[i], leftWing.GX[i], 1e-9) << i;
        EXPECT_NEAR(rightWing.DY[i], leftWing.GY[i], 1e-9) << i;
        EXPECT_DOUBLE_EQ(rightWing.feed[i], leftWing.feed[i]) << i;
    }
}

TEST_F(Projection, SquareWireStaysOnItsPointsAndWarnsBelowTheOrigin)
{
    const Side down{{0, 10, 10, 0, 0}, {0, 0, -1, -1, 0}};
    const ProjectionResult r = project(down, down);
    // With both sides equal the wire has no slope, so the column positions must equal the input
    // exactly. The path touches -1 at two points, yet each Y axis is reported once, with its
    // lowest value.
    EXPECT_EQ(r.GX, down.x);
    EXPECT_EQ(r.DX, down.x);
    EXPECT_EQ(r.GY, down.y);
    EXPECT_EQ(r.DY, down.y);
    EXPECT_EQ(r.warning, "Left Y axis precedes origin (-1.0)\nRight Y axis precedes origin (-1.0)\n");
}

TEST_F(Projection, FeedIsTheInverseTimeOfTheLongerSide)
{
    struct Case {
        double leftDx, leftDy, rightDx, rightDy;
        double feed;
    };
    // vCut = 2 mm/s: a 1 mm move lasts 0.5 s, F = 120 per minute.
    for (const Case& c :
         {Case{1, 0, 0.5, 0, 120}, Case{0.5, 0, 1, 0, 120}, Case{0.1, 0, 0, 0, 1200}, Case{0, 0, 0.1, 0, 1200},
          Case{3, 4, 1, 0, 24}, Case{1, 0, 0, -1, 120}, Case{0, 0, 0, 1, 120}}) {
        const Side left{{0, c.leftDx}, {0, c.leftDy}};
        const Side right{{0, c.rightDx}, {0, c.rightDy}};
        const ProjectionResult r = project(left, right);
        ASSERT_EQ(r.feed.size(), 2u);
        // No move leads to the first point, so its feed is zero.
        EXPECT_EQ(r.feed[0], 0.0);
        EXPECT_DOUBLE_EQ(r.feed[1], c.feed) << c.leftDx << "," << c.leftDy << " / " << c.rightDx << "," << c.rightDy;
    }
}

TEST_F(Projection, WarnsOnlyBeyondEachLimit)
{
    struct Case {
        const char* what;
        std::function<void(test::FakeFields&)> set;
        std::string warning;
    };
    // Each limit is tried at the value the path reaches and just past it, as reaching a limit is
    // allowed. The number in a warning is the value reached, not the limit. Note the naming: the
    // fields ending in Y bound what the warnings call the X axis, and those ending in Z bound its
    // Y axis. Every move runs along one axis, so that axis gets the full 2 mm/s.
    const std::vector<Case> cases = {
        {"defaults", [](auto&) {}, ""},
        {"left table side", [](auto& f) { f.setValue("blocToTableLeft", -5); },
         "Wing exceeds left table side (-5.0)\n"},
        {"right table side", [](auto& f) { f.setValue("blocToTableRight", -3); },
         "Wing exceeds right table side (-3.0)\n"},
        {"X travel at its limit", [](auto& f) { f.setValue("cMaxY", 100); }, ""},
        {"X travel", [](auto& f) { f.setValue("cMaxY", 99.9); },
         "Left X axis exceeds max travel (100.0)\nRight X axis exceeds max travel (100.0)\n"},
        {"Y travel at its limit", [](auto& f) { f.setValue("cMaxZ", 30); }, ""},
        {"Y travel", [](auto& f) { f.setValue("cMaxZ", 29.9); },
         "Left Y axis exceeds max travel (30.0)\nRight Y axis exceeds max travel (30.0)\n"},
        {"diagonal at its limit", [](auto& f) { f.setValue("MaxDiag", 600); }, ""},
        {"diagonal", [](auto& f) { f.setValue("MaxDiag", 599.9); }, "Max wire diagonal exceeded (600.0)\n"},
        {"X speed at its limit", [](auto& f) { f.setValue("vMaxY", 2); }, ""},
        {"X speed", [](auto& f) { f.setValue("vMaxY", 1.9); },
         "Left X axis speed too high (2.000)\nRight X axis speed too high (2.000)\n"},
        {"Y speed", [](auto& f) { f.setValue("vMaxZ", 1.9); },
         "Left Y axis speed too high (2.000)\nRight Y axis speed too high (2.000)\n"},
        {"cutting speed at the foam's max", [](auto& f) { f.setValue("vCut", 2.5); }, ""},
        {"cutting speed", [](auto& f) { f.setValue("vCut", 2.6); }, "Cutting speed exceeds max speed\n"},
    };
    for (const Case& c : cases) {
        // Fresh fields for each case, otherwise a limit lowered by one row would add its warning
        // to the rows after it.
        test::FakeFields f;
        c.set(f);
        CoreWindow win{f};
        const Side s = squarePath();
        EXPECT_EQ(projectionAll(win, s.x, s.x, s.y, s.y, 120, 450, 20).warning, c.warning) << c.what;
    }
}

TEST_F(Projection, FiveSlowMovesInARowWarnForThatSide)
{
    const bool S = true, N = false;
    struct Case {
        std::vector<bool> moves;
        bool warns;
    };
    const Case cases[] = {
        {{S, S, S, S, S}, true},
        {{N, S, S, S, S, S, N, N, N}, true}, // a run of five counts wherever it lies
        {{S, S, S, S, N}, false},
        {{S, S, S, S, N, S, S, S, S, N}, false}, // a normal move starts the count again
    };
    for (const Case& c : cases) {
        // The normal side sets the duration: 1 mm at 2 mm/s takes 0.5 s, in which the other side
        // covers only 0.1 mm or nothing. Both arrangements are projected, so the warning must name
        // the slow side and not a fixed one.
        for (double shortMove : {0.1, 0.0}) { // 0.2 mm/s, or standing still
            const auto [normal, slow] = pathWithSlowMoves(c.moves, shortMove);
            EXPECT_EQ(project(normal, slow).warning, c.warns ? "Right side cutting speed localy too low\n" : "")
                << c.moves.size() << " moves, short move " << shortMove;
            EXPECT_EQ(project(slow, normal).warning, c.warns ? "Left side cutting speed localy too low\n" : "")
                << c.moves.size() << " moves, short move " << shortMove;
        }
    }
}

TEST_F(Projection, RotatedDeltaWingGetsNoLowSpeedWarning)
{
    fields.setChecked("cbRotDelta", true);
    // Six slow moves in a row are more than the five that warn otherwise, so an empty text here
    // comes from the checked field.
    const auto [normal, slow] = pathWithSlowMoves({true, true, true, true, true, true}, 0.1);
    EXPECT_EQ(project(normal, slow).warning, "");
    EXPECT_EQ(project(slow, normal).warning, "");
}

TEST_F(Projection, EmptyInputGivesNoPathAndItsWarning)
{
    const ProjectionResult r = project(Side{}, Side{});
    EXPECT_TRUE(r.GX.empty() && r.DX.empty() && r.GY.empty() && r.DY.empty() && r.feed.empty());
    EXPECT_EQ(r.warning, "Unable to generate toolpath !\n");
}

TEST_F(Projection, RefusesWhatHasNoMotion)
{
    const Side s = squarePath();
    Side standing = s;
    // Doubles the corner at index 2, so both sides have a move of zero length there and no
    // duration can be derived. A standstill on one side only is accepted, as the feed cases show.
    standing.x.insert(standing.x.begin() + 2, standing.x[2]);
    standing.y.insert(standing.y.begin() + 2, standing.y[2]);
    EXPECT_THROW(project(standing, standing), CalcError) << "same point twice on both sides";

    Side shorter = s;
    shorter.y.pop_back();
    EXPECT_THROW(project(s, shorter), CalcError) << "lists of different lengths";

    // NaN is listed apart from the others because it compares false with everything, so a plain
    // test for l <= 0 would let it through.
    for (double l : {0.0, -10.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(project(s, s, 20, l, 20), CalcError) << "planes " << l << " apart";
}

TEST_F(Projection, NonFiniteCoordinatesPassWithTheLongestFeed)
{
    Side s = squarePath();
    s.x[2] = std::numeric_limits<double>::quiet_NaN();
    const ProjectionResult r = project(s, s);
    EXPECT_TRUE(std::isnan(r.GX[2]));
    // The NaN point spoils the move that reaches it and the move that leaves it, so both get 0.05,
    // which as an inverse time is 20 minutes. The move before them keeps its normal feed of 120 /
    // 50.
    EXPECT_EQ(r.feed[2], 0.05);
    EXPECT_EQ(r.feed[3], 0.05);
    EXPECT_DOUBLE_EQ(r.feed[1], 2.4); // 50 mm at 2 mm/s
}

TEST_F(Projection, WarningNumbersIgnoreTheLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // French writes a decimal comma, which would show up in numbers formatted through the C
    // locale.
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "French locale missing";
    fields.setValue("vMaxY", 1.5);
    const Side down{{0, 10, 10, 0, 0}, {0, 0, -1, -1, 0}};
    const std::string warning = project(down, down).warning;
    // Restored before the comparison, so that later tests run under the locale they started with,
    // whatever the result.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(warning,
              "Left Y axis precedes origin (-1.0)\nRight Y axis precedes origin (-1.0)\n"
              "Left X axis speed too high (2.000)\nRight X axis speed too high (2.000)\n");
}

TEST(ProjectionHelpers, ProjectsAPointOrthogonallyOnALine)
{
    struct Case {
        double x1, x2, y1, y2, x3, y3, px, py;
    };
    // The second case drops (0, 2) onto the diagonal through (2, 2) and lands on (1, 1). The third
    // line is vertical and has no finite slope. The last has two equal ends and thus no direction;
    // the point itself is expected back.
    for (const Case& c : {Case{0, 1, 0, 0, 3, 4, 3, 0}, Case{0, 2, 0, 2, 0, 2, 1, 1}, Case{1, 1, 0, 5, -4, 7, 1, 7},
                          Case{2, 2, 3, 3, 9, -1, 9, -1}}) {
        const auto [px, py] = projection(c.x1, c.x2, c.y1, c.y2, c.x3, c.y3);
        EXPECT_DOUBLE_EQ(px, c.px) << c.x3 << "," << c.y3;
        EXPECT_DOUBLE_EQ(py, c.py) << c.x3 << "," << c.y3;
    }
}

TEST(ProjectionHelpers, ExtendsALineBeyondItsEnd)
{
    struct Case {
        double x1, x2, y1, y2, o, ex, ey;
    };
    // The offset is measured from the second point, along the direction from the first: (0, 0) to
    // (3, 4) has length 5, and 5 more gives (6, 8). A negative offset goes back, from (1, 3) to
    // (1, 2). Equal points give no direction, and the pair passed first, (-7, -9), is returned.
    for (const Case& c : {Case{0, 3, 0, 4, 5, 6, 8}, Case{1, 1, 1, 3, -1, 1, 2}, Case{2, 2, 2, 2, 5, -7, -9}}) {
        const auto [ex, ey] = extension(-7, -9, c.x1, c.x2, c.y1, c.y2, c.o);
        EXPECT_DOUBLE_EQ(ex, c.ex) << c.o;
        EXPECT_DOUBLE_EQ(ey, c.ey) << c.o;
    }
}

} // namespace
} // namespace plumex
