// The spar and slot cut: the command line, the five forms and their
// rotation, the kerf-compensated wire paths with their leads, and the spar
// program.
#include "gcode/spar_cut.hpp"

#include "gcode/spar_command.hpp"
#include "gcode/spar_shapes.hpp"
#include "tests/gcode/program_moves.hpp"
#include "tests/support/fake_fields.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace plumex {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::SizeIs;

// Both sides point straight down (-90 degrees), go in 5 mm and end in a circle of 10 mm diameter.
// Each "=" repeats the root's value for the tip. Several tests depend on these numbers, among them
// the 27 outline points and the marks from Y 0 to -15.
constexpr const char* kDefault = "C; -90;=; 5;=; 10;=";

// Each test gets fresh form fields and a window on them. The window is built from the fields, so
// fields must stay declared before w.
struct SparCut : ::testing::Test {
    test::FakeFields fields;
    CoreWindow w{fields};

    void run(const std::string& command)
    {
        fields.setText("sparCommand", command);
        calculateSparSlot(w);
    }

    void expectAllEmpty()
    {
        const WingData& d = w.data;
        for (const Coords* list :
             {&d.sparRX, &d.sparRY, &d.sparTX, &d.sparTY, &d.sparWireRX, &d.sparWireRY, &d.sparWireTX, &d.sparWireTY})
            EXPECT_THAT(*list, IsEmpty());
        EXPECT_THAT(d.sparRS, IsEmpty());
        EXPECT_THAT(d.sparTS, IsEmpty());
        EXPECT_EQ(d.sparGcode, "");
    }

    // The wire path between the three lead-in and the three lead-out points.
    static Coords cutPart(const Coords& path) { return Coords(path.begin() + 3, path.end() - 3); }
};

