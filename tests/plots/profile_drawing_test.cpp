/*
 * Runs the code that builds, fills and scales the window's root and tip plots, then reads back
 * curves, legends, arrows, labels, view ranges and axis scales. Google Test makes a new fixture
 * for each test, so `p` starts with empty curves and `d` without profiles. Past the set-up test,
 * each test writes point lists into `d`, passes both to drawOProfiles, drawTProfiles or
 * scaleOProfiles, and checks what `p` then holds. The two kinds of plot answer bad lists
 * differently: the O plots keep their last good picture, the T plots are emptied.
 */
#include "plots/profile_drawing.hpp"

#include "plots/my_plot_widget.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <QLineEdit>
#include <QWidget>

#include <cmath>

namespace plumex::test {
namespace {

// The window's seven plots and two name fields, set up as the window does.
class ProfilePlotsTest : public ::testing::Test {
protected:
    ProfilePlotsTest()
    {
        // This has to come first, because the loop below and initPlotItems use the plot pointers
        // it puts into `p`.
        makeWindowPlots(p, parent);
        // A fixed data area gives the pixel checks a known geometry. The casts give the braced
        // list one element type, without which the range-for could not deduce it. plotCutView is
        // left out, as no test here measures in it.
        for (PlotWidget* plot :
             {static_cast<PlotWidget*>(p.plotORoot), static_cast<PlotWidget*>(p.plotOTip),
              static_cast<PlotWidget*>(p.plotTRoot), static_cast<PlotWidget*>(p.plotTTip),
              static_cast<PlotWidget*>(p.plotBlocSideViewRoot), static_cast<PlotWidget*>(p.plotBlocSideViewTip)})
            sizeDataArea(*plot, 400, 300);
        initPlotItems(p);
    }

    // Counts the plot's items of class `kind` or derived from it, since QMetaObject::inherits also
    // accepts the class itself. Asking the plot, not the pointers in `p`, reveals items a redraw
    // failed to remove.
    static int itemsOf(PlotWidget& plot, const QMetaObject& kind)
    {
        int n = 0;
        for (int i = 0; i < plot.itemCount(); ++i)
            n += plot.item(i)->metaObject()->inherits(&kind);
        return n;
    }

    // A closed unit-chord profile of n points (n odd), the nose at index n / 2.
    static void profile(Coords& x, Coords& y, Codes& s, int n, double chord = 1.0)
    {
        x.clear();
        y.clear();
        s.assign(n, 0);
        // The angle runs once round, from 0 to 2 pi. With n = 21 and chord 1, i = 0 gives X = 0, i
        // = 10 gives t = pi and X = 1, and i = 20 is back at 0. An even n has no sample at pi, so
        // no point would reach the full chord; n = 1 would divide by zero.
        for (int i = 0; i < n; ++i) {
            const double t = 2.0 * M_PI * i / (n - 1);
            x.push_back(chord * (0.5 + 0.5 * std::cos(t)) * -1 + chord);
            y.push_back(0.1 * chord * std::sin(t));
        }
    }

