/*
 * Keeps a curve's options and points in step with QCPCurve and adds a fill to a level and stamped
 * circles. The setters store into options_, hand on what the base class needs and end in
 * changed(), which notifies the PlotWidget. On a paint, draw() fills first and then runs the base
 * drawing, which comes back through drawScatterPlot; clicks go through pointsAt to
 * sigPointsClicked.
 */
#include "plots/curve.hpp"

#include "plots/circle_stamps.hpp"
#include "plots/plot_widget.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plumex {

QPen makePen(const QColor& colour, double width, Qt::PenStyle style)
{
    QPen pen(colour, width, style);
    // Cosmetic: the width stays the same whatever the painter's transform.
    pen.setCosmetic(true);
    return pen;
}

Curve::Curve(QCPAxis* keyAxis, QCPAxis* valueAxis, const CurveOptions& options)
    : QCPCurve(keyAxis, valueAxis), options_(options)
{
    // The initialiser runs once, for the first curve; registered types can travel as arguments of
    // queued signals.
    static const bool registered = [] {
        qRegisterMetaType<ClickedPoint>();
        qRegisterMetaType<QVector<ClickedPoint>>();
        qRegisterMetaType<MouseClickEvent*>();
        return true;
    }();
    (void)registered;
    setName(options_.name);
    // The base class would fill the curve with its own brush; draw() fills from options_ instead.
    setBrush(Qt::NoBrush);
    setSelectable(QCP::stNone);
    setLinePen(options_.pen);
    applyScatterStyle();
}

void Curve::setData(const std::vector<double>& x, const std::vector<double>& y)
{
    if (x.size() != y.size())
        throw std::invalid_argument("curve data: x and y differ in length");
    // Written over the points held where there are as many (a field change
    // gives the same number again), else over as many new ones.
    QCPDataContainer<QCPCurveData>& held = *data();
    // The flag says already sorted, which holds as all new points share one t. The loop then sets
    // t to the index, which keeps the order the container relies on.
    if (static_cast<std::size_t>(held.size()) != x.size())
        held.set(QVector<QCPCurveData>(static_cast<int>(x.size())), true);
    // Starts inside out, so that x0 > x1 still holds at the end if no point was finite. Points (1,
    // 2), (NaN, 5), (3, 4) give x 1 to 3 and y 2 to 4: one bad coordinate drops the whole point.
    Extent e{INFINITY, -INFINITY, INFINITY, -INFINITY};
    auto point = held.begin();
    for (std::size_t i = 0; i < x.size(); ++i, ++point) {
        *point = QCPCurveData(static_cast<double>(i), x[i], y[i]);
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            e.x0 = std::min(e.x0, x[i]);
            e.x1 = std::max(e.x1, x[i]);
            e.y0 = std::min(e.y0, y[i]);
            e.y1 = std::max(e.y1, y[i]);
        }
    }
    extent_ = e.x0 <= e.x1 ? std::optional(e) : std::nullopt;
    changed();
}

// The base class holds x as key and y as value, sorted by t, so values come back in setData's
// order, non-finite ones included.
std::vector<double> Curve::xData() const
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(data()->size()));
    for (auto it = data()->constBegin(); it != data()->constEnd(); ++it)
        out.push_back(it->key);
    return out;
}

std::vector<double> Curve::yData() const
{
    std::vector<double> out;
    out.reserve(static_cast<std::size_t>(data()->size()));
    for (auto it = data()->constBegin(); it != data()->constEnd(); ++it)
        out.push_back(it->value);
    return out;
}

void Curve::setLinePen(const std::optional<QPen>& pen)
{
    options_.pen = pen;
    setPen(pen ? *pen : QPen(Qt::NoPen));
    setLineStyle(pen ? lsLine : lsNone);
    changed();
}

void Curve::setSymbol(Symbol symbol)
{
    options_.symbol = symbol;
    applyScatterStyle();
}

void Curve::setSymbolSize(double size)
{
    options_.symbolSize = size;
    applyScatterStyle();
}

