#include "plots/my_plot_widget.hpp"

#include <QLabel>

#include "plots/plot_item.hpp"

namespace {

// Where the cursor's coordinates are shown, along the plot's top edge.
QLabel* makeCoordinateLabel(QWidget* plot)
{
    auto* label = new QLabel(plot);
    label->setObjectName(QStringLiteral("coordLabel"));
    label->setGeometry(40, 0, 101, 31);
    return label;
}

// A hidden crosshair line; lines never count when the view fits its data.
plumex::InfiniteLine* makeCrosshairLine(plumex::PlotWidget& plot, double angle)
{
    plumex::InfiniteLine* line = plot.plotItem().addInfiniteLine(angle);
    line->setVisible(false);
    return line;
}

} // namespace

MyPlotWidget::MyPlotWidget(QWidget* parent)
    : plumex::PlotWidget(parent)
    , vLine(makeCrosshairLine(*this, 90.0))
    , hLine(makeCrosshairLine(*this, 0.0))
    , coordLabel_(makeCoordinateLabel(this))
{
}

MyPlotWidgetLite::MyPlotWidgetLite(QWidget* parent)
    : plumex::PlotWidget(parent)
    , vLine(makeCrosshairLine(*this, 90.0))
    , hLine(makeCrosshairLine(*this, 0.0))
    , coordLabel_(makeCoordinateLabel(this))
{
}
