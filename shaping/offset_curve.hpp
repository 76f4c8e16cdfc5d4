// The covering offset: a profile polyline moved parallel to itself.
#pragma once

#include "shaping/profile.hpp"

namespace plumex {

// The open polyline through (xN, yN) offset by `d` to the right of its
// direction of travel (the inside of a clockwise profile), with mitre joins
// (mitre limit 5). The result runs the same way as the input, its first point
// beside the input's first point; of a result in several parts only the
// first is kept. Nothing left, or fewer than two input points, gives two
// empty lists. Throws CalcError when GEOS refuses the input.
XYProfile applyOffset(const Coords& xN, const Coords& yN, double d);

} // namespace plumex
