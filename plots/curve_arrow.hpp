#pragma once
// An arrow head that rides on a curve at a point index: its tip on that point,
// pointing along the curve (toward the next point) as seen on screen, drawn at
// a fixed size in pixels whatever the zoom.

#include "plots/curve.hpp"

#include <QBrush>
#include <QPen>
#include <QPointer>
#include <QPolygonF>
#include <qcustomplot.h>

namespace plumex {

struct ArrowStyle {
    double headLen = 20.0;  // pixels, tip to base
    double tipAngle = 25.0; // degrees, full angle at the tip
    double baseAngle = 0.0; // degrees; 0 is a straight base across the axis,
                            // more sweeps the base's middle toward the tip
    QPen pen = makePen(QColor(200, 200, 200));
    QBrush brush = QBrush(QColor(50, 50, 200));
};

class CurveArrow : public QCPAbstractItem {
    Q_OBJECT

public:
    CurveArrow(QCustomPlot* plot, Curve* curve, int index, const ArrowStyle& style);

    void setStyle(const ArrowStyle& style);
    const ArrowStyle& style() const { return style_; }
    void setIndex(int index);
    int index() const { return index_; }
    Curve* curve() const { return curve_; }

    // The head as it is drawn now, in widget pixels: tip, one corner, the base's
    // middle, the other corner. Empty when the curve has no point at the index.
    QPolygonF headPolygon() const;

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    QPointer<Curve> curve_;
    int index_;
    ArrowStyle style_;
};

} // namespace plumex
