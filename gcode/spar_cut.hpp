// The spar or slot cut: one form cut from the wire's current position, with
// its own kerf-compensated paths and G-code program.
#pragma once

#include "gcode/synchronise.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Builds the form of the `sparCommand` line into sparR*/sparT*, then the wire
// paths sparWireR*/sparWireT* (lead-in (0, 0), (0, 5), (0, 2), the
// kerf-compensated form, lead-out (0, 2), (0, 5), (0, 0)) and the spar
// program `sparGcode`. A line that is no valid command leaves all of them
// empty. A failure after the form is built empties `sparGcode` and keeps
// what was built before it; nothing escapes. Shows no warning.
void calculateSparSlot(CoreWindow& w);

// The kerf and synchronisation chain of the wing path on a root and a tip
// shape with the same codes (at least two points each): the synchronised,
// kerf-compensated paths, pair by pair.
SyncedPaths sparOffset(CoreWindow& w, const CodedProfile& eRoot, const CodedProfile& eTip);

} // namespace plumex
