// Section synchronisation of the root and tip wire paths.
//
// The machine moves both wire ends in one G-code move per pair of points, so
// root and tip need the same number of points and every synchronisation
// point must be reached by both ends in the same move. The kerf-offset paths
// are split at their doubled synchronisation points, each pair of sections
// is re-sampled at one common set of stations (normalised cumulative length),
// and point pairs that barely move on both sides are dropped.
#pragma once

#include "shaping/wing_data.hpp"

#include <cstddef>
#include <vector>

namespace plumex {

// An inclusive index range of one path.
struct SectionRange {
    std::size_t first = 0;
    std::size_t last = 0;
    friend bool operator==(const SectionRange&, const SectionRange&) = default;
};

// Root and tip point lists of equal length, pair by pair.
struct SyncedPaths {
    XYProfile root;
    XYProfile tip;
};

// The sections of a path with codes `s`: the first begins at index 0, each
// ends at the next entry with a non-zero code, the next begins one entry
// further on. No sections for fewer than two codes. Throws CalcError when a
// section has no end (the path's last code is 0).
std::vector<SectionRange> sectionsIdx(const Codes& s);

// The cumulative lengths at points 1 .. n - 1 (no leading 0); empty for
// fewer than two points. Throws CalcError when x and y differ in length.
Coords cumulLength(const Coords& x, const Coords& y);

// One root section and one tip section re-sampled at the union of both
// sides' stations (0 in front unless already present), so that each side
// keeps all of its own points and gains one at every station of the other.
// A side of zero length repeats its first point at every station. A
// zero-length step inside a section takes no share of the length: its two
// equal points share one station and come out as one point.
SyncedPaths synchroOneSection(const XYProfile& root, const XYProfile& tip);

// Root section i re-sampled with tip section i, for every section of the
// root, appended in order; the boundary point between two sections stands
// twice. The main window is not read. Throws CalcError when the tip has
// fewer sections than the root, or when a path's lists differ in length.
SyncedPaths synchrAllSections(const CoreWindow& w, const CodedProfile& root, const CodedProfile& tip);

// The pairs that move more than 0.1 mm on the root or on the tip side from
// the last pair kept; the first pair is always kept. Throws CalcError when
// the four lists differ in length.
SyncedPaths simplifyProfiles(const XYProfile& root, const XYProfile& tip);

} // namespace plumex
