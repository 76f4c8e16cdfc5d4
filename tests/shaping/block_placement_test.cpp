/*
 * Checks where the block and the root and tip profiles end up on the table: distances, heights,
 * the fields written back to the form and the placed point lists. The fixture loads one airfoil
 * for both sides; a test then usually changes fields of a fake form and recalculates. A
 * recalculation first transforms the profiles, then reads the transformed t lists and the form to
 * fill the p lists and distances in the window's data. Besides plain and delta wings, the cases
 * cover a failing rotation, absent transformed profiles and a recalculation started from within
 * another.
 */
#include "shaping/block_placement.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/transform.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/load_profiles.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::Pointwise;

class BlockPlacement : public ::testing::Test {
protected:
    test::FakeFields form;
    CoreWindow w{form};

    void SetUp() override
    {
        const test::Airfoil a = test::naca4("2412", 160);
        test::loadProfiles(w.data, a, a);
    }

    // One recalculation as the main window's block handler runs it.
    void recalculate()
    {
        // The order matters: the placing works on the transformed lists that this call fills.
        applyTransform(w);
        setProfilesInBloc(w);
    }

    bool placedEmpty() const
    {
        // The S lists count too, so a profile that is only partly cleared does not pass as empty.
        const WingData& d = w.data;
        return d.pRootX.empty() && d.pRootY.empty() && d.pRootS.empty() && d.pTipX.empty() && d.pTipY.empty()
            && d.pTipS.empty();
    }
};

// Shifts each element by a single addition. Tests compare the result exactly, so the placement has
// to apply the same offset without further rounding.
Coords plus(const Coords& v, double by)
{
    Coords out;
    for (double a : v)
        out.push_back(a + by);
    return out;
}

TEST_F(BlockPlacement, DefaultFieldsPlaceTheBlockAndTheProfiles)
{
    recalculate();
    const WingData& d = w.data;
    // With chords 200 and 150 and a leading offset of 30, fTrailing is 30 + 150 - 200 = -20; the
    // right distance is 560 - 450 - 100 = 10. The tip's trailing distance is 50 + 20 = 70, the
    // root's leading one 50 + 200 + 15 = 265 and the tip's 30 less.
    EXPECT_EQ(form.value("fTrailing"), -20.0);
    EXPECT_EQ(form.value("blocToTableRight"), 10.0);
    EXPECT_EQ(form.value("blocToTableLeft"), 100.0);
    EXPECT_EQ(d.blocToTableTrailingTip, 70.0);
    EXPECT_EQ(d.blocToTableLeadingRoot, 265.0);
    EXPECT_EQ(d.blocToTableLeadingTip, 235.0);
    EXPECT_EQ(d.rotBlock, 0.0);
    EXPECT_EQ(d.sinRot, 0.0);
    EXPECT_EQ(d.cosRot, 1.0);
    EXPECT_EQ(d.newSpan, 450.0);
    EXPECT_EQ(d.pRootX, plus(d.tRootX, 10));
    EXPECT_EQ(d.pTipX, plus(d.tTipX, 10));
    // "trailing edges" at 20 mm: the transformed Y is 0 there.
    EXPECT_EQ(d.pRootY, plus(d.tRootY, 20));
    EXPECT_EQ(d.pRootS, d.tRootS);
    EXPECT_EQ(d.pTipS, d.tTipS);
    // The fields are written through the form, as the form holds them.
    EXPECT_THAT(form.writes, ::testing::ElementsAre("fTrailing=-20.0", "blocToTableRight=10.0"));
}

TEST_F(BlockPlacement, EveryHeightReferencePutsItsPointAtTheGivenHeight)
{
    // The two sides get different heights, so that a mix-up of root and tip shows.
    form.setValue("hProfileRoot", 20);
    form.setValue("hProfileTip", 35);
    form.setValue("blocHZ", 60);
    // The order serves twice, as the index in the combo box and as the index into reference below.
    enum Ref { Trailing, Leading, Upper, Lower };
    for (int ref : {Trailing, Leading, Upper, Lower}) {
        form.setCurrentIndex("cbAlignProfiles", ref);
        recalculate();
        const WingData& d = w.data;
        struct Side {
            const Coords& x;
            const Coords& y;
            double height;
            double hTrailing, hLeading, hMax, hMin;
        };
        for (const Side& s : {Side{d.pRootX, d.pRootY, 20, d.hTrailingRoot, d.hLeadingRoot, d.hMaxRoot, d.hMinRoot},
                              Side{d.pTipX, d.pTipY, 35, d.hTrailingTip, d.hLeadingTip, d.hMaxTip, d.hMinTip}}) {
            // The lists start and end at the trailing edge, so its height is the mean of the first
            // and last points. The leading edge is the point of largest X.
            const double trailing = (s.y.front() + s.y.back()) / 2;
            const double leading =
                s.y[static_cast<std::size_t>(std::max_element(s.x.begin(), s.x.end()) - s.x.begin())];
            const double highest = *std::max_element(s.y.begin(), s.y.end());
            const double lowest = *std::min_element(s.y.begin(), s.y.end());
            const double reference[] = {trailing, leading, highest, lowest};
            EXPECT_NEAR(reference[ref], s.height, 1e-9) << ref;
            EXPECT_NEAR(s.hTrailing, trailing, 1e-9) << ref;
            EXPECT_NEAR(s.hLeading, leading, 1e-9) << ref;
            // hMax is the room left below the block's top at 60, hMin the height above its bottom.
            // With the upper reference the highest points lie at 20 and 35, which leaves 40 at the
            // root and 25 at the tip.
            EXPECT_NEAR(s.hMax, 60 - highest, 1e-9) << ref;
            EXPECT_NEAR(s.hMin, lowest, 1e-9) << ref;
        }
    }
}

