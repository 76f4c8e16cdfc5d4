// The cut view on real plots, offscreen: the items of each view's set-up and
// their legends, the dispatch, and the top, front, side and spar views drawn
// from worked inputs, point by point.
#include "plots/cut_view.hpp"

#include "plots/side_views.hpp"
#include "plots/top_front_views.hpp"
#include "plots/view_items.hpp"
#include "tests/plots/cut_view_fixture.hpp"

#include <cmath>
#include <functional>
#include <limits>

namespace plumex::test {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

// Compares a curve point by point. A null curve counts as one without points. The size assertion
// keeps the loop within both lists, but it leaves only this helper: the calling test runs on after
// a failure.
void expectPoints(const Curve* curve, const Points& expected, double tolerance, const std::string& what)
{
    const Points got = pointsOf(curve);
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].first, expected[i].first, tolerance) << what << " point " << i;
        EXPECT_NEAR(got[i].second, expected[i].second, tolerance) << what << " point " << i;
    }
}

// Also true for a null or empty curve, as there is then no point to fail on; a check of the point
// count has to go with it where points are expected.
bool finitePoints(const Curve* curve)
{
    for (const auto& [x, y] : pointsOf(curve))
        if (!std::isfinite(x) || !std::isfinite(y))
            return false;
    return true;
}

// Holds what the window would keep between drawings: the set-up flag and the simulation index,
// next to the plots, form and wing data of the base fixture. A test changes these and then calls
// select() for a fresh set-up or draw() for a redraw on the items already there.
class CutViewTest : public ViewsTest {
protected:
    // The drawing writes to its last two arguments: it lowers toClear once a set-up is done and
    // may pull simPtWing back to the last position, so both are members that survive from one call
    // to the next.
    void draw() { drawCutView(p, form, d, toClear, simPtWing); }
    // Raises the flag even when the same view is chosen again, so the items are always made anew.
    // Item pointers taken before this call must not be followed after it.
    void select(const std::string& view)
    {
        form.selectView(view);
        toClear = true;
        draw();
    }
    QStringList legend() { return p.plotCutView->plotItem().legendNames(); }
    int texts() { return static_cast<int>(itemsOn<TextItem>(*p.plotCutView).size()); }

    // The block geometry of the worked top view: a left wing, no rotation.
    void workedTopView()
    {
        form.setValue("blocToTableRight", 10);
        d.blocToTableTrailingTip = 70;
        d.blocToTableLeadingRoot = 265;
        d.blocToTableLeadingTip = 235;
    }
    // Called after workedTopView(), whose right margin and leading faces it overwrites. The margin
    // of -1 lets the block stand out past the table, to x = 560 + 1 = 561. Sine and cosine belong
    // to one angle, their squares adding up to 1, and both leading faces are level at 264.524.
    void workedRotation()
    {
        form.setChecked("cbRotDelta", true);
        d.sinRot = 0.0665190105;
        d.cosRot = 0.9977851579;
        form.setValue("blocToTableRight", -1.0);
        d.blocToTableTrailingTip = 99.889;
        d.blocToTableLeadingRoot = 264.524;
        d.blocToTableLeadingTip = 264.524;
    }

    bool toClear = true;
    int simPtWing = 0;
};

