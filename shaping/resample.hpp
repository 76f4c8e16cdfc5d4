// Section re-sampling: a chosen number of points in every section.
#pragma once

#include "shaping/profile.hpp"

namespace plumex {

// Re-samples every section (code 4 to the next code 4, both included) to
// `nbrPoints` points placed by the station law of `repartition`. The first
// point keeps its code; the result's other codes are 0 and 4. Throws
// CalcError for a section of zero length; zero-length steps inside a section
// are left out of the length parameter.
CodedProfile changeNbrPoints(const Coords& x, const Coords& y, const Codes& s, int nbrPoints, double repartition);

// One section re-sampled to exactly `nbrPoints` points (codes 0, the last 4).
// `s` is not used.
CodedProfile interpolateProfile(const Coords& x, const Coords& y, const Codes& s, int nbrPoints, double repartition);

} // namespace plumex
