/*
 * Creates, lists and removes what is drawn on one plot, and passes aspect locks and axis links on
 * to the view box. The curves belong to the widget's QCustomPlot base; curves_ only watches them
 * through QPointer, in creation order, and listDataItems skips those that have gone. dataBounds is
 * built on that list. Removing curves goes through itemDataChanged, which refreshes the bounds and
 * queues a replot, while legend and grid changes just queue one.
 */
#include "plots/plot_item.hpp"

#include "plots/legend_entry.hpp"
#include "plots/plot_widget.hpp"

#include <cmath>
#include <stdexcept>

namespace plumex {

PlotItem::PlotItem(PlotWidget& widget) : widget_(widget), bottom_(widget.xAxis), left_(widget.yAxis)
{
    widget_.legend->setVisible(false);
    // The legend's top-left corner 30 pixels right of and below the data area's.
    QCPLayoutInset* insets = widget_.axisRect()->insetLayout();
    insets->setInsetAlignment(0, Qt::AlignTop | Qt::AlignLeft);
    // Auto margins are off because the layout would otherwise work out its own and overwrite the
    // 30 pixel ones.
    insets->setAutoMargins(QCP::msNone);
    insets->setMargins(QMargins(30, 30, 0, 0));
}

ViewBox* PlotItem::getViewBox() const { return widget_.getViewBox(); }

void PlotItem::addLegend()
{
    widget_.legend->setVisible(true);
    widget_.replot(QCustomPlot::rpQueuedReplot);
}

bool PlotItem::hasLegend() const { return widget_.legend->visible(); }

QStringList PlotItem::legendNames() const
{
    QStringList names;
    for (int i = 0; i < widget_.legend->itemCount(); ++i) {
        if (auto* entry = qobject_cast<QCPPlottableLegendItem*>(widget_.legend->item(i))) {
            names << entry->plottable()->name();
        }
    }
    return names;
}

Axis& PlotItem::getAxis(std::string_view side)
{
    if (side == "bottom")
        return bottom_;
    if (side == "left")
        return left_;
    throw std::invalid_argument("no axis on side " + std::string(side));
}

void PlotItem::showGrid(bool x, bool y, double alpha)
{
    // An alpha of 0.4 gives 102 for the main and zero lines and 102 / 3 = 34 for the sub-grid;
    // values outside 0 to 1 are clamped first, since QColor takes only 0 to 255.
    const int a = static_cast<int>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
    for (auto [axis, on] : {std::pair{widget_.xAxis, x}, std::pair{widget_.yAxis, y}}) {
        axis->grid()->setVisible(on);
        axis->grid()->setSubGridVisible(on);
        axis->grid()->setPen(makePen(QColor(150, 150, 150, a)));
        axis->grid()->setSubGridPen(makePen(QColor(150, 150, 150, a / 3)));
        axis->grid()->setZeroLinePen(makePen(QColor(150, 150, 150, a)));
    }
    widget_.replot(QCustomPlot::rpQueuedReplot);
}

void PlotItem::setAspectLocked(bool lock, double ratio) { getViewBox()->setAspectLocked(lock, ratio); }

void PlotItem::setXLink(PlotWidget& other) { getViewBox()->setXLink(other.getViewBox()); }

void PlotItem::setYLink(PlotWidget& other) { getViewBox()->setYLink(other.getViewBox()); }

Curve* PlotItem::plot(const std::vector<double>& x, const std::vector<double>& y, const CurveOptions& options)
{
    if (x.size() != y.size())
        throw std::invalid_argument("curve data: x and y differ in length");
    auto* curve = new Curve(widget_.xAxis, widget_.yAxis, options);
    // curves_ takes the curve before setData runs, so that a bounds query set off by the new
    // points already finds it.
    curves_.emplace_back(curve);
    // Unnamed curves, such as the rings of a selection, get no legend entry.
    if (!options.name.isEmpty())
        LegendEntry::add(*widget_.legend, *curve);
    curve->setData(x, y);
    return curve;
}

TextItem* PlotItem::addText(const QString& text, const QColor& colour, QPointF anchor, QPointF pos)
{
    auto* item = new TextItem(&widget_, text, colour, anchor);
    item->setPos(pos.x(), pos.y());
    return item;
}

CurveArrow* PlotItem::addArrow(Curve* curve, int index, const ArrowStyle& style)
{
    if (!curve || !widget_.hasPlottable(curve))
        throw std::invalid_argument("the arrow's curve is not on this plot");
    return new CurveArrow(&widget_, curve, index, style);
}

InfiniteLine* PlotItem::addInfiniteLine(double angle, double pos, const QPen& pen)
{
    return new InfiniteLine(&widget_, angle, pos, pen);
}

void PlotItem::removeItem(QObject* item)
{
    if (!item)
        return;
    // Compare pointers only: an item of another plot is never dereferenced here.
    for (int i = 0; i < widget_.plottableCount(); ++i) {
        if (widget_.plottable(i) == item) {
            auto* curve = widget_.plottable(i);
            // The entry goes while the pointer is still good, as removePlottable deletes the
            // curve; entries already null go too.
            std::erase_if(curves_, [curve](const QPointer<Curve>& c) { return c.isNull() || c.data() == curve; });
            widget_.removePlottable(curve);
            // Without this curve the bounds may shrink, so the view box is told; the items below
            // have no part in the bounds and need just a replot.
            widget_.itemDataChanged();
            return;
        }
    }
    for (int i = 0; i < widget_.itemCount(); ++i) {
        if (widget_.item(i) == item) {
            widget_.removeItem(widget_.item(i));
            widget_.replot(QCustomPlot::rpQueuedReplot);
            return;
        }
    }
}

void PlotItem::clear()
{
    curves_.clear();
    widget_.clearPlottables();
    widget_.clearItems();
    widget_.itemDataChanged();
}

std::vector<Curve*> PlotItem::listDataItems() const
{
    std::vector<Curve*> out;
    for (const QPointer<Curve>& c : curves_) {
        if (c)
            out.push_back(c.data());
    }
    return out;
}

std::optional<QRectF> PlotItem::dataBounds() const
{
    // Inverted infinities let the first extent set all four sides, and leave x0 > x1 when no
    // visible curve has points. Curves spanning x 0 to 2 and 1 to 5 give 0 to 5.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (Curve* c : listDataItems()) {
        if (!c->visible())
            continue;
        if (const std::optional<Curve::Extent>& e = c->extent()) {
            x0 = std::min(x0, e->x0);
            x1 = std::max(x1, e->x1);
            y0 = std::min(y0, e->y0);
            y1 = std::max(y1, e->y1);
        }
    }
    if (x0 > x1)
        return std::nullopt;
    // In data units, so top() is the lowest y and bottom() the highest.
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace plumex
