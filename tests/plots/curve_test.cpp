/*
 * Checks plot curves from outside: points handed to a curve must come back unchanged, simulated
 * mouse clicks must reach the right curve's signal, and rendered pixels must show the fill. The
 * tests share one fixture, whose view of 100 by 80 units over a data area of 500 by 400 gives 5
 * pixels per unit both ways. Clicks and pixel samples go through pixelOf, which turns data
 * coordinates into widget pixels, so a test that wants another scale sets its range before
 * converting anything.
 */
#include "tests/plots/plot_fixture.hpp"
#include "tests/support/naca.hpp"

#include <QSignalSpy>

#include <cmath>

namespace plumex::test {
namespace {

class CurveTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sizeDataArea(plot, 500, 400);
        plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
    }
    // Declared first because members are built in order and destroyed in reverse: Qt needs a
    // QApplication before the first widget exists, and the mouse takes the plot, so it comes last.
    QApplication& app = plotApp();
    PlotWidget plot;
    Mouse mouse{plot};
};

TEST_F(CurveTest, ClosedProfileKeepsItsPointOrderAndExactValues)
{
    const Airfoil profile = naca4("2412", 61);
    std::vector<double> x = profile.x, y = profile.y;
    x.push_back(x.front()); // closed: back to the first point
    y.push_back(y.front());
    Curve* curve = plot.plotItem().plot(x, y, {.name = "Root"});
    // Exact equality, repeated end point included: sorting by x or merging equal points would
    // break the outline.
    EXPECT_EQ(curve->xData(), x);
    EXPECT_EQ(curve->yData(), y);

    // Replaced in place with the reversed profile: still the given order.
    std::reverse(x.begin(), x.end());
    std::reverse(y.begin(), y.end());
    curve->setData(x, y);
    EXPECT_EQ(curve->xData(), x);
    EXPECT_EQ(curve->yData(), y);
    EXPECT_EQ(plot.plotItem().listDataItems(), std::vector<Curve*>{curve});

    // Written over again with fewer points, with more, none, and the same
    // number: each time exactly the points given, and their extent.
    for (const std::size_t count : {std::size_t{10}, std::size_t{100}, std::size_t{0}, std::size_t{100}}) {
        const Airfoil other = naca4("0012", static_cast<int>(count / 2 + 3));
        std::vector<double> ox(other.x.begin(), other.x.begin() + std::min(count, other.x.size()));
        std::vector<double> oy(other.y.begin(), other.y.begin() + static_cast<std::ptrdiff_t>(ox.size()));
        for (double& v : oy)
            v += static_cast<double>(count); // not the points held before
        curve->setData(ox, oy);
        EXPECT_EQ(curve->xData(), ox) << count;
        EXPECT_EQ(curve->yData(), oy) << count;
        ASSERT_EQ(curve->extent().has_value(), !ox.empty()) << count;
        if (!ox.empty()) {
            EXPECT_EQ(curve->extent()->y0, *std::min_element(oy.begin(), oy.end())) << count;
            EXPECT_EQ(curve->extent()->x1, *std::max_element(ox.begin(), ox.end())) << count;
        }
    }
}

TEST_F(CurveTest, DataOfDifferentLengthsIsRefused)
{
    Curve* curve = plot.plotItem().plot({1, 2}, {3, 4});
    EXPECT_THROW(curve->setData({1, 2, 3}, {1, 2}), std::invalid_argument);
    // The refused call leaves the old points whole, and the refused plot() below adds no curve to
    // the list.
    EXPECT_EQ(curve->xData(), (std::vector<double>{1, 2}));
    EXPECT_THROW(plot.plotItem().plot({1}, {}), std::invalid_argument);
    EXPECT_EQ(plot.plotItem().listDataItems().size(), 1u);
}

