// The plot's paint buffers as the widget shows them: an item on the overlay
// (the zoom rectangle's layer, a buffer of its own that is usually empty)
// shows with the replot that shows it and goes with the one that hides it.
#include "plots/plot_config.hpp"
#include "tests/plots/plot_fixture.hpp"

namespace plumex::test {
namespace {

QImage painted(PlotWidget& plot)
{
    plot.replot(QCustomPlot::rpImmediateRefresh);
    return plot.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

void setUp(PlotWidget& plot)
{
    plot.plotItem().showGrid(true, true, 0.3);
    plot.plotItem().plot({0, 50, 100}, {0, 40, 0}, CurveOptions{.pen = makePen(QColor(255, 0, 0))});
    plot.resize(400, 300);
    plot.layoutNow();
    plot.getViewBox()->enableAutoRange(false, false);
    plot.xAxis->setRange(-10, 110);
    plot.yAxis->setRange(-10, 60);
}

QCPItemRect* overlayRect(PlotWidget& plot)
{
    auto* rect = new QCPItemRect(&plot);
    rect->setLayer(QStringLiteral("overlay"));
    rect->topLeft->setCoords(20, 50);
    rect->bottomRight->setCoords(80, 10);
    rect->setPen(QPen(QColor(0, 0, 0, 180)));
    rect->setBrush(QColor(0, 0, 255, 60));
    return rect;
}

TEST(PlotBuffers, AnOverlayItemShowsWithItsReplotAndGoesWithTheNext)
{
    plotApp();
    PlotWidget plot, bare, shown;
    setUp(plot);
    setUp(bare);
    setUp(shown);
    QCPItemRect* rect = overlayRect(plot);
    overlayRect(shown);
    const QImage without = painted(bare), with = painted(shown);
    ASSERT_NE(without, with);
    for (int round = 0; round < 2; ++round) {
        rect->setVisible(false);
        EXPECT_EQ(painted(plot), without) << "round " << round;
        EXPECT_EQ(painted(plot), without) << "round " << round << ", replotted again";
        rect->setVisible(true);
        EXPECT_EQ(painted(plot), with) << "round " << round;
    }
    // Drawn on its own: the overlay's layer replotted alone.
    rect->setVisible(false);
    painted(plot);
    rect->setVisible(true);
    plot.layer(QStringLiteral("overlay"))->replot();
    EXPECT_EQ(plot.grab().toImage().convertToFormat(QImage::Format_ARGB32), with);
}

} // namespace
} // namespace plumex::test
