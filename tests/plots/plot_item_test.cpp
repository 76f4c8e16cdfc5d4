/*
 * Checks a plot's curves, legend, lines, texts, arrows, view ranges and axis ticks by driving real
 * widgets and comparing the outcome with worked figures or with a second plot. The fixture gives
 * its tests a plot whose data area is 500 by 400 pixels, so a pixel distance converts to plot
 * units by simple division. A test changes data, ranges or settings, or acts through the mouse,
 * then reads back ranges, tick vectors, item geometry or a rendered picture. Tick vectors are read
 * after a replot, because drawing is what fills them. The tests at the end put plots inside a tab
 * widget instead, so that a plot can be hidden, redrawn and shown again.
 */
#include "tests/plots/plot_fixture.hpp"

#include <QScreen>
#include <QTabWidget>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <iterator>

namespace plumex::test {
namespace {

// Asks the ticker directly for the axis's current range, so it needs no replot. The major ticks
// are a required output of the call and are thrown away; the null pointer says that no labels are
// wanted.
QVector<double> subTicksOf(const QCPAxis* axis)
{
    QVector<double> ticks, subTicks;
    axis->ticker()->generate(axis->range(), QLocale::c(), 'g', 6, ticks, &subTicks, nullptr);
    return subTicks;
}

// Members are built in the order they are declared: the application must exist before any widget,
// and the mouse needs the finished plot. Reordering them would break the construction.
class PlotItemTest : public ::testing::Test {
protected:
    void SetUp() override { sizeDataArea(plot, 500, 400); }
    PlotItem& item() { return plot.plotItem(); }
    // Screen pixels per plot unit on each axis.
    static std::pair<double, double> pixelsPerUnit(const PlotWidget& p)
    {
        // Equal values on both axes mean that a unit is as long across as it is up, which is how
        // the aspect lock is checked. The ranges must not be empty, as their size is the divisor.
        return {p.axisRect()->width() / p.xAxis->range().size(), p.axisRect()->height() / p.yAxis->range().size()};
    }

