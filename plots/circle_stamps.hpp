#pragma once
// Circle symbols drawn as stamps. A circle drawn on its own costs a curved
// outline filled and stroked; thousands of them per paint made the plots
// slow. Here each style's circle is drawn once for each offset of a
// 1/kStampSteps-pixel grid that a symbol needs, as a small picture kept
// between paints (a stamp), and each symbol is a copy of the stamp whose
// offset is nearest its centre.
//
// Against a circle drawn in place, a stamp's centre moves by at most
// 1/(2 kStampSteps) pixel, and a stamp is blended as one picture rather than
// fill then outline, which may round a channel differently.

#include <QBrush>
#include <QPainter>
#include <QPen>
#include <QPointF>
#include <QVector>

namespace plumex {

inline constexpr int kStampSteps = 32;

// Draws circles of the given diameter (device pixels) with the pen's outline
// and the brush's fill, centred on the points (painter coordinates, NaN
// skipped), in their order. Returns false, having drawn nothing, where
// stamps cannot stand for circles drawn in place: no antialiasing, a painter
// that does not rasterise (vector output), a transform beyond a translation,
// another composition mode or opacity, or a pen or brush other than solid.
// The stamps are shared by all plots: call from the GUI thread only.
bool drawCircleStamps(QPainter& painter, const QVector<QPointF>& centres, double diameter, const QPen& pen,
                      const QBrush& brush);

} // namespace plumex
