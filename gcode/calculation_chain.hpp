// One whole recalculation of the wing and the spar cut, as the main window's
// block handler runs it after preparing its fields.
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex {

// In this order: the profile transform, the block placement (with the
// delta-wing rotation and the extra cuts when they are switched on), the
// wire path with its program and warning, and the spar cut. A failure of
// the transform leaves no transformed profiles, so that the placement, the
// wire path and its warning follow from that; nothing escapes.
void calculateAll(CoreWindow& w);

} // namespace plumex