TEST_F(BlockPlacement, DeltaWingTurnsTheBlockAndLinesUpTheLeadingFaces)
{
    form.setChecked("cbRotDelta", true);
    recalculate();
    const WingData& d = w.data;
    const double rot = std::atan(30.0 / 450.0);
    EXPECT_DOUBLE_EQ(d.rotBlock, rot);
    EXPECT_EQ(d.span, 450.0);
    EXPECT_EQ(d.sweep, 30.0);
    // The chord plus 15 is now foreshortened by the cosine, which gives about 264.5 at the root.
    // The tip shares that leading distance, and its trailing one is 165 * cos less, about 99.9.
    EXPECT_DOUBLE_EQ(d.blocToTableLeadingRoot, 50 + 215 * std::cos(rot));
    EXPECT_EQ(d.blocToTableLeadingTip, d.blocToTableLeadingRoot);
    EXPECT_DOUBLE_EQ(d.blocToTableTrailingTip, d.blocToTableLeadingRoot - 165 * std::cos(rot));
    // 560 - (450 / cos + 150 sin) - 100 = -0.977, as the field holds it.
    EXPECT_EQ(form.value("blocToTableRight"), -1.0);
    // The span keeps the unrounded value, 451.0 + 9.98. Worked back from the field's -1.0 it would
    // be 461.0, outside this tolerance.
    EXPECT_NEAR(d.newSpan, 460.977, 5e-4);
    EXPECT_GT(d.pRootX.size(), 1501u);
    EXPECT_EQ(d.pRootX.size(), d.pTipX.size());
}

TEST_F(BlockPlacement, FailingRotationEmptiesThePlacedListsButKeepsTheDistances)
{
    form.setChecked("cbRotDelta", true);
    form.setValue("cRoot", 150); // a tip longer than the root cannot be paired
    form.setValue("cTip", 200);
    // A marker value: if it is gone afterwards, the lateral distance was computed although the
    // rotation failed.
    form.setValue("blocToTableRight", 77);
    recalculate();
    const WingData& d = w.data;
    EXPECT_TRUE(placedEmpty());
    EXPECT_FALSE(d.tRootX.empty());
    EXPECT_DOUBLE_EQ(d.blocToTableLeadingRoot, 50 + 165 * std::cos(std::atan(30.0 / 450.0)));
    // The sum is 30 + 200 - 150, as the tip is now the longer chord.
    EXPECT_EQ(form.value("fTrailing"), 80.0);
    EXPECT_NE(form.value("blocToTableRight"), 77.0);
    EXPECT_NEAR(d.hTrailingRoot, 20.0, 1e-9);
}

TEST_F(BlockPlacement, WithoutTransformedProfilesOnlyTheBlockIsPlaced)
{
    w.data.oTipSynchroCount = 3; // the transform does not run
    // Marker values again: the heights need profiles and must stay untouched, while the old placed
    // list below must be cleared. The distances come from the fields alone and equal those of the
    // default case.
    w.data.hTrailingRoot = w.data.hMaxTip = -7;
    w.data.pRootX = {1};
    recalculate();
    EXPECT_TRUE(placedEmpty());
    EXPECT_EQ(form.value("fTrailing"), -20.0);
    EXPECT_EQ(form.value("blocToTableRight"), 10.0);
    EXPECT_EQ(w.data.blocToTableTrailingTip, 70.0);
    EXPECT_EQ(w.data.blocToTableLeadingRoot, 265.0);
    EXPECT_EQ(w.data.blocToTableLeadingTip, 235.0);
    EXPECT_EQ(w.data.hTrailingRoot, -7.0);
    EXPECT_EQ(w.data.hMaxTip, -7.0);
}

