// The block side views on real plots, offscreen: block outlines, profiles,
// the wire with its extensions and arrow, the height texts and the markers.
#include "plots/bloc_side_views.hpp"

#include "tests/plots/cut_view_fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>

namespace plumex::test {
namespace {

// Drives drawBlocSideView through a fixture and reads back what ends up on the root and tip plots.
// A test sets up the lists and heights in d, the inputs in form or the index simPtWire, calls
// draw(), then looks at the curves, texts and arrows reached through p. These objects last for the
// whole test, so a later draw() starts from what the one before left behind, and several tests
// depend on that. Synthetic ramps stand in for real profiles, which lets an expected coordinate be
// worked out from its list and index.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const QColor kRed(255, 0, 0), kBlue(0, 0, 255);

// Returns n values rising by one from the start value. They are whole numbers, held exactly in a
// double, so tests may compare them with EXPECT_EQ instead of a tolerance.
Coords ramp(std::size_t n, double from)
{
    Coords out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(from + static_cast<double>(i));
    return out;
}

// Starts every test from a complete result: 200 root points, 150 tip points and 50 wire points per
// face. The differing profile lengths matter, because an index such as 170 then lies inside the
// root list but past the tip list.
class BlocSideViewTest : public ViewsTest {
protected:
    BlocSideViewTest() { place(200, 150, 50); }

    // Placed (and transformed) profiles of these sizes and a wire path of
    // `wire` points on each face, every coordinate telling its list and index.
    void place(std::size_t root, std::size_t tip, std::size_t wire)
    {
        // The starts lie 1000 apart, so lists of up to 1000 points share no value and a mixed-up
        // list shows in the number: 3120 can be nothing but pTipY[120]. The heights and the form
        // are left untouched, so a test may call this again without losing them.
        d.pRootX = ramp(root, 0), d.pRootY = ramp(root, 1000);
        d.pTipX = ramp(tip, 2000), d.pTipY = ramp(tip, 3000);
        d.tRootX = d.pRootX, d.tTipX = d.pTipX;
        d.oSimRX = ramp(wire, 4000), d.oSimRY = ramp(wire, 5000);
        d.oSimTX = ramp(wire, 6000), d.oSimTY = ramp(wire, 7000);
    }
    void draw() { drawBlocSideView(p, form, d, simPtWire); }
    // Counts what is really on the plot instead of asking the window's pointers, so an item left
    // over from an earlier drawing is counted too.
    int texts(PlotWidget* plot) { return static_cast<int>(itemsOn<TextItem>(*plot).size()); }
    int arrows(PlotWidget* plot) { return static_cast<int>(itemsOn<CurveArrow>(*plot).size()); }
    Points markers() { return {onlyPoint(p.pointWireRoot), onlyPoint(p.pointWireTip)}; }
    // Turns a marker curve into a single point. An empty curve, or one of several points, gives a
    // pair of NaN, which equals nothing, itself included; callers must test it with std::isnan.
    static std::pair<double, double> onlyPoint(const Curve* c)
    {
        const Points pts = pointsOf(c);
        return pts.size() == 1 ? pts[0] : std::pair{kNaN, kNaN};
    }

