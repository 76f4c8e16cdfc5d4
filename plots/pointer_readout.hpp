// The crosshair and coordinate read-out that every plot widget of the window
// shows, and the image export of its context menu.
#pragma once

#include <QPointF>
#include <QString>

#include <functional>

class QLabel;
class QWidget;

namespace plumex {

class InfiniteLine;
class PlotWidget;

// Decimals of the read-out: four while the visible X range ends below 2 (in
// the axis's display units), two from there on.
int readoutDecimals(double rightEdge);

// The label's rich text for a pointer at (x, y), in display units.
QString positionReadout(double x, double y, double rightEdge);

// The label's rich text while selected points are dragged: the drag's
// length (display units) and its angle (degrees).
QString dragReadout(double dist, double angle, double rightEdge);

// The display scale factors of the bottom and left axes, and the right edge
// of the visible X range in display units.
struct ReadoutScales {
    double sx = 1.0;
    double sy = 1.0;
    double rightEdge = 0.0;
};
ReadoutScales readoutScales(PlotWidget& plot);

// Places the crosshair lines on the pointer (widget pixels) and writes its
// position, times the axes' display scales, into the label.
void followPointer(PlotWidget& plot, InfiniteLine* vLine, InfiniteLine* hLine, QLabel* label, QPointF pixels);

// Shows or hides the crosshair lines and the label together.
void showCrosshair(PlotWidget& plot, InfiniteLine* vLine, InfiniteLine* hLine, QLabel* label, bool shown);

// Asks where to save a plot image; empty when the user cancels.
using ImagePathDialog = std::function<QString(QWidget* parent)>;
// The save dialog of the plots' image export ("Save as image", png files).
QString askImagePath(QWidget* parent);

// Asks for a path and writes the plot image there; nothing on a cancel.
void exportPlotImage(PlotWidget& plot, const ImagePathDialog& dialog);

} // namespace plumex
