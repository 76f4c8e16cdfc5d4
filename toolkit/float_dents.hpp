// Dents of a path that its single-precision records cannot tell from a
// straight line. A dense curve read from 32-bit floats (a circle of a
// million points) zigzags by the rounding of its coordinates: every other
// node turns a little towards the side of an offset, so steeply against its
// short segments that the offset segments there cannot be cut back to meet.
// Each such corner throws a loop back across many of its neighbours, and
// the loops cross each other by the million. Dropping those nodes leaves
// the path within the rounding of where it was, and the offset of every
// other path as it was.
#pragma once

#include "toolkit/path_record.hpp"

namespace ferrovec {

// Drops every node of `path` (not its first or last, nor one with flag 4)
// that is an inner corner of the offset at distance `a` (a turn towards the
// offset's side) where the offset segment before or after it, cut back at
// both its ends, would have no length left, when the chord between its
// neighbours passes within twice the spacing of 32-bit floats at their
// coordinates of every node it replaces. A node whose neighbour went is
// tried again. Whether any node went; the box and area are then to be
// measured again.
bool DropUnresolvedDents(PathRecord& path, double a);

} // namespace ferrovec