    QApplication& app = plotApp();
    PlotWidget plot;
    Mouse mouse{plot};
};

TEST_F(PlotItemTest, LegendListsOnlyNamedCurvesInCreationOrder)
{
    // Named before the legend exists, while the later curves come after it: the legend has to pick
    // up both kinds.
    item().plot({0, 1}, {0, 1}, {.name = "Bloc"});
    item().addLegend();
    item().plot({0, 1}, {1, 0}, {.name = "Root"});
    item().plot({0}, {0}); // no name, no entry
    item().plot({0, 1}, {0, 0}, {.name = "Wire"});
    item().addLegend(); // a second call keeps the one legend
    EXPECT_TRUE(item().hasLegend());
    EXPECT_EQ(item().legendNames(), (QStringList{"Bloc", "Root", "Wire"}));

    // Cleared and rebuilt: the same legend, no entry twice.
    for (int i = 0; i < 3; ++i) {
        item().clear();
        item().addLegend();
        item().plot({0, 1}, {0, 1}, {.name = "Table"});
        item().plot({0, 1}, {0, 1}, {.name = "Left axis"});
    }
    EXPECT_EQ(item().legendNames(), (QStringList{"Table", "Left axis"}));
    // Three rounds made six curves, so a count of two shows that clearing removes the curves
    // themselves and not just their legend entries.
    EXPECT_EQ(item().listDataItems().size(), 2u);
}

TEST_F(PlotItemTest, TheLegendSizesAndDrawsAnEntryAfreshWhenItsTextFontOrIconChanges)
{
    // Beside a plot whose entry is QCustomPlot's own, measured and laid out on
    // every replot: the same sizes and the same pixels.
    PlotWidget plain;
    sizeDataArea(plain, 500, 400);
    Curve* ours = item().plot({0, 1}, {0, 1}, {.name = "Root"});
    Curve* theirs = plain.plotItem().plot({0, 1}, {0, 1}, {.name = "Root"});
    item().addLegend();
    plain.plotItem().addLegend();
    // Swaps the entry that came with the curve for the one QCustomPlot makes itself, which serves
    // as the reference for size and pixels.
    plain.legend->removeItem(0);
    theirs->addToLegend(plain.legend);
    // The changes add up: each one acts on the legend as the earlier ones left it. The name grows
    // first and later shrinks to one letter, so an entry that only ever widened would be caught.
    const std::function<void(PlotWidget&, Curve&)> changes[] = {
        [](PlotWidget&, Curve& c) { c.setName(QStringLiteral("Root, a longer name")); },
        [](PlotWidget& p, Curve&) { p.legend->setFont(QFont(p.legend->font().family(), 19)); },
        [](PlotWidget& p, Curve&) { p.legend->setIconSize(50, 40); },
        [](PlotWidget& p, Curve&) { p.legend->setIconTextPadding(30); },
        [](PlotWidget& p, Curve&) { p.legend->item(0)->setMargins(QMargins(9, 8, 7, 6)); },
        [](PlotWidget&, Curve& c) { c.setName(QStringLiteral("R")); },
        [](PlotWidget& p, Curve&) { p.legend->setIconBorderPen(QPen(Qt::blue, 2)); },
        [](PlotWidget& p, Curve&) { p.legend->setIconBorderPen(Qt::NoPen); },
        [](PlotWidget& p, Curve&) { p.legend->item(0)->setTextColor(Qt::darkGreen); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        changes[i](plot, *ours);
        changes[i](plain, *theirs);
        plot.replot();
        plain.replot();
        // Compared before the pictures, so that a wrong measurement shows up as a size and not
        // only as differing pixels.
        EXPECT_EQ(plot.legend->outerRect().size(), plain.legend->outerRect().size()) << "change " << i;
        EXPECT_EQ(plot.renderImage(), plain.renderImage()) << "change " << i;
    }
}

TEST_F(PlotItemTest, OnlyCurvesAreDataItemsInTheirCreationOrder)
{
    InfiniteLine* line = item().addInfiniteLine(90, 3);
    Curve* profile = item().plot({0, 1, 0}, {0, 0, 1});
    item().addText("Edges pts", Qt::red, {0, 0}, {0, 20});
    Curve* synchro = item().plot({0}, {0});
    item().addArrow(profile, 0, {.headLen = 40});
    // A curve without points is still a data item, so the list must not depend on there being
    // anything to draw.
    Curve* selected = item().plot({}, {});
    EXPECT_EQ(item().listDataItems(), (std::vector<Curve*>{profile, synchro, selected}));
    // Removing something that is not a curve must leave the list and its order alone.
    item().removeItem(line);
    EXPECT_EQ(item().listDataItems(), (std::vector<Curve*>{profile, synchro, selected}));
}

TEST_F(PlotItemTest, RemovingAnAbsentItemDoesNothing)
{
    PlotWidget other;
    Curve* foreign = other.plotItem().plot({0, 1}, {0, 1});
    // A QPointer turns null by itself when its object is deleted, which lets the test see the
    // deletion and then pass the emptied reference on.
    QPointer<TextItem> text = item().addText("50.0", Qt::red, {1, 0}, {5, 5});
    Curve* curve = item().plot({0, 1}, {0, 1});

    item().removeItem(nullptr);
    // The curve belongs to the other plot, so both plots must come out unchanged: the foreign
    // curve stays where it is and this plot keeps its own.
    item().removeItem(foreign);
    EXPECT_EQ(other.plotItem().listDataItems(), std::vector<Curve*>{foreign});
    EXPECT_EQ(item().listDataItems(), std::vector<Curve*>{curve});

    item().removeItem(text);
    EXPECT_TRUE(text.isNull());
    item().removeItem(text); // the held reference is now empty
    // The curve is still in the plot here, but QCustomPlot counts it as a plottable and not as an
    // item, so zero means that only the text went.
    EXPECT_EQ(plot.itemCount(), 0);

    // An arrow whose curve went keeps drawing nothing and hurts nothing.
    QPointer<CurveArrow> arrow = item().addArrow(curve, 0);
    // The arrow outlives its curve, so from here on it must cope with having nothing to point
    // along, both when asked for its shape and when drawn.
    item().removeItem(curve);
    EXPECT_TRUE(arrow->headPolygon().isEmpty());
    plot.renderImage();
    // Unlike a removal, which ignores a foreign curve, adding an arrow to one is refused with an
    // exception.
    EXPECT_THROW(item().addArrow(foreign, 0), std::invalid_argument);
}

TEST_F(PlotItemTest, FittingTheViewIgnoresInfiniteLines)
{
    // Both lines lie far outside the data, at x = 1000 and y = -500. If either counted in the fit,
    // the range would miss the expected figures by a wide margin.
    InfiniteLine* v = item().addInfiniteLine(90, 1000);
    item().addInfiniteLine(0, -500);
    item().plot({0, 10}, {0, 5});
    const QCPRange x = plot.xAxis->range(), y = plot.yAxis->range();
    // The data spans 0 to 10, so the margin is 10 times the margin factor on either side: the
    // lower end is minus that, the upper end 10 plus that.
    EXPECT_NEAR(x.lower, -10 * ViewBox::kRangeMargin, 1e-9);
    EXPECT_NEAR(x.upper, 10 * (1 + ViewBox::kRangeMargin), 1e-9);
    EXPECT_NEAR(y.lower, -5 * ViewBox::kRangeMargin, 1e-9);
    v->setPos(-2000);
    // The new point lies inside the data already there. Adding it gives the view a reason to fit
    // again, and the moved line must still not count.
    item().plot({0}, {0});
    EXPECT_EQ(plot.xAxis->range(), x);

    // A pan or zoom by the user stops the following of the data, until the
    // corner button fits the view again.
    plot.show();
    EXPECT_FALSE(plot.autoRangeButton()->isVisible());
    // 120 is one notch of an ordinary wheel in Qt's units.
    mouse.wheel(pixelOf(plot, 5, 2), 120);
    const QCPRange zoomed = plot.xAxis->range();
    item().plot({0, 50}, {0, 50});
    EXPECT_EQ(plot.xAxis->range(), zoomed);
    ASSERT_TRUE(plot.autoRangeButton()->isVisible());
    plot.autoRangeButton()->click();
    // The fit takes in the curve that was added while following was off, so the upper end now
    // comes from 50 and not from 10.
    EXPECT_NEAR(plot.xAxis->range().upper, 50 * (1 + ViewBox::kRangeMargin), 1e-9);
    EXPECT_FALSE(plot.autoRangeButton()->isVisible());
}

TEST_F(PlotItemTest, TheFitFollowsEachCurvesLatestPointsButNotItsNonFiniteOnes)
{
    // Expects the x range to be the given data span widened by the margin at both ends, so the
    // calls below can name plain data limits.
    const auto fitsX = [this](double lower, double upper) {
        const double margin = (upper - lower) * ViewBox::kRangeMargin;
        EXPECT_NEAR(plot.xAxis->range().lower, lower - margin, 1e-9);
        EXPECT_NEAR(plot.xAxis->range().upper, upper + margin, 1e-9);
    };
    Curve* a = item().plot({0, 40}, {0, 5});
    Curve* b = item().plot({10, 20}, {0, 5});
    fitsX(0, 40);
    a->setData({15, 18}, {0, 1}); // shrinks: b's points now reach farthest
    fitsX(10, 20);
    // Only x = 12 counts here. The point at 30 has no finite y, and the others have no finite x.
    // Together with a's 15 to 18 that gives 12 to 18.
    b->setData({NAN, 12, 30, INFINITY, -INFINITY}, {0, 1, NAN, 2, 3});
    fitsX(12, 18);
    b->setData({NAN}, {NAN}); // nothing finite: a alone
    fitsX(15, 18);
    b->setData({5, 25}, {0, 0});
    fitsX(5, 25);
    // A hidden curve takes no part in the fit: b's 5 to 25 would otherwise still enclose a's new
    // 16 to 17.
    b->setVisible(false);
    a->setData({16, 17}, {0, 0});
    fitsX(16, 17);
}

TEST_F(PlotItemTest, AspectLockHoldsThroughResizesAndRangeChanges)
{
    item().setAspectLocked(true);
    // Before margins, 200 units over 500 pixels allow 2.5 pixels per unit, while 20 units over 400
    // pixels would allow 20. The smaller scale has to win, so y is widened to about 160 units.
    item().plot({0, 200}, {0, 20});
    auto expectSquare = [&](const char* when) {
        const auto [px, py] = pixelsPerUnit(plot);
        EXPECT_NEAR(px / py, 1.0, 1e-12) << when;
    };
    expectSquare("after fitting");
    // The whole data stays in view: the short axis is the one widened.
    EXPECT_LE(plot.xAxis->range().lower, 0.0);
    EXPECT_GE(plot.xAxis->range().upper, 200.0);
    // From a wide area to a tall one: the width now allows only about 1.5 pixels per unit, and y
    // must widen further for x to keep all its data.
    sizeDataArea(plot, 300, 600);
    expectSquare("after a resize");
    EXPECT_LE(plot.xAxis->range().lower, 0.0);
    EXPECT_GE(plot.xAxis->range().upper, 200.0);
    // A rectangle ten times as wide as it is high does not fit the area's shape, so the lock has
    // to adjust what was asked for.
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(10, 1)));
    expectSquare("after setting a range");
    mouse.drag(Qt::LeftButton, pixelOf(plot, 5, 0.5), pixelOf(plot, 5, 0.5) + QPointF(40, 25));
    expectSquare("after a pan");