    // Declared before the widgets because members are initialised in this order, and Qt needs its
    // application object before the first QWidget is constructed.
    QApplication& app = plotApp();
    QWidget parent;
    PlotsWindow p;
    WingData d;
};

TEST_F(ProfilePlotsTest, SetUpGivesEmptyCurvesLegendsLinksAndItemOrder)
{
    EXPECT_EQ(p.plotORoot->plotItem().legendNames(), QStringList({"Root", "Synchro"}));
    EXPECT_EQ(p.plotOTip->plotItem().legendNames(), QStringList({"Tip", "Synchro"}));
    EXPECT_EQ(p.plotTRoot->plotItem().legendNames(), QStringList({"Root"}));
    EXPECT_EQ(p.plotTTip->plotItem().legendNames(), QStringList({"Tip"}));
    EXPECT_EQ(p.plotBlocSideViewRoot->plotItem().legendNames(), QStringList({"Bloc", "Root", "Wire"}));
    EXPECT_EQ(p.plotBlocSideViewTip->plotItem().legendNames(), QStringList({"Bloc", "Tip", "Wire"}));
    // The cut view is the one plot set up without a legend, though it shares the mouse mode
    // checked next.
    EXPECT_FALSE(p.plotCutView->plotItem().hasLegend());
    for (PlotWidget* plot : {static_cast<PlotWidget*>(p.plotORoot), static_cast<PlotWidget*>(p.plotCutView)})
        EXPECT_EQ(plot->getViewBox()->mouseMode(), ViewBox::MyMode);

    // The profile editor finds its curves by position: profile, markers, selection.
    EXPECT_EQ(p.plotORoot->plotItem().listDataItems(),
              (std::vector<Curve*>{p.linePlotORoot, p.linePlotORootSynchro, p.linePlotORootSelected}));
    EXPECT_EQ(p.plotOTip->plotItem().listDataItems(),
              (std::vector<Curve*>{p.linePlotOTip, p.linePlotOTipSynchro, p.linePlotOTipSelected}));
    for (Curve* c : {p.linePlotORoot, p.linePlotTTip, p.pointWireRoot, p.linePlotBlocSideViewTipWire})
        EXPECT_TRUE(c->xData().empty());

    // Sizes and looks the drawing relies on.
    EXPECT_EQ(p.linePlotORoot->options().symbolSize, 6);
    EXPECT_EQ(p.linePlotORootSynchro->options().symbolSize, 9);
    EXPECT_EQ(p.linePlotORootSynchro->options().symbolBrush.color(), QColor(255, 255, 255, 255));
    EXPECT_EQ(p.linePlotOTipSelected->options().symbolBrush.color(), QColor(255, 255, 255, 100));
    EXPECT_FALSE(p.linePlotOTipSelected->options().pen.has_value());
    EXPECT_EQ(p.linePlotTRoot->options().symbolSize, 5);
    EXPECT_EQ(p.linePlotBlocSideViewRootWire->options().pen->style(), Qt::DashDotLine);
    EXPECT_EQ(p.linePlotBlocSideViewTipBloc->options().fillLevel, -0.3);
    EXPECT_TRUE(p.plotTTip->getViewBox()->aspectLocked());

    // Removing a placeholder that holds nothing does nothing.
    const int items = p.plotORoot->itemCount();
    // No profile has been drawn yet, so the arrow pointer is still null here. removeItem has to
    // accept that.
    p.plotORoot->plotItem().removeItem(p.arrowORoot.data());
    EXPECT_EQ(p.plotORoot->itemCount(), items);
}

TEST_F(ProfilePlotsTest, TransformedPlotsPanTogetherProfilePlotsDoNot)
{
    profile(d.oRootX, d.oRootY, d.oRootS, 31);
    profile(d.oTipX, d.oTipY, d.oTipS, 31);
    // Different chords for root and tip make the link visible: a tip view fitted to its own data
    // would end near 150, not beyond 200.
    profile(d.tRootX, d.tRootY, d.tRootS, 31, 200);
    profile(d.tTipX, d.tTipY, d.tTipS, 31, 150);
    drawOProfiles(p, d);
    drawTProfiles(p, d, true);

    // Drawn, the root's view fits its profile and the tip's shows the same.
    for (PlotWidget* plot : {static_cast<PlotWidget*>(p.plotTRoot), static_cast<PlotWidget*>(p.plotTTip)}) {
        const ViewRange shown = plot->getViewBox()->viewRange();
        EXPECT_LE(shown.x.lower, 0);
        EXPECT_GE(shown.x.upper, 200);
        // The upper bounds leave room for some padding but not for a stale or far too wide view:
        // 230 is 15 % above the chord of 200, and 330 further down is 10 % above 300.
        EXPECT_LT(shown.x.upper, 230);
    }
    EXPECT_EQ(p.plotTTip->getViewBox()->viewRange().x, p.plotTRoot->getViewBox()->viewRange().x);
    // A longer chord drawn again: the views fit it, until the user pans.
    profile(d.tRootX, d.tRootY, d.tRootS, 31, 300);
    drawTProfiles(p, d, true);
    EXPECT_GE(p.plotTTip->getViewBox()->viewRange().x.upper, 300);
    EXPECT_LT(p.plotTRoot->getViewBox()->viewRange().x.upper, 330);
    // The transformed pair is dragged from both sides, to show that the link works in either
    // direction. The last two rows are the counter-check: the original profiles pan on their own.
    struct Case {
        PlotWidget* dragged;
        PlotWidget* other;
        bool follows;
    } cases[] = {{p.plotTRoot, p.plotTTip, true},
                 {p.plotTTip, p.plotTRoot, true},
                 {p.plotBlocSideViewTip, p.plotBlocSideViewRoot, true},
                 {p.plotORoot, p.plotOTip, false},
                 {p.plotOTip, p.plotORoot, false}};
    for (const Case& c : cases) {
        // Taken anew for each case, because earlier drags have already shifted the linked views.
        const ViewRange before = c.other->getViewBox()->viewRange();
        const QPointF from =
            pixelOf(*c.dragged, c.dragged->xAxis->range().center(), c.dragged->yAxis->range().center());
        const double x0 = c.dragged->xAxis->range().lower;
        // The pointer goes 60 pixels right and 40 up, as pixel Y grows downwards. The data move
        // with it, so the lower X bound falls and `moved` is negative.
        Mouse(*c.dragged).drag(Qt::LeftButton, from, from + QPointF(60, -40));
        const double moved = c.dragged->xAxis->range().lower - x0;
        EXPECT_LT(moved, 0);
        const ViewRange after = c.other->getViewBox()->viewRange();
        if (c.follows) {
            // Linked views must shift by the same amount in data units. The tolerance grows with
            // the distance, since rounding does too; unlinked views are compared exactly because
            // nothing may touch them.
            EXPECT_NEAR(after.x.lower - before.x.lower, moved, 1e-9 * (1 + std::abs(moved)));
            EXPECT_LT(after.y.lower, before.y.lower); // the data follow the pointer up
        } else {
            EXPECT_EQ(after.x.lower, before.x.lower);
            EXPECT_EQ(after.y.lower, before.y.lower);
        }
    }
}

TEST_F(ProfilePlotsTest, ProfilesMarkersNamesAndOneArrowPerPlot)
{
    profile(d.oRootX, d.oRootY, d.oRootS, 21);
    profile(d.oTipX, d.oTipY, d.oTipS, 21);
    d.oRootS[3] = 4;
    d.oRootS[7] = 8; // codes other than 4 are never marked
    d.oRootS[12] = 4;
    d.nameRoot = "NACA 2412";
    d.nameTip = "NACA 0012";
    drawOProfiles(p, d);
    // Drawn a second time on purpose: a redraw has to replace the arrow, so the counts below must
    // still be 1.
    drawOProfiles(p, d);
    EXPECT_EQ(p.linePlotORoot->xData(), d.oRootX);
    EXPECT_EQ(p.linePlotOTip->yData(), d.oTipY);
    // Codes are matched to points by index: the 4s at 3 and 12 pick those two points, while the 8
    // at 7 picks none.
    EXPECT_EQ(p.linePlotORootSynchro->xData(), (Coords{d.oRootX[3], d.oRootX[12]}));
    EXPECT_EQ(p.linePlotORootSynchro->yData(), (Coords{d.oRootY[3], d.oRootY[12]}));
    EXPECT_TRUE(p.linePlotOTipSynchro->xData().empty());
    EXPECT_EQ(p.rootProfileName->text(), "NACA 2412");
    EXPECT_EQ(p.tipProfileName->text(), "NACA 0012");
    EXPECT_EQ(itemsOf(*p.plotORoot, CurveArrow::staticMetaObject), 1);
    EXPECT_EQ(itemsOf(*p.plotOTip, CurveArrow::staticMetaObject), 1);
    ASSERT_TRUE(p.arrowORoot);
    EXPECT_EQ(p.arrowORoot->curve(), p.linePlotORoot);
    EXPECT_EQ(p.arrowORoot->index(), 0);
    EXPECT_EQ(p.arrowORoot->style().headLen, 40);
    EXPECT_EQ(p.arrowORoot->style().tipAngle, 30);
    EXPECT_EQ(p.arrowORoot->style().pen.color(), QColor(255, 0, 0));
    EXPECT_EQ(p.arrowORoot->style().brush.style(), Qt::NoBrush);
    EXPECT_EQ(p.arrowOTip->style().pen.color(), QColor(0, 0, 255));

    // The arrow's tip sits on the first point as drawn.
    p.plotORoot->replot();
    const QPolygonF head = p.arrowORoot->headPolygon();
    ASSERT_FALSE(head.isEmpty());
    const QPointF first = pixelOf(*p.plotORoot, d.oRootX[0], d.oRootY[0]);
    EXPECT_NEAR(head[0].x(), first.x(), 0.5);
    EXPECT_NEAR(head[0].y(), first.y(), 0.5);
}

TEST_F(ProfilePlotsTest, ListsThatCannotBeDrawnLeaveTheProfilePlotsAsTheyWere)
{
    profile(d.oRootX, d.oRootY, d.oRootS, 21);
    profile(d.oTipX, d.oTipY, d.oTipS, 21);
    // One marked tip point gives the marker curve something to lose; with no codes set, its check
    // below could not tell kept from cleared.
    d.oTipS[5] = 4;
    d.nameRoot = "before";
    drawOProfiles(p, d);
    // Kept only to compare addresses: a refused draw must leave the very same arrow in place, not
    // an equal new one.
    CurveArrow* arrow = p.arrowOTip;
    const WingData good = d;
    struct Case {
        const char* what;
        void (*spoil)(WingData&);
    } cases[] = {
        {"one root point",
         [](WingData& w) {
             // X and Y stay equally long, so the single point is the only reason to refuse.
             w.oRootX = {0};
             w.oRootY = {0};
         }},
        {"no tip point",
         [](WingData& w) {
             w.oTipX.clear();
             w.oTipY.clear();
         }},
        {"root X longer than Y", [](WingData& w) { w.oRootX.push_back(1); }},
        {"tip Y longer than X", [](WingData& w) { w.oTipY.push_back(1); }},
        {"NaN in the root", [](WingData& w) { w.oRootY[4] = NAN; }},
        {"infinity in the tip", [](WingData& w) { w.oTipX[2] = INFINITY; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d = good;
        c.spoil(d);
        // Spoiling one profile leaves the other drawable with unchanged coordinates. The new name
        // therefore shows up a draw that got through halfway, where the curves alone would look
        // right.
        d.nameRoot = "after";
        drawOProfiles(p, d);
        EXPECT_EQ(p.linePlotORoot->xData(), good.oRootX);
        EXPECT_EQ(p.linePlotOTip->yData(), good.oTipY);
        EXPECT_EQ(p.linePlotOTipSynchro->xData().size(), 1u);
        EXPECT_EQ(p.rootProfileName->text(), "before");
        EXPECT_EQ(p.arrowOTip.data(), arrow);
    }
}

TEST_F(ProfilePlotsTest, TransformedProfilesWithEdgeLabelsAndPointSwitch)
{
    profile(d.tRootX, d.tRootY, d.tRootS, 101, 200);
    profile(d.tTipX, d.tTipY, d.tTipS, 101, 150);
    // The middle number of the label is the index of the greatest X. This confirms that the test
    // data put it at 50 before the text is compared.
    ASSERT_EQ(std::max_element(d.tRootX.begin(), d.tRootX.end()) - d.tRootX.begin(), 50);
    drawTProfiles(p, d, true);
    drawTProfiles(p, d, true);
    ASSERT_TRUE(p.ptsListRootText && p.ptsListTipText);
    EXPECT_EQ(p.ptsListRootText->text(), "Edges pts : 0 -> 50 -> 100");
    EXPECT_EQ(p.ptsListRootText->colour(), QColor(255, 0, 0));
    EXPECT_EQ(p.ptsListTipText->colour(), QColor(0, 0, 255));
    EXPECT_EQ(p.ptsListRootText->pos(), QPointF(0, 20));
    EXPECT_EQ(p.ptsListRootText->anchor(), QPointF(0, 0));
    EXPECT_EQ(itemsOf(*p.plotTRoot, TextItem::staticMetaObject), 1);
    EXPECT_EQ(p.linePlotTTip->xData(), d.tTipX);
    EXPECT_EQ(p.linePlotTRoot->symbol(), Symbol::Circle);

    // The switch changes only the symbols; the curve keeps its points, and the symbol size is
    // still 5 when they return.
    drawTProfiles(p, d, false);
    EXPECT_EQ(p.linePlotTRoot->symbol(), Symbol::None);
    EXPECT_EQ(p.linePlotTTip->symbol(), Symbol::None);
    EXPECT_EQ(p.linePlotTRoot->xData(), d.tRootX);
    drawTProfiles(p, d, true);
    EXPECT_EQ(p.linePlotTTip->symbol(), Symbol::Circle);
    EXPECT_EQ(p.linePlotTTip->options().symbolSize, 5);

    // Two points, the second with the greater X.
    d.tRootX = {0, 1}, d.tRootY = {0, 0};
    // Two points are the fewest that can be drawn. The greatest X is also the last point here, so
    // index 1 appears twice in the label.
    drawTProfiles(p, d, true);
    ASSERT_TRUE(p.ptsListRootText);
    EXPECT_EQ(p.ptsListRootText->text(), "Edges pts : 0 -> 1 -> 1");
}

TEST_F(ProfilePlotsTest, AnUndrawableTransformedProfileEmptiesBothPlots)
{
    // Fills the fixture's `d` through the helper and keeps a copy, from which every case starts
    // again.
    const WingData good = [this] {
        profile(d.tRootX, d.tRootY, d.tRootS, 21, 200);
        profile(d.tTipX, d.tTipY, d.tTipS, 21, 150);
        return d;
    }();
    struct Case {
        const char* what;
        void (*spoil)(WingData&);
    } cases[] = {
        {"one tip point",
         [](WingData& w) {
             w.tTipX = {0};
             w.tTipY = {0};
         }},
        {"tip X longer than Y", [](WingData& w) { w.tTipX.push_back(1); }},
        {"NaN in the root", [](WingData& w) { w.tRootX[3] = NAN; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        d = good;
        // A good draw comes first, so that the empty curves and missing labels below are the work
        // of the refused one.
        drawTProfiles(p, d, true);
        ASSERT_FALSE(p.linePlotTRoot->xData().empty());
        c.spoil(d);
        drawTProfiles(p, d, true);
        EXPECT_TRUE(p.linePlotTRoot->xData().empty());
        EXPECT_TRUE(p.linePlotTTip->xData().empty());
        EXPECT_FALSE(p.ptsListRootText);
        EXPECT_FALSE(p.ptsListTipText);
        // The pointers being null is not enough: the labels must also be gone from the plots
        // themselves.
        EXPECT_EQ(itemsOf(*p.plotTRoot, TextItem::staticMetaObject), 0);
        EXPECT_EQ(itemsOf(*p.plotTTip, TextItem::staticMetaObject), 0);
    }
}

TEST_F(ProfilePlotsTest, AxesReadInChordMillimetresOrInProfileUnits)
{
    profile(d.oRootX, d.oRootY, d.oRootS, 21);   // X 0 .. 1
    profile(d.oTipX, d.oTipY, d.oTipS, 21, 0.5); // X 0 .. 0.5
    drawOProfiles(p, d);
    p.plotORoot->getViewBox()->setRange(QRectF(QPointF(0, -0.5), QPointF(1, 0.5)), 0);
    p.plotORoot->replot();

    scaleOProfiles(p, d, true, 200, 120);
    Axis& bottom = p.plotORoot->plotItem().getAxis("bottom");
    // The scale is chord length divided by the profile's X extent: 200 / 1 for the root and 120 /
    // 0.5 = 240 for the tip. The left axis takes the same factor, not one from the Y extent.
    EXPECT_DOUBLE_EQ(bottom.scale(), 200);
    EXPECT_DOUBLE_EQ(p.plotORoot->plotItem().getAxis("left").scale(), 200);
    EXPECT_DOUBLE_EQ(p.plotOTip->plotItem().getAxis("left").scale(), 240);
    // QCustomPlot works out ticks and labels while replotting, so without this the vectors would
    // still be those of the old scale.
    p.plotORoot->replot();
    const QVector<double> ticks = p.plotORoot->xAxis->tickVector();
    const QVector<QString> labels = p.plotORoot->xAxis->tickVectorLabels();
    ASSERT_GE(ticks.size(), 2);
    // Ticks are held in profile units and only their labels are scaled: steps of 0.05 times 200
    // read as 10 mm.
    EXPECT_NEAR((ticks[1] - ticks[0]) * 200, 10, 1e-9);
    EXPECT_TRUE(labels.contains("0"));
    EXPECT_TRUE(labels.contains("200"));

    scaleOProfiles(p, d, false, 200, 120);
    EXPECT_DOUBLE_EQ(bottom.scale(), 1);
    // With millimetres off the chords play no part and the scale is 1 / extent, so the tip's 0.5
    // gives 2.
    EXPECT_DOUBLE_EQ(p.plotOTip->plotItem().getAxis("bottom").scale(), 2);
    EXPECT_EQ(bottom.qcpAxis()->ticker().dynamicCast<ScaledTicker>()->majorSpacing(), 0.1);
    EXPECT_EQ(bottom.qcpAxis()->ticker().dynamicCast<ScaledTicker>()->minorSpacing(), 0.01);

    // A profile without X extent, or with one point, changes no scale.
    for (Coords x : {Coords{0.3, 0.3, 0.3}, Coords{0.3}}) {
        WingData flat = d;
        flat.oTipX = x;
        flat.oTipY.assign(x.size(), 0.0);
        scaleOProfiles(p, flat, true, 200, 120);
        // Only the tip is flat, yet the root's scale stays 1 instead of going to 200: both extents
        // must be usable before either plot is changed.
        EXPECT_DOUBLE_EQ(bottom.scale(), 1);
    }
}

} // namespace
} // namespace plumex::test
