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
        curve->setData({}, {});
        return false;
    }
    curve->setData(x, y);
    return true;
}

void setPointAt(Curve* curve, const Coords& x, const Coords& y, long long i)
{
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

void removeItems(PlotWidget& plot, std::initializer_list<QObject*> items)
{
    for (QObject* item : items)
        plot.plotItem().removeItem(item);
}

} // namespace plumex
