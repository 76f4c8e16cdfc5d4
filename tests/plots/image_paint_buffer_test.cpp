// The plot's paint buffers as the widget shows them: an item on the overlay
// (the zoom rectangle's layer, a buffer of its own that is usually empty)
// shows with the replot that shows it and goes with the one that hides it;
// what lies behind the plot shows in the window where its background lets it.
// The background and the buffer laid on an image in one pass give what Qt's
// fill and draw give, wherever the plot lands and whatever part is repainted.
#include "plots/plot_config.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <QPainter>
#include <QScreen>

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

TEST(PlotBuffers, WhatLiesBehindShowsWhereTheBackgroundLetsItThrough)
{
    plotApp();
    QWidget window;
    window.setAutoFillBackground(true);
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, QColor(200, 30, 30));
    window.setPalette(palette);
    window.resize(420, 320);
    auto* plot = new PlotWidget(&window);
    plot->setGeometry(10, 10, 400, 300);
    setUp(*plot);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window as shown, from its backing store, at the plot's top left corner.
    const auto shown = [&] {
        plot->replot(QCustomPlot::rpImmediateRefresh);
        QCoreApplication::processEvents();
        return window.screen()->grabWindow(window.winId()).toImage().pixelColor(12, 12);
    };
    for (int round = 0; round < 2; ++round) {
        plot->setBackground(QColor(255, 255, 255));
        EXPECT_EQ(shown(), QColor(255, 255, 255)) << "round " << round;
        plot->setBackground(QColor(0, 0, 255, 0));
        EXPECT_EQ(shown(), QColor(200, 30, 30)) << "round " << round;
    }
}

TEST(PlotBuffers, PaintedInOnePassAsQtPaintsItWhereverAndWhateverPart)
{
    plotApp();
    PlotWidget plot;
    setUp(plot);
    overlayRect(plot)->setVisible(false);
    plot.replot();
    // What lay there before the plot was painted, to see what it left alone.
    const QColor marker(255, 0, 255);
    struct Case {
        QSize target;
        QPoint offset; // where the part's top left corner lands
        QRegion part;  // of the plot; none for all of it
    };
    const Case cases[] = {
        {{400, 300}, {0, 0}, {}},
        {{430, 320}, {17, 9}, QRegion(60, 40, 101, 77)},
        {{430, 320}, {3, 11}, QRegion(0, 0, 50, 300) + QRegion(200, 120, 33, 9)},
        // Partly off the image.
        {{300, 200}, {-20, -7}, {}},
        {{250, 280}, {31, 5}, QRegion(10, 10, 380, 280)},
    };
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        // The whole plot as Qt paints it: a clip of the painter's own leaves
        // the painting to Qt's fill and draw.
        QImage whole(plot.size(), format);
        QPainter painter(&whole);
        painter.setClipRect(whole.rect());
        plot.render(&painter);
        painter.end();
        for (const Case& c : cases) {
            QImage ours(c.target, format);
            ours.fill(marker);
            plot.render(&ours, c.offset, c.part);
            // Qt's pixels of the part where it lands, the rest as it was.
            const QRegion part = c.part.isEmpty() ? QRegion(plot.rect()) : c.part;
            const QPoint shift = c.offset - part.boundingRect().topLeft();
            QImage expected(c.target, format);
            expected.fill(marker);
            QPainter copier(&expected);
            for (const QRect& r : part)
                copier.drawImage(r.topLeft() + shift, whole, r);
            copier.end();
            EXPECT_EQ(ours, expected) << "format " << format << " offset " << c.offset.x() << "," << c.offset.y();
        }
    }
}

} // namespace
} // namespace plumex::test
