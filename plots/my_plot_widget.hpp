// The profile plot widgets that the main window's form places on its pages.
// MyPlotWidget is the editable profile plot, MyPlotWidgetLite the read-only
// one; both are plot widgets with a hidden crosshair (kept out of the view's
// data fit) and a coordinate label along their top edge. The read-only one
// shows the crosshair while the pointer is over it and has a one-action
// context menu, "Save as png".
#pragma once

#include "plots/infinite_line.hpp"
#include "plots/plot_widget.hpp"
#include "plots/pointer_readout.hpp"

#include <QPointer>

class QContextMenuEvent;
class QLabel;
class QMouseEvent;

class MyPlotWidget : public plumex::PlotWidget {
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

class MyPlotWidgetLite : public plumex::PlotWidget {
    Q_OBJECT

public:
    explicit MyPlotWidgetLite(QWidget* parent = nullptr);

    QLabel* coordinateLabel() const { return coordLabel_; }

    // The crosshair; code that clears the plot puts new lines here.
    QPointer<plumex::InfiniteLine> vLine;
    QPointer<plumex::InfiniteLine> hLine;

    // Where "Save as png" asks for the file; tests put their own answer here.
    plumex::ImagePathDialog imagePathDialog = plumex::askImagePath;

signals:
    // After every button press, once the plot has taken it.
    void sigMouseClicked(QMouseEvent* event);
    // When the pointer leaves, after the crosshair and label are hidden.
    void sigMouseLeaved(QEvent* event);

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    QLabel* coordLabel_;
};
