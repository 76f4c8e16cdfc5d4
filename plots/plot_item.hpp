#pragma once
// The plot item of a plot widget: its axes, legend, grid, aspect lock, axis
// links and the items drawn on it. Curves are its data items, kept in the
// order of creation; texts, arrows and infinite lines are not data items.

#include "plots/axis.hpp"
#include "plots/curve.hpp"
#include "plots/curve_arrow.hpp"
#include "plots/infinite_line.hpp"
#include "plots/text_item.hpp"

#include <QColor>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <QString>

#include <optional>
#include <string_view>
#include <vector>

namespace plumex {

class PlotWidget;
class ViewBox;

class PlotItem {
public:
    explicit PlotItem(PlotWidget& widget);

    ViewBox* getViewBox() const;
    PlotWidget& widget() const { return widget_; }

    // Shows the legend (once; later calls keep it). It lists the named curves
    // in creation order, those made before the call too.
    void addLegend();
    bool hasLegend() const;
    QStringList legendNames() const;

    // "bottom" or "left"; throws std::invalid_argument for any other side.
    Axis& getAxis(std::string_view side);
    void showGrid(bool x, bool y, double alpha = 0.3);
    void setAspectLocked(bool lock = true, double ratio = 1.0);
    void setXLink(PlotWidget& other);
    void setYLink(PlotWidget& other);

    // A new curve with these points, on top of the curves made before.
    Curve* plot(const std::vector<double>& x, const std::vector<double>& y, const CurveOptions& options = {});
    TextItem* addText(const QString& text, const QColor& colour, QPointF anchor, QPointF pos);
    // The curve must be on this plot; throws std::invalid_argument otherwise.
    CurveArrow* addArrow(Curve* curve, int index, const ArrowStyle& style = {});
    InfiniteLine* addInfiniteLine(double angle, double pos = 0.0, const QPen& pen = InfiniteLine::defaultPen());

    // Removes and deletes an item of this plot; an item that is absent, not on
    // this plot, or null is left alone.
    void removeItem(QObject* item);
    // Removes every item (the legend keeps its place, empty).
    void clear();

    std::vector<Curve*> listDataItems() const;
    // Bounds of every finite point of the visible curves; none without points.
    std::optional<QRectF> dataBounds() const;

private:
    PlotWidget& widget_;
    Axis bottom_;
    Axis left_;
    std::vector<QPointer<Curve>> curves_;
};

} // namespace plumex