    // Unlocking keeps the view as it is.
    const QCPRange x = plot.xAxis->range(), y = plot.yAxis->range();
    item().setAspectLocked(false);
    EXPECT_EQ(plot.xAxis->range(), x);
    EXPECT_EQ(plot.yAxis->range(), y);
}

TEST_F(PlotItemTest, ALinkedViewFollowsTheOthersFitAndStillFitsItsOwnData)
{
    PlotWidget other;
    sizeDataArea(other, 500, 400);
    other.plotItem().setXLink(plot);
    other.plotItem().setYLink(plot);
    // The follower stops fitting for itself, so any fit seen below comes from the first plot's
    // data.
    other.getViewBox()->enableAutoRange(false, false);
    // Both views still follow data after the link and a resize.
    EXPECT_TRUE(plot.getViewBox()->autoRangeX() && plot.getViewBox()->autoRangeY());
    // Resizing the follower is not an action by the user, and must not be passed back through the
    // link as one that ends the first plot's fitting.
    sizeDataArea(other, 450, 380);
    EXPECT_TRUE(plot.getViewBox()->autoRangeX() && plot.getViewBox()->autoRangeY());

    Curve* curve = item().plot({0, 100}, {0, 50});
    EXPECT_EQ(other.xAxis->range(), plot.xAxis->range());
    curve->setData({0, 300}, {0, 50});
    EXPECT_GE(plot.xAxis->range().upper, 300);
    EXPECT_EQ(other.xAxis->range(), plot.xAxis->range());

    // A pan of the follower is the user's: the other stops fitting its data.
    Mouse(other).drag(Qt::LeftButton, pixelOf(other, 50, 20), pixelOf(other, 50, 20) + QPointF(40, 0));
    EXPECT_FALSE(plot.getViewBox()->autoRangeX());
    const QCPRange panned = plot.xAxis->range();
    // Reaches far beyond the panned range, so a view that was still fitting would have to move.
    curve->setData({0, 600}, {0, 50});
    EXPECT_EQ(plot.xAxis->range(), panned);
}

TEST_F(PlotItemTest, LinkedPlotsFollowEachOtherBothWays)
{
    PlotWidget other;
    sizeDataArea(other, 500, 400);
    other.plotItem().setXLink(plot);
    other.plotItem().setYLink(plot);
    PlotWidget alone;
    sizeDataArea(alone, 500, 400);
    // Not linked to anything: its range must survive all that happens to the other two.
    alone.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(1, 1)), 0.0);

    // The zero is the padding, so the ranges come out exactly as given and can be compared without
    // a tolerance.
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
    EXPECT_EQ(other.xAxis->range(), QCPRange(0, 100));
    EXPECT_EQ(other.yAxis->range(), QCPRange(0, 80));

    // 100 units over 500 pixels is 5 pixels per unit, and so is 80 over 400. Dragging 50 pixels
    // right moves x down by 10, and 40 pixels up moves y down by 8, as screen y grows downward.
    Mouse(other).drag(Qt::LeftButton, pixelOf(other, 50, 40), pixelOf(other, 50, 40) + QPointF(50, -40));
    EXPECT_NEAR(plot.xAxis->range().lower, -10.0, 1e-9);
    EXPECT_NEAR(plot.yAxis->range().lower, -8.0, 1e-9);
    EXPECT_EQ(plot.xAxis->range(), other.xAxis->range());
    EXPECT_EQ(alone.xAxis->range(), QCPRange(0, 1));

    // Two locked plots of different shapes settle at once: each keeps its
    // aspect and the follower shows at least what the other shows.
    plot.plotItem().setAspectLocked(true);
    other.plotItem().setAspectLocked(true);
    // With areas of 500 by 400 and 300 by 400, equal ranges and square units cannot both hold.
    // Before padding, the first shows 62.5 by 50 units; the narrower one needs 4.8 pixels per unit
    // to show 62.5 across, and so shows about 83 units of y.
    sizeDataArea(other, 300, 400);
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(50, 50)));
    for (const PlotWidget* p : {&plot, &other}) {
        const auto [px, py] = pixelsPerUnit(*p);
        EXPECT_NEAR(px / py, 1.0, 1e-12);
    }
    // The limits are moved inward by a tiny amount, so that an edge shared by both ranges does not
    // fail through rounding.
    EXPECT_TRUE(other.xAxis->range().contains(plot.xAxis->range().lower + 1e-9));
    EXPECT_TRUE(other.xAxis->range().contains(plot.xAxis->range().upper - 1e-9));
    EXPECT_TRUE(other.yAxis->range().contains(plot.yAxis->range().lower + 1e-9));
    EXPECT_TRUE(other.yAxis->range().contains(plot.yAxis->range().upper - 1e-9));
}

