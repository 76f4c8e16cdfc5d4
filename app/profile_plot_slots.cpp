// The main window's side of the two editable profile plots: an edit made in
// a plot is read back into the profile lists and recalculated; the menu's
// start-point, reversal and export requests; and clicks on the profile
// points, which toggle synchronisation marks or set the start point.
#include "app/main_window.hpp"
#include "app/synchro_points.hpp"
#include "plots/my_plot_widget.hpp"
#include "plots/profile_drawing.hpp"

#include <QDoubleSpinBox>

#include <algorithm>

namespace plumex {

namespace {

// References into the core's data: an assignment through them changes the stored profile itself.
// The three lists belong together by index, x[i], y[i] and the code s[i] describing one point.
struct ProfileRefs {
    Coords& x;
    Coords& y;
    Codes& s;
};

ProfileRefs profileOf(WingData& d, bool root)
{
    return root ? ProfileRefs{d.oRootX, d.oRootY, d.oRootS} : ProfileRefs{d.oTipX, d.oTipY, d.oTipS};
}

} // namespace

// The curve is the source here: its points replace the stored lists, and the codes are made from
// those new lists, so the copy has to come first. The marks are drawn before the recalculation,
// which returns without drawing when skipChanges is set or completeSynchroCodes gives false.
void MainWindow::readProfileBack(bool root)
{
    ProfileRefs p = profileOf(core_->data, root);
    Curve* curve = root ? plots_.linePlotORoot : plots_.linePlotOTip;
    p.x = curve->xData();
    p.y = curve->yData();
    // The marks set by hand go: the edited profile gets the default ones.
    p.s = addSynchroPoints(p.x, p.y);
    drawMarkers(root ? *plots_.linePlotORootSynchro : *plots_.linePlotOTipSynchro, p.x, p.y, p.s);
    calculateAndDrawAll();
}

void MainWindow::plotORoot_dataChanged()
{
    step("plotORoot_dataChanged");
    readProfileBack(true);
}

void MainWindow::plotOTip_dataChanged()
{
    step("plotOTip_dataChanged");
    readProfileBack(false);
}

void MainWindow::plotORoot_selectStart()
{
    step("plotORoot_selectStart");
    // Nothing is recalculated yet: the flag waits for the next click on a point. Both plots share
    // it, so that click picks the start of whichever profile it hits, root or tip.
    isSelectingStartPt = true;
}

void MainWindow::plotOTip_selectStart()
{
    step("plotOTip_selectStart");
    isSelectingStartPt = true;
}

// All three lists turn together so that each code stays with its point: points A, B, C with codes
// 1, 0, 2 become C, B, A with codes 2, 0, 1.
void MainWindow::reverseProfile(bool root)
{
    ProfileRefs p = profileOf(core_->data, root);
    std::reverse(p.x.begin(), p.x.end());
    std::reverse(p.y.begin(), p.y.end());
    std::reverse(p.s.begin(), p.s.end());
    calculateAndDrawAll();
}

void MainWindow::plotORoot_reverseOrder()
{
    step("plotORoot_reverseOrder");
    reverseProfile(true);
}

void MainWindow::plotOTip_reverseOrder()
{
    step("plotOTip_reverseOrder");
    reverseProfile(false);
}

void MainWindow::plotORoot_saveProfile()
{
    step("plotORoot_saveProfile");
    const WingData& d = core_->data;
    saveProfile(d.oRootX, d.oRootY, d.nameRoot, cRoot->value());
}

void MainWindow::plotOTip_saveProfile()
{
    step("plotOTip_saveProfile");
    const WingData& d = core_->data;
    saveProfile(d.oTipX, d.oTipY, d.nameTip, cTip->value());
}

void MainWindow::plotORoot_clicked() { step("plotORoot_clicked"); }

void MainWindow::plotOTip_clicked() { step("plotOTip_clicked"); }

// While a start point is awaited, the click's position picks it and code is ignored; otherwise
// position and code go to the mark update. Only the first point of the list counts. An empty list
// changes no point, yet still recalculates and ends the wait for a start point.
void MainWindow::clickOnProfilePoint(bool root, const QVector<ClickedPoint>& points, int code)
{
    ProfileRefs p = profileOf(core_->data, root);
    if (!points.isEmpty()) {
        const QPointF at = points.front().pos;
        ProfileLists lists{p.x, p.y, p.s};
        if (isSelectingStartPt) {
            lists = updateStartPoint(std::move(lists), at.x(), at.y());
            p.x = std::move(lists.x);
            p.y = std::move(lists.y);
            p.s = std::move(lists.s);
            // Before the redraw: the snapshot holds the profile as drawn
            // with its former start point.
            (root ? plotORoot : plotOTip)->getViewBox()->savePoints();
        } else {
            // Only the codes are taken back, so a mark change leaves the stored coordinates alone;
            // a new start point replaces all three lists.
            lists = updateSynchroPoints(std::move(lists), at.x(), at.y(), code);
            p.s = std::move(lists.s);
        }
    }
    calculateAndDrawAll();
    isSelectingStartPt = false;
}

void MainWindow::clickOnORootPoint(const QVector<ClickedPoint>& points)
{
    step("clickOnORootPoint");
    clickOnProfilePoint(true, points, kSyncPoint);
}

void MainWindow::clickOnOTipPoint(const QVector<ClickedPoint>& points)
{
    step("clickOnOTipPoint");
    clickOnProfilePoint(false, points, kSyncPoint);
}

void MainWindow::clickOnORootSynchroPoint(const QVector<ClickedPoint>& points)
{
    step("clickOnORootSynchroPoint");
    // A click on a mark sends 0 where one on the profile curve sends kSyncPoint; the rest of the
    // path is the same, so a mark can also be picked as the start point.
    clickOnProfilePoint(true, points, 0);
}

void MainWindow::clickOnOTipSynchroPoint(const QVector<ClickedPoint>& points)
{
    step("clickOnOTipSynchroPoint");
    clickOnProfilePoint(false, points, 0);
}

// Call once: connections to lambdas are not checked for duplicates, so after a second call each
// signal would run its slot twice, and a reversal would undo itself.
void MainWindow::connectProfilePlots()
{
    // Every slot runs as a handler: a failure goes to the error log.
    auto wire = [this](auto* sender, auto signal, const char* name, void (MainWindow::*slot)(), bool recalculates) {
        // The last argument is true for the slots that end in calculateAndDrawAll: if one throws,
        // runHandler clears the wing and spar programs, which may no longer match the profile. A
        // failed export or start request leaves them in place.
        connect(sender, signal, this, [this, name, slot, recalculates] {
            runHandler(
                name, [this, slot] { (this->*slot)(); }, recalculates);
        });
    };
    wire(plotORoot->getViewBox(), &MyViewBox::sigDataChanged, "plotORoot_dataChanged",
         &MainWindow::plotORoot_dataChanged, true);
    wire(plotOTip->getViewBox(), &MyViewBox::sigDataChanged, "plotOTip_dataChanged", &MainWindow::plotOTip_dataChanged,
         true);
    wire(plotORoot, &MyPlotWidget::sigSelectStart, "plotORoot_selectStart", &MainWindow::plotORoot_selectStart, false);
    wire(plotOTip, &MyPlotWidget::sigSelectStart, "plotOTip_selectStart", &MainWindow::plotOTip_selectStart, false);
    wire(plotORoot, &MyPlotWidget::sigReverseOrder, "plotORoot_reverseOrder", &MainWindow::plotORoot_reverseOrder,
         true);
    wire(plotOTip, &MyPlotWidget::sigReverseOrder, "plotOTip_reverseOrder", &MainWindow::plotOTip_reverseOrder, true);
    wire(plotORoot, &MyPlotWidget::sigSaveAsDAT, "plotORoot_saveProfile", &MainWindow::plotORoot_saveProfile, false);
    wire(plotOTip, &MyPlotWidget::sigSaveAsDAT, "plotOTip_saveProfile", &MainWindow::plotOTip_saveProfile, false);
    wire(plotORoot, &MyPlotWidget::sigMouseClicked, "plotORoot_clicked", &MainWindow::plotORoot_clicked, false);
    wire(plotOTip, &MyPlotWidget::sigMouseClicked, "plotOTip_clicked", &MainWindow::plotOTip_clicked, false);

    using Click = void (MainWindow::*)(const QVector<ClickedPoint>&);
    auto click = [this](Curve* curve, const char* name, Click handler) {
        connect(curve, &Curve::sigPointsClicked, this,
                [this, name, handler](Curve*, const QVector<ClickedPoint>& points, MouseClickEvent*) {
                    // The recalculation argument keeps its default, true, since all four click
                    // handlers recalculate.
                    runHandler(name, [this, handler, points] { (this->*handler)(points); });
                });
    };
    click(plots_.linePlotORoot, "clickOnORootPoint", &MainWindow::clickOnORootPoint);
    click(plots_.linePlotOTip, "clickOnOTipPoint", &MainWindow::clickOnOTipPoint);
    click(plots_.linePlotORootSynchro, "clickOnORootSynchroPoint", &MainWindow::clickOnORootSynchroPoint);
    click(plots_.linePlotOTipSynchro, "clickOnOTipSynchroPoint", &MainWindow::clickOnOTipSynchroPoint);
}

} // namespace plumex
