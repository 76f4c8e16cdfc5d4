// The profile plot widgets that the main window's form places on its pages.
// MyPlotWidget is the editable profile plot, MyPlotWidgetLite the read-only
// one; both are plot widgets with a hidden crosshair (kept out of the view's
// data fit) and a coordinate label along their top edge, shown while the
// pointer is over them. The editable one edits its profile through its view
// box (MyViewBox) from a thirteen-action context menu and shows the length
// and angle of a drag of points in its label; the read-only one has a
// one-action context menu, "Save as png".
#pragma once

#include "plots/infinite_line.hpp"
#include "plots/my_view_box.hpp"
#include "plots/plot_widget.hpp"
#include "plots/pointer_readout.hpp"

#include <QPointer>

class QContextMenuEvent;
class QLabel;
class QMenu;
class QMouseEvent;

// The style sheet of the profile plots' context menu.
extern const char* const menuStyleSheet;

class MyPlotWidget : public plumex::PlotWidget {
    Q_OBJECT

public:
    explicit MyPlotWidget(QWidget* parent = nullptr);

    QLabel* coordinateLabel() const { return coordLabel_; }
    plumex::MyViewBox* getViewBox() const;

    // The crosshair; code that clears the plot puts new lines here.
    QPointer<plumex::InfiniteLine> vLine;
    QPointer<plumex::InfiniteLine> hLine;

    // Where "Export as png" asks for the file; tests put their own answer here.
    plumex::ImagePathDialog imagePathDialog = plumex::askImagePath;

signals:
    // After every button press, once the plot has taken it.
    void sigMouseClicked(QMouseEvent* event);
    // When the pointer leaves, after the crosshair and label are hidden.
    void sigMouseLeaved(QEvent* event);
    // Menu actions for the main window: "Change start point", "Reverse
    // cutting direction", "Export as dat, dxf, etc.".
    void sigSelectStart();
    void sigReverseOrder();
    void sigSaveAsDAT();

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void runAction(int number);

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
