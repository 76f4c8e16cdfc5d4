// Point-sequence simplification (Ramer-Douglas-Peucker and an older greedy
// simplifier). All pure: new sequences out, inputs untouched.
#pragma once

#include "shaping/profile.hpp"

#include <vector>

namespace plumex {

// The squared distance of P from the segment A-B (to the nearer end point
// when the foot of the perpendicular lies beyond it).
double point_line_distance(double px, double py, double xa, double ya, double xb, double yb);

// One profile with codes: a point with a code above 0 is always kept and
// never splits a range. Throws CalcError for an empty profile or sequences of
// different lengths.
CodedProfile simplifyRDP_xys(const Coords& x, const Coords& y, const Codes& s, double epsilon);

// One profile without codes.
XYProfile simplifyRDP_xy(const Coords& x, const Coords& y, double epsilon);

// A profile of the multi-profile form: two sequences (x, y) or three
// (x, y, codes); codes are numbers here, kept at their value.
using SeqProfile = std::vector<std::vector<double>>;

// Several profiles, separately (`global_` off) or in lock-step (`global_`
// on: an index is split only where every profile lies farther than the
// tolerance from its own chord). `keep_every` > 0 keeps every index that is a
// multiple of it; points with a code above 0 are kept. Throws CalcError with
// "All profiles must have the same number of points !" or "Arrays in a
// profile must all have the same length !", and for an empty profile.
std::vector<SeqProfile> simplifyRDP_n_profiles(const std::vector<SeqProfile>& profiles, double epsilon, int keep_every,
                                               bool global_);

// The older greedy simplifier: from each kept point it goes as far as every
// point in between stays within errorMax, stopping at every coded point.
// The last point is kept only when its code is above 0.
CodedProfile simplifyOneProfile(const Coords& x, const Coords& y, const Codes& s, double errorMax);
std::size_t lookNextPoint(const Coords& x, const Coords& y, std::size_t i, double limit2);
std::size_t lookNextSynchro(const Codes& s, std::size_t i);
double distPoint2(double x1, double x2, double x3, double y1, double y2, double y3);

} // namespace plumex