    int simPtWire = 0;
};

TEST_F(BlocSideViewTest, NothingPlacedDrawsNothing)
{
    // Throws away the lists the constructor placed; the form keeps its values, so the missing data
    // alone must keep the plots empty.
    d = WingData();
    draw();
    for (const Curve* c : {p.linePlotBlocSideViewRootBloc, p.linePlotBlocSideViewTipProfile,
                           p.linePlotBlocSideViewRootWire, p.pointWireTip})
        EXPECT_TRUE(pointsOf(c).empty());
    EXPECT_EQ(texts(p.plotBlocSideViewRoot) + texts(p.plotBlocSideViewTip), 0);
    EXPECT_EQ(arrows(p.plotBlocSideViewRoot) + arrows(p.plotBlocSideViewTip), 0);
}

TEST_F(BlocSideViewTest, BlockOutlines)
{
    struct Case {
        const char* what;
        bool rotated;
        double cosRot;
        double cTip;
        Points root, tip;
    };
    // The rotation scales widths by cosRot and lines the tip block up with the root's right edge.
    // With 0.5 the root's 215 becomes 107.5, and the tip's 165 becomes 82.5, so it starts at 107.5
    // - 82.5 = 25. A chord of 300 gives a tip 315 wide, scaled to 157.5, which starts at -50: a
    // wider tip reaches left of zero. All these values are exact in binary, so the points can be
    // compared for equality.
    const Case cases[] = {
        {"the form's defaults",
         false,
         1.0,
         150,
         {{0, 0}, {215, 0}, {215, 50}, {0, 50}, {0, 0}},
         {{0, 0}, {165, 0}, {165, 50}, {0, 50}, {0, 0}}},
        {"delta rotation",
         true,
         0.5,
         150,
         {{0, 0}, {107.5, 0}, {107.5, 50}, {0, 50}, {0, 0}},
         {{25, 0}, {107.5, 0}, {107.5, 50}, {25, 50}, {25, 0}}},
        {"delta rotation, the tip face wider",
         true,
         0.5,
         300,
         {{0, 0}, {107.5, 0}, {107.5, 50}, {0, 50}, {0, 0}},
         {{-50, 0}, {107.5, 0}, {107.5, 50}, {-50, 50}, {-50, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.setChecked("cbRotDelta", c.rotated);
        form.setValue("cTip", c.cTip);
        d.cosRot = c.cosRot;
        draw();
        EXPECT_EQ(pointsOf(p.linePlotBlocSideViewRootBloc), c.root);
        EXPECT_EQ(pointsOf(p.linePlotBlocSideViewTipBloc), c.tip);
    }
    // The outlines keep their last points while nothing is placed.
    d.pTipX.clear();
    // One empty tip list is enough to count as nothing placed, for the root profile disappears as
    // well. The outline expected next is that of the last case, so this must follow the loop.
    draw();
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewTipBloc), cases[2].tip);
    EXPECT_TRUE(pointsOf(p.linePlotBlocSideViewRootProfile).empty());
}

TEST_F(BlocSideViewTest, WireRunsOneMillimetreOutAtBothEndsUnderAHollowArrow)
{
    // The first and last heights differ, 20 and 18, so the two added points can be told apart:
    // each takes the height of the end it extends and an x one less, here -1. Five points thus
    // become seven.
    d.oSimRX = {0, 30, 120, 30, 0};
    d.oSimRY = {20, 25, 22, 17, 18};
    d.oSimTX = d.oSimRX;
    d.oSimTY = d.oSimRY;
    draw();
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewRootWire),
              (Points{{-1, 20}, {0, 20}, {30, 25}, {120, 22}, {30, 17}, {0, 18}, {-1, 18}}));
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewTipWire).size(), 7u);
    EXPECT_EQ(d.oSimRX.size(), 5u) << "the window's lists stay as they are";
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewRootProfile).size(), 200u);

    // The pointers are followed right below, so a missing arrow has to end the test here.
    ASSERT_TRUE(p.arrowRoot && p.arrowTip);
    EXPECT_EQ(p.arrowRoot->curve(), p.linePlotBlocSideViewRootWire);
    // Index 0 of the drawn curve is the added entry point, not the first point of the wire list.
    EXPECT_EQ(p.arrowRoot->index(), 0);
    EXPECT_EQ(p.arrowRoot->style().headLen, 40);
    EXPECT_EQ(p.arrowRoot->style().tipAngle, 25);
    EXPECT_EQ(p.arrowRoot->style().baseAngle, 0);
    EXPECT_EQ(p.arrowRoot->style().pen.color(), kRed);
    EXPECT_EQ(p.arrowRoot->style().pen.widthF(), 1);
    EXPECT_EQ(p.arrowRoot->style().brush.style(), Qt::NoBrush);
    EXPECT_EQ(p.arrowTip->style().pen.color(), kBlue);
    EXPECT_EQ(p.arrowTip->curve(), p.linePlotBlocSideViewTipWire);

    // Its tip on the entry extension's point, its base 40 pixels to the left.
    p.plotBlocSideViewRoot->replot();
    // The corners run from the tip over one barb and the middle of the base to the other barb. As
    // the base angle is 0 the base is straight, so its middle lies the full 40 pixels back. Half
    // the tip angle is 12.5 degrees, which makes the barbs 2 * 40 * tan(12.5°), about 17.7 pixels,
    // apart.
    const QPolygonF head = p.arrowRoot->headPolygon();
    ASSERT_EQ(head.size(), 4);
    const QPointF tip = pixelOf(*p.plotBlocSideViewRoot, -1, 20);
    EXPECT_NEAR(head[0].x(), tip.x(), 0.5);
    EXPECT_NEAR(head[0].y(), tip.y(), 0.5);
    EXPECT_NEAR(head[2].x(), tip.x() - 40, 0.5);
    EXPECT_NEAR(head[2].y(), tip.y(), 0.5);
    EXPECT_NEAR(std::abs(head[1].y() - head[3].y()), 2 * 40 * std::tan(12.5 * M_PI / 180), 0.01);
}

