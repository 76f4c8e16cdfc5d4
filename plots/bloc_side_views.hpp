// The two block side views of the block page, in block coordinates (x from
// the block's trailing face, y from its bottom): the block outline, the
// placed profile, the wire path with a 1 mm extension at its entry and exit
// and a hollow arrow of its direction, four height texts per face and the
// simulation marker. Root in red on the root plot, tip in blue on the tip plot.
#pragma once

#include "plots/plots_window.hpp"
#include "shaping/form_fields.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Removes the texts and arrows of the last drawing and redraws both faces
// into the curves made at start. The outlines keep their last points while
// no profile is placed. The markers show point `cutSimPtWire` (0 or more) of
// the wire paths, or of the placed profiles when the wire is not shown; an
// index past a list leaves its marker empty.
void drawBlocSideView(PlotsWindow& plots, const FormFields& form, const WingData& data, int cutSimPtWire);

} // namespace plumex
