/*
 * Turns an angle and one coordinate into two points in plot coordinates, through which the base
 * class draws its straight line. Construction ends in setPos(), so the first placing and later
 * moves share one path.
 */
#include "plots/infinite_line.hpp"

#include "plots/curve.hpp"

#include <stdexcept>

namespace plumex {

namespace {
// Checked before the line registers itself with the plot.
QCustomPlot* checkedAngle(QCustomPlot* plot, double angle)
{
    // The comparison is exact: 180, 89.999 and NaN all throw.
    if (angle != 0.0 && angle != 90.0)
        throw std::invalid_argument("an infinite line is vertical (90) or horizontal (0)");
    return plot;
}
} // namespace

QPen InfiniteLine::defaultPen() { return makePen(QColor(200, 200, 100)); }

InfiniteLine::InfiniteLine(QCustomPlot* plot, double angle, double pos, const QPen& pen)
    : QCPItemStraightLine(checkedAngle(plot, angle)), vertical_(angle == 90.0), pos_(pos)
{
    for (QCPItemPosition* p : {point1, point2}) {
        p->setType(QCPItemPosition::ptPlotCoords);
        p->setAxes(plot->xAxis, plot->yAxis);
    }
    setPen(pen);
    setSelectable(false);
    setPos(pos);
}

void InfiniteLine::setPos(double pos)
{
    pos_ = pos;
    if (vertical_) {
        // The 0 and 1 only give the direction: pos 5 yields (5, 0) and (5, 1).
        point1->setCoords(pos, 0.0);
        point2->setCoords(pos, 1.0);
    } else {
        point1->setCoords(0.0, pos);
        point2->setCoords(1.0, pos);
    }
    parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

} // namespace plumex
