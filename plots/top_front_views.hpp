// The top and front views of the cut view, across the machine: x from the
// left end of the cutting area (the left column's axis at -tableYG, the
// right one at tableYY - tableYG). The top view's y is the distance from the
// machine origin along the columns' horizontal axes; the front view's the
// height above the vertical axes' zero.
#pragma once

#include "plots/plots_window.hpp"
#include "shaping/form_fields.hpp"
#include "shaping/wing_data.hpp"

#include <utility>

namespace plumex {

// Table, block outline, trailing and leading edges carried out to the two
// column axes, the axes, and the seven dimension texts (the texts of the last
// top view removed first). Draws into the items of the top view's set-up.
void drawTopView(PlotsWindow& plots, const FormFields& form, const WingData& data);

// Table line, block outline (its length across the machine after the delta
// rotation) and the two column axes, into the front view's items.
void drawFrontView(PlotsWindow& plots, const FormFields& form, const WingData& data);

namespace cut_view {
// The ordinates at xi and xj of the straight line through (x1, y1) and
// (x2, y2); x1 and x2 must differ (else the result is not finite). (The
// wire path's projection onto a line is another one.)
std::pair<double, double> projection(double x1, double x2, double y1, double y2, double xi, double xj);
} // namespace cut_view

} // namespace plumex
