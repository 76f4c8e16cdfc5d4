// The profile plot widgets that the main window's form places on its pages.
// MyPlotWidget is the editable profile plot, MyPlotWidgetLite the read-only
// one; both are plot widgets with a hidden crosshair (kept out of the view's
// data fit) and a coordinate label along their top edge.
#pragma once

#include <QPointer>

#include "plots/infinite_line.hpp"
#include "plots/plot_widget.hpp"

class QLabel;

class MyPlotWidget : public plumex::PlotWidget
{
    Q_OBJECT

public:
    explicit MyPlotWidget(QWidget* parent = nullptr);

    QLabel* coordinateLabel() const { return coordLabel_; }
    plumex::ViewBox* getViewBox() const { return plumex::PlotWidget::getViewBox(); }

    // The crosshair; code that clears the plot puts new lines here.
    QPointer<plumex::InfiniteLine> vLine;
    QPointer<plumex::InfiniteLine> hLine;

private:
    QLabel* coordLabel_;
};

class MyPlotWidgetLite : public plumex::PlotWidget
{
    Q_OBJECT

public:
    explicit MyPlotWidgetLite(QWidget* parent = nullptr);

    QLabel* coordinateLabel() const { return coordLabel_; }

    // The crosshair; code that clears the plot puts new lines here.
    QPointer<plumex::InfiniteLine> vLine;
    QPointer<plumex::InfiniteLine> hLine;

private:
    QLabel* coordLabel_;
};
