#pragma once
// A vertical (angle 90) or horizontal (angle 0) line across the whole view.
// It never moves with the mouse and never counts when the view fits its data.

#include <QPen>
#include <qcustomplot.h>

namespace plumex {

class InfiniteLine : public QCPItemStraightLine {
    Q_OBJECT

public:
    static QPen defaultPen();

    // Throws std::invalid_argument for an angle other than 0 or 90.
    InfiniteLine(QCustomPlot* plot, double angle, double pos = 0.0, const QPen& pen = defaultPen());

    void setPos(double pos);
    double pos() const { return pos_; }
    double angle() const { return vertical_ ? 90.0 : 0.0; }

private:
    bool vertical_;
    double pos_;
};

} // namespace plumex