TEST_F(BlockPlacement, WrittenFieldsAreHeldAsTheFormHoldsThem)
{
    struct Case {
        // The last value is the entered lateral distance; it goes into the right-hand field when
        // rightEntered is set.
        double cRoot, cTip, fLeading, left;
        bool rightEntered;
        double fTrailing, computedSide, trailingTip;
    };
    // In the first case fTrailing is 0 + 200 - 800 = -600 and the tip's trailing distance 50 + 600
    // = 650. In the second the computed -1390 is held as -150.
    const Case cases[] = {
        // A sweep far beyond -500 is shown and used as it is.
        {800, 200, 0, 100, false, -600, 10, 650},
        // 560 - 450 - 1500 lies below the lateral field's range.
        {200, 150, 30, 1500, false, -20, -150, 70},
        // Entered on the right: the left distance is computed, to one decimal.
        {200, 150.04, 30, 33.33, true, -20, 76.7, 70},
    };
    for (const Case& c : cases) {
        form.setValue("cRoot", c.cRoot);
        form.setValue("cTip", c.cTip);
        form.setValue("fLeading", c.fLeading);
        form.setChecked(c.rightEntered ? "rbTableToBlockRight" : "rbTableToBlockLeft", true);
        form.setValue(c.rightEntered ? "blocToTableRight" : "blocToTableLeft", c.left);
        recalculate();
        EXPECT_EQ(form.value("fTrailing"), c.fTrailing) << c.cRoot;
        EXPECT_EQ(form.value(c.rightEntered ? "blocToTableLeft" : "blocToTableRight"), c.computedSide) << c.cRoot;
        EXPECT_DOUBLE_EQ(w.data.blocToTableTrailingTip, c.trailingTip) << c.cRoot;
    }
}

TEST_F(BlockPlacement, NestedRecalculationOnTheLateralDistanceEndsAsASingleRun)
{
    form.setChecked("cbRotDelta", true);
    form.setText("extraCutCmds", "C;LE;=;0;=;1;=;4;=\nS;70;70");
    form.setValue("covering", 1);

    // The same recalculation without the main window's connection.
    test::FakeFields plainForm;
    plainForm.setChecked("cbRotDelta", true);
    plainForm.setText("extraCutCmds", form.text("extraCutCmds"));
    plainForm.setValue("covering", 1);
    CoreWindow plain{plainForm};
    // Copied before either window recalculates, so both start from the same loaded profiles.
    plain.data = w.data;
    applyTransform(plain);
    setProfilesInBloc(plain);

    int nested = 0;
    // A change of a lateral distance starts a second recalculation while the first is still inside
    // its write. The inner run finds the field already at the value it computes, so the nesting
    // stops after one level.
    form.onValueChanged = [&](std::string_view name) {
        if (name == "blocToTableLeft" || name == "blocToTableRight") {
            ++nested;
            recalculate();
        }
    };
    recalculate();
    EXPECT_EQ(nested, 1);
    // The outer run resumes after the inner one has finished the same lists, and its remaining
    // steps must not be added on top. The lists therefore have to equal exactly those of the run
    // without nesting.
    const WingData& d = w.data;
    const WingData& e = plain.data;
    EXPECT_EQ(d.pRootX, e.pRootX);
    EXPECT_EQ(d.pRootY, e.pRootY);
    EXPECT_EQ(d.pRootS, e.pRootS);
    EXPECT_EQ(d.pTipX, e.pTipX);
    EXPECT_EQ(d.pTipY, e.pTipY);
    EXPECT_EQ(d.pTipS, e.pTipS);
    EXPECT_EQ(d.newSpan, e.newSpan);
    EXPECT_EQ(d.blocToTableTrailingTip, e.blocToTableTrailingTip);
    EXPECT_EQ(d.hMaxRoot, e.hMaxRoot);
    EXPECT_EQ(form.value("blocToTableRight"), plainForm.value("blocToTableRight"));
    // Once more: the field already holds the value, so nothing nests.
    recalculate();
    EXPECT_EQ(nested, 1);
    EXPECT_EQ(d.pRootX, e.pRootX);
}

TEST(RelativeHeights, FromTheMiddleOfTheTrailingEdge)
{
    test::FakeFields form;
    const CoreWindow w{form};
    // The middle of the trailing edge is (3 + 1) / 2 = 2, so the highest point is 8 - 2 = 6 and
    // the lowest -2 - 2 = -4. X = 10 occurs twice; the first has Y 4 and gives 2, the second would
    // give 4.
    const RelativeHeights h = calculateRelativeHeigths(w, {0, 5, 10, 10, 5, 0}, {3, 8, 4, 6, -2, 1});
    EXPECT_EQ(h.highest, 6.0);
    EXPECT_EQ(h.lowest, -4.0);
    EXPECT_EQ(h.leading, 2.0); // the first point of largest X
    // Empty lists have no trailing edge to measure from and are refused with an error.
    EXPECT_THROW(calculateRelativeHeigths(w, {}, {}), CalcError);
}

} // namespace
} // namespace plumex
