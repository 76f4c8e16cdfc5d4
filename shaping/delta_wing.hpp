// Delta-wing rotation: the placed profiles become the sections of the wing by
// the two side faces of a block turned by the sweep angle.
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex {

// Rebuilds pRoot*/pTip* as the face sections (equal point counts, point i of
// the root paired with point i of the tip, codes 0 and 4 only) and sets
// newChord and newSpan (the distance between the faces). Reads the placed
// lists, span, sinRot and cosRot. Throws CalcError for profiles it cannot
// pair: a root without chord, a leading edge at the first or last point, a
// tip reaching beyond the root, a failing re-sampling.
void rotateDeltaWing(CoreWindow& w);

} // namespace plumex
