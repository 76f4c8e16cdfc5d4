// The extra-cut command language: one command a line in `extraCutCmds`,
// applied to the placed root and tip profiles.
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex {

// Runs every command line of `extraCutCmds` on the placed lists. Spaces are
// ignored; in a text of two or more lines, comment lines ("(" first) and
// lines without a point reference are dropped and the rest run from the
// last line up, so that a line may start at a point a lower line's form
// added. A point written "TE" or "0" first moves that point back by the kerf
// (`mRadSpNorm`). A line that is not a valid command does nothing more;
// nothing is reported and the other lines still run.
void addExtraCuttings(CoreWindow& w);

} // namespace plumex
