// The side views of the cut view, seen along the wire in table coordinates:
// the table line and the vertical axis, the block outline, the placed
// profile and the wire path of the root, of the tip, or of both with the two
// columns' tool paths and the four simulation markers.
#pragma once

#include "plots/plots_window.hpp"
#include "shaping/form_fields.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Draws the view of the checked button among rbRootView, rbTipView and
// rbRootTipView into the items of its set-up. In the root-and-tip view the
// markers show wire position `cutSimPtWing`; an index past the tool paths is
// lowered to their last position and stored back. Without column positions
// (the projection failed) the markers are emptied and the index is kept.
void drawSideView(PlotsWindow& plots, const FormFields& form, const WingData& data, int& cutSimPtWing);

} // namespace plumex
