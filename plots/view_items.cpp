/*
 * Puts curve points and dimension texts on a plot without letting an infinite or NaN coordinate
 * through. Curve updates go through setFinitePoints, which sets the whole list or empties the
 * curve. New texts come from addDimension; showDimensions first decides whether the existing ones
 * can stay, then updates or replaces them through the caller's pointers.
 */
#include "plots/view_items.hpp"

#include "plots/plot_item.hpp"
#include "plots/plot_widget.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <cmath>

namespace plumex {

QString dimensionText(double value) { return QString::fromStdString(formatFixed(value, 1)); }

bool allFinite(const Coords& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool setFinitePoints(Curve* curve, const Coords& x, const Coords& y)
{
    if (!curve)
        return false;
    if (!allFinite(x) || !allFinite(y)) {
        // A single bad coordinate empties the whole curve, so points from an earlier call do not
        // linger.
        curve->setData({}, {});
        return false;
    }
    curve->setData(x, y);
    return true;
}

void setPointAt(Curve* curve, const Coords& x, const Coords& y, long long i)
{
    // With three entries in both lists, i = 2 sets the last point, while 3 or -1 empties the
    // curve.
    if (i >= 0 && static_cast<unsigned long long>(i) < x.size() && static_cast<unsigned long long>(i) < y.size())
        setFinitePoints(curve, {x[static_cast<std::size_t>(i)]}, {y[static_cast<std::size_t>(i)]});
    else
        clearPoints(curve);
}

TextItem* addDimension(PlotWidget& plot, double value, const QColor& colour, QPointF anchor, QPointF pos)
{
    if (!std::isfinite(value) || !std::isfinite(pos.x()) || !std::isfinite(pos.y()))
        return nullptr;
    return plot.plotItem().addText(dimensionText(value), colour, anchor, pos);
}

namespace {

bool finite(const Dimension& d)
{
    return std::isfinite(d.value) && std::isfinite(d.pos.x()) && std::isfinite(d.pos.y());
}

} // namespace

void showDimensions(PlotWidget& plot, std::initializer_list<std::pair<QPointer<TextItem>*, Dimension>> dimensions,
                    bool remake)
{
    const auto kept = [&plot](const QPointer<TextItem>& item, const Dimension& d) {
        return item && plot.hasItem(item.data()) && item->colour() == d.colour && item->anchor() == d.anchor;
    };
    // Settled for the whole list before any item is touched, because one missing or mismatched
    // text means that all are made again.
    for (const auto& [item, d] : dimensions)
        remake = remake || (finite(d) && !kept(*item, d));
    for (const auto& [item, d] : dimensions) {
        // For a dimension that is not finite addDimension returns null, so the old text goes and
        // the pointer is cleared.
        if (remake || !finite(d)) {
            plot.plotItem().removeItem(item->data());
            *item = addDimension(plot, d.value, d.colour, d.anchor, d.pos);
            continue;
        }
        (*item)->setText(dimensionText(d.value));
        (*item)->setPos(d.pos.x(), d.pos.y());
    }
}

void removeItems(PlotWidget& plot, std::initializer_list<QObject*> items)
{
    for (QObject* item : items)
        plot.plotItem().removeItem(item);
}

} // namespace plumex
