/*
 * Turns right-button drags and menu operations into edits of the profile curve. Inserting,
 * thinning, deleting and closing first read the curve into dataxy, which also trims selectedPts to
 * points that exist, then write the new points back, redraw the selection markers and emit
 * sigDataChanged. During a point drag dataxy instead stays as it was at the drag's start. Undo
 * rests on savedPoints and savedSelect, which savePoints must fill before an edit.
 */
#include "plots/my_view_box.hpp"

#include "files/msg_box.hpp"
#include "plots/curve.hpp"
#include "plots/plot_item.hpp"
#include "plots/plot_widget.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <iostream>
#include <iterator>
#include <numbers>

namespace plumex {

namespace {

constexpr std::size_t kProfileItem = 0;
constexpr std::size_t kSelectedItem = 2;

// A warning with one OK button; a box that cannot be shown goes to the error
// log, never out of the menu's event handler.
void warn(const char* title, const char* text)
{
    try {
        MsgBox(title, text, 1);
    } catch (const std::exception& e) {
        std::cerr << title << ": " << text << " (" << e.what() << ")\n";
    }
}

} // namespace

MyViewBox::MyViewBox() = default;

Curve* MyViewBox::dataItem(std::size_t index) const
{
    if (!plot())
        return nullptr;
    const std::vector<Curve*> items = plot()->plotItem().listDataItems();
    return index < items.size() ? items[index] : nullptr;
}

bool MyViewBox::readCurve()
{
    Curve* profile = dataItem(kProfileItem);
    if (!profile)
        return false;
    dataxy = PointLists{profile->xData(), profile->yData()};
    // A profile loaded since may be shorter than the one the selection was
    // made on: indices it no longer has are dropped, never used.
    selectedPts = validSelection(selectedPts, dataxy.x.size());
    return true;
}

void MyViewBox::setCurve(const PointLists& points)
{
    if (Curve* profile = dataItem(kProfileItem))
        profile->setData(points.x, points.y);
    dataxy = points;
}

void MyViewBox::mouseClickEvent(MouseClickEvent& ev)
{
    if (ev.button == Qt::RightButton || isStartSltg) {
        ev.ignore();
        return;
    }
    ViewBox::mouseClickEvent(ev);
}

void MyViewBox::mouseDragEvent(MouseDragEvent& ev, std::optional<int> axis)
{
    // With both modes on, the rectangle wins. A right-button drag with neither mode, and a drag
    // with another button, goes to the base class.
    if (ev.button == Qt::RightButton && isSelecting) {
        ev.accept();
        selectionDrag(ev);
    } else if (ev.button == Qt::RightButton && isDragging) {
        ev.accept();
        pointDrag(ev);
    } else {
        ViewBox::mouseDragEvent(ev, axis);
    }
}

void MyViewBox::selectionDrag(const MouseDragEvent& ev)
{
    if (!ev.finish) {
        showZoomRect(ev.buttonDownPos, ev.pos);
        return;
    }
    hideZoomRect();
    // The order matters: getdataInRect reads Coords, and changePoints draws the selection just
    // toggled. Clearing the flag makes one menu request good for one rectangle.
    Coords = mapRectToView(QRectF(ev.buttonDownPos, ev.pos));
    getdataInRect();
    changePoints();
    isSelecting = false;
}

void MyViewBox::pointDrag(const MouseDragEvent& ev)
{
    if (ev.start) {
        startPos = mapSceneToView(ev.buttonDownScenePos);
        // This copy of the curve is the base for each later step of the drag; reading the curve
        // again at every move would add each offset on top of those before.
        readCurve();
        return;
    }
    if (ev.finish) {
        changePoints();
        emit sigDataChanged();
        isDragging = false;
        return;
    }
    dragOffset = mapSceneToView(ev.scenePos) - startPos;
    const double dx = dragOffset.x();
    const double dy = dragOffset.y();
    dragDist = std::hypot(dx, dy);
    // Keeps a vertical offset from dividing by zero. atan folds opposite directions together: an
    // offset of (3, 4) gives length 5 and 53.1 degrees, (-3, 4) gives -53.1, and (-3, -4) gives
    // 53.1 again.
    if (dx != 0.0)
        dragAngle = std::round(std::atan(dy / dx) * 180.0 / std::numbers::pi * 10.0) / 10.0;
    else
        dragAngle = dy > 0.0 ? 90.0 : -90.0;
    PointLists moved = dataxy;
    for (int s : selectedPts) {
        const auto i = static_cast<std::size_t>(s);
        if (i < moved.x.size()) {
            moved.x[i] += dx;
            moved.y[i] += dy;
        }
    }
    if (Curve* profile = dataItem(kProfileItem))
        profile->setData(moved.x, moved.y);
}

void MyViewBox::getdataInRect()
{
    if (!readCurve() || dataxy.x.empty()) {
        selectedPts.clear();
        return;
    }
    std::vector<QPointF> points;
    points.reserve(dataxy.x.size());
    for (std::size_t i = 0; i < dataxy.x.size(); ++i)
        points.emplace_back(dataxy.x[i], dataxy.y[i]);
    const double x1 = Coords.left(), x2 = Coords.right(), y1 = Coords.top(), y2 = Coords.bottom();
    const std::vector<int> inside = insidePoly(points, {{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}});
    std::vector<int> toggled;
    // Both inputs must be ascending, as insidePoly's output is by construction. An index in just
    // one list survives: a selection of 2, 3, 4 and a rectangle around 4, 5 leave 2, 3, 5.
    std::set_symmetric_difference(selectedPts.begin(), selectedPts.end(), inside.begin(), inside.end(),
                                  std::back_inserter(toggled));
    selectedPts = std::move(toggled);
}

// Counts the edges that a ray from the point toward larger x crosses; an odd count means inside,
// whichever way round the vertices run. For a square from 0 to 10, (5, 5) crosses only the right
// side and is inside, while (-1, 5) crosses both sides and is outside.
std::vector<int> MyViewBox::insidePoly(const std::vector<QPointF>& points, const std::vector<QPointF>& polygon)
{
    std::vector<int> inside;
    const std::size_t n = polygon.size();
    if (n < 3)
        return inside;
    for (std::size_t k = 0; k < points.size(); ++k) {
        const QPointF p = points[k];
        bool in = false;
        for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
            const QPointF a = polygon[i];
            const QPointF b = polygon[j];
            // The first condition skips horizontal edges, so the divisor is never zero. The strict
            // comparison puts a point exactly on a rectangle's low-x side inside and one on its
            // high-x side outside.
            if ((a.y() > p.y()) != (b.y() > p.y())
                && p.x() < (b.x() - a.x()) * (p.y() - a.y()) / (b.y() - a.y()) + a.x())
                in = !in;
        }
        if (in)
            inside.push_back(static_cast<int>(k));
    }
    return inside;
}

