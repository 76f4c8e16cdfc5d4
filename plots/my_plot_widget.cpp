/*
 * Gives two plot widgets their pointer handling: a crosshair and coordinate label shown on enter
 * and hidden on leave, mouse signals, and a right-click menu. In the editable widget the menu
 * choice becomes a number from 1 to 13, which runAction turns into a call on the view box, a mode
 * flag left there for the next right-button drag, or a signal. The view box acts on those flags,
 * while the widget's move, leave and menu handlers also read or clear them.
 */
#include "plots/my_plot_widget.hpp"

#include "plots/plot_item.hpp"

#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

#include <algorithm>
#include <vector>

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

// The header's extern declaration, included above, gives this constant external linkage; a const
// at namespace scope would otherwise be private to this source file.
const char* const menuStyleSheet = "QMenu {font: Tahoma; font-size: 9px; color: black; border: 1px solid black; "
                                   "left: 5px; background-color:qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                                   "stop: 0 #cccccc, stop: 1 #ffffff);} "
                                   "QMenu::item {padding: 2px 5px 2px 5px; border: 1px solid transparent; "
                                   "spacing: 2px; height: 10px;} "
                                   "QMenu::icon {padding-left: 5px; width: 50px; height: 50px;}";

namespace {

// The edit menu's actions in their order; a separator follows 2, 8 and 11.
const char* const kEditActions[] = {"Select / unselect",
                                    "Unselect all",
                                    "Drag selection",
                                    "Insert between selection (linear)",
                                    "Insert between selection (spline)",
                                    "Simplify selection",
                                    "Delete selection",
                                    "Undo last modification",
                                    "Reverse cutting direction",
                                    "Change start point",
                                    "Close / open profile",
                                    "Export as png",
                                    "Export as dat, dxf, etc."};

} // namespace

// The base class is constructed first and receives the view box, so the plot item can already be
// used when the member initialisers add the two crosshair lines to it.
MyPlotWidget::MyPlotWidget(QWidget* parent)
    : plumex::PlotWidget(parent, new plumex::MyViewBox), vLine(makeCrosshairLine(*this, 90.0)),
      hLine(makeCrosshairLine(*this, 0.0)), coordLabel_(makeCoordinateLabel(this))
{
}

plumex::MyViewBox* MyPlotWidget::getViewBox() const
{
    // The cast is unchecked and rests on the constructor having handed the base class a MyViewBox;
    // with another kind of view box, using the result would be undefined.
    return static_cast<plumex::MyViewBox*>(plumex::PlotWidget::getViewBox());
}

void MyPlotWidget::enterEvent(QEvent* event)
{
    plumex::showCrosshair(*this, vLine, hLine, coordLabel_, true);
    event->accept();
}

void MyPlotWidget::leaveEvent(QEvent* event)
{
    plumex::showCrosshair(*this, vLine, hLine, coordLabel_, false);
    // A rectangle or a drag asked for and not begun is given up.
    getViewBox()->isDragging = false;
    getViewBox()->isSelecting = false;
    emit sigMouseLeaved(event);
}

void MyPlotWidget::mousePressEvent(QMouseEvent* event)
{
    plumex::PlotWidget::mousePressEvent(event);
    emit sigMouseClicked(event);
}

void MyPlotWidget::mouseMoveEvent(QMouseEvent* event)
{
    // Outside the plot and its axes the move is nobody's.
    if (!axisRect()->outerRect().contains(event->pos()))
        return;
    plumex::MyViewBox* box = getViewBox();
    if (box->isDragging) {
        // The crosshair stays; the label tells the drag as it stood at the
        // previous move.
        const plumex::ReadoutScales s = plumex::readoutScales(*this);
        coordLabel_->setText(plumex::dragReadout(box->dragDist * s.sx, box->dragAngle, s.rightEdge));
    } else {
        plumex::followPointer(*this, vLine, hLine, coordLabel_, event->localPos());
    }
    plumex::PlotWidget::mouseMoveEvent(event);
}

void MyPlotWidget::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
    plumex::MyViewBox* box = getViewBox();
    // The right button belongs to the rectangle or the drag asked for.
    if (box->isDragging || box->isSelecting)
        return;
    QMenu menu(this);
    menu.setStyleSheet(QString::fromLatin1(menuStyleSheet));
    std::vector<QAction*> actions;
    for (int i = 0; i < 13; ++i) {
        // An action is known by its position: 0-based here, 1-based in runAction. The separators
        // after i = 1, 7 and 10 thus follow actions 2, 8 and 11, and reordering the texts means
        // reordering runAction's cases.
        actions.push_back(menu.addAction(QString::fromLatin1(kEditActions[i])));
        if (i == 1 || i == 7 || i == 10)
            menu.addSeparator();
    }
    // exec blocks until the menu closes and the action runs only afterwards, so a leave event
    // delivered while the menu is open cannot clear a mode the choice is about to set. A dismissed
    // menu gives null and runs nothing. "Undo last modification" is found at index 7 and runs
    // action 8.
    QAction* chosen = menu.exec(event->globalPos());
    const auto it = std::find(actions.begin(), actions.end(), chosen);
    if (chosen && it != actions.end())
        runAction(static_cast<int>(it - actions.begin()) + 1);
}

// Edits that need a selection are skipped silently when it is too small: one point is enough to
// drag or delete, two are needed to insert or simplify.
void MyPlotWidget::runAction(int number)
{
    plumex::MyViewBox* box = getViewBox();
    // Counted after the menu has closed; indices the curve no longer has do
    // not count.
    if (auto* profile = box->dataItem(0))
        box->selectedPts = plumex::validSelection(box->selectedPts, profile->xData().size());
    const std::size_t n = box->selectedPts.size();
    switch (number) {
    case 1:
        box->isSelecting = true;
        break;
    case 2:
        if (n > 0) {
            box->selectedPts.clear();
            box->changePoints();
        }
        break;
    case 3:
        if (n > 0) {
            // The snapshot is taken before any point moves, so undo returns the curve to its place
            // before the drag. The flag only arms the mode; the view box moves the points on the
            // next right-button drag.
            box->savePoints();
            box->isDragging = true;
        }
        break;
    case 4:
    case 5:
        if (n > 1) {
            // savePoints must come before the edit: afterwards it would record the changed curve,
            // and undo would restore just that.
            box->savePoints();
            box->insertPoints(number == 4 ? "linear" : "spline");
        }
        break;
    case 6:
        if (n > 1) {
            box->savePoints();
            box->reducePoints();
        }
        break;
    case 7:
        if (n > 0) {
            box->savePoints();
            box->deletePoints();
        }
        break;
    case 8:
        box->revertPoints();
        break;
    case 9:
        emit sigReverseOrder();
        break;
    case 10:
        // Set before the signal, so a slot connected directly already finds clicks declined by the
        // view box. Leaving the plot does not clear this flag, unlike the selection and drag
        // modes.
        box->isStartSltg = true;
        emit sigSelectStart();
        break;
    case 11:
        box->closeProfile();
        break;
    case 12:
        plumex::exportPlotImage(*this, imagePathDialog);
        break;
    case 13:
        emit sigSaveAsDAT();
        break;
    default:
        break;
    }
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
    // A dismissed menu returns null, which never equals the action just added, so nothing is
    // exported.
    if (menu.exec(event->globalPos()) == save)
        plumex::exportPlotImage(*this, imagePathDialog);
}
