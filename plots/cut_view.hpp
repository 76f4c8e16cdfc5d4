// The cut view of the cut page: the items of each view (the one place that
// makes them), their set-up, and the dispatch of a redraw to the view the
// form selects: top, front, the side views (root, tip, root and tip with the
// tool paths) for the project cut, the spar view for a spar or slot cut.
#pragma once

#include "plots/plots_window.hpp"
#include "shaping/form_fields.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Clears the cut view (items, texts, crosshair and their legend entries),
// lets both axes follow the data, keeps one legend, shows the grid, locks the
// aspect at 1, puts a new hidden crosshair in the plot widget, and makes the
// empty curves of the view that cbCutType and the view buttons select;
// gbCutSpar is shown for a spar cut only.
void setupCutView(PlotsWindow& plots, const FormFields& form);

// Redraws the cut view: the set-up first when `cutViewToclear` is set, then
// the selected view (gbViewType shown for the project cut, hidden for the
// spar view); clears `cutViewToclear` once the view is drawn, so a drawing
// that fails leaves a flagged set-up pending. The root-and-tip view may
// lower `cutSimPtWing` to the last tool-path position.
void drawCutView(PlotsWindow& plots, const FormFields& form, const WingData& data, bool& cutViewToclear,
                 int& cutSimPtWing);

// The spar or slot outline and wire path on both faces, and the foam level
// from (-30, 0) to (30, 0), around the working position (0, 0).
void drawSparView(PlotsWindow& plots, const WingData& data);

} // namespace plumex
