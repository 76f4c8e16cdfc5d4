#include "shaping/transform.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/edge_finders.hpp"
#include "shaping/offset_curve.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/load_profiles.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::Pointwise;

using Profile = CodedProfile;

class Transform : public ::testing::Test {
protected:
    test::FakeFields form;
    CoreWindow w{form};

    void load(const Profile& root, const Profile& tip) { test::loadProfiles(w.data, root, tip); }
    void loadBoth(const Profile& p) { load(p, p); }

    static Profile naca(int points = 160) { return test::naca4("2412", points); }

    bool allEmpty() const
    {
        const WingData& d = w.data;
        return d.tRootX.empty() && d.tRootY.empty() && d.tRootS.empty() && d.tTipX.empty() && d.tTipY.empty()
            && d.tTipS.empty();
    }
};

bool allFinite(const Coords& v)
{
    return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

TEST_F(Transform, RunsOnlyWithBothProfilesAndEqualSyncCounts)
{
    Profile three = naca();
    three.s[80] = kSyncPoint;
    Profile four = three;
    four.s[40] = kSyncPoint;
    const Profile none{};
    struct Case {
        const Profile& root;
        const Profile& tip;
    };
    for (const Case& c : {Case{three, four}, Case{four, three}, Case{none, three}, Case{three, none}}) {
        w.data.tRootX = {1}, w.data.tRootY = {1}, w.data.tRootS = {4};
        w.data.tTipX = {1}, w.data.tTipY = {1}, w.data.tTipS = {4};
        form.setChecked("cbRefinePoints", true);
        form.setValue("covering", 1);
        load(c.root, c.tip);
        applyTransform(w);
        EXPECT_TRUE(allEmpty());
    }
    // The loaded lists are never touched.
    EXPECT_EQ(w.data.oRootS, three.s);
}

TEST_F(Transform, AllOptionsOffScalesToTheChordReversedAndCentredOnTheTrailingEdge)
{
    const Profile root{{1, 0.5, 0, 0.5, 1}, {0.03, 0.06, 0, -0.04, 0.01}, {4, 0, 0, 0, 4}};
    const Profile tip{{1.5, 0.5, 1.0, 1.5}, {0.2, 0.1, -0.1, 0}, {4, 0, 0, 4}};
    load(root, tip);
    applyTransform(w);
    const WingData& d = w.data;
    // Root: extent 1, chord 200; the middle of the trailing edge is Y 0.02.
    EXPECT_THAT(d.tRootX, Pointwise(DoubleNear(1e-12), Coords{0, 100, 200, 100, 0}));
    EXPECT_THAT(d.tRootY, Pointwise(DoubleNear(1e-12), Coords{2, 8, -4, -12, -2}));
    EXPECT_EQ(d.tRootS, root.s);
    // Tip: extent 1 too, chord 150; X measured back from the first point.
    EXPECT_THAT(d.tTipX, Pointwise(DoubleNear(1e-12), Coords{0, 150, 75, 0}));
    EXPECT_THAT(d.tTipY, Pointwise(DoubleNear(1e-12), Coords{15, 0, -30, -15}));
    EXPECT_EQ(d.tTipS, tip.s);
}

// A profile whose highest and lowest values are each held by two points.
const Profile kTiedExtremes{{1, 0.8, 0.6, 0.4, 0.0, 0.4, 0.6, 0.8, 1},
                            {0, 0.05, 0.05, 0.03, 0, -0.03, -0.05, -0.05, 0},
                            {4, 0, 0, 0, 0, 0, 0, 0, 4}};

TEST_F(Transform, AddedTrailingEdgeThicknessStartsAtTheFirstExtremeAndDiffersAtTheTip)
{
    loadBoth(kTiedExtremes);
    form.setValue("cRoot", 200);
    form.setValue("cTip", 200);
    form.setValue("TEthicknessRoot", 2);
    form.setValue("TEthicknessTip", 2);
    applyTransform(w);
    // k = 2 / 2 / 200 chord units = 1 mm once scaled. The highest point is
    // index 1 (not 2): only index 0 rises. The lowest is index 6 (not 7).
    // The root's lower run starts at index 8, the tip's at index 7.
    const double tipShare = std::pow(0.5, 1.3);
    EXPECT_THAT(w.data.tRootY, Pointwise(DoubleNear(1e-9), Coords{1, 10, 10, 6, 0, -6, -10, -10, -1}));
    EXPECT_THAT(w.data.tTipY, Pointwise(DoubleNear(1e-9), Coords{1, 10, 10, 6, 0, -6, -10, -10 - tipShare, -1}));
    // The trailing edge opens by the added thickness.
    EXPECT_NEAR(w.data.tRootY.front() - w.data.tRootY.back(), 2.0, 1e-9);
}

TEST_F(Transform, AddedTrailingEdgeThicknessLeavesPointsWithoutADefinedShareInPlace)
{
    struct Case {
        const char* what;
        Profile p;
        double tipDrop; // mm at the tip's last point
    };
    const Case cases[] = {
        // Point 0 lies nearer the leading edge than the highest point.
        {"negative base", {{0.2, 0.6, 0.0, 0.6, 1.0}, {0.01, 0.05, 0, -0.05, -0.01}, {4, 0, 0, 0, 4}}, 2.0},
        // The highest point lies at X = 1 with a point before it.
        {"extreme at X 1",
         {{0.9, 1.0, 0.0, 0.5, 0.9}, {0.01, 0.05, 0, -0.05, -0.01}, {4, 0, 0, 0, 4}},
         2.0 * std::pow(0.8, 1.3)},
    };
    // At the root every point of these profiles is either without a share or
    // before the root's lower run: the root stays as it was; the tip's last
    // point still drops (half of 4 mm at full share).
    for (const Case& c : cases) {
        loadBoth(c.p);
        form.setValue("TEthicknessRoot", 0);
        form.setValue("TEthicknessTip", 0);
        applyTransform(w);
        const Coords untouched = w.data.tRootY;
        const Coords untouchedTip = w.data.tTipY;
        form.setValue("TEthicknessRoot", 4);
        form.setValue("TEthicknessTip", 4);
        applyTransform(w);
        EXPECT_EQ(w.data.tRootY, untouched) << c.what;
        EXPECT_TRUE(allFinite(w.data.tTipY)) << c.what;
        EXPECT_NEAR(w.data.tTipY.front() - w.data.tTipY.back(), untouchedTip.front() - untouchedTip.back() + c.tipDrop,
                    1e-9)
            << c.what;
    }
}

TEST_F(Transform, MirrorComesBeforeTheClockwiseRotation)
{
    // Rotated clockwise by 90 degrees about the bounding-box centre, then
    // scaled so that the horizontal extent is the chord.
    const Profile p{{1, 0, 1}, {0.1, 0, -0.3}, {4, 4, 0}};
    struct Case {
        bool invert;
        Coords x, y;
        Codes s;
    };
    const Case cases[] = {
        {false, {0, 50, 200}, {0, 500, 0}, {4, 4, 0}},
        {true, {0, 150, 200}, {0, 500, 0}, {0, 4, 4}},
    };
    for (const Case& c : cases) {
        loadBoth(p);
        form.setChecked("vInvertRoot", c.invert);
        form.setValue("incidenceRoot", 90);
        applyTransform(w);
        EXPECT_THAT(w.data.tRootX, Pointwise(DoubleNear(1e-9), c.x)) << c.invert;
        EXPECT_THAT(w.data.tRootY, Pointwise(DoubleNear(1e-9), c.y)) << c.invert;
        EXPECT_EQ(w.data.tRootS, c.s);
    }
}

TEST_F(Transform, PositiveIncidenceRaisesTheLeadingEdgeAndKeepsTheChordAsExtent)
{
    loadBoth(naca());
    form.setChecked("vInvertRoot", true);
    form.setValue("incidenceRoot", 5);
    applyTransform(w);
    const WingData& d = w.data;
    const auto [minX, maxX] = std::minmax_element(d.tRootX.begin(), d.tRootX.end());
    EXPECT_NEAR(*maxX - *minX, 200.0, 1e-9);
    // Clockwise with the leading edge on the left: the nose comes up by
    // about sin 5 degrees of the chord.
    const double noseHeight = d.tRootY[static_cast<std::size_t>(findLE(d.tRootX))];
    EXPECT_NEAR(noseHeight, 200 * std::sin(5 * M_PI / 180), 2.0);
    // The untouched tip keeps its nose at the trailing-edge height.
    EXPECT_NEAR(d.tTipY[static_cast<std::size_t>(findLE(d.tTipX))], 0.0, 0.2);
}

TEST_F(Transform, CoveringKeepsSyncPointsOnlyAtTheEndsTheLeadingEdgeAndSmallestX)
{
    Profile p = naca();
    p.s[40] = kSyncPoint;
    p.s[80] = kSyncPoint;
    p.s[120] = kSyncPoint;
    loadBoth(p);
    form.setValue("covering", 1);
    applyTransform(w);
    struct Side {
        const Coords& x;
        const Coords& y;
        const Codes& s;
        double chord;
    };
    for (const auto& [x, y, s, chord] : {Side{w.data.tRootX, w.data.tRootY, w.data.tRootS, 200},
                                         Side{w.data.tTipX, w.data.tTipY, w.data.tTipS, 150}}) {
        ASSERT_GT(x.size(), 20u);
        ASSERT_EQ(y.size(), x.size());
        ASSERT_EQ(s.size(), x.size());
        const auto le = static_cast<std::size_t>(findLE(x));
        const auto smallest = static_cast<std::size_t>(std::min_element(x.begin(), x.end()) - x.begin());
        for (std::size_t i = 0; i < s.size(); ++i) {
            const bool marked = i == 0 || i + 1 == s.size() || i == le || i == smallest;
            EXPECT_EQ(s[i], marked ? kSyncPoint : kPlainPoint) << i;
        }
        // Same direction as the input: from the upper side near the trailing
        // edge over the leading edge to the lower side (where the trailing
        // edge is thinner than twice the covering, both ends meet).
        EXPECT_LT(x.front(), 0.05 * chord);
        EXPECT_LT(x.back(), 0.05 * chord);
        EXPECT_GT(le, 10u);
        EXPECT_LT(le, x.size() - 10);
        EXPECT_GT(y[le / 2], 0.0);
        EXPECT_LT(y[le + (x.size() - le) / 2], y[le / 2]);
        // One covering thickness inside: the nose moves back by 1 mm.
        EXPECT_NEAR(x[le], chord - 1, 0.05);
    }
}

TEST_F(Transform, CoveringThickerThanTheProfileLeavesEmptyProfiles)
{
    loadBoth(naca());
    form.setValue("cRoot", 10); // 1.2 mm thick
    form.setValue("cTip", 10);
    form.setValue("covering", 5);
    form.setChecked("cbRefinePoints", true);
    applyTransform(w);
    EXPECT_TRUE(allEmpty());
}

TEST_F(Transform, UndefinedInputsGiveTheCalculationErrorOrFiniteProfiles)
{
    // No X extent: nothing to scale to the chord.
    loadBoth({{0.5, 0.5, 0.5}, {0.1, 0, -0.1}, {4, 0, 4}});
    EXPECT_THROW(applyTransform(w), CalcError);
    // A single point rotates about itself, then has no extent either.
    loadBoth({{0.5}, {0.1}, {4}});
    form.setValue("incidenceRoot", 10);
    EXPECT_THROW(applyTransform(w), CalcError);
    EXPECT_THROW(normaliseArrayProfil({}, {}, 200), CalcError);
}

TEST(ApplyOffset, OffsetLiesRightOfTheDirectionOfTravelAndRunsTheSameWay)
{
    struct Case {
        Coords x, y;
        double d;
        Coords ex, ey;
    };
    const Case cases[] = {
        {{0, 10}, {0, 0}, 1, {0, 10}, {-1, -1}},
        {{0, 10}, {0, 0}, -1, {0, 10}, {1, 1}},
        {{10, 0}, {0, 0}, 1, {10, 0}, {1, 1}},
        // A clockwise box: the right side is the inside; mitre corners.
        {{0, 0, 4, 4}, {0, 4, 4, 0}, 1, {1, 1, 3, 3}, {0, 3, 3, 0}},
    };
    for (const Case& c : cases) {
        const XYProfile o = applyOffset(c.x, c.y, c.d);
        EXPECT_THAT(o.x, Pointwise(DoubleNear(1e-9), c.ex));
        EXPECT_THAT(o.y, Pointwise(DoubleNear(1e-9), c.ey));
    }
}

TEST(ApplyOffset, FewerThanTwoPointsGiveNothing)
{
    EXPECT_TRUE(applyOffset({}, {}, 1).x.empty());
    const XYProfile one = applyOffset({1}, {2}, 1);
    EXPECT_TRUE(one.x.empty());
    EXPECT_TRUE(one.y.empty());
}

} // namespace
} // namespace plumex
