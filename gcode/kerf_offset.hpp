// Kerf offset of one side's path.
//
// Each wire end runs beside the shape it cuts, shifted sideways by the kerf
// offset of its segment: a positive offset to the left of the direction of
// travel (the direction turned by +90 degrees, Y up), a negative one to the
// right. Where the offset changes, at a synchronisation point, the two
// differently shifted segments meet at one corner, which the result holds
// twice: the first copy ends one section, the second starts the next.
#pragma once

#include "shaping/profile.hpp"

namespace plumex {

struct OffsetPoint {
    double x = 0.0;
    double y = 0.0;
};

// A segment's end points, X values first.
struct ShiftedSegment {
    double x1 = 0.0;
    double x2 = 0.0;
    double y1 = 0.0;
    double y2 = 0.0;
};

// The two points made for an interior synchronisation point.
struct SyncCorner {
    OffsetPoint first;
    OffsetPoint second;
};

using OffsetPath = CodedProfile;

// The segment (px1, py1)-(px2, py2) shifted by `o`; a segment of zero length
// stays where it is.
ShiftedSegment offset1Segment(double px1, double px2, double py1, double py2, double o);

// The meeting point of line A through (x1, y1), (x2, y2) and line B through
// (x3, y3), (x4, y4). A line whose two points are equal at one decimal counts
// as a point: A gives B's first point, B gives A's second point. When the
// unnormalised cross product of the two directions is at most 0.1 in
// magnitude (near-parallel lines or short segments) the midpoint of A's
// second and B's first point stands in for the meeting point.
OffsetPoint intersec(double x1, double x2, double y1, double y2, double x3, double x4, double y3, double y4);

// The offset corner at P2 when both segments P1-P2 and P2-P3 take offset `o`.
OffsetPoint offset2Segment(double x1, double x2, double x3, double y1, double y2, double y3, double o);

// The corner at the synchronisation point P2 between P1-P2 shifted by `o1`
// and P2-P3 shifted by `o2`, returned twice. A meeting point farther from P2
// than five times the larger offset (nearly aligned segments with different
// offsets) would cut a spike into the core; the midpoint of the end of the
// first shifted segment and the start of the second is used instead.
SyncCorner offsetASynchroPoint(double x1, double x2, double x3, double y1, double y2, double y3, double o1, double o2);

// The path (x, y, codes s) shifted by the per-segment offsets `r`: the point
// count is r.size() + 1, every interior point with a non-zero code is
// doubled with its code, the first and the last point never are. Empty for
// an empty `r`. Throws CalcError when x, y or s hold fewer points than `r`
// needs.
OffsetPath calculateOffset(const Coords& x, const Coords& y, const Coords& r, const Codes& s);

// The same with the path's segment lengths (lengthSegment of x and y) known
// already: `lengths` must hold at least r.size() of them.
OffsetPath calculateOffset(const Coords& x, const Coords& y, const Coords& r, const Codes& s, const Coords& lengths);

} // namespace plumex