TEST(SparCommand, ReadsTheFormAndItsPairs)
{
    struct Case {
        const char* line;
        char form;
        std::vector<double> values;
    };
    // Values come in pairs, root then tip, so "-90;=" reads as -90, -90. The lines also fix what a
    // number may look like: a sign, an exponent (1e1 is 10), no digit before or after the point,
    // and blanks or tabs around it.
    const std::vector<Case> cases = {
        {kDefault, 'C', {-90, -90, 5, 5, 10, 10}},
        {"L; -90;=; 5;=", 'L', {-90, -90, 5, 5}},
        {"L;0;90;5;7", 'L', {0, 90, 5, 7}},
        {"D; 45;=; 2.5;=; 1e1;=", 'D', {45, 45, 2.5, 2.5, 10, 10}},
        {"R; -90;=; 5;=; 10;=; 5;=", 'R', {-90, -90, 5, 5, 10, 10, 5, 5}},
        {"T;\t+30 ;-30; 0;=; -4;=; .5;5.", 'T', {30, -30, 0, 0, -4, -4, 0.5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const std::optional<SparCommand> got = parseSparCommand(c.line);
        ASSERT_TRUE(got.has_value());
        EXPECT_EQ(got->form, c.form);
        EXPECT_THAT(got->values, ElementsAreArray(c.values));
    }
}

// Invalid variants of the default line; each builds nothing.
const std::vector<const char*> kInvalid = {
    "C; -90; =; 5;=; 10;=",  // a blank before "="
    "C; -90;= ; 5;=; 10;=",  // a blank after "="
    "c; -90;=; 5;=; 10;=",   // lower-case letter
    "C; -90;=; 5;=; 10;=;",  // a ";" at the end
    "C; -90;=; 5,5;=; 10;=", // decimal comma
    "C; =;=; 5;=; 10;=",     // "=" in the root angle field
    "C; -90;=; 5;=; 10",     // a field missing
    "C ; -90;=; 5;=; 10;=",  // blank after the letter
    "X; -90;=; 5;=; 10;=",   // no such form
    "C; -90;=; 5;=; 1 0;=",  // blank inside a number
    "C; -90;=; 5;=; inf;=",  // no number
    "C; -90;=; 5;=; nan;=",
    "C; -90;=; 5;=; ;=", // empty field
    "C; -90;=; 5mm;=; 10;=", "C;", "",
};

TEST(SparCommand, RefusesEveryMalformedLine)
{
    for (const char* line : kInvalid)
        EXPECT_FALSE(parseSparCommand(line).has_value()) << '"' << line << '"';
}

TEST_F(SparCut, InvalidCommandEmptiesEveryResult)
{
    for (const char* line : kInvalid) {
        SCOPED_TRACE(line);
        // A good run first fills the results; without it the lists would be empty from the start
        // and the check below would prove nothing.
        run(kDefault);
        ASSERT_FALSE(w.data.sparGcode.empty());
        run(line);
        expectAllEmpty();
    }
}

TEST_F(SparCut, DefaultCommandIsATenMillimetreCircleFiveBelowTheOrigin)
{
    run(kDefault);
    const WingData& d = w.data;
    ASSERT_THAT(d.sparRX, SizeIs(27));
    // The count is 1 + 25 + 1 = 27: 24 chords need 25 points, the first being repeated at the end.
    // Code 8 stands at the origin on both ends and at that last circle point, where the way back
    // begins; the others have 4.
    std::vector<int> codes(27, 4);
    codes[0] = codes[25] = codes[26] = 8;
    EXPECT_THAT(d.sparRS, ElementsAreArray(codes));
    EXPECT_EQ(d.sparTS, d.sparRS);
    EXPECT_EQ(d.sparTX, d.sparRX);
    EXPECT_EQ(d.sparTY, d.sparRY);
    // Origin, top of the circle, then towards -X, bottom, +X, top, origin.
    const std::vector<std::pair<std::size_t, std::pair<double, double>>> marks = {
        {0, {0, 0}}, {1, {0, -5}}, {7, {-5, -10}}, {13, {0, -15}}, {19, {5, -10}}, {25, {0, -5}}, {26, {0, 0}}};
    for (const auto& [i, p] : marks) {
        EXPECT_NEAR(d.sparRX[i], p.first, 1e-12) << i;
        EXPECT_NEAR(d.sparRY[i], p.second, 1e-12) << i;
    }
    // Every circle point 5 mm from the centre (0, -10).
    for (std::size_t i = 1; i <= 25; ++i)
        EXPECT_NEAR(std::hypot(d.sparRX[i], d.sparRY[i] + 10), 5, 1e-12) << i;
    EXPECT_THAT(d.sparGcode, HasSubstr("(Go to 5 mm heigth)\n"));
}

TEST_F(SparCut, FormsAndTheirCodes)
{
    // The sides of D and T run at 45 degrees, so a side of length 2 covers 2 * k = 1.414 mm in X
    // and in Y.
    const double k = std::cos(std::numbers::pi / 4);
    struct Case {
        const char* line;
        std::vector<double> x, y;
        std::vector<int> s;
    };
    // R starts in the middle of its top edge, so a width of 10 gives X from -5 to 5, and a height
    // of 4 puts the bottom at -5 - 4 = -9. The last code is 8 for L and R but 4 for D and T, so
    // the codes are checked form by form.
    const std::vector<Case> cases = {
        {"L; -90;=; 5;=", {0, 0, 0}, {0, -5, 0}, {8, 8, 8}},
        {"R; -90;=; 5;=; 10;=; 4;=",
         {0, 0, -5, -5, 5, 5, 0, 0},
         {0, -5, -5, -9, -9, -5, -5, 0},
         {8, 4, 4, 4, 4, 4, 8, 8}},
        {"D; -90;=; 5;=; 2;=",
         {0, 0, -2 * k, 0, 2 * k, 0, 0},
         {0, -5, -5 - 2 * k, -5 - 4 * k, -5 - 2 * k, -5, 0},
         {8, 4, 4, 4, 4, 8, 4}},
        {"T; -90;=; 5;=; 2;=; 3;=",
         {0, 0, -2 * k, 3 * k, 0, 0},
         {0, -5, -5 - 2 * k, -5 - 3 * k, -5, 0},
         {8, 4, 4, 4, 8, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        run(c.line);
        const WingData& d = w.data;
        ASSERT_THAT(d.sparRX, SizeIs(c.x.size()));
        EXPECT_THAT(d.sparRS, ElementsAreArray(c.s));
        for (std::size_t i = 0; i < c.x.size(); ++i) {
            EXPECT_NEAR(d.sparRX[i], c.x[i], 1e-12) << i;
            EXPECT_NEAR(d.sparRY[i], c.y[i], 1e-12) << i;
        }
        EXPECT_FALSE(d.sparGcode.empty());
    }
}

TEST_F(SparCut, AngleTurnsEachSideOnItsOwn)
{
    struct Case {
        const char* line;
        double rootX, rootY, tipX, tipY; // the end of the insertion line
    };
    // Angles count from +X towards +Y: with 5 mm, 0 gives (5, 0), 90 gives (0, 5) and -90 gives
    // (0, -5). The last two lines give the tip its own angle or length, which shows a mix-up of
    // the sides that equal values would hide.
    for (const Case& c :
         {Case{"L; -90;=; 5;=", 0, -5, 0, -5}, Case{"L; 0;=; 5;=", 5, 0, 5, 0}, Case{"L; 90;=; 5;=", 0, 5, 0, 5},
          Case{"L; 180;=; 5;=", -5, 0, -5, 0}, Case{"L; 0; 90; 5;=", 5, 0, 0, 5}, Case{"L; 0;=; 5; 7", 5, 0, 7, 0}}) {
        SCOPED_TRACE(c.line);
        run(c.line);
        const WingData& d = w.data;
        ASSERT_THAT(d.sparRX, SizeIs(3));
        EXPECT_NEAR(d.sparRX[1], c.rootX, 1e-12);
        EXPECT_NEAR(d.sparRY[1], c.rootY, 1e-12);
        EXPECT_NEAR(d.sparTX[1], c.tipX, 1e-12);
        EXPECT_NEAR(d.sparTY[1], c.tipY, 1e-12);
        for (const Coords* v : {&d.sparRX, &d.sparRY, &d.sparTX, &d.sparTY}) {
            EXPECT_EQ(v->front(), 0.0);
            EXPECT_EQ(v->back(), 0.0);
        }
    }
}

TEST_F(SparCut, LineHasNoKerfAtAnySpeed)
{
    for (const double speed : {0.5, 2.0, 8.0}) {
        SCOPED_TRACE(speed);
        fields.setValue("vCut", speed);
        run("L; -90;=; 5;=");
        const WingData& d = w.data;
        for (const Coords* x : {&d.sparWireRX, &d.sparWireTX})
            EXPECT_THAT(*x, ElementsAre(0, 0, 0, 0, 0, 0, 0, 0, 0));
        // Lead-in 0, 5, 2, then the outline 0, -5, 0, then lead-out 2, 5, 0: nine points, with
        // three on each side of the cut, the split that cutPart relies on.
        for (const Coords* y : {&d.sparWireRY, &d.sparWireTY})
            EXPECT_THAT(*y, ElementsAre(0, 5, 2, 0, -5, 0, 2, 5, 0));
    }
}

TEST_F(SparCut, RectangleIsCutInsideByTheKerf)
{
    // Equal sides run at vCut 2 mm/s: the default calibration melts 0.8 mm
    // there, so the wire centre runs 0.4 mm inside the outline.
    const double k = 0.4;
    run("R; -90;=; 5;=; 10;=; 5;=");
    // The insertion line runs 0.4 mm past the outline's top to meet the shifted top edge, at Y -5
    // - 0.4 = -5.4. The bottom lies at -10 + 0.4 = -9.6 and the left side at X -5 + 0.4 = -4.6.
    const std::vector<double> x = {0, 0, -5 + k, -5 + k, 5 - k, 5 - k, 0, 0};
    const std::vector<double> y = {0, -5 - k, -5 - k, -10 + k, -10 + k, -5 - k, -5 - k, 0};
    const WingData& d = w.data;
    for (const auto& [wx, wy] : {std::pair{&d.sparWireRX, &d.sparWireRY}, std::pair{&d.sparWireTX, &d.sparWireTY}}) {
        const Coords cx = cutPart(*wx), cy = cutPart(*wy);
        ASSERT_THAT(cx, SizeIs(x.size()));
        for (std::size_t i = 0; i < x.size(); ++i) {
            EXPECT_NEAR(cx[i], x[i], 1e-9) << i;
            EXPECT_NEAR(cy[i], y[i], 1e-9) << i;
        }
    }
}

TEST_F(SparCut, ShorterSideOfACircleGetsTheWiderKerf)
{
    // Tip diameter twice the root's: the tip runs at vCut (0.4 mm offset),
    // the root at half of it (1 mm/s: 1.5 mm kerf, 0.75 mm offset).
    run("C; -90;=; 5;=; 10; 20");
    const WingData& d = w.data;
    struct Side {
        const Coords& x;
        const Coords& y;
        double radius, kerf;
    };
    for (const Side& s : {Side{d.sparWireRX, d.sparWireRY, 5, 0.75}, Side{d.sparWireTX, d.sparWireTY, 10, 0.4}}) {
        SCOPED_TRACE(s.radius);
        const Coords x = cutPart(s.x), y = cutPart(s.y);
        ASSERT_GT(x.size(), 24u);
        // The chords of a 24-gon shifted inwards by the kerf: every point lies
        // between the shifted chords' middle and their corners.
        const double inner = s.radius * std::cos(std::numbers::pi / 24) - s.kerf;
        // For the root, inner is 5 * 0.99144 - 0.75 = 4.2072 and outer is 4.2072 / 0.99144 =
        // 4.2435.
        const double outer = inner / std::cos(std::numbers::pi / 24);
        std::size_t onCircle = 0;
        for (std::size_t i = 0; i < x.size(); ++i) {
            // Points above the kerf line belong to the insertion line. For the root the limit is Y
            // -5.75, while the shifted circle reaches no higher than -10 + 4.2435 = -5.7565, so no
            // circle point is skipped.
            if (y[i] > -5 - s.kerf + 1e-9) {
                EXPECT_NEAR(x[i], 0, 1e-9) << "insertion line without kerf, point " << i;
                continue;
            }
            ++onCircle;
            const double r = std::hypot(x[i], y[i] + 5 + s.radius);
            EXPECT_GE(r, inner - 1e-9) << i;
            EXPECT_LE(r, outer + 1e-9) << i;
        }
        // Without this count the loop could pass with every point taken for the insertion line.
        EXPECT_GT(onCircle, 24u);
    }
}

TEST_F(SparCut, SameShapeOnBothSidesDrivesBothColumnsAlike)
{
    // With equal shapes the wire stays parallel to the span, so neither the column distance nor
    // the margins at the two faces may change the moves.
    for (const auto& [yy, yg, yd] : {std::tuple{600.0, 20.0, 20.0}, std::tuple{300.0, 100.0, 5.0}}) {
        fields.setValue("tableYY", yy);
        fields.setValue("tableYG", yg);
        fields.setValue("tableYD", yd);
        run(kDefault);
        const std::vector<test::Move> moves = test::programMoves(w.data.sparGcode);
        // Drops the first and last moves, which do not cut. The rest stand for path point 3 up to
        // the first lead-out point, hence size() - 5 moves and the shift of 3 in the index.
        const std::vector<test::Move> cuts(moves.begin() + 1, moves.end() - 1);
        const WingData& d = w.data;
        ASSERT_EQ(cuts.size(), d.sparWireRX.size() - 5);
        for (std::size_t i = 0; i < cuts.size(); ++i) {
            EXPECT_NEAR(cuts[i].gx, d.sparWireRX[i + 3], 1e-4) << i;
            EXPECT_NEAR(cuts[i].gy, d.sparWireRY[i + 3], 1e-4) << i;
            EXPECT_EQ(cuts[i].dx, cuts[i].gx) << i;
            EXPECT_EQ(cuts[i].dy, cuts[i].gy) << i;
        }
    }
}

TEST_F(SparCut, WingSideDecidesWhichColumnTheRootDrives)
{
    // Cutting area from 20 to 580 between columns 600 apart.
    const double leftFace = 20, rightFace = 580, columns = 600;
    for (const bool rightWing : {true, false}) {
        SCOPED_TRACE(rightWing ? "right wing" : "left wing");
        fields.setChecked(rightWing ? "rbRightWing" : "rbLeftWing", true);
        run("C; -90;=; 5;=; 10; 20");
        const WingData& d = w.data;
        const std::vector<test::Move> moves = test::programMoves(d.sparGcode);
        ASSERT_EQ(moves.size(), d.sparWireRX.size() - 3);
        const Coords& leftX = rightWing ? d.sparWireRX : d.sparWireTX;
        const Coords& leftY = rightWing ? d.sparWireRY : d.sparWireTY;
        const Coords& rightY = rightWing ? d.sparWireTY : d.sparWireRY;
        // The two moves without cutting are skipped. Move 1 goes to path point 3, the first after
        // the lead-in, so the index is shifted by 2.
        for (std::size_t i = 1; i + 1 < moves.size(); ++i) {
            const test::Move& m = moves[i];
            // Position of the straight wire at distance z from the left column: at z = 20 it is 20
            // / 600, or one thirtieth, of the way from the left column's value to the right one's.
            const auto at = [&](double g, double dd, double z) { return g + (dd - g) * z / columns; };
            EXPECT_NEAR(at(m.gx, m.dx, leftFace), leftX[i + 2], 2e-4) << i;
            EXPECT_NEAR(at(m.gy, m.dy, leftFace), leftY[i + 2], 2e-4) << i;
            EXPECT_NEAR(at(m.gy, m.dy, rightFace), rightY[i + 2], 2e-4) << i;
        }
    }
}

TEST_F(SparCut, ProgramRisesCutsFromTheOriginAndEndsFiveAbove)
{
    run(kDefault);
    const std::vector<test::Move> moves = test::programMoves(w.data.sparGcode);
    ASSERT_GE(moves.size(), 4u);
    for (const test::Move& m : {moves.front(), moves.back()}) {
        EXPECT_FALSE(m.cut);
        EXPECT_EQ(m.gx, 0);
        EXPECT_EQ(m.gy, 5);
        EXPECT_EQ(m.dx, 0);
        EXPECT_EQ(m.dy, 5);
    }
    // From 5 mm down to the origin at the feed of the 2 mm lead-in move:
    // 2 mm at 2 mm/s lasts one second, 60 per minute.
    const test::Move& first = moves[1];
    EXPECT_TRUE(first.cut);
    EXPECT_EQ(first.gy, 0);
    EXPECT_EQ(first.feed, 60);
    const test::Move& last = moves[moves.size() - 2];
    EXPECT_TRUE(last.cut);
    EXPECT_EQ(last.gy, 2);
    EXPECT_EQ(last.feed, 60);
    // As the first and last moves do not cut, exactly two such moves means that everything between
    // them does.
    EXPECT_EQ(std::count_if(moves.begin(), moves.end(), [](const test::Move& m) { return !m.cut; }), 2);
}

TEST_F(SparCut, ZeroInsertionStillGivesAProgram)
{
    // All three outline points fall on the origin and the wire path keeps one of them, so the
    // leads join at a single 0: 3 + 1 + 3 = 7 points.
    run("L; -90;=; 0;=");
    EXPECT_THAT(w.data.sparWireRY, ElementsAre(0, 5, 2, 0, 2, 5, 0));
    EXPECT_FALSE(w.data.sparGcode.empty());
}

TEST_F(SparCut, FailureAfterTheShapeEmptiesOnlyTheProgram)
{
    struct Case {
        const char* what;
        std::function<void(test::FakeFields&)> set;
        bool wirePaths; // built before the failure
    };
    // A column distance of 40 with 20 lost on each side leaves a width of zero. The equal speeds
    // stop the kerf calculation, which comes before the wire paths; the other two cases fail
    // later, when the paths already exist.
    const std::vector<Case> cases = {
        {"axis letters too short", [](auto& f) { f.setText("gCodeLetters", "XY"); }, true},
        {"no cutting area", [](auto& f) { f.setValue("tableYY", 40); }, true},
        {"equal calibration speeds", [](auto& f) { f.setValue("mSpeedHalf", 2); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // New fields for each case keep one broken setting from reaching the next. No command is
        // set: the form's default gives the 27-point circle.
        test::FakeFields f;
        CoreWindow cw{f};
        c.set(f);
        calculateSparSlot(cw);
        EXPECT_EQ(cw.data.sparGcode, "");
        EXPECT_THAT(cw.data.sparRX, SizeIs(27));
        EXPECT_THAT(cw.data.sparTS, SizeIs(27));
        EXPECT_EQ(cw.data.sparWireRX.empty(), !c.wirePaths);
    }
}

TEST_F(SparCut, LeavesTheWingWarningAlone)
{
    w.data.warningMsg = "Left X axis precedes origin (-1.0)\n";
    fields.setValue("tableYY", 40); // fails in the projection
    run(kDefault);
    fields.setValue("tableYY", 600);
    run(kDefault);
    EXPECT_EQ(w.data.warningMsg, "Left X axis precedes origin (-1.0)\n");
    // The message field must see no write at all, neither of its colour nor of its text, from the
    // failing run or the good one.
    for (const std::string& write : fields.writes)
        EXPECT_THAT(write, ::testing::Not(HasSubstr("cutMsg")));
}

} // namespace
} // namespace plumex