TEST_F(CurveTest, ClickOnASymbolReportsItsExactCoordinates)
{
    const std::vector<double> x{10.123456789012345, 50.1, 90.7};
    const std::vector<double> y{20.987654321098765, 40.2, 20.3};
    Curve* curve = plot.plotItem().plot(x, y, {.symbol = Symbol::Circle, .symbolSize = 9});
    QSignalSpy spy(curve, &Curve::sigPointsClicked);

    // Two pixels off the symbol's centre is still on the symbol.
    mouse.click(Qt::LeftButton, pixelOf(plot, x[0], y[0]) + QPointF(2, -2));
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].value<Curve*>(), curve);
    const auto points = spy[0][1].value<QVector<ClickedPoint>>();
    ASSERT_EQ(points.size(), 1);
    EXPECT_EQ(points[0].index, 0);
    // Compared without tolerance: the click landed 2 pixels off in each direction, so coordinates
    // computed back from the mouse position would be out by 0.4 units. They have to be the stored
    // ones.
    EXPECT_EQ(points[0].pos.x(), x[0]);
    EXPECT_EQ(points[0].pos.y(), y[0]);

    // On the line half-way between two symbols, and with the right button.
    mouse.click(Qt::LeftButton, (pixelOf(plot, x[0], y[0]) + pixelOf(plot, x[1], y[1])) / 2);
    mouse.click(Qt::RightButton, pixelOf(plot, x[1], y[1]));
    // One check for both clicks above. The half-way point lies some 100 pixels sideways from
    // either symbol, whose radius is 4.5.
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(CurveTest, ClickGoesToTheTopmostCurveWithASymbolThere)
{
    Curve* below = plot.plotItem().plot({50}, {40}, {.symbol = Symbol::Circle});
    Curve* above = plot.plotItem().plot({50}, {40}, {.symbol = Symbol::Circle});
    Curve* lineOnly = plot.plotItem().plot({40, 60}, {40, 40});
    QSignalSpy spyBelow(below, &Curve::sigPointsClicked);
    QSignalSpy spyAbove(above, &Curve::sigPointsClicked);
    QSignalSpy spyLine(lineOnly, &Curve::sigPointsClicked);
    mouse.click(Qt::LeftButton, pixelOf(plot, 50, 40));
    EXPECT_EQ(spyAbove.count(), 1);
    EXPECT_EQ(spyBelow.count(), 0);
    EXPECT_EQ(spyLine.count(), 0);

    // Without its symbol the upper curve lets the click through.
    above->setSymbol(Symbol::None);
    mouse.click(Qt::LeftButton, pixelOf(plot, 50, 40));
    EXPECT_EQ(spyAbove.count(), 1);
    EXPECT_EQ(spyBelow.count(), 1);

    // So do symbols that only show, drawn over everything.
    Curve* rings = plot.plotItem().plot({50}, {40}, {.symbol = Symbol::Circle, .takesClicks = false});
    QSignalSpy spyRings(rings, &Curve::sigPointsClicked);
    mouse.click(Qt::LeftButton, pixelOf(plot, 50, 40));
    EXPECT_EQ(spyRings.count(), 0);
    EXPECT_EQ(spyBelow.count(), 2);
}

TEST_F(CurveTest, DragIsNoClick)
{
    Curve* curve = plot.plotItem().plot({50}, {40}, {.symbol = Symbol::Circle});
    QSignalSpy spy(curve, &Curve::sigPointsClicked);
    const QPointF p = pixelOf(plot, 50, 40);
    // The press lands on the symbol, so only the 30 pixels of movement keep this from being a
    // click.
    mouse.drag(Qt::LeftButton, p, p + QPointF(30, 0));
    EXPECT_EQ(spy.count(), 0);
}

TEST_F(CurveTest, FillReachesDownToItsLevel)
{
    plot.getViewBox()->setRange(QRectF(QPointF(-1, -1), QPointF(1, 1)), 0.0);
    plot.plotItem().plot({-0.8, 0.8}, {0, 0},
                         {.pen = makePen(Qt::black), .fillLevel = -0.3, .fillBrush = QColor(0, 255, 0)});
    const QImage image = plot.renderImage();
    // The samples below use widget pixels as image pixels, which holds only while both have the
    // same size.
    ASSERT_EQ(image.size(), plot.size());
    // Samples around the filled rectangle, x from -0.8 to 0.8 and y from -0.3 to 0: inside, above,
    // below and to the right of it.
    EXPECT_EQ(image.pixelColor(pixelOf(plot, 0, -0.15).toPoint()), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(pixelOf(plot, 0, 0.15).toPoint()), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(pixelOf(plot, 0, -0.45).toPoint()), QColor(0, 255, 0));
    EXPECT_NE(image.pixelColor(pixelOf(plot, 0.9, -0.15).toPoint()), QColor(0, 255, 0));
}

TEST_F(CurveTest, ClosedOutlineFillsItsInside)
{
    plot.getViewBox()->setRange(QRectF(QPointF(0, -1), QPointF(10, 10)), 0.0);
    // The last point repeats the first, so the square from 2 to 8 is filled inside. The strip
    // between its lower edge and the fill level stays empty, as the sample at y = 1 shows.
    plot.plotItem().plot({2, 2, 8, 8, 2}, {2, 8, 8, 2, 2}, {.fillLevel = -0.3, .fillBrush = QColor(0, 0, 255)});
    const QImage image = plot.renderImage();
    EXPECT_EQ(image.pixelColor(pixelOf(plot, 5, 5).toPoint()), QColor(0, 0, 255));
    EXPECT_NE(image.pixelColor(pixelOf(plot, 5, 1).toPoint()), QColor(0, 0, 255));
}

} // namespace
} // namespace plumex::test
