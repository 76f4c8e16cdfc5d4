// Drawing files (".dxf", text form): lines, polylines with bulges, circles,
// arcs, ellipses, splines and points become paths of points, one path number
// per entity; block inserts are expanded; entities on layers that are off
// are left out; the first TEXT may become the comment. Only X and Y count.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstdint>

namespace ferrovec {

// Reads `fileName` into `list` (empty on entry). `comment`, when not null,
// is the caller's buffer of at least 255 bytes: when its first 255 bytes are
// all spaces, the string line of the first TEXT (line end included, at most
// 254 characters) is read into it.
// Returns 1 (points read), 0 (none: no entity section, nothing usable, a
// binary drawing) or FERROVEC_E_OPEN.
std::int32_t ReadDxf(const char* fileName, PathList& list, char* comment);

} // namespace ferrovec