TEST_F(PlotItemTest, CurveArrowKeepsItsPixelSizeAndPointsAlongTheCurve)
{
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(10, 8)), 0.0);
    // The first point lies left of the visible range at first. The head is worked out all the
    // same, so its geometry does not depend on the tip being in view.
    Curve* wire = item().plot({-1, 0, 0}, {2, 2, 5});
    CurveArrow* arrow = item().addArrow(wire, 0, {.headLen = 40, .tipAngle = 30, .brush = Qt::NoBrush});
    // The factors build on each other, as each scales the view left by the one before: 1, then
    // 0.01, then 0.25 overall.
    for (double zoom : {1.0, 0.01, 25.0}) {
        plot.getViewBox()->scaleBy(zoom, zoom, QPointF(0, 2));
        const QPolygonF head = arrow->headPolygon();
        // The order matters to the checks below: the tip comes first, the middle of the base is at
        // index 2, and a corner of the base is at index 1.
        ASSERT_EQ(head.size(), 4);
        const QPointF tip = pixelOf(plot, -1, 2);
        EXPECT_NEAR(head[0].x(), tip.x(), 1e-9);
        EXPECT_NEAR(head[0].y(), tip.y(), 1e-9);
        // Pointing right: the base lies 40 pixels to the left of the tip.
        EXPECT_NEAR(head[2].x(), tip.x() - 40, 1e-9);
        EXPECT_NEAR(head[2].y(), tip.y(), 1e-9);
        // The tip angle of 30 degrees is the full opening, so half of it lies on each side of the
        // axis: 40 times the tangent of 15 degrees is about 10.7 pixels.
        EXPECT_NEAR(std::abs(head[1].y() - tip.y()), 40 * std::tan(15 * M_PI / 180), 1e-9);
    }
    // At the last point it points on along the last segment: upward on screen.
    arrow->setIndex(2);
    const QPolygonF head = arrow->headPolygon();
    // The base lies below an upward tip, and screen y grows downward, so the difference is
    // positive.
    EXPECT_NEAR(head[2].y() - head[0].y(), 40, 1e-9);
}