TEST_F(CutViewTest, EachViewMakesItsItemsInLegendOrder)
{
    struct Case {
        const char* view;
        int cutType;
        QStringList legend;
        int curves;
    };
    // The number of curves exceeds the legend only in the root-and-tip view, 14 against 10: its
    // four position markers have no legend entry. With cut type 1 the view button makes no
    // difference, hence two equal rows.
    const Case cases[] = {
        {"rbTopView", 0, {"Table", "Bloc", "Leading", "Trailing", "Left axis", "Right axis"}, 6},
        {"rbFrontView", 0, {"Table", "Bloc", "Left axis", "Right axis"}, 4},
        {"rbRootView", 0, {"Table", "Vertical axis", "Root bloc", "Root profile", "Root wire"}, 5},
        {"rbTipView", 0, {"Table", "Vertical axis", "Tip bloc", "Tip profile", "Tip wire"}, 5},
        {"rbRootTipView",
         0,
         {"Table", "Vertical axis", "Root bloc", "Root profile", "Root wire", "Tip bloc", "Tip profile", "Tip wire",
          "Left axis toolpath", "Right axis toolpath"},
         14},
        {"rbTopView", 1, {"Spar root", "Spar Tip", "Wire root", "Wire tip", "Foam level"}, 5},
        {"rbRootTipView", 1, {"Spar root", "Spar Tip", "Wire root", "Wire tip", "Foam level"}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.view) + " type " + std::to_string(c.cutType));
        form.cutType = c.cutType;
        // However many set-ups run, one legend without repeats.
        for (int i = 0; i < 3; ++i)
            select(c.view);
        EXPECT_EQ(legend(), c.legend);
        EXPECT_EQ(static_cast<int>(p.plotCutView->plotItem().listDataItems().size()), c.curves);
        // isHidden() gives the widget's own state, whereas isVisible() would also depend on the
        // parent being shown.
        EXPECT_EQ(p.gbCutSpar->isHidden(), c.cutType == 0);
        EXPECT_EQ(p.gbViewType->isHidden(), c.cutType != 0);
        EXPECT_FALSE(toClear);
        // The crosshair: two new hidden lines in the plot, vertical then horizontal.
        const auto lines = itemsOn<InfiniteLine>(*p.plotCutView);
        // Three set-ups have run for this case, so a count of two also proves that the earlier
        // crosshairs were removed. The assertion guards the indexing below.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_EQ(lines[0], p.plotCutView->vLine.data());
        EXPECT_EQ(lines[1], p.plotCutView->hLine.data());
        EXPECT_EQ(p.plotCutView->vLine->angle(), 90.0);
        EXPECT_FALSE(p.plotCutView->vLine->visible() || p.plotCutView->hLine->visible());
        EXPECT_EQ(p.plotCutView->vLine->pen(), InfiniteLine::defaultPen());
        EXPECT_TRUE(p.plotCutView->getViewBox()->aspectLocked());
        EXPECT_TRUE(p.plotCutView->xAxis->grid()->visible() && p.plotCutView->yAxis->grid()->visible());
    }
    // Items of another set-up are gone, and nothing draws into them.
    EXPECT_TRUE(p.linePlotCutViewLeading.isNull());
    // The last case was a spar view, so items of the project views made by earlier cases must have
    // been deleted, which the guarded pointers show by turning null.
    EXPECT_TRUE(p.pointAxisRight.isNull());
}

TEST_F(CutViewTest, ItemsLookAsTheirViewSays)
{
    select("rbRootTipView");
    // Dereferences an optional, so it may be used only on curves drawn with a line. The markers
    // further down have no pen, which is checked for them instead.
    const auto pen = [](const Curve* c) { return *c->options().pen; };
    EXPECT_EQ(pen(p.linePlotCutViewTable).color(), QColor(0, 255, 0));
    EXPECT_EQ(p.linePlotCutViewTable->options().fillLevel, -0.3);
    EXPECT_EQ(p.linePlotCutViewTable->options().fillBrush.color(), QColor(0, 255, 0, 50));
    EXPECT_EQ(pen(p.linePlotCutViewLeft).widthF(), 2);
    EXPECT_EQ(pen(p.linePlotCutViewLeft).style(), Qt::DotLine);
    EXPECT_EQ(pen(p.linePlotCutViewBlocRoot).color(), kRed);
    EXPECT_EQ(p.linePlotCutViewBlocTip->options().fillBrush.color(), QColor(0, 0, 0, 50));
    EXPECT_EQ(pen(p.linePlotCutViewWireTip).style(), Qt::DashDotLine);
    EXPECT_EQ(pen(p.linePlotCutViewWireRight).color(), QColor(255, 0, 255));
    EXPECT_EQ(pen(p.linePlotCutViewWireLeft).style(), Qt::DashLine);
    const std::pair<const Curve*, QColor> markers[] = {{p.pointWireLeft, kRed},
                                                       {p.pointWireRight, kBlue},
                                                       {p.pointAxisLeft, QColor(0, 255, 0)},
                                                       {p.pointAxisRight, QColor(255, 0, 255)}};
    for (const auto& [marker, colour] : markers) {
        EXPECT_FALSE(marker->options().pen.has_value());
        EXPECT_EQ(marker->options().symbol, Symbol::Circle);
        EXPECT_EQ(marker->options().symbolSize, 10);
        EXPECT_EQ(marker->options().symbolPen.color(), colour);
        // Width 0 is Qt's cosmetic pen, one pixel wide at any scale.
        EXPECT_EQ(marker->options().symbolPen.widthF(), 0);
        EXPECT_EQ(marker->options().symbolBrush.color(), QColor(255, 255, 255, 255));
    }
    form.cutType = 1;
    select("rbRootTipView");
    EXPECT_EQ(pen(p.linePlotCutViewSparWireRoot).style(), Qt::DotLine);
    EXPECT_EQ(pen(p.linePlotCutViewSparWireTip).widthF(), 2);
    EXPECT_EQ(pen(p.linePlotCutViewSparFoam).style(), Qt::SolidLine);
    EXPECT_FALSE(p.linePlotCutViewSparFoam->options().fillLevel.has_value());
}

