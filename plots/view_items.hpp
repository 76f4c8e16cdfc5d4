// What the cut view and the block side views put on their plots: the colours
// of root and tip, the dimension texts, and the one rule that keeps every
// coordinate handed to a curve or a text a finite number (an item that would
// get another is left out).
#pragma once

#include "plots/curve.hpp"
#include "plots/text_item.hpp"
#include "shaping/profile.hpp"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QString>

#include <initializer_list>

namespace plumex {

class PlotWidget;

namespace view_colours {
inline const QColor kRed{255, 0, 0};
inline const QColor kBlue{0, 0, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kGreen{0, 255, 0};
inline const QColor kMagenta{255, 0, 255};
inline const QColor kWhite{255, 255, 255, 255};
} // namespace view_colours

// A dimension: one digit after the point, rounded from the exact value with
// ties to even, "-" kept where a negative value rounds to zero: 12.25 -> "12.2",
// 0.05 -> "0.1", -0.04 -> "-0.0".
QString dimensionText(double value);

bool allFinite(const Coords& values);

// Gives the curve these points when every coordinate is a finite number, and
// empties it otherwise; a null curve (one of another set-up) is passed over.
// True when the points were set. X and Y must have the same length.
bool setFinitePoints(Curve* curve, const Coords& x, const Coords& y);
inline void clearPoints(Curve* curve) { setFinitePoints(curve, {}, {}); }

// Sets the curve to the one point (x[i], y[i]), or empties it when either
// list has no entry i or the point is not finite.
void setPointAt(Curve* curve, const Coords& x, const Coords& y, long long i);

// A new text of `value` (dimensionText) with its colour and anchor at `pos`,
// on the plot; none (null) when the value or the position is not finite.
TextItem* addDimension(PlotWidget& plot, double value, const QColor& colour, QPointF anchor, QPointF pos);

// A dimension as addDimension shows it.
struct Dimension {
    double value;
    QColor colour;
    QPointF anchor;
    QPointF pos;
};

// Shows each dimension in its item as removing every item and adding the
// dimensions afresh in turn (addDimension) would, a dimension that is not
// finite with none. The items are kept and given their new text and place
// while every dimension shown already has its item on the plot, in its colour
// and anchor; otherwise, or when `remake` (an item made since, that must lie
// below them), all are made again, so that they lie in the order listed.
void showDimensions(PlotWidget& plot, std::initializer_list<std::pair<QPointer<TextItem>*, Dimension>> dimensions,
                    bool remake = false);

// Removes each item from the plot, in order; null, or an item not on the
// plot, is left alone.
void removeItems(PlotWidget& plot, std::initializer_list<QObject*> items);

} // namespace plumex