void Curve::setSymbolPen(const QPen& pen)
{
    options_.symbolPen = pen;
    applyScatterStyle();
}

void Curve::setSymbolBrush(const QBrush& brush)
{
    options_.symbolBrush = brush;
    applyScatterStyle();
}

void Curve::setFillLevel(std::optional<double> level, const QBrush& brush)
{
    options_.fillLevel = level;
    options_.fillBrush = brush;
    changed();
}

void Curve::applyScatterStyle()
{
    if (options_.symbol == Symbol::Circle) {
        setScatterStyle(
            QCPScatterStyle(QCPScatterStyle::ssCircle, options_.symbolPen, options_.symbolBrush, options_.symbolSize));
    } else {
        setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssNone));
    }
    changed();
}

void Curve::changed()
{
    // Under any other kind of parent plot the cast gives null and nothing is notified.
    if (auto* plot = qobject_cast<PlotWidget*>(parentPlot()))
        plot->itemDataChanged();
}

QVector<ClickedPoint> Curve::pointsAt(QPointF p) const
{
    QVector<ClickedPoint> hits;
    if (options_.symbol == Symbol::None || !visible())
        return hits;
    const double radius = options_.symbolSize / 2.0;
    // Walks from last to first, so later points, drawn on top, lead the list. Distances are in
    // pixels: a symbol of size 10 is hit up to 5 from its centre, a NaN point never.
    int index = data()->size() - 1;
    for (auto it = data()->constEnd(); it != data()->constBegin(); --index) {
        --it;
        const QPointF centre(keyAxis()->coordToPixel(it->key), valueAxis()->coordToPixel(it->value));
        if (std::hypot(centre.x() - p.x(), centre.y() - p.y()) <= radius) {
            hits.append(ClickedPoint{index, QPointF(it->key, it->value)});
        }
    }
    return hits;
}

void Curve::mouseClickEvent(MouseClickEvent& ev)
{
    if (ev.button != Qt::LeftButton || !options_.takesClicks)
        return;
    const QVector<ClickedPoint> hits = pointsAt(ev.scenePos);
    if (hits.isEmpty())
        return;
    ev.accept();
    emit sigPointsClicked(this, hits, &ev);
}

void Curve::draw(QCPPainter* painter)
{
    if (options_.fillLevel && data()->size() > 0) {
        // The path through the points, then straight to the level under the last
        // point, along the level to under the first and back: odd-even filled.
        QPolygonF area;
        // Non-finite points are left out, so the fill bridges gaps. Points (0, 1) and (2, 3) with
        // level 0 give the outline (0, 1), (2, 3), (2, 0), (0, 0).
        for (auto it = data()->constBegin(); it != data()->constEnd(); ++it) {
            if (std::isfinite(it->key) && std::isfinite(it->value)) {
                area << QPointF(keyAxis()->coordToPixel(it->key), valueAxis()->coordToPixel(it->value));
            }
        }
        if (!area.isEmpty()) {
            const double level = valueAxis()->coordToPixel(*options_.fillLevel);
            area << QPointF(area.last().x(), level) << QPointF(area.first().x(), level);
            painter->setPen(Qt::NoPen);
            painter->setBrush(options_.fillBrush);
            painter->drawPolygon(area, Qt::OddEvenFill);
        }
    }
    // Last, so that line and symbols lie over the fill.
    QCPCurve::draw(painter);
}

void Curve::drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points, const QCPScatterStyle& style) const
{
    if (style.shape() == QCPScatterStyle::ssCircle) {
        // Must come first: drawCircleStamps declines a painter without antialiasing.
        applyScattersAntialiasingHint(painter);
        // False means nothing was drawn, so the base class can draw every symbol without doubling.
        // A style without its own pen takes the curve's line pen.
        if (drawCircleStamps(*painter, points, style.size(), style.isPenDefined() ? style.pen() : pen(), style.brush()))
            return;
    }
    QCPCurve::drawScatterPlot(painter, points, style);
}

} // namespace plumex