// One expected text of the top view. The pointer to member lets a table row name the window's
// member that must hold the item, so one loop can check all of them.
struct Text {
    QPointer<TextItem> PlotsWindow::*member;
    const char* text;
    QColor colour;
    QPointF anchor;
    QPointF pos;
};

TEST_F(CutViewTest, WorkedTopViews)
{
    using P = PlotsWindow;
    struct Case {
        const char* what;
        bool rightWing, rotated;
        Points bloc, trailing, leading;
        std::vector<Text> texts;
    };
    // In the first case the tip is at x = 100 and the root at 550. The trailing line passes 10
    // inside the block's faces, at 70 + 10 = 80 and 50 + 10 = 60; the leading line lies 150 and
    // 200 further on, at 230 and 260. Both are then carried out to the axes at -20 and 580. With
    // the right wing the two ends change places, but the text members do not:
    // marginTrailingRootText stays at the right end and shows the tip's 70.0 in blue.
    const Case cases[] = {
        {"left wing",
         false,
         false,
         {{100, 235}, {550, 265}, {550, 50}, {100, 70}, {100, 235}},
         {{-20, 85.333}, {580, 58.667}},
         {{-20, 222}, {580, 262}},
         {{&P::marginTrailingRootText, "50.0", kRed, {1, 0}, {550, 50}},
          {&P::marginTrailingTipText, "70.0", kBlue, {0, 0}, {100, 70}},
          {&P::marginLeadingRootText, "265.0", kRed, {1, 1}, {550, 265}},
          {&P::marginLeadingTipText, "235.0", kBlue, {0, 1}, {100, 235}},
          {&P::blocToTableLeftText, "100.0", kBlack, {1, 0.5}, {100, 152.5}},
          {&P::blocToTableRightText, "10.0", kBlack, {0, 0.5}, {550, 157.5}},
          {&P::blocLXText, "450.0", kBlack, {0.5, 0.5}, {325, 155}}}},
        {"right wing",
         true,
         false,
         {{100, 265}, {550, 235}, {550, 70}, {100, 50}, {100, 265}},
         {{-20, 54.667}, {580, 81.333}},
         {{-20, 268}, {580, 228}},
         {{&P::marginTrailingRootText, "70.0", kBlue, {1, 0}, {550, 70}},
          {&P::marginTrailingTipText, "50.0", kRed, {0, 0}, {100, 50}},
          {&P::marginLeadingRootText, "235.0", kBlue, {1, 1}, {550, 235}},
          {&P::marginLeadingTipText, "265.0", kRed, {0, 1}, {100, 265}},
          {&P::blocToTableLeftText, "100.0", kBlack, {1, 0.5}, {100, 157.5}},
          {&P::blocToTableRightText, "10.0", kBlack, {0, 0.5}, {550, 152.5}},
          {&P::blocLXText, "450.0", kBlack, {0.5, 0.5}, {325, 155}}}},
        {"left wing, delta rotation",
         false,
         true,
         {{109.978, 264.524}, {561, 264.524}, {547.696, 50}, {100, 99.889}, {109.978, 264.524}},
         {{-20, 59.978}, {580, 59.978}},
         {{-20, 259.535}, {580, 259.535}},
         {{&P::marginTrailingRootText, "50.0", kRed, {1, 0}, {561, 50}},
          {&P::marginTrailingTipText, "99.9", kBlue, {0, 0}, {100, 99.889}},
          {&P::marginLeadingRootText, "264.5", kRed, {1, 1}, {561, 264.524}},
          {&P::marginLeadingTipText, "264.5", kBlue, {0, 1}, {100, 264.524}},
          {&P::blocToTableLeftText, "100.0", kBlack, {1, 0.5}, {100, 182.2065}},
          {&P::blocToTableRightText, "-1.0", kBlack, {0, 0.5}, {561, 157.262}},
          {&P::blocLXText, "450.0", kBlack, {0.5, 0.5}, {330.5, 169.73425}}}},
        {"right wing, delta rotation",
         true,
         true,
         // Corner 2 moves left by the tip's projection, corner 4 right by the root's.
         {{100, 264.524}, {551.022, 264.524}, {561, 99.889}, {113.304, 50}, {100, 264.524}},
         {{-20, 59.978}, {580, 59.978}},
         {{-20, 259.535}, {580, 259.535}},
         {{&P::marginTrailingRootText, "99.9", kBlue, {1, 0}, {561, 99.889}},
          {&P::marginTrailingTipText, "50.0", kRed, {0, 0}, {100, 50}},
          {&P::marginLeadingRootText, "264.5", kBlue, {1, 1}, {561, 264.524}},
          {&P::marginLeadingTipText, "264.5", kRed, {0, 1}, {100, 264.524}},
          {&P::blocToTableLeftText, "100.0", kBlack, {1, 0.5}, {100, 157.262}},
          {&P::blocToTableRightText, "-1.0", kBlack, {0, 0.5}, {561, 182.2065}},
          {&P::blocLXText, "450.0", kBlack, {0.5, 0.5}, {330.5, 169.73425}}}},
    };
    // The dimension texts sit at midpoints. For the left wing the left one is at (70 + 235) / 2 =
    // 152.5, the right one at (50 + 265) / 2 = 157.5, and the length at the mean of the two, 155.
    // In the rotated cases the slanted sides shift corners by 150 x sinRot = 9.978 and 200 x
    // sinRot = 13.304.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Fresh form and data for each case: the rotation of one case would otherwise carry over
        // into the next.
        form = ViewForm();
        d = WingData();
        workedTopView();
        if (c.rotated)
            workedRotation();
        form.setChecked("rbRightWing", c.rightWing);
        select("rbTopView");
        // The expected values are written to three decimals, hence the tolerance of half a unit in
        // the last place. Axes and table are whole numbers and must match exactly.
        expectPoints(p.linePlotCutViewBloc, c.bloc, 5e-4, "block");
        expectPoints(p.linePlotCutViewTrailing, c.trailing, 5e-4, "trailing edge");
        expectPoints(p.linePlotCutViewLeading, c.leading, 5e-4, "leading edge");
        expectPoints(p.linePlotCutViewLeft, {{-20, 0}, {-20, 500}}, 0, "left axis");
        expectPoints(p.linePlotCutViewRight, {{580, 0}, {580, 500}}, 0, "right axis");
        expectPoints(p.linePlotCutViewTable, {{0, 0}, {0, 500}, {560, 500}, {560, 0}, {0, 0}}, 0, "table");
        // Has to stop the test on a mismatch, because the loop below indexes the texts on the plot
        // by the row number.
        ASSERT_EQ(texts(), 7);
        // In the order made, each on the plot and held by its member.
        const auto onPlot = itemsOn<TextItem>(*p.plotCutView);
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            const Text& t = c.texts[i];
            const TextItem* item = (p.*t.member).data();
            ASSERT_NE(item, nullptr) << t.text;
            EXPECT_EQ(onPlot[i], item) << t.text;
            EXPECT_EQ(item->text().toStdString(), t.text);
            EXPECT_EQ(item->colour(), t.colour) << t.text;
            EXPECT_EQ(item->anchor(), t.anchor) << t.text;
            EXPECT_NEAR(item->pos().x(), t.pos.x(), 5e-4) << t.text;
            EXPECT_NEAR(item->pos().y(), t.pos.y(), 5e-4) << t.text;
        }
    }
}

