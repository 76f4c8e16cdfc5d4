#include "plots/my_plot_widget.hpp"

#include "plots/plot_item.hpp"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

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
    : plumex::PlotWidget(parent), vLine(makeCrosshairLine(*this, 90.0)), hLine(makeCrosshairLine(*this, 0.0)),
      coordLabel_(makeCoordinateLabel(this))
{
}

MyPlotWidgetLite::MyPlotWidgetLite(QWidget* parent)
    : plumex::PlotWidget(parent), vLine(makeCrosshairLine(*this, 90.0)), hLine(makeCrosshairLine(*this, 0.0)),
      coordLabel_(makeCoordinateLabel(this))
{
}

void MyPlotWidgetLite::enterEvent(QEvent* event)
{
    plumex::showCrosshair(*this, vLine, hLine, coordLabel_, true);
    event->accept();
}

void MyPlotWidgetLite::leaveEvent(QEvent* event)
{
    plumex::showCrosshair(*this, vLine, hLine, coordLabel_, false);
    emit sigMouseLeaved(event);
}

void MyPlotWidgetLite::mousePressEvent(QMouseEvent* event)
{
    plumex::PlotWidget::mousePressEvent(event);
    emit sigMouseClicked(event);
}

void MyPlotWidgetLite::mouseMoveEvent(QMouseEvent* event)
{
    // The plot with its axes; a drag that leaves it leaves the read-out alone
    // but still moves the view.
    if (axisRect()->outerRect().contains(event->pos()))
        plumex::followPointer(*this, vLine, hLine, coordLabel_, event->localPos());
    plumex::PlotWidget::mouseMoveEvent(event);
}

void MyPlotWidgetLite::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    QMenu menu(this);
    QAction* save = menu.addAction(QStringLiteral("Save as png"));
    if (menu.exec(event->globalPos()) == save)
        plumex::exportPlotImage(*this, imagePathDialog);
}