// One expected text, with the window's member that must hold it. The pointer to member lets a
// single loop check all the texts; root selects both the plot and the colour.
struct Height {
    QPointer<TextItem> PlotsWindow::*member;
    bool root;
    const char* text;
    QPointF anchor;
    QPointF pos;
};

TEST_F(BlocSideViewTest, FourHeightsOnEachFaceAfterItsOwnMarginAndChord)
{
    using P = PlotsWindow;
    // Gives the tip a margin of its own, so a position worked out from the root's margin would be
    // off. With 20 and a chord of 150 the tip texts lie at 20 - 8 = 12, 20 + 150 + 9 = 179 and, in
    // the middle, 20 + 75 = 95.
    form.setValue("mTrailingTip", 20);
    d.hTrailingRoot = 12.25, d.hLeadingRoot = 0.05, d.hMaxRoot = 3, d.hMinRoot = 4.44;
    d.hTrailingTip = -0.04, d.hLeadingTip = 7.5, d.hMaxTip = 5, d.hMinTip = 6;
    // The heights probe the rounding to one decimal: 12.25 is an exact tie and goes to the even
    // digit, 12.2; 0.05 is stored slightly above its value and gives 0.1; -0.04 keeps its sign as
    // -0.0. Leading texts sit 3 above their height, and the maximum ones at 52 minus theirs, so 3
    // gives 49 and 5 gives 47.
    const Height heights[] = {
        {&P::hTrailingRootText, true, "12.2", {0, 0}, {2, 12.25}},
        {&P::hLeadingRootText, true, "0.1", {1, 0}, {219, 3.05}},
        {&P::hTrailingTipText, false, "-0.0", {0, 0}, {12, -0.04}},
        {&P::hLeadingTipText, false, "7.5", {1, 0}, {179, 10.5}},
        {&P::hMaxRootText, true, "3.0", {0.5, 1}, {110, 49}},
        {&P::hMinRootText, true, "4.4", {0.5, 0}, {110, 4.44}},
        {&P::hMaxTipText, false, "5.0", {0.5, 1}, {95, 47}},
        {&P::hMinTipText, false, "6.0", {0.5, 0}, {95, 6}},
    };
    // The delta rotation moves none of them.
    for (bool rotated : {false, true}) {
        SCOPED_TRACE(rotated ? "rotated" : "straight");
        form.setChecked("cbRotDelta", rotated);
        d.cosRot = rotated ? 0.8 : 1.0;
        draw();
        for (const Height& h : heights) {
            const TextItem* item = (p.*h.member).data();
            ASSERT_NE(item, nullptr) << h.text;
            PlotWidget* plot = h.root ? p.plotBlocSideViewRoot : p.plotBlocSideViewTip;
            // A pointer that is set does not prove the text is shown, so it is also looked up
            // among the items of the plot it belongs to.
            const auto onPlot = itemsOn<TextItem>(*plot);
            EXPECT_NE(std::find(onPlot.begin(), onPlot.end(), item), onPlot.end()) << h.text;
            EXPECT_EQ(item->text().toStdString(), h.text);
            EXPECT_EQ(item->colour(), h.root ? kRed : kBlue) << h.text;
            EXPECT_EQ(item->anchor(), h.anchor) << h.text;
            EXPECT_NEAR(item->pos().x(), h.pos.x(), 1e-9) << h.text;
            EXPECT_NEAR(item->pos().y(), h.pos.y(), 1e-9) << h.text;
        }
    }
}

