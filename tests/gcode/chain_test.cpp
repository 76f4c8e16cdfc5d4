// The whole recalculation on a real airfoil: the program is read back, each
// position re-projected onto the root and tip faces by the straight wire
// between the columns, and checked against the placed profiles and the
// foam's kerf.
#include "gcode/calculation_chain.hpp"
#include "tests/gcode/program_moves.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/load_profiles.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace plumex {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

constexpr const char* kFailure = "Unable to interpolate profile(s) !";

struct Point {
    double x = 0, y = 0;
};

double distanceToSegment(Point p, Point a, Point b)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

double distanceToPolyline(Point p, const std::vector<Point>& line)
{
    double best = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i + 1 < line.size(); ++i)
        best = std::min(best, distanceToSegment(p, line[i], line[i + 1]));
    return best;
}

double arcLength(const Coords& x, const Coords& y)
{
    double length = 0;
    for (std::size_t i = 1; i < x.size(); ++i)
        length += std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]);
    return length;
}

// Even-odd rule on the polygon closed from its last point to its first.
bool inside(Point p, const Coords& x, const Coords& y)
{
    bool in = false;
    for (std::size_t i = 0, j = x.size() - 1; i < x.size(); j = i++)
        if ((y[i] > p.y) != (y[j] > p.y) && p.x < x[i] + (p.y - y[i]) * (x[j] - x[i]) / (y[j] - y[i]))
            in = !in;
    return in;
}

// The wire's way on one block face at the default fields (entry and exit
// angles 0, nominal kerf 0.8 mm): level in from the trailing face, the
// placed profile, the notch back and down, level out to the trailing face.
std::vector<Point> wireWay(const Coords& px, const Coords& py)
{
    std::vector<Point> way{{0, py.front()}};
    for (std::size_t i = 0; i < px.size(); ++i)
        way.push_back({px[i], py[i]});
    const Point last = way.back();
    way.push_back({last.x - 0.8, last.y - 0.8});
    way.push_back({last.x - 0.8, last.y});
    way.push_back({0, last.y});
    return way;
}

struct Chain : ::testing::Test {
    test::FakeFields fields;
    CoreWindow w{fields};

    void load(const test::Airfoil& root, const test::Airfoil& tip) { test::loadProfiles(w.data, root, tip); }

    // The program without its date line, which follows the clock.
    static std::string undated(const std::string& program)
    {
        std::istringstream in(program);
        std::string out, line;
        while (std::getline(in, line))
            if (line.rfind("(Date : ", 0) != 0)
                out += line + "\n";
        return out;
    }
};

