// Excellon drill files (".drd", ".drl"): every drill hit becomes a path of
// one point, in millimetres, and the hits are put into a visiting order: a
// nearest-neighbour tour from the file's first hit, hits within 0.1 mm of
// one visited before them dropped.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstdint>
#include <cstdio>

namespace ferrovec {

// Reads `fileName` into `list` (empty on entry); `comment` is not used.
// Returns 1 (hits read), 0 (no hit) or FERROVEC_E_OPEN.
std::int32_t ReadDrill(const char* fileName, PathList& list, char* comment);

// The same from an open stream (read from its current position).
std::int32_t ReadDrillStream(std::FILE* file, PathList& list);

// The visiting order over a list of hits, in place.
void OrderDrillHits(PathList& list);

} // namespace ferrovec
