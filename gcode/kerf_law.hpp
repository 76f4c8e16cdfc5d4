// Section lengths and the kerf law.
//
// Both ends of the wire travel a pair of matching root and tip sections in
// the same time, so in every pair the longer side runs at the cutting speed
// and the shorter side proportionally slower. The slower a wire end moves,
// the wider the kerf it melts; these functions turn the two paths of a cut
// into one kerf offset (half the kerf width, mm) per segment of each side.
#pragma once

#include "shaping/wing_data.hpp"

#include <cmath>

namespace plumex {

// The n - 1 segment lengths of the path (x, y); empty for fewer than two
// points. Throws CalcError when x and y differ in length.
Coords lengthSegment(const Coords& x, const Coords& y);

// The distances between consecutive points of a polyline: the same values
// as lengthSegment.
Coords printDistance(const Coords& x, const Coords& y);

// The section lengths of a path with codes `s` and segment lengths `lengths`.
// The first section starts at point 0; every later point with a non-zero
// code except the last starts the next one; a section ends at the next point
// with a non-zero code. Empty for fewer than two codes. Throws CalcError
// when a section has no end (the last code is 0) or a segment length is
// missing.
Coords lengthSection(const Codes& s, const Coords& lengths);

// One signed ratio per pair of sections: shorter / longer, positive (or +0)
// when the root section is at least as long as the tip section, negative (or
// -0) when the tip section is longer; 1 when both are empty. A root section
// of length 0 against a longer tip gives -0, which std::signbit tells apart
// from a root-side 0. Empty when the lists are empty or differ in length.
Coords compareLength(const Coords& root, const Coords& tip);

// True when the signed ratio marks a pair whose tip section is the longer.
inline bool tipSideRatio(double ratio) { return std::signbit(ratio); }

struct SectionOffsets {
    Coords root;
    Coords tip;
};

// The kerf offsets of both sides, one per section: the longer side of a
// pair gets the offset of `speedMax`, the shorter side the offset of
// `speedMax` times |ratio|. Reads the calibration from the form.
SectionOffsets calculateRadiance(CoreWindow& w, const Coords& compLength, double speedMax);

// The kerf offset (mm) at a wire speed (mm/s): half of the kerf width on the
// line through (mSpeedHalf, mRadSpHalf) and (mSpeedNorm, mRadSpNorm),
// extrapolated without clamping on both sides. Throws CalcError when the two
// calibration speeds are equal.
double radiance(CoreWindow& w, double speed);

// One offset per segment of a path with codes `s` from that side's offsets
// per section `r`: every segment repeats the offset of the section it
// belongs to, 0 in a section that starts at a code above 4. Empty for fewer
// than two codes. When `r` runs out before a section that needs a value of
// it (the sides had different numbers of sections), the offsets built so far
// come back; with `trace` set the reason goes to the standard output.
Coords createRadiance(const Codes& s, const Coords& r, bool trace = false);

// A wire heat in percent for a speed: linear through (mSpeedMin,
// heatAtMinSpeed) and (mSpeedNorm, mHeatSpNorm), 0 when those two speeds are
// equal, then at least 1 and at most tHeatingMax. The form has no field for
// the heat at the minimum speed, so the caller supplies it.
double calculateHeating(CoreWindow& w, double speed, double heatAtMinSpeed);

} // namespace plumex