TEST_F(Chain, Naca2412ProgramFollowsThePlacedProfilesByTheKerf)
{
    const test::Airfoil naca = test::naca4("2412", 160);
    load(naca, naca);
    calculateAll(w);
    const WingData& d = w.data;
    ASSERT_FALSE(d.gcode.empty()) << d.warningMsg;
    EXPECT_EQ(fields.text("cutMsg"), "<<<<   All is ok   >>>>>");
    EXPECT_FALSE(d.sparGcode.empty());

    // Default geometry. Columns 600 apart; a left wing has its tip on the
    // left column's side: tip face at 100 + 20 from the left column, root
    // face 450 further. On the table the root face starts 50 mm from the
    // origin, the tip face 20 mm further (sweep 150 + 30 - 200 = -20), both
    // 10 mm above the wire's zero.
    const double columns = 600, tipFace = 120, rootFace = 570;
    const Point rootShift{50, 10}, tipShift{70, 10};
    // Trailing edges 10 mm into the block, their middles at the reference
    // height 20 mm.
    ASSERT_FALSE(d.pRootX.empty());
    ASSERT_FALSE(d.pTipX.empty());
    EXPECT_NEAR(d.pRootX.front(), 10, 1e-9);
    EXPECT_NEAR(d.pTipX.front(), 10, 1e-9);
    EXPECT_NEAR((d.pRootY.front() + d.pRootY.back()) / 2, 20, 1e-9);
    EXPECT_NEAR((d.pTipY.front() + d.pTipY.back()) / 2, 20, 1e-9);
    const double rootIn = d.pRootY.front(), rootOut = d.pRootY.back();
    const double tipIn = d.pTipY.front(), tipOut = d.pTipY.back();

    // Kerf offset: half the kerf width on the foam's line through (1 mm/s,
    // 1.5 mm) and (2 mm/s, 0.8 mm). In each pair of sections the longer side
    // runs at 2 mm/s, the other proportionally slower.
    const auto kerfAt = [](double speed) { return (1.5 - 0.7 * (speed - 1)) / 2; };
    const auto shorterKerf = [&](double a, double b) { return kerfAt(2 * std::min(a, b) / std::max(a, b)); };
    // The profiles: the tip, three quarters as long, gets the wider kerf.
    const double rootKerf = kerfAt(2);
    const double tipKerf = shorterKerf(arcLength(d.pRootX, d.pRootY), arcLength(d.pTipX, d.pTipY));
    EXPECT_NEAR(tipKerf, 0.575, 1e-3);
    // The exits from the notch tops to the trailing faces.
    const double rootExit = d.pRootX.back() - 0.8, tipExit = d.pTipX.back() - 0.8;
    const double rootExitKerf = rootExit >= tipExit ? kerfAt(2) : shorterKerf(rootExit, tipExit);
    const double tipExitKerf = tipExit >= rootExit ? kerfAt(2) : shorterKerf(rootExit, tipExit);

    const std::vector<test::Move> moves = test::programMoves(d.gcode);
    ASSERT_GE(moves.size(), 6u);
    const std::size_t cuts =
        static_cast<std::size_t>(std::count_if(moves.begin(), moves.end(), [](const test::Move& m) { return m.cut; }));
    EXPECT_EQ(cuts, d.wireRX.size() - 5);
    EXPECT_EQ(cuts, moves.size() - 4);
    EXPECT_FALSE(moves[0].cut || moves[1].cut || moves[moves.size() - 2].cut || moves.back().cut);

    const auto onFace = [&](const test::Move& m, double z, Point shift) {
        return Point{m.gx + (m.dx - m.gx) * z / columns - shift.x, m.gy + (m.dy - m.gy) * z / columns - shift.y};
    };
    const auto expectFace = [](Point got, Point want, const char* what) {
        EXPECT_NEAR(got.x, want.x, 2e-4) << what;
        EXPECT_NEAR(got.y, want.y, 2e-4) << what;
    };
    // Up from the origin to the entry height (0.4 mm above the level entry
    // on both faces: both entries are 10 mm long), across to 1 mm before
    // the block.
    expectFace(onFace(moves[0], rootFace, rootShift), {-50, rootIn + 0.4}, "root, first rapid");
    expectFace(onFace(moves[0], tipFace, tipShift), {-70, tipIn + 0.4}, "tip, first rapid");
    expectFace(onFace(moves[1], rootFace, rootShift), {-1, rootIn + 0.4}, "root, second rapid");
    expectFace(onFace(moves[1], tipFace, tipShift), {-1, tipIn + 0.4}, "tip, second rapid");
    // The cut ends 1 mm beyond the trailing face, below the level exit by
    // its kerf.
    const test::Move& lastCut = moves[moves.size() - 3];
    expectFace(onFace(lastCut, rootFace, rootShift), {-1, rootOut - rootExitKerf}, "root, last cut");
    expectFace(onFace(lastCut, tipFace, tipShift), {-1, tipOut - tipExitKerf}, "tip, last cut");
    const test::Move& home = moves.back();
    EXPECT_EQ(home.gx, 0);
    EXPECT_EQ(home.gy, 0);
    EXPECT_EQ(home.dx, 0);
    EXPECT_EQ(home.dy, 0);

    const std::vector<Point> rootWay = wireWay(d.pRootX, d.pRootY);
    const std::vector<Point> tipWay = wireWay(d.pTipX, d.pTipY);
    std::vector<Point> rootCut, tipCut;
    for (std::size_t i = 1; i + 2 < moves.size(); ++i) {
        const test::Move& m = moves[i];
        const Point root = onFace(m, rootFace, rootShift);
        const Point tip = onFace(m, tipFace, tipShift);
        if (i >= 2) {
            rootCut.push_back(root);
            tipCut.push_back(tip);
        }
        if (i < 2 || i + 3 == moves.size())
            continue; // the approach and the final 1 mm beyond the block
        EXPECT_LE(distanceToPolyline(root, rootWay), rootKerf + 0.05) << "root, move " << i;
        EXPECT_LE(distanceToPolyline(tip, tipWay), tipKerf + 0.05) << "tip, move " << i;
        // Outside the foam of the wing, and clear of it by nearly the kerf
        // away from the trailing edge's notch.
        EXPECT_FALSE(inside(root, d.pRootX, d.pRootY)) << "root, move " << i;
        EXPECT_FALSE(inside(tip, d.pTipX, d.pTipY)) << "tip, move " << i;
        if (root.x > d.pRootX.front() + 1) {
            EXPECT_GE(distanceToPolyline(root, rootWay), rootKerf - 0.05) << "root, move " << i;
        }
        if (tip.x > d.pTipX.front() + 1) {
            EXPECT_GE(distanceToPolyline(tip, tipWay), tipKerf - 0.05) << "tip, move " << i;
        }
    }

    // Every point of each placed profile is passed by the wire.
    const auto passes = [](const std::vector<Point>& cut, Point p, double kerf) {
        return distanceToPolyline(p, cut) <= kerf + 0.05;
    };
    for (std::size_t i = 0; i < d.pRootX.size(); ++i)
        EXPECT_TRUE(passes(rootCut, {d.pRootX[i], d.pRootY[i]}, rootKerf)) << "root point " << i;
    for (std::size_t i = 0; i < d.pTipX.size(); ++i)
        EXPECT_TRUE(passes(tipCut, {d.pTipX[i], d.pTipY[i]}, tipKerf)) << "tip point " << i;

    // Inverse-time feeds: the longer of the two face moves at 2 mm/s.
    for (std::size_t i = 2; i + 2 < moves.size(); ++i) {
        const double rootMove = std::hypot(onFace(moves[i], rootFace, {}).x - onFace(moves[i - 1], rootFace, {}).x,
                                           onFace(moves[i], rootFace, {}).y - onFace(moves[i - 1], rootFace, {}).y);
        const double tipMove = std::hypot(onFace(moves[i], tipFace, {}).x - onFace(moves[i - 1], tipFace, {}).x,
                                          onFace(moves[i], tipFace, {}).y - onFace(moves[i - 1], tipFace, {}).y);
        const double longer = std::max(rootMove, tipMove);
        ASSERT_GT(longer, 0.1) << "move " << i;
        EXPECT_NEAR(moves[i].feed, 60 * 2 / longer, 60 * 2 / longer * 3e-3) << "move " << i;
    }
    EXPECT_EQ(moves[2].feed, 120); // the 1 mm step into the block
}

