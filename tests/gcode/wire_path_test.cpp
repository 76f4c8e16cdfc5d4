// The wing cut's wire path: entry and exit of the wire, the mirrored second
// wing, table coordinates, the approach and return moves, which column takes
// the root, and the warning shown to the user.
#include "gcode/wire_path.hpp"

#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace plumex {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kFailure = "Unable to interpolate profile(s) !";
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kGreen{0, 255, 0};

struct Placed {
    Coords x, y;
    Codes s;
};

// A rhombic section in block coordinates: trailing edge 10 mm from the
// block's trailing face at 20 mm height, round the upper side to the
// leading edge and back along the lower side.
Placed rootRhombus() { return {{10, 110, 210, 110, 10}, {20, 32, 20, 12, 20}, {4, 0, 0, 0, 4}}; }
// The same section at three quarters of the size, same trailing edge.
Placed tipRhombus() { return {{10, 85, 160, 85, 10}, {20, 29, 20, 14, 20}, {4, 0, 0, 0, 4}}; }

// The form with its defaults and the two rhombi placed.
struct Wing {
    test::FakeFields fields;
    CoreWindow w{fields};

    Wing()
    {
        w.data.cosRot = 1.0;
        w.data.newSpan = 450.0;
        place(rootRhombus(), tipRhombus());
    }

    void place(const Placed& root, const Placed& tip)
    {
        w.data.pRootX = root.x, w.data.pRootY = root.y, w.data.pRootS = root.s;
        w.data.pTipX = tip.x, w.data.pTipY = tip.y, w.data.pTipS = tip.s;
    }

    // The message field was written colour first, then text, and shows this.
    void expectMessage(Rgb colour, const std::string& text)
    {
        ASSERT_THAT(fields.writes, SizeIs(::testing::Ge(2u)));
        EXPECT_EQ(fields.writes[fields.writes.size() - 2], "cutMsg:color");
        EXPECT_EQ(fields.writes.back(), "cutMsg:text");
        EXPECT_EQ(fields.textColor("cutMsg"), colour);
        EXPECT_EQ(fields.text("cutMsg"), text);
    }

    void expectNoResults()
    {
        const WingData& d = w.data;
        for (const Coords* list : {&d.oSimRX, &d.oSimRY, &d.oSimTX, &d.oSimTY, &d.wireRX, &d.wireRY, &d.wireTX,
                                   &d.wireTY, &d.GX, &d.DX, &d.GY, &d.DY, &d.feed})
            EXPECT_THAT(*list, IsEmpty());
        EXPECT_EQ(d.gcode, "");
        EXPECT_EQ(d.warningMsg, kFailure);
    }
};

struct WirePath : ::testing::Test, Wing {};

