/*
 * Draws an arrow head on one point of a curve, working out its shape from the curve's pixel
 * positions at every draw, so a zoom or new data need no notice to the arrow. The setters store
 * their value and queue a replot; draw then asks headPolygon for the outline and paints nothing
 * when it is empty. The curve is held by a QPointer, so an arrow that outlives its curve just
 * stops showing.
 */
#include "plots/curve_arrow.hpp"

#include <cmath>
#include <numbers>

namespace plumex {

namespace {
double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }
} // namespace

CurveArrow::CurveArrow(QCustomPlot* plot, Curve* curve, int index, const ArrowStyle& style)
    : QCPAbstractItem(plot), curve_(curve), index_(index), style_(style)
{
    setSelectable(false);
}

void CurveArrow::setStyle(const ArrowStyle& style)
{
    style_ = style;
    parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void CurveArrow::setIndex(int index)
{
    index_ = index;
    parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

QPolygonF CurveArrow::headPolygon() const
{
    if (!curve_)
        return {};
    const auto& points = *curve_->data();
    const int n = points.size();
    if (index_ < 0 || index_ >= n)
        return {};
    auto pixel = [&](int i) {
        const QCPCurveData& d = *(points.constBegin() + i);
        return QPointF(curve_->keyAxis()->coordToPixel(d.key), curve_->valueAxis()->coordToPixel(d.value));
    };
    const QPointF tip = pixel(index_);
    // Direction: toward the next point that lies elsewhere on screen, or, at the
    // end of the curve, from the last such point before.
    QPointF dir(1.0, 0.0);
    // Coincident or non-finite neighbours give no direction and are passed over. The backward loop
    // runs only when the forward one found nothing; if both fail, the head points right.
    bool found = false;
    for (int i = index_ + 1; i < n && !found; ++i) {
        const QPointF d = pixel(i) - tip;
        if (std::isfinite(d.x()) && std::isfinite(d.y()) && std::hypot(d.x(), d.y()) > 0.0)
            dir = d, found = true;
    }
    for (int i = index_ - 1; i >= 0 && !found; --i) {
        const QPointF d = tip - pixel(i);
        if (std::isfinite(d.x()) && std::isfinite(d.y()) && std::hypot(d.x(), d.y()) > 0.0)
            dir = d, found = true;
    }
    if (!std::isfinite(tip.x()) || !std::isfinite(tip.y()))
        return {};
    dir /= std::hypot(dir.x(), dir.y());
    const QPointF across(-dir.y(), dir.x());
    // The default length of 20 and tip angle of 25 give 20 * tan(12.5 degrees), about 4.4 pixels
    // on each side of the axis.
    const double halfWidth = style_.headLen * std::tan(radians(style_.tipAngle) / 2.0);
    const QPointF baseCentre = tip - dir * style_.headLen;
    const QPointF notch = baseCentre + dir * (halfWidth * std::tan(radians(style_.baseAngle)));
    return QPolygonF({tip, baseCentre + across * halfWidth, notch, baseCentre - across * halfWidth});
}

// A negative distance tells QCustomPlot that the item is not hit.
double CurveArrow::selectTest(const QPointF&, bool, QVariant*) const { return -1.0; }

void CurveArrow::draw(QCPPainter* painter)
{
    const QPolygonF head = headPolygon();
    if (head.isEmpty())
        return;
    painter->setPen(style_.pen);
    painter->setBrush(style_.brush);
    painter->drawPolygon(head);
}

} // namespace plumex
