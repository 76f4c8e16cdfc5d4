// The view box of the editable profile plots: beside the pans and zooms of
// every view box it keeps a selection of the profile's points and edits the
// profile curve in place: a right-button rectangle toggles points in and out
// of the selection, a right-button drag moves the selected points, and the
// operations of the plot's menu insert, thin, delete, close or open, with a
// one-level undo. It finds the plot's curves by their order: data item 0 the
// profile, 1 the synchronisation markers (never touched here), 2 the
// selected-point markers. After every change of the profile curve it emits
// sigDataChanged; it never sees the main window's profile lists.
#pragma once

#include "plots/point_edits.hpp"
#include "plots/view_box.hpp"

#include <QPointF>
#include <QRectF>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace plumex {

class Curve;

class MyViewBox : public ViewBox {
    Q_OBJECT

public:
    MyViewBox();

    // Edit state; the plot widget sets the modes from its menu.
    std::vector<int> selectedPts;          // ascending indices into the profile curve
    std::optional<PointLists> savedPoints; // the undo snapshot of the curve, none before the first
    std::vector<int> savedSelect;          // the selection at the snapshot
    bool isSelecting = false;              // the next right drag draws a selection rectangle
    bool isDragging = false;               // the next right drag moves the selected points
    bool isStartSltg = false;              // a start point was asked for: clicks are declined
    double dragDist = 0.0;                 // length of the current drag offset, data units
    double dragAngle = 0.0;                // its angle against X, degrees (-90 to 90), one decimal
    QRectF Coords;                         // the last selection rectangle, data coordinates
    QPointF startPos;                      // where the current point drag began, data coordinates
    QPointF dragOffset;                    // current drag offset, data units
    PointLists dataxy;                     // the curve as last read (at the drag start during a drag)

    void mouseDragEvent(MouseDragEvent& ev, std::optional<int> axis = std::nullopt) override;
    void mouseClickEvent(MouseClickEvent& ev) override;

    // Toggles the points inside Coords in and out of the selection.
    void getdataInRect();
    // Ascending indices of the points inside the polygon (closed from its
    // last vertex to its first).
    static std::vector<int> insidePoly(const std::vector<QPointF>& points, const std::vector<QPointF>& polygon);
    // Shows the selection on data item 2.
    void changePoints();

    void savePoints();
    // "linear" or "spline".
    void insertPoints(std::string_view cmd);
    void reducePoints();
    void deletePoints();
    void revertPoints();
    void closeProfile();
    bool testConsecutivePoints() const;

    // The plot's data item at that position, or null.
    Curve* dataItem(std::size_t index) const;

signals:
    // The profile curve's points were changed in the plot.
    void sigDataChanged();

private:
    // Reads the profile curve into dataxy and drops selected indices that
    // it no longer has. False without a profile curve.
    bool readCurve();
    void setCurve(const PointLists& points);
    void pointDrag(const MouseDragEvent& ev);
    void selectionDrag(const MouseDragEvent& ev);
};

} // namespace plumex