TEST_F(PlotItemTest, TextAnchorPutsThatCornerOnThePosition)
{
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(10, 8)), 0.0);
    const QPointF at = pixelOf(plot, 5, 4);
    struct Case {
        QPointF anchor;
        // The anchor is a fraction of the box measured from its top left: (1, 0) is the top right
        // corner and (0.5, 0.5) the centre.
        QPointF corner(const QRectF& r) const
        {
            return r.topLeft() + QPointF(anchor.x() * r.width(), anchor.y() * r.height());
        }
    };
    for (const Case& c : {Case{{0, 0}}, Case{{1, 1}}, Case{{1, 0}}, Case{{0.5, 0.5}}}) {
        TextItem* text = item().addText("265.0", Qt::red, c.anchor, {5, 4});
        const QRectF box = text->boxPixels();
        EXPECT_GT(box.width(), 0);
        EXPECT_NEAR(c.corner(box).x(), at.x(), 1e-9);
        EXPECT_NEAR(c.corner(box).y(), at.y(), 1e-9);
    }
    // A fixed size on screen whatever the zoom.
    TextItem* text = item().addText("450.0", Qt::black, {0, 0}, {5, 4});
    const QSizeF before = text->boxPixels().size();
    plot.getViewBox()->scaleBy(0.1, 0.1, QPointF(5, 4));
    EXPECT_EQ(text->boxPixels().size(), before);
}