TEST_F(CutViewTest, WorkedFrontViews)
{
    struct Case {
        const char* what;
        bool rotated;
        double right;
    };
    // The straight block ends at 100 + 450. The rotated one ends at 100 + 150 x sinRot + 450 /
    // cosRot = 100 + 9.978 + 450.999 = 560.977.
    for (const Case& c : {Case{"straight", false, 550}, Case{"delta rotation", true, 560.977}}) {
        SCOPED_TRACE(c.what);
        form = ViewForm();
        d = WingData();
        if (c.rotated)
            workedRotation();
        select("rbFrontView");
        expectPoints(p.linePlotCutViewTable, {{0, 0}, {560, 0}}, 0, "table");
        expectPoints(p.linePlotCutViewBloc, {{100, 10}, {100, 60}, {c.right, 60}, {c.right, 10}, {100, 10}}, 5e-4,
                     "block");
        expectPoints(p.linePlotCutViewLeft, {{-20, 0}, {-20, 400}}, 0, "left axis");
        expectPoints(p.linePlotCutViewRight, {{580, 0}, {580, 400}}, 0, "right axis");
        EXPECT_EQ(texts(), 0);
    }
}

TEST_F(CutViewTest, TheTopViewKeepsExactlyItsSevenTexts)
{
    workedTopView();
    select("rbTopView");
    // Kept from one drawing to the next (given their new text and place).
    const QPointer<TextItem> first = p.blocLXText;
    for (int i = 0; i < 5; ++i)
        draw();
    EXPECT_EQ(texts(), 7);
    EXPECT_EQ(first.data(), p.blocLXText.data());
    // Needed beside the comparison above, since two null pointers would be equal as well.
    EXPECT_FALSE(p.blocLXText.isNull());
    // Another view clears them; the top view brings seven back.
    select("rbFrontView");
    EXPECT_EQ(texts(), 0);
    EXPECT_TRUE(p.blocLXText.isNull());
    select("rbTopView");
    EXPECT_EQ(texts(), 7);
    // A redraw without the flag keeps the curves and the legend.
    Curve* bloc = p.linePlotCutViewBloc;
    draw();
    EXPECT_EQ(p.linePlotCutViewBloc.data(), bloc);
    EXPECT_EQ(legend().size(), 6);
}