void MyViewBox::changePoints()
{
    Curve* markers = dataItem(kSelectedItem);
    if (!markers)
        return;
    if (!readCurve() || selectedPts.empty()) {
        markers->setData({}, {});
        return;
    }
    std::vector<double> x, y;
    for (int s : selectedPts) {
        x.push_back(dataxy.x[static_cast<std::size_t>(s)]);
        y.push_back(dataxy.y[static_cast<std::size_t>(s)]);
    }
    markers->setData(x, y);
}

void MyViewBox::savePoints()
{
    if (!readCurve())
        return;
    // There is one snapshot, overwritten by the next call. Points and selection are saved together
    // because the indices fit only the curve they were made on.
    savedPoints = dataxy;
    savedSelect = selectedPts;
}

bool MyViewBox::testConsecutivePoints() const { return consecutive(selectedPts); }

void MyViewBox::insertPoints(std::string_view cmd)
{
    if (!readCurve())
        return;
    if (selectedPts.size() < 2 || !testConsecutivePoints()) {
        warn("Insertion error", "Selected points must be consecutive");
        return;
    }
    const InsertResult r =
        insertBetween(dataxy, selectedPts, cmd == "spline" ? InsertKind::Spline : InsertKind::Linear);
    if (r.splineFailed)
        warn("Insertion error", "Unable to fit a spline to this selection");
    // The new curve goes in before its selection is shown: changePoints trims the selection to the
    // curve's present length and would drop indices that only the new curve has.
    setCurve(r.points);
    // A failed fit inserted nothing: the selection stays as it was.
    selectedPts = r.selection;
    changePoints();
    emit sigDataChanged();
}

void MyViewBox::reducePoints()
{
    if (!readCurve())
        return;
    auto [points, selection] = thinSelection(dataxy, selectedPts);
    setCurve(points);
    selectedPts = std::move(selection);
    changePoints();
    emit sigDataChanged();
}

void MyViewBox::deletePoints()
{
    if (!readCurve())
        return;
    // At least two points must remain: of 10 points, 8 may be deleted and 9 are refused. The sum
    // avoids an unsigned subtraction, which would wrap for a curve of fewer than two points.
    if (selectedPts.size() + 2 > dataxy.x.size()) {
        warn("Delete error", "Can not delete entire profile");
        return;
    }
    setCurve(withoutSelection(dataxy, selectedPts));
    selectedPts.clear();
    changePoints();
    emit sigDataChanged();
}

void MyViewBox::revertPoints()
{
    // Before the first snapshot there is nothing to go back to: the profile
    // stays as it is.
    if (!savedPoints || !dataItem(kProfileItem))
        return;
    // The snapshot is kept, so a second undo restores the same points again and does not step
    // further back.
    setCurve(*savedPoints);
    selectedPts = savedSelect;
    changePoints();
    emit sigDataChanged();
}

void MyViewBox::closeProfile()
{
    if (!readCurve())
        return;
    setCurve(closedOrOpened(dataxy));
    selectedPts.clear();
    changePoints();
    emit sigDataChanged();
}

} // namespace plumex