TEST_F(PlotItemTest, ATextsBoxFollowsItsTextAndThePlotsFont)
{
    // One text item through changes of its text and of the plot's font, each
    // box as a freshly made item's; the picture as a fresh plot's.
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(10, 8)), 0.0);
    PlotWidget fresh;
    sizeDataArea(fresh, 500, 400);
    fresh.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(10, 8)), 0.0);
    TextItem* text = item().addText("Edges pts : 0 -> 80 -> 159", Qt::red, {0, 0}, {0, 2});
    // The result is not needed. The call has the box measured before anything changes, so that a
    // measurement kept from here would show up as wrong below.
    text->boxPixels();
    const QFont base = plot.font();
    struct Change {
        QString text;
        int pointSize; // of the plot's font; 0: as it was
    };
    // The steps lengthen the text, shorten it, change the font alone, change the text alone, and
    // finally put the font back under the same text. So each input is seen changing while the
    // other stays.
    for (const Change& c : {Change{"Edges pts : 0 -> 80 -> 1599", 0}, Change{"Edges pts : 0 -> 8 -> 15", 0},
                            Change{"Edges pts : 0 -> 8 -> 15", 17}, Change{"W", 17}, Change{"W", 0}}) {
        // Starts from the plot's first font each time, so that a size of 0 really goes back to it
        // and does not keep the 17 of the step before.
        QFont font = base;
        if (c.pointSize > 0)
            font.setPointSize(c.pointSize);
        plot.setFont(font);
        fresh.setFont(font);
        text->setText(c.text);
        TextItem* made = fresh.plotItem().addText(c.text, Qt::red, {0, 0}, {0, 2});
        EXPECT_EQ(text->boxPixels(), made->boxPixels()) << c.text.toStdString() << " " << c.pointSize;
        EXPECT_EQ(plot.renderImage(), fresh.renderImage()) << c.text.toStdString() << " " << c.pointSize;
        // Leaves the reference plot empty for the next round, or its picture would show the older
        // texts as well.
        fresh.plotItem().removeItem(made);
    }
}

TEST_F(PlotItemTest, ValueScaleMultipliesTheTickLabels)
{
    sizeDataArea(plot, 1000, 1000); // room for every label
    item().plot({0, 1}, {0, 1});
    for (const char* side : {"bottom", "left"}) {
        item().getAxis(side).setScale(200);
        // The spacing is in label units, after scaling. Data from 0 to 1 reads 0 to 200, so a step
        // of 10 gives 21 labels.
        item().getAxis(side).setTickSpacing(10, 1);
    }
    plot.replot();
    for (QCPAxis* axis : {plot.xAxis, plot.yAxis}) {
        const QVector<QString> labels = axis->tickVectorLabels();
        ASSERT_EQ(labels.size(), 21);
        EXPECT_EQ(labels.front(), "0");
        EXPECT_EQ(labels[1], "10");
        EXPECT_EQ(labels.back(), "200");
        EXPECT_DOUBLE_EQ(axis->tickVector()[1], 0.05); // at plot coordinate 10 / 200
        // Minor ticks every 1 over -4 ... 204 (the fit's margin), none on a major tick.
        EXPECT_EQ(subTicksOf(axis).size(), 209 - 21);
    }
    // Only the two sides used above are asked for successfully here; "top" is refused, and so is a
    // scale of zero.
    EXPECT_THROW(item().getAxis("top"), std::invalid_argument);
    EXPECT_THROW(item().getAxis("left").setScale(0), std::invalid_argument);
}

TEST_F(PlotItemTest, CrowdedLabelsAreThinnedAndNeverOverlap)
{
    // Multiples of 10 from 0 to 240 make 25 ticks. They stand 20 pixels apart, as 250 units share
    // 500 pixels, which is too tight for a label at each one.
    plot.getViewBox()->setRange(QRectF(QPointF(-5, -5), QPointF(245, 5)), 0.0);
    item().getAxis("bottom").setTickSpacing(10, 1);
    plot.replot();
    const QVector<double> ticks = plot.xAxis->tickVector();
    const QVector<QString> labels = plot.xAxis->tickVectorLabels();
    ASSERT_EQ(ticks.size(), 25); // every tick stays
    const QFontMetricsF metrics(plot.xAxis->tickLabelFont());
    double lastRight = -1e9;
    int shown = 0;
    for (int i = 0; i < ticks.size(); ++i) {
        // Thinning blanks a label but keeps its place in the list, so labels and ticks still match
        // by index.
        if (labels[i].isEmpty())
            continue;
        ++shown;
        EXPECT_EQ(labels[i], QString::number(ticks[i]));
        const double width = metrics.horizontalAdvance(labels[i]);
        const double centre = plot.xAxis->coordToPixel(ticks[i]);
        // A label is centred on its tick, so its left edge must lie beyond the right edge of the
        // last label shown.
        EXPECT_GT(centre - width / 2, lastRight);
        lastRight = centre + width / 2;
    }
    // Guards against passing by hiding nearly everything, which would also avoid any overlap.
    EXPECT_GE(shown, 5);
    EXPECT_EQ(labels.front(), "0");
}

