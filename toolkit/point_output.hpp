// The output steps that turn a working path list into the caller's table:
// bounding box, repeated points dropped, coordinates shifted to a minimum
// of 0; 16-byte records with pen commands and path labels, or 12-byte
// records with path numbers.
#pragma once

#include "toolkit/ferrovec_abi.h"
#include "toolkit/path_list.hpp"

#include <array>
#include <cstdint>

namespace ferrovec {

struct Bounds {
    double minX = 0.0;
    double maxX = 0.0;
    double minY = 0.0;
    double maxY = 0.0;
};

// Two points of one path closer than this on both axes are the same point
// (the single-precision value nearest to 1e-6).
inline constexpr double kSamePointTolerance = 9.999999974752427e-7;

// The box over every node of a non-empty list, then every node that repeats
// the last kept node of its path removed.
Bounds boundAndDropRepeats(PathList& list);

// Every one-point path (a node whose neighbours belong to other paths)
// becomes a pen-down point followed by a pen-up copy at the same place.
void doubleLonePoints(PathList& list);

// The two-character label of the t-th path change: " A".." Z", " a".." z",
// "AA".."Az", ... "ZA".., "aA"..
std::array<char16_t, 2> pathLabel(std::uint32_t t);

// The 16-byte output step on a non-empty list: repeated points dropped,
// every one-point path doubled by a pen-up copy, the table filled with one
// PointPLT per record written. Returns the record count (equal to the
// table's cElements) or a negative code; `bounds` gets the box.
// The list is empty afterwards. When its first node was made in the pass
// still open on this thread (PassNodes), so were all of them: they are left
// to the pass instead of being released one by one.
std::int32_t writePointRecords(PathList& list, SafeArray* table, Bounds& bounds);

// The 12-byte output step: as above with SeqPoint records, command 0 and the
// count of path changes as path number, without one-point doubling.
std::int32_t writeSeqRecords(PathList& list, SafeArray* table, Bounds& bounds);

} // namespace ferrovec
