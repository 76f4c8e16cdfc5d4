// Coordinate files (".dat"): one point per line, X and Y as two numbers, an
// optional title line on top. All points form one path, in file order.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstdint>
#include <cstdio>

namespace ferrovec {

// Reads `fileName` into `list` (empty on entry). `comment`, when not null,
// is the caller's buffer of at least 255 bytes: when its first 255 bytes are
// all spaces, the first line that comes before any coordinate line and does
// not start with a number is copied into it as the title.
// Numbers beyond half the largest 32-bit float are no coordinates.
// Returns 1 (points read), 0 (no coordinate line) or FERROVEC_E_OPEN.
std::int32_t ReadDat(const char* fileName, PathList& list, char* comment);

// The same from an open stream (read from its current position).
std::int32_t ReadDatStream(std::FILE* file, PathList& list, char* comment);

} // namespace ferrovec