TEST_F(PlotItemTest, FractionalSpacingLabelsWithoutNoise)
{
    plot.getViewBox()->setRange(QRectF(QPointF(-0.02, 0), QPointF(0.31, 1)), 0.0);
    // In binary, 3 times 0.1 is slightly more than 0.3. The labels must have the one decimal that
    // the spacing calls for, zero included.
    item().getAxis("bottom").setTickSpacing(0.1, 0.01);
    plot.replot();
    EXPECT_EQ(plot.xAxis->tickVectorLabels(), (QVector<QString>{"0.0", "0.1", "0.2", "0.3"}));
}

TEST_F(PlotItemTest, TickSpacingTooFineForTheRangeIsWidened)
{
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(1e6, 1e6)), 0.0);
    // Over a million units this spacing would ask for ten million major ticks and ten times as
    // many minor ones, so the ticker has to widen both.
    item().getAxis("bottom").setTickSpacing(0.1, 0.01);
    plot.replot();
    EXPECT_LE(plot.xAxis->tickVector().size(), ScaledTicker::kMaxTicks + 1);
    EXPECT_LE(subTicksOf(plot.xAxis).size(), ScaledTicker::kMaxTicks + 1);
    // The cap must not be met by giving up on ticks altogether.
    EXPECT_GT(plot.xAxis->tickVector().size(), 1);
}

TEST_F(PlotItemTest, KeptTicksFollowEveryChangeOfWhatDecidesThem)
{
    // Ticks handed out again are those worked out afresh, through a change of
    // each input that decides them, on both axes (alike in range, spacing and
    // length at first, their labels thinned differently) and on a second plot
    // alike in all. What each change gives is compared after all its replots,
    // so that what was kept before the change is still there to be found.
    sizeDataArea(plot, 300, 300);
    PlotWidget twin;
    sizeDataArea(twin, 300, 300);
    struct Ticks {
        QVector<double> ticks, subTicks;
        QVector<QString> labels;
        bool operator==(const Ticks&) const = default;
    };
    // Goes to the ticker with the axis's present range, as a draw would, and so gets either a kept
    // result or a fresh one.
    const auto ticksOf = [](QCPAxis* axis) {
        Ticks t;
        axis->ticker()->generate(axis->range(), QLocale::c(), 'g', 6, t.ticks, &t.subTicks, &t.labels);
        return t;
    };
    // Fitting is switched off first, so that a replot cannot replace the range. Both axes get the
    // same limits, to make them as alike as possible.
    const auto range = [](PlotWidget& p, double lo, double hi) {
        p.getViewBox()->enableAutoRange(false, false);
        p.xAxis->setRange(lo, hi);
        p.yAxis->setRange(lo, hi);
    };
    const std::function<void(PlotWidget&)> changes[] = {
        [&](PlotWidget& p) {
            range(p, -5, 245);
            for (const char* side : {"bottom", "left"}) {
                p.plotItem().getAxis(side).setScale(1000);
                // With a scale of 1000 the labels run up to 245000, and 20000 between them is 20
                // plot units. Labels this long are wide but not tall, so the bottom axis has to
                // drop more of them than the left.
                p.plotItem().getAxis(side).setTickSpacing(20000, 2000);
            }
        },
        [&](PlotWidget& p) { range(p, -5, 246); },
        [](PlotWidget& p) { p.plotItem().getAxis("bottom").setScale(2000); },
        [](PlotWidget& p) { p.plotItem().getAxis("left").setTickSpacing(40000, 2000); },
        [](PlotWidget& p) { p.plotItem().getAxis("left").setTickSpacing(40000, 4000); },
        [](PlotWidget& p) { p.plotItem().getAxis("bottom").resetTickSpacing(); },
        [](PlotWidget& p) { p.xAxis->ticker()->setTickCount(9); },
        [](PlotWidget& p) { p.xAxis->setTickLabelFont(QFont(p.font().family(), 30)); },
        [&](PlotWidget& p) {
            // Lengthens the bottom axis and sets the same range again, so that the length is the
            // input that differs. The layout is brought up to date first, for the new size to be
            // in force.
            p.resize(p.width() + 300, p.height());
            p.layoutNow();
            range(p, -5, 246);
        },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        std::vector<Ticks> kept;
        for (PlotWidget* p : {&plot, &twin}) {
            changes[i](*p);
            p->replot();
            for (QCPAxis* axis : {p->xAxis, p->yAxis}) {
                kept.push_back(ticksOf(axis));
                EXPECT_EQ(axis->tickVector(), kept.back().ticks) << "change " << i;
            }
        }
        // From here the same questions have to be worked out anew. The answers gathered above must
        // agree with these, in the same order of plots and axes.
        ScaledTicker::forgetResults();
        std::size_t k = 0;
        for (PlotWidget* p : {&plot, &twin}) {
            for (QCPAxis* axis : {p->xAxis, p->yAxis})
                EXPECT_EQ(kept[k++], ticksOf(axis)) << "change " << i << ", axis " << k;
        }
    }
}

} // namespace
} // namespace plumex::test

