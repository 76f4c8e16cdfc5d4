#include "plots/legend_entry.hpp"

#include "plots/curve.hpp"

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

void LegendEntry::draw(QCPPainter* painter)
{
    // An entry with an icon border, or of a plottable that is not a curve, is
    // drawn as QCustomPlot draws it.
    auto* curve = qobject_cast<Curve*>(mPlottable);
    if (!curve || getIconBorderPen().style() != Qt::NoPen) {
        QCPPlottableLegendItem::draw(painter);
        return;
    }
    painter->setFont(getFont());
    painter->setPen(QPen(getTextColor()));
    const QSize iconSize = mParentLegend->iconSize();
    // The text from the top-left corner of its box, unclipped: the box's size
    // does not matter.
    const QRectF textBox(mRect.x() + iconSize.width() + mParentLegend->iconTextPadding(), mRect.y(), 0, 0);
    if (!text_.draw(*painter, textBox, mPlottable->name(), false)) {
        QCPPlottableLegendItem::draw(painter);
        return;
    }
    const QRect iconRect(mRect.topLeft(), iconSize);
    painter->save();
    painter->setClipRect(iconRect, Qt::IntersectClip);
    curve->drawIcon(painter, iconRect);
    painter->restore();
}

} // namespace plumex