TEST_F(WirePath, MissingOrInconsistentPlacedProfilesEmptyEveryResult)
{
    struct Case {
        const char* what;
        Placed root, tip;
    };
    const Placed root = rootRhombus();
    const Placed tip = tipRhombus();
    const std::vector<Case> cases = {
        {"nothing placed", {}, {}},
        {"no tip", root, {}},
        {"no root", {}, tip},
        {"root Y shorter", {root.x, {20, 32, 20, 12}, root.s}, tip},
        {"tip X shorter", root, {{10, 85, 160, 85}, tip.y, tip.s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        calculateWireProfil(w); // results of a good run first, to see them go
        ASSERT_FALSE(w.data.gcode.empty());
        place(c.root, c.tip);
        calculateWireProfil(w);
        expectNoResults();
        expectMessage(kRed, kFailure);
        place(root, tip);
    }
}

TEST_F(WirePath, FailuresInsideTheStepsGiveTheFailureTextAndNoProgram)
{
    struct Case {
        const char* what;
        std::function<void(Wing&)> set;
    };
    const std::vector<Case> cases = {
        {"codes shorter than the points", [](Wing& t) { t.w.data.pRootS.pop_back(); }},
        {"more sections at the root", [](Wing& t) { t.w.data.pRootS[2] = 4; }},
        {"equal calibration speeds", [](Wing& t) { t.fields.setValue("mSpeedHalf", 2); }},
        {"axis letters too short", [](Wing& t) { t.fields.setText("gCodeLetters", "XY"); }},
        {"no distance between the faces", [](Wing& t) { t.w.data.newSpan = 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Wing t;
        c.set(t);
        calculateWireProfil(t.w);
        EXPECT_EQ(t.w.data.gcode, "");
        EXPECT_EQ(t.w.data.warningMsg, kFailure);
        t.expectMessage(kRed, kFailure);
    }
}

TEST_F(WirePath, FailureIsTracedOnlyWithTheDebugSwitch)
{
    fields.setValue("mSpeedHalf", 2);
    for (const bool debug : {false, true}) {
        w.data.debugZeq = debug;
        ::testing::internal::CaptureStdout();
        calculateWireProfil(w);
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("Unable to generate GCode : ") != std::string::npos, debug) << out;
    }
}

TEST_F(WirePath, EntryAndExitDropWithAngleMarginAndBlockRotation)
{
    struct Case {
        WingSide side;
        double angleIn, angleOut, margin, cosRot;
        double entryBelow, exitBelow; // under the profile's first / last point
    };
    const std::vector<Case> cases = {
        {WingSide::Root, 0, 0, 10, 1, 0, 0},       {WingSide::Root, 45, 0, 10, 1, 10, 0},
        {WingSide::Root, -45, 0, 10, 1, -10, 0},   {WingSide::Root, 0, 45, 20, 1, 0, 20},
        {WingSide::Root, 45, -45, 10, 0.5, 5, -5}, {WingSide::Tip, 45, 0, 10, 1, 10, 0},
        {WingSide::Tip, 0, -45, 30, 1, 0, -30},
    };
    w.data.pRootY = {20, 32, 20, 12, 24};
    w.data.pTipY = {21, 29, 20, 14, 23};
    for (const Case& c : cases) {
        const bool root = c.side == WingSide::Root;
        SCOPED_TRACE(std::string(root ? "root " : "tip ") + std::to_string(c.angleIn) + " / "
                     + std::to_string(c.angleOut) + ", margin " + std::to_string(c.margin));
        test::FakeFields f;
        CoreWindow cw{f};
        cw.data = w.data;
        cw.data.cosRot = c.cosRot;
        f.setValue(root ? "angleInRoot" : "angleInTip", c.angleIn);
        f.setValue(root ? "angleOutRoot" : "angleOutTip", c.angleOut);
        f.setValue(root ? "mTrailingRoot" : "mTrailingTip", c.margin);
        const CodedProfile p = entryExitPath(cw, c.side);
        const Coords& py = root ? w.data.pRootY : w.data.pTipY;
        EXPECT_EQ(p.x.front(), 0.0);
        EXPECT_NEAR(p.y.front(), py.front() - c.entryBelow, 1e-12);
        EXPECT_EQ(p.x.back(), 0.0);
        EXPECT_NEAR(p.y.back(), py.back() - c.exitBelow, 1e-12);
        if (c.angleIn == 0) {
            EXPECT_EQ(p.y.front(), py.front());
        }
        if (c.angleOut == 0) {
            EXPECT_EQ(p.y.back(), py.back());
        }
    }
}

TEST_F(WirePath, ExitNotchIsOneNominalKerfBackAndDown)
{
    w.data.pRootX = {30, 60, 10};
    w.data.pRootY = {15, 25, 20};
    w.data.pRootS = {4, 0, 4};
    fields.setValue("mRadSpNorm", 0.8);
    fields.setValue("angleOutRoot", 45);
    const CodedProfile p = entryExitPath(w, WingSide::Root);
    ASSERT_THAT(p.x, SizeIs(7));
    EXPECT_THAT(p.s, ElementsAre(4, 4, 0, 8, 8, 4, 4));
    const std::vector<std::pair<double, double>> tail = {{10, 20}, {9.2, 19.2}, {9.2, 20}, {0, 10}};
    for (std::size_t i = 0; i < tail.size(); ++i) {
        EXPECT_NEAR(p.x[3 + i], tail[i].first, 1e-12) << i;
        EXPECT_NEAR(p.y[3 + i], tail[i].second, 1e-12) << i;
    }
}

TEST_F(WirePath, SinglePointProfileStillGivesAWirePath)
{
    place({{10}, {20}, {4}}, {{10}, {21}, {4}});
    const CodedProfile p = entryExitPath(w, WingSide::Root);
    EXPECT_THAT(p.x, ElementsAre(0, 10, 9.2, 9.2, 0));
    EXPECT_THAT(p.s, ElementsAre(4, 8, 8, 4, 4));
    calculateWireProfil(w);
    EXPECT_FALSE(w.data.gcode.empty());
}

TEST_F(WirePath, AllLimitsRespectedShowsAllIsOkInGreen)
{
    calculateWireProfil(w);
    ASSERT_FALSE(w.data.gcode.empty());
    EXPECT_EQ(w.data.warningMsg, "");
    expectMessage(kGreen, "<<<<   All is ok   >>>>>");
}

TEST_F(WirePath, ProjectionWarningsAreShownInRedWithTheProgram)
{
    fields.setValue("vCut", 3); // above the foam's 2.5 mm/s
    calculateWireProfil(w);
    EXPECT_FALSE(w.data.gcode.empty());
    EXPECT_EQ(w.data.warningMsg, "Cutting speed exceeds max speed\n");
    expectMessage(kRed, "Cutting speed exceeds max speed\n");

    // A later failure replaces the warnings by the failure text alone, and
    // keeps the axis positions computed before it.
    fields.setText("gCodeLetters", "XYA");
    calculateWireProfil(w);
    EXPECT_EQ(w.data.gcode, "");
    EXPECT_FALSE(w.data.GX.empty());
    expectMessage(kRed, kFailure);
}

TEST_F(WirePath, PathRunsOutsideThePlacedProfileByTheKerf)
{
    calculateWireProfil(w);
    const WingData& d = w.data;
    ASSERT_THAT(d.oSimRX, SizeIs(::testing::Gt(4u)));
    // The level entry is cut at the full speed on both sides (equal margins):
    // 0.4 mm, half the kerf of the default 2 mm/s, above the entry line.
    EXPECT_NEAR(d.oSimRX.front(), 0.0, 1e-12);
    EXPECT_NEAR(d.oSimRY.front(), 20.4, 1e-12);
    EXPECT_NEAR(d.oSimTY.front(), 20.4, 1e-12);
    // The exit ends on the trailing face, the notch having no kerf.
    EXPECT_NEAR(d.oSimRX.back(), 0.0, 1e-12);
    EXPECT_THAT(d.oSimRY, SizeIs(d.oSimRX.size()));
    EXPECT_THAT(d.oSimTX, SizeIs(d.oSimRX.size()));
    EXPECT_THAT(d.oSimTY, SizeIs(d.oSimRX.size()));
    // Every wire end stays outside the rhombus: the upper side's points lie
    // above its edges, the lower side's below.
    for (std::size_t i = 0; i < d.oSimRX.size(); ++i) {
        const double x = d.oSimRX[i], y = d.oSimRY[i];
        if (x <= 10 || x >= 210)
            continue;
        const double half = 12.0 * (1.0 - std::abs(x - 110.0) / 100.0); // rhombus half-height at x
        const double upper = 20 + half, lower = 20 - 8.0 / 12.0 * half;
        EXPECT_TRUE(y > upper || y < lower) << i << ": (" << x << ", " << y << ")";
    }
}

TEST_F(WirePath, TableOffsetsAtRootAndTip)
{
    for (const bool rotDelta : {false, true}) {
        SCOPED_TRACE(rotDelta ? "delta rotation" : "no rotation");
        fields.setChecked("cbRotDelta", rotDelta);
        calculateWireProfil(w);
        const WingData& d = w.data;
        const std::size_t n = d.oSimRX.size();
        ASSERT_THAT(d.wireRX, SizeIs(n + 6));
        // fTrailing -20: the tip face lies 20 mm further from the origin.
        const double tipX = rotDelta ? 50 : 70;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_DOUBLE_EQ(d.wireRX[i + 3], d.oSimRX[i] + 50) << i;
            EXPECT_DOUBLE_EQ(d.wireRY[i + 3], d.oSimRY[i] + 10) << i;
            EXPECT_DOUBLE_EQ(d.wireTX[i + 3], d.oSimTX[i] + tipX) << i;
            EXPECT_DOUBLE_EQ(d.wireTY[i + 3], d.oSimTY[i] + 10) << i;
        }
    }
}

TEST_F(WirePath, ApproachFromAndReturnToTheOrigin)
{
    calculateWireProfil(w);
    const WingData& d = w.data;
    for (const auto& [x, y] : {std::pair{&d.wireRX, &d.wireRY}, std::pair{&d.wireTX, &d.wireTY}}) {
        const std::size_t n = x->size();
        ASSERT_GE(n, 8u);
        const double x0 = (*x)[3], y0 = (*y)[3];
        const double xN = (*x)[n - 4], yN = (*y)[n - 4];
        EXPECT_THAT(std::vector<double>(x->begin(), x->begin() + 3), ElementsAre(0, 0, x0 - 1));
        EXPECT_THAT(std::vector<double>(y->begin(), y->begin() + 3), ElementsAre(0, y0, y0));
        EXPECT_THAT(std::vector<double>(x->end() - 3, x->end()), ElementsAre(xN - 1, 0, 0));
        EXPECT_THAT(std::vector<double>(y->end() - 3, y->end()), ElementsAre(yN, yN, 0));
    }
}

TEST_F(WirePath, BothWingsPutTheMirroredWingFirst)
{
    calculateWireProfil(w);
    const Coords singleRY = w.data.wireRY;
    const Coords singleTX = w.data.wireTX;
    const std::size_t n = w.data.oSimRX.size();

    fields.setChecked("cbCutBoth", true);
    calculateWireProfil(w);
    const WingData& d = w.data;
    ASSERT_FALSE(d.gcode.empty());
    ASSERT_THAT(d.wireRX, SizeIs(2 * n + 6));
    ASSERT_THAT(d.wireTY, SizeIs(2 * n + 6));
    for (std::size_t i = 0; i < n; ++i) {
        // Block top 50 + height 10: the mirror line is at 60.
        EXPECT_DOUBLE_EQ(d.wireRY[3 + i], 120 - singleRY[3 + n - 1 - i]) << i;
        EXPECT_DOUBLE_EQ(d.wireTX[3 + i], singleTX[3 + n - 1 - i]) << i;
        EXPECT_DOUBLE_EQ(d.wireRY[3 + n + i], singleRY[3 + i]) << i;
    }
    // From the mirrored wing's end straight down to the first wing's start.
    EXPECT_EQ(d.wireRX[3 + n - 1], d.wireRX[3 + n]);
    EXPECT_EQ(d.wireTX[3 + n - 1], d.wireTX[3 + n]);
    // The block side views show one wing only.
    EXPECT_THAT(d.oSimRX, SizeIs(n));
}

TEST_F(WirePath, WingSideDecidesWhichColumnCarriesTheRoot)
{
    // Left column at 0, left face at 100 + 20, right face 450 further, right
    // column 0 + 20 beyond it.
    const double leftFace = 120, rightFace = 570, rightColumn = 590;
    for (const bool rightWing : {true, false}) {
        SCOPED_TRACE(rightWing ? "right wing" : "left wing");
        fields.setChecked(rightWing ? "rbRightWing" : "rbLeftWing", true);
        calculateWireProfil(w);
        const WingData& d = w.data;
        ASSERT_FALSE(d.gcode.empty());
        const Coords& leftX = rightWing ? d.wireRX : d.wireTX;
        const Coords& leftY = rightWing ? d.wireRY : d.wireTY;
        const Coords& rightX = rightWing ? d.wireTX : d.wireRX;
        const Coords& rightY = rightWing ? d.wireTY : d.wireRY;
        ASSERT_THAT(d.GX, SizeIs(leftX.size()));
        for (std::size_t i = 0; i < d.GX.size(); ++i) {
            // The straight wire between the two columns crosses each face at
            // that face's path point.
            const auto at = [](double g, double dd, double z, double zEnd) { return g + (dd - g) * z / zEnd; };
            EXPECT_NEAR(at(d.GX[i], d.DX[i], leftFace, rightColumn), leftX[i], 1e-9) << i;
            EXPECT_NEAR(at(d.GY[i], d.DY[i], leftFace, rightColumn), leftY[i], 1e-9) << i;
            EXPECT_NEAR(at(d.GX[i], d.DX[i], rightFace, rightColumn), rightX[i], 1e-9) << i;
            EXPECT_NEAR(at(d.GY[i], d.DY[i], rightFace, rightColumn), rightY[i], 1e-9) << i;
        }
    }
}

} // namespace
} // namespace plumex