// The texts kept from the drawing before show, in the same order, what a view
// set up afresh shows: new values, the other wing's colours, a text left out
// and back.
TEST_F(CutViewTest, KeptTextsShowWhatAFreshTopViewShows)
{
    // The changes add up, each applied on top of those before it, so their order matters: a value
    // that is not a number has to be followed by the step that brings its text back.
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"block length", [this] { form.setValue("blocLX", 380); }},
        {"a leading edge", [this] { d.blocToTableLeadingTip = 241.25; }},
        {"the other wing's colours", [this] { form.setChecked("rbRightWing", true); }},
        {"a text left out", [this] { d.blocToTableTrailingTip = kNaN; }},
        {"and back", [this] { d.blocToTableTrailingTip = 64; }},
        {"another left out", [this] { form.setValue("blocToTableRight", kNaN); }},
        {"and back too", [this] { form.setValue("blocToTableRight", 12); }},
    };
    workedTopView();
    select("rbTopView");
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        draw();
        // Taken as strings before select() deletes the items. The list follows the drawing order,
        // so a text that returns after being left out must take its old place among the seven;
        // appended at the end it would fail here.
        const std::vector<std::string> kept = itemsShown(*p.plotCutView);
        select("rbTopView");
        EXPECT_EQ(kept, itemsShown(*p.plotCutView));
    }
}