TEST_F(BlocSideViewTest, RepeatedDrawingsKeepFourTextsAndOneArrowPerPlot)
{
    for (int i = 0; i < 6; ++i) {
        draw();
        for (PlotWidget* plot :
             {static_cast<PlotWidget*>(p.plotBlocSideViewRoot), static_cast<PlotWidget*>(p.plotBlocSideViewTip)}) {
            EXPECT_EQ(texts(plot), 4);
            EXPECT_EQ(arrows(plot), 1);
        }
    }
    // When their condition no longer holds, the last ones are gone.
    d.oSimRX.clear(), d.oSimRY.clear(), d.oSimTX.clear(), d.oSimTY.clear();
    // Only the wire lists are empty now; the profiles are still placed, yet texts and arrows must
    // both go.
    draw();
    EXPECT_EQ(texts(p.plotBlocSideViewRoot) + texts(p.plotBlocSideViewTip), 0);
    EXPECT_EQ(arrows(p.plotBlocSideViewRoot) + arrows(p.plotBlocSideViewTip), 0);
}

// The texts and arrows kept from the drawing before show, in the same order,
// what plots emptied first show: new heights and chords, the wire hidden and
// shown again (its arrow then lies below the texts), a text left out and back.
TEST_F(BlocSideViewTest, KeptItemsShowWhatAFreshDrawingShows)
{
    // The changes add up and run in this order: a step such as "wire shown again" undoes the one
    // before it, so moving or removing an entry alters what the later ones test. 5003 is the value
    // the ramp had at index 3.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"heights", [this] { d.hTrailingRoot = 12.25, d.hMaxTip = 3.5; }},
        {"root chord", [this] { form.setValue("cRoot", 231); }},
        {"wire hidden", [this] { form.checks["cbShowWire"] = false; }},
        {"wire shown again", [this] { form.checks["cbShowWire"] = true; }},
        {"a text left out", [this] { d.hMinRoot = kNaN; }},
        {"and back", [this] { d.hMinRoot = 1.5; }},
        {"the root wire left out", [this] { d.oSimRY[3] = kNaN; }},
        {"and back too", [this] { d.oSimRY[3] = 5003; }},
    };
    // Joins the items of both plots into one list, root first, so a difference in order counts as
    // much as one in content.
    const auto shown = [this] {
        std::vector<std::string> items = itemsShown(*p.plotBlocSideViewRoot);
        const std::vector<std::string> tip = itemsShown(*p.plotBlocSideViewTip);
        items.insert(items.end(), tip.begin(), tip.end());
        return items;
    };
    // Puts the first items in place; without it the first change would have nothing to keep and
    // would compare two fresh drawings.
    draw();
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        draw();
        const std::vector<std::string> kept = shown();
        // Nothing placed empties both plots of their items; then drawn afresh.
        const WingData placed = d;
        // Emptying this one list clears both plots. The copy taken just before brings back the
        // changed data, NaN values included, so both drawings compared have the same input.
        d.pRootX.clear();
        draw();
        for (PlotWidget* plot :
             {static_cast<PlotWidget*>(p.plotBlocSideViewRoot), static_cast<PlotWidget*>(p.plotBlocSideViewTip)})
            ASSERT_EQ(texts(plot) + arrows(plot), 0);
        d = placed;
        draw();
        EXPECT_EQ(kept, shown());
    }
}

