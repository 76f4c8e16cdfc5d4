// The output steps of the sequence operations (offsets, ordering): the
// nodes written as they are, not shifted, with their synchronisation marks.
#pragma once

#include "toolkit/ferrovec_abi.h"
#include "toolkit/path_list.hpp"

#include <cstdint>

namespace ferrovec {

// 16-byte records of a non-empty list: one-point paths doubled by a pen-up
// copy; "PU" for pen-up points, "PC" for synchronisation points, "PD"
// otherwise; the paths labelled from the second label (" B") on. Gives the
// number of paths written, or a negative code. The list is emptied.
std::int32_t writeContourPoints(PathList& list, SafeArray* table);

// 12-byte records of a non-empty list: repeated points of a path dropped,
// command = flag & 4, the paths numbered from 0. Gives the number of paths
// written, or a negative code. The list is emptied.
std::int32_t writeContourSeqs(PathList& list, SafeArray* table);

} // namespace ferrovec