TEST_F(CutViewTest, DimensionTexts)
{
    // Rounding works on the stored binary value. 12.25 and -1.25 are exact halves and go to the
    // even digit, 0.05 is stored slightly above the half and 0.15 slightly below, so both give
    // 0.1. A small negative value keeps its sign as -0.0.
    const std::pair<double, const char*> cases[] = {{12.25, "12.2"}, {0.05, "0.1"}, {-0.04, "-0.0"},
                                                    {450, "450.0"},  {0.15, "0.1"}, {-1.25, "-1.2"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(dimensionText(value).toStdString(), text) << value;
}

TEST_F(CutViewTest, ProjectionCarriesAnEdgeOut)
{
    // The line falls 20 over a span of 450, or 0.0444 per unit. Carried 120 to the left it rises
    // to 80 + 5.333, carried 30 to the right it falls to 60 - 1.333.
    const auto [yi, yj] = cut_view::projection(100, 550, 80, 60, -20, 580);
    EXPECT_NEAR(yi, 85.3333333, 1e-6);
    EXPECT_NEAR(yj, 58.6666667, 1e-6);
}

// No coordinate that is not a finite number reaches a curve or a text: the
// item is left out.
TEST_F(CutViewTest, ItemsThatWouldNotBeFiniteAreLeftOut)
{
    // The narrowest span still gives finite edges.
    workedTopView();
    form.setValue("blocLX", 1);
    select("rbTopView");
    EXPECT_EQ(pointsOf(p.linePlotCutViewTrailing).size(), 2u);
    EXPECT_TRUE(finitePoints(p.linePlotCutViewTrailing));
    EXPECT_TRUE(finitePoints(p.linePlotCutViewLeading));

    // A block face that the placement could not give.
    d.blocToTableTrailingTip = kNaN;
    draw();
    // One bad corner empties the whole outline instead of leaving a gap. The leading line goes
    // too, although its own face is finite, because its place is counted from the trailing face:
    // 70 + 10 + 150 = 230 at the tip.
    EXPECT_TRUE(pointsOf(p.linePlotCutViewBloc).empty());
    EXPECT_TRUE(pointsOf(p.linePlotCutViewTrailing).empty());
    EXPECT_TRUE(pointsOf(p.linePlotCutViewLeading).empty());
    EXPECT_EQ(pointsOf(p.linePlotCutViewTable).size(), 5u);
    // The texts placed at the broken face are left out, the others stay.
    EXPECT_TRUE(p.marginTrailingTipText.isNull());
    EXPECT_TRUE(p.blocToTableLeftText.isNull());
    EXPECT_TRUE(p.blocLXText.isNull());
    EXPECT_FALSE(p.marginTrailingRootText.isNull());
    // Seven less three: the left-hand and the length texts go because their heights are means that
    // include the broken face.
    EXPECT_EQ(texts(), 4);

    // A rotation whose cosine reaches zero: no block in the front view.
    d = WingData();
    d.cosRot = 0.0;
    d.sinRot = 1.0;
    select("rbFrontView");
    // The block's length is divided by the cosine here, so zero gives no finite right edge, while
    // the axes do not depend on the rotation.
    EXPECT_TRUE(pointsOf(p.linePlotCutViewBloc).empty());
    EXPECT_EQ(pointsOf(p.linePlotCutViewLeft).size(), 2u);

    // Side views: a profile or a path with a value that is not a number.
    d = WingData();
    // The bad value is in the y list alone, yet the profile is dropped as a whole. The wire path
    // is judged by itself and stays.
    d.pRootX = {0, 100, 0};
    d.pRootY = {0, kNaN, 0};
    d.wireRX = {0, 10};
    d.wireRY = {0, 5};
    select("rbRootView");
    EXPECT_TRUE(pointsOf(p.linePlotCutViewRoot).empty());
    EXPECT_EQ(pointsOf(p.linePlotCutViewWireRoot).size(), 2u);
}

// Adds numbered paths to the cut-view fixture, so that the coordinates of a drawn marker tell
// which list and which position they were read from.
class SideViewTest : public CutViewTest {
protected:
    // Placed profiles, wire paths and column paths of n positions whose
    // coordinates tell the list and the index apart.
    void paths(std::size_t n)
    {
        for (Coords* list : {&d.pRootX, &d.pRootY, &d.pTipX, &d.pTipY, &d.wireRX, &d.wireRY, &d.wireTX, &d.wireTY,
                             &d.GX, &d.GY, &d.DX, &d.DY})
            list->clear();
        for (std::size_t i = 0; i < n; ++i) {
            const double v = static_cast<double>(i);
            d.pRootX.push_back(v), d.pRootY.push_back(1000 + v);
            d.pTipX.push_back(2000 + v), d.pTipY.push_back(3000 + v);
            d.wireRX.push_back(4000 + v), d.wireRY.push_back(5000 + v);
            d.wireTX.push_back(6000 + v), d.wireTY.push_back(7000 + v);
            d.GX.push_back(8000 + v), d.GY.push_back(9000 + v);
            d.DX.push_back(10000 + v), d.DY.push_back(11000 + v);
        }
    }
    // Returns four entries in fixed order. A marker that does not have exactly one point gives a
    // pair of NaN, so a missing one does not move the others up.
    Points markers()
    {
        Points out;
        for (const Curve* m : {p.pointWireLeft, p.pointWireRight, p.pointAxisLeft, p.pointAxisRight}) {
            const Points one = pointsOf(m);
            out.push_back(one.size() == 1 ? one[0] : std::pair{kNaN, kNaN});
        }
        return out;
    }
    // The markers expected at position k, built from the same starting thousands as paths() and in
    // the order of markers().
    static Points markersAt(double k)
    {
        return {{4000 + k, 5000 + k}, {6000 + k, 7000 + k}, {8000 + k, 9000 + k}, {10000 + k, 11000 + k}};
    }
};

TEST_F(SideViewTest, TableAxisBlocksAndShiftedProfiles)
{
    d.blocToTableTrailingTip = 70;
    d.blocToTableLeadingRoot = 265;
    d.blocToTableLeadingTip = 235;
    d.pRootX = {10, 210, 10};
    d.pRootY = {20, 25, 20};
    d.pTipX = {10, 160, 10};
    d.pTipY = {22, 27, 22};
    d.wireRX = {0, 60, 260, 60, 0};
    d.wireRY = {0, 30, 35, 30, 0};
    d.wireTX = d.wireRX;
    d.wireTY = d.wireRY;
    select("rbRootTipView");
    expectPoints(p.linePlotCutViewTable, {{0, 0}, {500, 0}}, 0, "table");
    expectPoints(p.linePlotCutViewLeft, {{0, 0}, {0, 400}}, 0, "vertical axis");
    expectPoints(p.linePlotCutViewBlocRoot, {{50, 10}, {50, 60}, {265, 60}, {265, 10}, {50, 10}}, 0, "root block");
    expectPoints(p.linePlotCutViewBlocTip, {{70, 10}, {70, 60}, {235, 60}, {235, 10}, {70, 10}}, 0, "tip block");
    // Each profile moves by its block's trailing face and by the block's base height of 10: the
    // root from (10, 20) to (60, 30) with face 50, the tip from (10, 22) to (80, 32) with face 70.
    // The wire paths below are shown as stored, without a shift.
    expectPoints(p.linePlotCutViewRoot, {{60, 30}, {260, 35}, {60, 30}}, 0, "root profile");
    expectPoints(p.linePlotCutViewTip, {{80, 32}, {230, 37}, {80, 32}}, 0, "tip profile");
    EXPECT_EQ(p.linePlotCutViewWireRoot->xData(), d.wireRX);

    // Both wings: two blocks stacked.
    form.setChecked("cbCutBoth", true);
    draw();
    // The top rises from 10 + 50 to 10 + 2 x 50 = 110; the base stays where it was.
    expectPoints(p.linePlotCutViewBlocRoot, {{50, 10}, {50, 110}, {265, 110}, {265, 10}, {50, 10}}, 0, "stacked");

    // Delta rotation: the tip block starts (cRoot - cTip) x cosRot after the
    // root's trailing face; the tip profile moves by that face only.
    form.setChecked("cbCutBoth", false);
    form.setChecked("cbRotDelta", true);
    d.cosRot = 0.9;
    draw();
    // 50 + 50 x 0.9 = 95, with a small tolerance for the product. The tip's own face of 70 is not
    // used while the rotation is on.
    expectPoints(p.linePlotCutViewBlocTip, {{95, 10}, {95, 60}, {235, 60}, {235, 10}, {95, 10}}, 1e-12, "rotated");
    expectPoints(p.linePlotCutViewTip, {{60, 32}, {210, 37}, {60, 32}}, 0, "rotated tip profile");

    // Without a profile: the block outline alone.
    d.pRootX.clear();
    d.pRootY.clear();
    select("rbRootView");
    EXPECT_EQ(pointsOf(p.linePlotCutViewBlocRoot).size(), 5u);
    EXPECT_TRUE(pointsOf(p.linePlotCutViewRoot).empty());
    // The data still hold a wire path, but it is drawn only when there is a profile to cut.
    EXPECT_TRUE(pointsOf(p.linePlotCutViewWireRoot).empty());
}

TEST_F(SideViewTest, SimulationMarkers)
{
    struct Case {
        const char* what;
        std::size_t n;
        int index;
        Points expected;
        int stored;
    };
    // With 350 positions the last valid index is 349. An index at or past the count is drawn there
    // and written back, which the stored column checks. Lists of a single point give no markers at
    // all.
    const Case cases[] = {
        {"first position", 350, 0, markersAt(0), 0},
        {"last position stays", 350, 349, markersAt(349), 349},
        {"past the end: the last, stored", 350, 2000, markersAt(349), 349},
        {"exactly the count", 350, 350, markersAt(349), 349},
        {"one point each: nothing to draw", 1, 0, Points(4, {kNaN, kNaN}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paths(c.n);
        simPtWing = c.index;
        select("rbRootTipView");
        const Points got = markers();
        for (std::size_t i = 0; i < 4; ++i) {
            // NaN never compares equal, not even to itself, so a missing marker needs its own
            // check.
            if (std::isnan(c.expected[i].first)) {
                EXPECT_TRUE(std::isnan(got[i].first)) << "marker " << i;
            } else {
                EXPECT_EQ(got[i], c.expected[i]) << "marker " << i;
            }
        }
        EXPECT_EQ(simPtWing, c.stored);
    }
    paths(350);
    select("rbRootTipView");
    EXPECT_EQ(p.linePlotCutViewWireLeft->xData(), d.GX);
    EXPECT_EQ(p.linePlotCutViewWireRight->yData(), d.DY);

    // The root view neither reads nor lowers the index.
    simPtWing = 2000;
    select("rbRootView");
    EXPECT_EQ(simPtWing, 2000);

    // Wire positions without column positions: no marker, the index kept.
    d.GX.clear(), d.GY.clear(), d.DX.clear(), d.DY.clear();
    simPtWing = 12;
    select("rbRootTipView");
    // The wire lists are full, yet their markers are missing too: without column positions none of
    // the four is drawn.
    EXPECT_TRUE(std::isnan(markers()[0].first) && std::isnan(markers()[3].first));
    EXPECT_EQ(simPtWing, 12);
    // Column lists shorter than the wire's: a marker only where its lists reach.
    paths(350);
    d.DX.resize(100), d.DY.resize(100);
    simPtWing = 200;
    draw();
    const Points got = markers();
    // Index 200 lies within the wire's 350 positions but beyond the 100 left in the right column's
    // lists, so the left wire marker is drawn and the right axis marker is not.
    EXPECT_EQ(got[0], markersAt(200)[0]);
    EXPECT_TRUE(std::isnan(got[3].first));
}

TEST_F(SideViewTest, SparViewShowsItsListsAndTheFoamLevel)
{
    form.cutType = 1;
    select("rbTopView");
    EXPECT_TRUE(pointsOf(p.linePlotCutViewSparRoot).empty());
    // The foam level does not come from the lists: it is drawn even while they are empty.
    EXPECT_EQ(pointsOf(p.linePlotCutViewSparFoam), (Points{{-30, 0}, {30, 0}}));
    d.sparRX = {0, -5, -5, 0};
    d.sparRY = {0, 0, 10, 10};
    d.sparWireTX = {0, 0, 0};
    d.sparWireTY = {0, 5, 2};
    draw();
    EXPECT_EQ(pointsOf(p.linePlotCutViewSparRoot), (Points{{0, 0}, {-5, 0}, {-5, 10}, {0, 10}}));
    EXPECT_EQ(pointsOf(p.linePlotCutViewSparWireTip), (Points{{0, 0}, {0, 5}, {0, 2}}));
    // Back to the project: the view of the button still checked.
    form.cutType = 0;
    // Raised by hand instead of through select(), so that the button is left alone and the drawing
    // has to return to the top view by itself, with its six legend entries.
    toClear = true;
    draw();
    EXPECT_EQ(legend().front(), "Table");
    EXPECT_EQ(legend().size(), 6);
    EXPECT_FALSE(p.gbViewType->isHidden());
}

TEST_F(CutViewTest, AFailedDrawingLeavesTheSetUpPending)
{
    select("rbRootView");
    d.pRootX = {0, 1, 2};
    // Three x values against two y values make the curve throw from within the drawing, after the
    // set-up has begun.
    d.pRootY = {0, 1}; // lists that disagree: the curve refuses them
    d.wireRX = {0, 1};
    d.wireRY = {0, 1};
    form.selectView("rbTipView");
    toClear = true;
    form.selectView("rbRootView");
    EXPECT_THROW(draw(), std::invalid_argument);
    // The flag is lowered only by a drawing that runs to its end, so the next one repeats the
    // set-up instead of drawing on items left half filled.
    EXPECT_TRUE(toClear);
    d.pRootY.push_back(0);
    draw();
    EXPECT_FALSE(toClear);
}

} // namespace
} // namespace plumex::test
