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

#include "toolkit/path_store.hpp"

namespace ferrovec {

// The source chain from `first` (every path measured) as the pass at
// distance `a` is to see it: a copy made in `store`, measured, without
// every node (not a path's first or last, nor one with flag 4) that is an
// inner corner of that offset (a turn towards its side) where the offset
// segment before or after it, cut back at both its ends, would have no
// length left, when the chord between its neighbours passes within twice the
// spacing of 32-bit floats at their coordinates of every node it replaces.
// A node whose neighbour went is tried again. Null when no such node is
// found: the chain serves as it is. The caller frees the copy's nodes.
PathRecord* WithoutUnresolvedDents(PathStore& store, const PathRecord& first, double a);

} // namespace ferrovec
