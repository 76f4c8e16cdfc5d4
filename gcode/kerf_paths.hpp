// The kerf chain shared by the wing cut and the spar cut: both sides of a
// cut measured section by section, each section given the kerf offset of
// the speed its side runs at, and both paths offset by it.
#pragma once

#include "gcode/kerf_offset.hpp"
#include "shaping/wing_data.hpp"

#include <cstddef>

namespace plumex {

struct KerfPaths {
    // The offset paths, every interior synchronisation point doubled.
    OffsetPath root;
    OffsetPath tip;
    // How many sections each side has, and the signed length ratio of every
    // pair (empty when the counts differ).
    std::size_t rootSections = 0;
    std::size_t tipSections = 0;
    Coords ratios;
};

// Segment and section lengths of both sides, the signed ratio per pair of
// sections, the kerf offsets for the cutting speed `vCut` (the longer side
// of a pair at that speed, the other slower), one offset per segment, and
// each side offset by its own. Both paths must end with a synchronisation
// point. Sides with different numbers of sections get no kerf and come back
// as empty offset paths.
KerfPaths offsetBothSides(CoreWindow& w, const CodedProfile& root, const CodedProfile& tip);

} // namespace plumex