TEST_F(Chain, EveryWingOptionGivesACompleteProgram)
{
    struct Case {
        const char* what;
        std::function<void(test::FakeFields&)> set;
    };
    const std::vector<Case> cases = {
        {"defaults", [](auto&) {}},
        {"right wing", [](auto& f) { f.setChecked("rbRightWing", true); }},
        {"both wings", [](auto& f) { f.setChecked("cbCutBoth", true); }},
        {"delta rotation", [](auto& f) { f.setChecked("cbRotDelta", true); }},
        {"delta rotation, both wings, right",
         [](auto& f) {
             f.setChecked("cbRotDelta", true);
             f.setChecked("cbCutBoth", true);
             f.setChecked("rbRightWing", true);
         }},
        {"re-sampled, denser at the leading edge",
         [](auto& f) {
             f.setChecked("cbRefinePoints", true);
             f.setValue("refinePointsNbr", 202);
             f.setValue("refinePointsRepartition", 2);
         }},
        {"covering", [](auto& f) { f.setValue("covering", 1.5); }},
        {"simplified", [](auto& f) { f.setChecked("cbReducePoints", true); }},
        {"shaped",
         [](auto& f) {
             f.setValue("incidenceRoot", 4);
             f.setValue("TEthicknessTip", 1);
             f.setChecked("vInvertTip", true);
             f.setValue("thicknessRoot", 120);
         }},
        {"aligned on the upper sides", [](auto& f) { f.setCurrentIndex("cbAlignProfiles", 2); }},
        {"entry and exit angles",
         [](auto& f) {
             f.setValue("angleInRoot", 20);
             f.setValue("angleOutRoot", -10);
             f.setValue("angleInTip", -15);
             f.setValue("angleOutTip", 30);
         }},
        {"extra cuts", [](auto& f) { f.setPlainText("extraCutCmds", "S;LE;=\nC;LE;=;180;=;10;=;8;="); }},
        {"slow cut", [](auto& f) { f.setValue("vCut", 0.5); }},
        {"table on the right", [](auto& f) { f.setChecked("rbTableToBlockRight", true); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::FakeFields f;
        CoreWindow cw{f};
        c.set(f);
        test::loadProfiles(cw.data, test::naca4("2412", 120), test::naca4("0009", 90));
        calculateAll(cw);
        const WingData& d = cw.data;
        ASSERT_FALSE(d.gcode.empty()) << d.warningMsg;
        const std::size_t n = d.wireRX.size();
        ASSERT_GE(n, 8u);
        for (const Coords* list : {&d.wireRY, &d.wireTX, &d.wireTY, &d.GX, &d.GY, &d.DX, &d.DY, &d.feed})
            EXPECT_THAT(*list, SizeIs(n));
        const std::size_t kept = d.oSimRX.size();
        EXPECT_EQ(n, (f.isChecked("cbCutBoth") ? 2 * kept : kept) + 6);
        const std::vector<test::Move> moves = test::programMoves(d.gcode);
        EXPECT_EQ(moves.size(), n - 1);
        for (std::size_t i = 0; i < moves.size(); ++i) {
            EXPECT_NEAR(moves[i].gx, d.GX[i + 1], 5e-5) << i;
            EXPECT_NEAR(moves[i].dy, d.DY[i + 1], 5e-5) << i;
        }
        const bool warned = !d.warningMsg.empty();
        EXPECT_EQ(f.text("cutMsg"), warned ? d.warningMsg : "<<<<   All is ok   >>>>>");
        EXPECT_EQ(f.textColor("cutMsg"), warned ? (Rgb{255, 0, 0}) : (Rgb{0, 255, 0}));
        EXPECT_FALSE(d.sparGcode.empty());
    }
}

TEST_F(Chain, NothingToCutShowsTheFailureAndKeepsTheSparCut)
{
    struct Case {
        const char* what;
        std::function<void(Chain&)> set;
    };
    const std::vector<Case> cases = {
        {"no profiles", [](Chain& c) { c.load({}, {}); }},
        {"different synchronisation counts",
         [](Chain& c) {
             test::Airfoil tip = test::naca4("0012", 60);
             tip.s[30] = kSyncPoint;
             c.load(test::naca4("2412", 60), tip);
         }},
        {"profile without chord", // the transform fails
         [](Chain& c) {
             c.load({{0.5, 0.5, 0.5}, {0, 0.1, 0}, {4, 0, 4}}, test::naca4("0012", 60));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        load(test::naca4("2412", 60), test::naca4("2412", 60));
        calculateAll(w);
        ASSERT_FALSE(w.data.gcode.empty());

        c.set(*this);
        calculateAll(w);
        EXPECT_EQ(w.data.gcode, "");
        EXPECT_THAT(w.data.pRootX, IsEmpty());
        EXPECT_THAT(w.data.wireRX, IsEmpty());
        EXPECT_THAT(w.data.GX, IsEmpty());
        EXPECT_EQ(fields.text("cutMsg"), kFailure);
        EXPECT_EQ(fields.textColor("cutMsg"), (Rgb{255, 0, 0}));
        EXPECT_FALSE(w.data.sparGcode.empty());
    }
}

TEST_F(Chain, NestedRecalculationEndsAsOneRun)
{
    const test::Airfoil root = test::naca4("2412", 80);
    const test::Airfoil tip = test::naca4("0012", 80);
    load(root, tip);
    fields.setValue("blocLX", 400);
    calculateAll(w);
    const WingData single = w.data;
    const std::string singleMessage = fields.text("cutMsg");

    // The main window recalculates whenever the placement writes a new
    // lateral distance.
    test::FakeFields nestedFields;
    CoreWindow nested{nestedFields};
    test::loadProfiles(nested.data, root, tip);
    int runs = 0;
    nestedFields.onValueChanged = [&](std::string_view name) {
        if (name == "blocToTableLeft" || name == "blocToTableRight") {
            ++runs;
            calculateAll(nested);
        }
    };
    nestedFields.setValue("blocLX", 400);
    EXPECT_EQ(runs, 0);
    calculateAll(nested);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(nested.data.wireRX, single.wireRX);
    EXPECT_EQ(nested.data.wireTY, single.wireTY);
    EXPECT_EQ(nested.data.feed, single.feed);
    EXPECT_EQ(undated(nested.data.gcode), undated(single.gcode));
    EXPECT_EQ(undated(nested.data.sparGcode), undated(single.sparGcode));
    EXPECT_EQ(nestedFields.text("cutMsg"), singleMessage);
}

} // namespace
} // namespace plumex
