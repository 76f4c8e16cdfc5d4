// Draws a demo plot (a NACA 2412 root profile with its point symbols,
// synchronisation markers, cutting-direction arrow, legend, crosshair and an
// edge label) and writes a screenshot of the widget to the PNG file named by
// the first argument. Run with QT_QPA_PLATFORM=offscreen where no display is.

#include "plots/my_plot_widget.hpp"
#include "plots/plot_config.hpp"
#include "plots/plot_item.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>
#include <QLabel>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fputs("usage: plot_demo <screenshot.png>\n", stderr);
        return 2;
    }
    plumex::setConfigOptions({.background = Qt::white, .antialias = true, .leftButtonPan = false});
    QApplication app(argc, argv);

    MyPlotWidget plot;
    plot.resize(900, 500);
    plumex::PlotItem& item = plot.plotItem();
    plot.getViewBox()->setMouseMode(plumex::ViewBox::MyMode);
    item.addLegend();
    for (const char* side : {"bottom", "left"}) {
        item.getAxis(side).setScale(200); // read in millimetres of a 200 mm chord
        item.getAxis(side).setTickSpacing(10, 1);
    }
    item.showGrid(true, true, 0.4);
    item.setAspectLocked(true);

    const plumex::test::Airfoil root = plumex::test::naca4("2412", 41);
    const QColor red(255, 0, 0);
    plumex::Curve* profile = item.plot(root.x, root.y,
                                       {.name = "Root",
                                        .pen = plumex::makePen(red),
                                        .symbol = plumex::Symbol::Circle,
                                        .symbolSize = 6,
                                        .symbolBrush = red});
    std::vector<double> sx, sy;
    for (std::size_t i = 0; i < root.x.size(); ++i) {
        if (root.s[i] == 4 || i == 20) {
            sx.push_back(root.x[i]);
            sy.push_back(root.y[i]);
        }
    }
    item.plot(sx, sy,
              {.name = "Synchro",
               .pen = std::nullopt,
               .symbol = plumex::Symbol::Circle,
               .symbolSize = 9,
               .symbolPen = plumex::makePen(Qt::black, 0),
               .symbolBrush = QColor(255, 255, 255)});
    item.plot({}, {}, {.pen = std::nullopt, .symbol = plumex::Symbol::Circle, .symbolSize = 9});
    item.addArrow(profile, 0, {.headLen = 40, .tipAngle = 30, .pen = plumex::makePen(red), .brush = Qt::NoBrush});
    item.addText("Edges pts : 0 -> 20 -> 40", red, {0, 0}, {0.0, 0.12});

    // Room on the right for the arrow, whose head lies behind its tip.
    plot.getViewBox()->setRange(QRectF(QPointF(-0.05, -0.1), QPointF(1.2, 0.1)));
    plot.vLine->setPos(0.3);
    plot.hLine->setPos(0.05);
    plot.vLine->setVisible(true);
    plot.hLine->setVisible(true);
    plot.coordinateLabel()->setText("<p style='color:DarkMagenta'>X = 60.00 <br> Y = 10.00 </p>");

    plot.show();
    plot.replot();
    if (!plot.grab().save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