namespace plumex::test {
namespace {

// Counts only pixels close to pure red. An edge pixel blended half with white, about (255, 128,
// 128), is left out, so the count stands for the body of the line.
int redPixels(const QImage& image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += c.red() > 200 && c.green() < 60 && c.blue() < 60;
        }
    }
    return n;
}

// A plot on a tab behind draws nothing on a replot; grabbed while hidden, or
// shown, it shows exactly the picture it draws when in front.
TEST(PlotBehindATab, DrawsWhenGrabbedOrShownAsInFront)
{
    plotApp();
    QTabWidget tabs;
    tabs.resize(700, 500);
    tabs.addTab(new QWidget, QStringLiteral("front"));
    // The tab widget takes ownership when the page is added, so the plot is never deleted here.
    auto* plot = new PlotWidget;
    tabs.addTab(plot, QStringLiteral("behind"));
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    tabs.setCurrentIndex(1); // laid out once in front, then behind again
    QCoreApplication::processEvents();
    tabs.setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_FALSE(plot->isVisible());
    plot->plotItem().plot({0, 1, 2, 3}, {0, 2, 1, 3}, {.pen = makePen(QColor(255, 0, 0), 3)});
    plot->replot(QCustomPlot::rpImmediateRefresh);
    // Taken while the plot is still hidden, so the grab itself has to bring the drawing up to
    // date.
    const QImage grabbedBehind = plot->grab().toImage();
    tabs.setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_TRUE(plot->isVisible());
    // Grabbed before the next explicit replot, so that it shows what coming to the front produced
    // by itself.
    const QImage shown = plot->grab().toImage();
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QImage inFront = plot->grab().toImage();
    // Three blank pictures would also be equal, so this makes sure the curve was drawn at all.
    EXPECT_GT(redPixels(inFront), 50);
    EXPECT_EQ(grabbedBehind, inFront);
    EXPECT_EQ(shown, inFront);
}

// A plot drawn in front, then replotted behind a tab with other data, keeps
// its old picture only while hidden: grabbed there, and in the window once
// its tab is in front again, it shows the new data exactly as drawn afresh.
TEST(PlotBehindATab, ShowsNothingOfItsPictureFromBefore)
{
    plotApp();
    QTabWidget tabs;
    tabs.resize(700, 500);
    auto* plot = new PlotWidget;
    tabs.addTab(plot, QStringLiteral("plot"));
    tabs.addTab(new QWidget, QStringLiteral("other"));
    tabs.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&tabs));
    Curve* curve = plot->plotItem().plot({0, 1, 2, 3}, {0, 2, 1, 3}, {.pen = makePen(QColor(255, 0, 0), 3)});
    plot->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
    const QImage before = plot->grab().toImage();
    tabs.setCurrentIndex(1);
    QCoreApplication::processEvents();
    ASSERT_FALSE(plot->isVisible());
    curve->setData({0, 5, 10}, {4, -2, 7});
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QImage grabbedBehind = plot->grab().toImage();
    plot->replot(QCustomPlot::rpImmediateRefresh); // behind again, after the grab drew it
    tabs.setCurrentIndex(0);
    QCoreApplication::processEvents();
    ASSERT_TRUE(plot->isVisible());
    // The plot's place within the tab widget, used to cut it out of the picture of the whole
    // window.
    const QRect at(plot->mapTo(&tabs, QPoint(0, 0)), plot->size());
    // Reads the window's pixels from the screen. Grabbing the widget would make it draw itself,
    // and an outdated picture on screen would go unseen.
    const QImage inWindow =
        tabs.screen()->grabWindow(tabs.winId()).toImage().copy(at).convertToFormat(QImage::Format_RGB32);
    plot->replot(QCustomPlot::rpImmediateRefresh);
    const QImage inFront = plot->grab().toImage();
    // If the old and new data looked alike, the comparisons below could not tell a stale picture
    // from a current one.
    ASSERT_NE(before, inFront);
    EXPECT_GT(redPixels(inFront), 50);
    EXPECT_EQ(grabbedBehind, inFront);
    EXPECT_EQ(inWindow, inFront.convertToFormat(QImage::Format_RGB32));
}

} // namespace
} // namespace plumex::test
