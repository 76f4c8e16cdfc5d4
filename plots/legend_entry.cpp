#include "plots/legend_entry.hpp"

namespace plumex {

LegendEntry::LegendEntry(QCPLegend* legend, QCPAbstractPlottable* plottable) : QCPPlottableLegendItem(legend, plottable)
{
}

void LegendEntry::add(QCPLegend& legend, QCPAbstractPlottable& plottable)
{
    if (!legend.hasItemWithPlottable(&plottable))
        legend.addItem(new LegendEntry(&legend, &plottable));
}

QSize LegendEntry::minimumOuterSizeHint() const
{
    if (!mPlottable)
        return QCPPlottableLegendItem::minimumOuterSizeHint();
    const QString name = mPlottable->name();
    const QFont font = getFont();
    const QSize icon = mParentLegend->iconSize();
    const int padding = mParentLegend->iconTextPadding();
    if (!measured_ || measured_->name != name || measured_->font != font || measured_->icon != icon
        || measured_->padding != padding || measured_->margins != mMargins)
        measured_ = Measured{name, font, icon, padding, mMargins, QCPPlottableLegendItem::minimumOuterSizeHint()};
    return measured_->size;
}

} // namespace plumex