TEST_F(BlocSideViewTest, WhatEachResultShows)
{
    struct Case {
        const char* what;
        std::size_t wire;
        bool showWire;
        bool profiles, wires, arrows, texts, markers;
    };
    // A path of one point counts as no path: the marker stays away although index 0 exists in the
    // list. Hiding the wire is different from lacking one, as the texts stay and the marker moves
    // to the profile.
    const Case cases[] = {
        {"complete", 50, true, true, true, true, true, true},
        {"no wire path", 0, true, true, false, false, false, false},
        {"a wire path of one point", 1, true, true, false, false, false, false},
        {"wire hidden", 50, false, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        place(200, 150, c.wire);
        form.checks["cbShowWire"] = c.showWire;
        draw();
        EXPECT_EQ(!pointsOf(p.linePlotBlocSideViewTipProfile).empty(), c.profiles);
        // The outline, four corners and the first one again, does not depend on the wire, so it is
        // expected in every case.
        EXPECT_EQ(pointsOf(p.linePlotBlocSideViewRootBloc).size(), 5u);
        EXPECT_EQ(!pointsOf(p.linePlotBlocSideViewRootWire).empty(), c.wires);
        EXPECT_EQ(!pointsOf(p.linePlotBlocSideViewTipWire).empty(), c.wires);
        EXPECT_EQ(arrows(p.plotBlocSideViewRoot) == 1, c.arrows);
        EXPECT_EQ(texts(p.plotBlocSideViewTip) == 4, c.texts);
        EXPECT_EQ(!pointsOf(p.pointWireRoot).empty(), c.markers);
    }
}

TEST_F(BlocSideViewTest, MarkersFollowTheIndexAndNeverPassTheirList)
{
    struct Case {
        const char* what;
        bool showWire;
        int index;
        std::pair<double, double> root, tip;
    };
    // The index counts in the wire's own list of 50, not in the drawn curve of 52: 49 gives 4000 +
    // 49 = 4049. With the wire hidden it counts in the profiles, where 170 fits the root's 200
    // points but not the tip's 150, so one marker stays and the other goes.
    const Case cases[] = {
        {"wire, first point", true, 0, {4000, 5000}, {6000, 7000}},
        {"wire, last point, not the extension", true, 49, {4049, 5049}, {6049, 7049}},
        {"wire, index at the count", true, 50, {kNaN, kNaN}, {kNaN, kNaN}},
        {"profiles, both long enough", false, 120, {120, 1120}, {2120, 3120}},
        {"profiles, past the tip only", false, 170, {170, 1170}, {kNaN, kNaN}},
        {"profiles, past both", false, 200, {kNaN, kNaN}, {kNaN, kNaN}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.checks["cbShowWire"] = c.showWire;
        simPtWire = c.index;
        draw();
        const Points got = markers();
        for (const auto& [g, e] : {std::pair{got[0], c.root}, std::pair{got[1], c.tip}}) {
            // NaN stands for a marker that is not shown. It never compares equal, so EXPECT_EQ
            // would fail even when both sides are NaN.
            if (std::isnan(e.first))
                EXPECT_TRUE(std::isnan(g.first));
            else
                EXPECT_EQ(g, e);
        }
    }
}

// A value that is not a finite number never reaches a curve or a text.
TEST_F(BlocSideViewTest, ItemsThatWouldNotBeFiniteAreLeftOut)
{
    // A single bad height drops the whole root wire and its arrow, while the tip keeps its 50 + 2
    // points. A bad text value costs just that text, leaving three of four.
    d.oSimRY[10] = kNaN;
    d.hMaxRoot = kNaN;
    draw();
    EXPECT_TRUE(pointsOf(p.linePlotBlocSideViewRootWire).empty());
    EXPECT_TRUE(p.arrowRoot.isNull());
    EXPECT_EQ(arrows(p.plotBlocSideViewRoot), 0);
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewTipWire).size(), 52u);
    EXPECT_EQ(arrows(p.plotBlocSideViewTip), 1);
    EXPECT_TRUE(p.hMaxRootText.isNull());
    EXPECT_EQ(texts(p.plotBlocSideViewRoot), 3);
    // Points the markers at the bad entry: the root one has no finite place to go, and the tip one
    // must not vanish with it.
    simPtWire = 10;
    draw();
    EXPECT_TRUE(pointsOf(p.pointWireRoot).empty());
    EXPECT_EQ(pointsOf(p.pointWireTip).size(), 1u);
}

} // namespace
} // namespace plumex::test
