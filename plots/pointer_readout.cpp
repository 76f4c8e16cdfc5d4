/*
 * Shows where the pointer is on a plot and saves the plot as an image. followPointer maps pixels
 * to view coordinates, moves the lines there and writes the text with the scales that
 * readoutScales reads afresh on each call, so a changed axis scale shows at the next move. The
 * line arguments may be null; the label must not be.
 */
#include "plots/pointer_readout.hpp"

#include "plots/infinite_line.hpp"
#include "plots/plot_item.hpp"
#include "plots/plot_widget.hpp"

#include <QFileDialog>
#include <QLabel>

namespace plumex {

int readoutDecimals(double rightEdge) { return rightEdge < 2.0 ? 4 : 2; }

QString positionReadout(double x, double y, double rightEdge)
{
    const int decimals = readoutDecimals(rightEdge);
    return QStringLiteral("<p style='color:DarkMagenta'>X = %1 <br> Y = %2 </p>")
        .arg(x, 0, 'f', decimals)
        .arg(y, 0, 'f', decimals);
}

QString dragReadout(double dist, double angle, double rightEdge)
{
    return QStringLiteral("<p style='color:DarkMagenta'>dist = %1 <br> angle = %2 </p>")
        .arg(dist, 0, 'f', readoutDecimals(rightEdge))
        .arg(angle, 0, 'f', 1);
}

ReadoutScales readoutScales(PlotWidget& plot)
{
    ReadoutScales s;
    s.sx = plot.plotItem().getAxis("bottom").scale();
    s.sy = plot.plotItem().getAxis("left").scale();
    s.rightEdge = plot.getViewBox()->viewRange().x.upper * s.sx;
    return s;
}

void followPointer(PlotWidget& plot, InfiniteLine* vLine, InfiniteLine* hLine, QLabel* label, QPointF pixels)
{
    const QPointF view = plot.getViewBox()->mapSceneToView(pixels);
    if (vLine)
        vLine->setPos(view.x());
    if (hLine)
        hLine->setPos(view.y());
    // The lines sit in unscaled view coordinates while the text is scaled: at view x 0.5 with a
    // scale of 200 the line stays at 0.5 and the label says 100.00, given a right edge of 2 or
    // more.
    const ReadoutScales s = readoutScales(plot);
    label->setText(positionReadout(view.x() * s.sx, view.y() * s.sy, s.rightEdge));
    // Queued, so that several requests in one pass of the event loop cost a single replot.
    plot.replot(QCustomPlot::rpQueuedReplot);
}

void showCrosshair(PlotWidget& plot, InfiniteLine* vLine, InfiniteLine* hLine, QLabel* label, bool shown)
{
    if (vLine)
        vLine->setVisible(shown);
    if (hLine)
        hLine->setVisible(shown);
    label->setVisible(shown);
    plot.replot(QCustomPlot::rpQueuedReplot);
}

QString askImagePath(QWidget* parent)
{
    const QString filter = QStringLiteral("png image files (*.png)");
    QString selected = filter;
    return QFileDialog::getSaveFileName(parent, QStringLiteral("Save as image"), QString(), filter, &selected);
}

void exportPlotImage(PlotWidget& plot, const ImagePathDialog& dialog)
{
    const QString path = dialog(&plot);
    if (path.isEmpty())
        return;
    // A file that cannot be written is not reported: the user sees no image.
    plot.exportImage(path);
}

} // namespace plumex
