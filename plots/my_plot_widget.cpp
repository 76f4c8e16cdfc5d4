#include "plots/my_plot_widget.hpp"

#include <QLabel>

namespace {

// Where the cursor's coordinates are shown, along the plot's top edge.
QLabel* makeCoordinateLabel(QWidget* plot)
{
    auto* label = new QLabel(plot);
    label->setObjectName(QStringLiteral("coordLabel"));
    label->setGeometry(40, 0, 101, 31);
    return label;
}

} // namespace

MyPlotWidget::MyPlotWidget(QWidget* parent)
    : QWidget(parent)
    , coordLabel_(makeCoordinateLabel(this))
{
}

MyPlotWidgetLite::MyPlotWidgetLite(QWidget* parent)
    : QWidget(parent)
    , coordLabel_(makeCoordinateLabel(this))
{
}
