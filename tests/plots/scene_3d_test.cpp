// The 3D preview's scene, built from hand-made lists on the form's defaults:
// what each element is, where it lies, which layer it is on, the thinning of
// the delta wing, the guard of the delta rule and the lists left untouched.
#include "plots/scene_3d.hpp"

#include "tests/support/fake_fields.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <limits>
#include <sstream>

namespace plumex::test {
namespace {

using Kind = Element3D::Kind;

struct Scene {
    FakeFields form;
    CoreWindow w{form};
    Axes3D axes;
    SceneFrame frame;

    void draw() { frame = fillScene3D(axes, w); }
    std::vector<const Element3D*> onLayer(int layer) const
    {
        std::vector<const Element3D*> out;
        for (const Element3D& e : axes.elements())
            if (e.layer == layer)
                out.push_back(&e);
        return out;
    }
    int count(Kind kind) const
    {
        int n = 0;
        for (const Element3D& e : axes.elements())
            n += e.kind == kind ? 1 : 0;
        return n;
    }
};

// A wire path of `points` points (3 approach, the cut, 3 return) on both
// faces and both columns, and a small placed profile pair.
void putPath(WingData& d, int points)
{
    for (int i = 0; i < points; ++i) {
        d.wireRX.push_back(100 + i), d.wireRY.push_back(20 + 0.5 * i);
        d.wireTX.push_back(120 + i), d.wireTY.push_back(25 + 0.5 * i);
        d.GX.push_back(90 + i), d.GY.push_back(18 + 0.5 * i);
        d.DX.push_back(130 + i), d.DY.push_back(27 + 0.5 * i);
    }
}

void putProfiles(WingData& d)
{
    d.pRootX = {200, 100, 0, 100, 200};
    d.pRootY = {10, 20, 15, 5, 10};
    d.pTipX = {150, 75, 0, 75, 150};
    d.pTipY = {10, 18, 14, 6, 10};
    d.blocToTableLeadingRoot = 270; // trailing 50 + chord 200 + margins
    d.blocToTableLeadingTip = 245;
    d.blocToTableTrailingTip = 75;
}

bool allFinite(const Axes3D& axes)
{
    for (const Element3D& e : axes.elements())
        for (const Point3& p : e.points)
            if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                return false;
    return true;
}

TEST(Scene3D, AtTheDefaultFieldsTheFrameAndTheMachineAreWhereTheFormSays)
{
    Scene s;
    s.draw();
    EXPECT_DOUBLE_EQ(s.frame.W, 560);
    EXPECT_DOUBLE_EQ(s.frame.cMaxY, 500);
    EXPECT_DOUBLE_EQ(s.frame.cMaxZ, 400);

    // Nothing placed: the table, the five machine axes and the block only.
    ASSERT_EQ(s.axes.elements().size(), 1u + 5u + 6u);
    const Element3D& table = s.axes.elements()[0];
    EXPECT_EQ(table.kind, Kind::Quad);
    EXPECT_EQ(table.layer, kLayerTable);
    EXPECT_DOUBLE_EQ(table.opacity, 0.2);
    EXPECT_DOUBLE_EQ(table.points[2].x, 500);
    EXPECT_DOUBLE_EQ(table.points[2].y, 560);

    const auto axes = s.onLayer(kLayerMachineAxes);
    ASSERT_EQ(axes.size(), 5u);
    // yLeft -20 and yRight 580: the column planes lie outside the table.
    EXPECT_DOUBLE_EQ(axes[0]->points[0].y, -20);
    EXPECT_DOUBLE_EQ(axes[0]->points[1].x, 500);
    EXPECT_DOUBLE_EQ(axes[1]->points[1].z, 400);
    EXPECT_EQ(axes[2]->style, LineStyle::Dotted);
    EXPECT_DOUBLE_EQ(axes[2]->points[1].y, 580);
    EXPECT_DOUBLE_EQ(axes[4]->points[0].y, 580);
    for (const Element3D* a : axes)
        EXPECT_EQ(a->colour, QColor(0, 0, 0));

    // The view: reversed x, the frame's ranges, hidden axes.
    setSceneView(s.axes, s.frame, 40, 50);
    EXPECT_TRUE(s.axes.inverted(Axes3D::X));
    EXPECT_EQ(s.axes.bounds(Axes3D::X), std::make_pair(0.0, 500.0));
    EXPECT_EQ(s.axes.bounds(Axes3D::Y), std::make_pair(0.0, 560.0));
    EXPECT_EQ(s.axes.bounds(Axes3D::Z), std::make_pair(0.0, 400.0));
    EXPECT_FALSE(s.axes.axesVisible());
    // Twice in a row: still reversed (a setting, not a toggle).
    setSceneView(s.axes, s.frame, 40, 50);
    EXPECT_TRUE(s.axes.inverted(Axes3D::X));
}

TEST(Scene3D, EightPathPointsGiveOneQuadAndSevenNone)
{
    struct Case {
        int points;
        int triangles;
    };
    for (const Case c : {Case{7, 0}, Case{8, 2}, Case{9, 4}, Case{3, 0}}) {
        Scene s;
        putPath(s.w.data, c.points);
        s.draw();
        EXPECT_EQ(static_cast<int>(s.onLayer(kLayerWing).size()), c.triangles) << c.points << " points";
        EXPECT_EQ(s.count(Kind::Triangle), c.triangles);
        // One wire line per point, from column to column.
        const auto wires = s.onLayer(kLayerWires);
        ASSERT_EQ(static_cast<int>(wires.size()), c.points);
        EXPECT_DOUBLE_EQ(wires[0]->points[0].y, -20);
        EXPECT_DOUBLE_EQ(wires[0]->points[1].y, 580);
        EXPECT_EQ(wires[0]->colour, QColor(255, 215, 0));
    }
}

TEST(Scene3D, TheFlatQuadJoinsRootAndTipFaces)
{
    Scene s;
    putPath(s.w.data, 8);
    s.draw();
    const auto wing = s.onLayer(kLayerWing);
    ASSERT_EQ(wing.size(), 2u);
    // Left wing at the defaults: the root on the right column's side, at
    // y 100 + 450, the tip face at y 100.
    const Element3D& abc = *wing[0];
    EXPECT_DOUBLE_EQ(abc.points[0].x, 103); // root point 3
    EXPECT_DOUBLE_EQ(abc.points[0].y, 550);
    EXPECT_DOUBLE_EQ(abc.points[1].x, 123); // tip point 3
    EXPECT_DOUBLE_EQ(abc.points[1].y, 100);
    EXPECT_NEAR(abc.points[2].x, 124, 1e-7); // tip point 4
    EXPECT_EQ(abc.colour, QColor(173, 255, 47));
    EXPECT_DOUBLE_EQ(abc.opacity, 0.8);
    EXPECT_DOUBLE_EQ(abc.edgeWidth, 0.0);
    // The second triangle closes the quad at root point 4.
    EXPECT_NEAR(wing[1]->points[2].x, 104, 1e-7);
    EXPECT_DOUBLE_EQ(wing[1]->points[2].y, 550);
}

TEST(Scene3D, TheWingSideDecidesWhichFaceIsTheRoot)
{
    Scene s;
    BlockCorners c = blockCorners(s.w);
    EXPECT_DOUBLE_EQ(c.y1, 550);
    EXPECT_DOUBLE_EQ(c.y4, 550);
    EXPECT_DOUBLE_EQ(c.y2, 100);
    EXPECT_DOUBLE_EQ(c.y3, 100);
    s.form.setChecked("rbRightWing", true);
    c = blockCorners(s.w);
    EXPECT_DOUBLE_EQ(c.y1, 100);
    EXPECT_DOUBLE_EQ(c.y4, 100);
    EXPECT_DOUBLE_EQ(c.y2, 550);
    EXPECT_DOUBLE_EQ(c.y3, 550);
    // Delta rotation, right wing: the corners of the slanted block.
    s.w.data.sinRot = 0.2, s.w.data.cosRot = std::sqrt(0.96);
    c = blockCorners(s.w);
    EXPECT_DOUBLE_EQ(c.y2, 100 + 450 / std::sqrt(0.96));
    EXPECT_DOUBLE_EQ(c.y3, 100 + 450 / std::sqrt(0.96) + 150 * 0.2);
    EXPECT_DOUBLE_EQ(c.y4, 100 + 200 * 0.2);
}

TEST(Scene3D, CuttingBothWingsDoublesTheBlockAndSkipsTheJunction)
{
    Scene s;
    s.form.setChecked("cbCutBoth", true);
    putPath(s.w.data, 20); // n = 16: quads 3..15, the junction 8, 9, 10 left out
    s.draw();
    EXPECT_EQ(s.onLayer(kLayerWing).size(), 2u * (13 - 3));
    const auto block = s.onLayer(kLayerBlock);
    ASSERT_EQ(block.size(), 6u);
    // Block top at hOffset + 2 * blocHZ = 10 + 100.
    EXPECT_DOUBLE_EQ(block[0]->points[0].z, 10);
    EXPECT_DOUBLE_EQ(block[1]->points[0].z, 110);
    EXPECT_DOUBLE_EQ(block[2]->points[1].z, 110);
    for (const Element3D* quad : s.onLayer(kLayerWing))
        EXPECT_FALSE(quad->points[0].x >= 108 && quad->points[0].x <= 110) << quad->points[0].x;
}

TEST(Scene3D, ProfilesAndPathsLieInTheirPlanesOnTheirLayers)
{
    Scene s;
    putProfiles(s.w.data);
    s.draw();
    // Profiles placed, no wire path: profiles and block only.
    EXPECT_TRUE(s.onLayer(kLayerWires).empty());
    EXPECT_TRUE(s.onLayer(kLayerWing).empty());
    EXPECT_TRUE(s.onLayer(kLayerColumnPaths).empty());
    auto profiles = s.onLayer(kLayerProfiles);
    ASSERT_EQ(profiles.size(), 2u);
    // Root at x + xTR (50), y1, y + hOffset (10); tip at x + xTT without delta.
    EXPECT_DOUBLE_EQ(profiles[0]->points[0].x, 250);
    EXPECT_DOUBLE_EQ(profiles[0]->points[0].y, 550);
    EXPECT_DOUBLE_EQ(profiles[0]->points[0].z, 20);
    EXPECT_DOUBLE_EQ(profiles[1]->points[0].x, 225);
    EXPECT_DOUBLE_EQ(profiles[1]->points[0].y, 100);
    EXPECT_EQ(profiles[0]->colour, QColor(0, 0, 255));

    putPath(s.w.data, 10);
    s.draw();
    profiles = s.onLayer(kLayerProfiles);
    ASSERT_EQ(profiles.size(), 4u);
    EXPECT_EQ(profiles[2]->colour, QColor(0, 128, 0));
    EXPECT_DOUBLE_EQ(profiles[3]->points[0].y, 100);
    const auto columns = s.onLayer(kLayerColumnPaths);
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_DOUBLE_EQ(columns[0]->points[0].y, -20);
    EXPECT_DOUBLE_EQ(columns[1]->points[0].y, 580);
    // The painting order is the stack: table, wires, wing, profiles, block,
    // column paths, machine axes.
    const std::vector<std::size_t> order = s.axes.paintOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_LE(s.axes.elements()[order[i - 1]].layer, s.axes.elements()[order[i]].layer);
}

TEST(Scene3D, ThinningToleranceFollowsTheLeftColumnsSpread)
{
    EXPECT_DOUBLE_EQ(thinningTolerance({50, 450, 200}), 0.02);
    EXPECT_DOUBLE_EQ(thinningTolerance({}), 0.0);
}

TEST(Scene3D, TheDeltaWingIsThinnedOnCopiesAndTheWindowsListsStayWhole)
{
    Scene s;
    s.form.setChecked("cbRotDelta", true);
    WingData& d = s.w.data;
    putProfiles(d);
    // 2,000 points along straight lines: only every 20th index and the ends
    // are kept.
    const int points = 2000;
    for (int i = 0; i < points; ++i) {
        const double t = i / double(points - 1);
        d.GX.push_back(400 * t), d.GY.push_back(20 + 100 * t);
        d.DX.push_back(380 * t), d.DY.push_back(25 + 90 * t);
        d.wireRX.push_back(390 * t), d.wireRY.push_back(22 + 95 * t);
        d.wireTX.push_back(385 * t), d.wireTY.push_back(24 + 92 * t);
    }
    d.sinRot = 0.2, d.cosRot = std::sqrt(1 - 0.04);
    const WingData before = d;
    s.draw();
    const SceneLists thinned = sceneLists(d, true);
    EXPECT_EQ(thinned.GX.size(), 101u);
    EXPECT_EQ(thinned.wireTY.size(), thinned.GX.size());
    EXPECT_EQ(s.onLayer(kLayerWires).size(), thinned.GX.size());
    // The window's twelve lists hold all their points, unchanged.
    for (const auto member : {&WingData::GX, &WingData::GY, &WingData::DX, &WingData::DY, &WingData::wireRX,
                              &WingData::wireRY, &WingData::wireTX, &WingData::wireTY, &WingData::pRootX,
                              &WingData::pRootY, &WingData::pTipX, &WingData::pTipY})
        EXPECT_EQ(d.*member, before.*member);
    EXPECT_EQ(sceneLists(d, false).GX.size(), 2000u);
    // With delta rotation the tip profile starts at the root's trailing x.
    EXPECT_DOUBLE_EQ(s.onLayer(kLayerProfiles)[1]->points[2].x, 50);
}

TEST(Scene3D, DeltaRuleWithTheTrailingSideAcrossTheWirePlacesThePointWithoutDividing)
{
    // Right wing, delta: root face from (xTR 50, y4) to (xLR 270, y1), tip
    // face from (xTT, y3) to (xLT, y2). xTT equal to xTR: the trailing side
    // has no slope.
    BlockCorners c;
    c.xTR = 50, c.xLR = 270, c.xTT = 50, c.xLT = 200;
    c.y1 = 100, c.y4 = 140, c.y2 = 560, c.y3 = 590;
    for (double x : {50.0, 30.0, -10.0}) {
        const double y = deltaTipY(x, c);
        EXPECT_TRUE(std::isfinite(y)) << x;
        EXPECT_DOUBLE_EQ(y, c.y3) << x;
    }
    // Beyond xTT the tip face; with a sloped trailing side, its line.
    EXPECT_NEAR(deltaTipY(200, c), 560, 1e-7);
    c.xTT = 70;
    EXPECT_DOUBLE_EQ(deltaTipY(60, c), 590 - 10 * (590 - 140) / 20.0);
    EXPECT_DOUBLE_EQ(deltaTipY(70, c), 590); // exactly xTT: the trailing side
    EXPECT_NEAR(deltaRootY(270, c), 100, 1e-7);
    EXPECT_NEAR(deltaRootY(50, c), 140, 1e-7);

    // The whole scene: the tip's trailing corner on the root's trailing x,
    // tip points at that x; every vertex finite, every quad drawn.
    Scene s;
    s.form.setChecked("cbRotDelta", true);
    s.form.setChecked("rbRightWing", true);
    WingData& d = s.w.data;
    putProfiles(d);
    d.sinRot = 0.1, d.cosRot = std::sqrt(0.99);
    d.blocToTableLeadingRoot = 270, d.blocToTableLeadingTip = 200, d.blocToTableTrailingTip = 50;
    putPath(d, 12);
    for (double& x : d.wireTX)
        x = 50; // on the trailing side
    // No axis positions: the wire paths are drawn as they are, unthinned.
    d.GX.clear(), d.GY.clear(), d.DX.clear(), d.DY.clear();
    s.draw();
    EXPECT_EQ(s.onLayer(kLayerWing).size(), 2u * 5);
    EXPECT_TRUE(allFinite(s.axes));
    const BlockCorners corners = blockCorners(s.w);
    EXPECT_DOUBLE_EQ(s.onLayer(kLayerWing)[0]->points[1].y, corners.y3);
}

TEST(Scene3D, NoPointThatIsNoFiniteNumberReachesTheCanvas)
{
    Scene s;
    WingData& d = s.w.data;
    putPath(d, 12);
    putProfiles(d);
    d.wireRY[5] = std::numeric_limits<double>::quiet_NaN();
    d.GX[2] = std::numeric_limits<double>::infinity();
    d.pTipY[1] = std::numeric_limits<double>::quiet_NaN();
    s.draw();
    EXPECT_TRUE(allFinite(s.axes));
    // The quads that touch root point 5 (4 and 5) and the wire at 2 are left
    // out, so are the root-face path and the tip profile; the rest is there.
    EXPECT_EQ(s.onLayer(kLayerWing).size(), 2u * (5 - 2));
    EXPECT_EQ(s.onLayer(kLayerWires).size(), 11u);
    EXPECT_EQ(s.onLayer(kLayerBlock).size(), 6u);
}

TEST(Scene3D, AFailureInTheWireStretchKeepsWhatWasDrawnAndTheBlock)
{
    Scene s;
    WingData& d = s.w.data;
    putPath(d, 10);
    putProfiles(d);
    d.DX.resize(4); // the right column's path is shorter than the left one's
    d.debugZeq = true;
    std::ostringstream out;
    std::streambuf* old = std::cout.rdbuf(out.rdbuf());
    s.draw();
    std::cout.rdbuf(old);
    EXPECT_EQ(s.onLayer(kLayerWires).size(), 4u);
    EXPECT_TRUE(s.onLayer(kLayerWing).empty());
    EXPECT_TRUE(s.onLayer(kLayerProfiles).empty());
    EXPECT_EQ(s.onLayer(kLayerBlock).size(), 6u);
    EXPECT_EQ(out.str().rfind("Error : ", 0), 0u) << out.str();

    // Without the debug trace nothing is written.
    d.debugZeq = false;
    std::ostringstream quiet;
    old = std::cout.rdbuf(quiet.rdbuf());
    s.draw();
    std::cout.rdbuf(old);
    EXPECT_TRUE(quiet.str().empty());
}

} // namespace
} // namespace plumex::test
