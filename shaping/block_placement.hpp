// Block placement: the transformed profiles put into the foam block, and
// where the block stands on the machine.
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex {

// Writes the block rotation, the trailing-edge sweep (`fTrailing`), the
// lateral distance the user does not enter, the longitudinal distances, the
// profile heights and the placed lists pRoot*/pTip*, then runs the
// delta-wing rotation and the extra cuts when they are switched on. Any
// error on the way empties the placed lists; what was written before it
// stays. Writing the lateral distance may make the main window recalculate
// inside this call; the end state is that of a single run.
void setProfilesInBloc(CoreWindow& w);

// Heights of the highest point, the lowest point and the leading edge (the
// first point of largest X), each from the middle of the trailing edge.
struct RelativeHeights {
    double highest = 0.0;
    double lowest = 0.0;
    double leading = 0.0;
};

// `pX`, `pY`: a profile of at least one point (CalcError otherwise).
RelativeHeights calculateRelativeHeigths(const CoreWindow& w, const Coords& pX, const Coords& pY);

} // namespace plumex
