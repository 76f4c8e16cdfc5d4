// Plotter files in the HP-GL language (".plt", ".prn", ".hpgl"): the pen
// commands PU, PD, PA and PR are followed, and IN lifts the pen; everything
// else (scaling included) is passed over. The pen starts down. One plotter
// unit is 1/40 mm; each run of pen-down strokes is one path.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstddef>
#include <cstdint>

namespace ferrovec {

// Reads the whole of `fileName` into `list` (empty on entry); `comment` is
// not used. Returns 1 (points read), 0 (no pen-down stroke),
// FERROVEC_E_OPEN, FERROVEC_E_FILE_SIZE, FERROVEC_E_MEMORY or
// FERROVEC_E_READ.
std::int32_t ReadHpgl(const char* fileName, PathList& list, char* comment);

// The scan of a text that ends at its first zero byte (or after `size`
// bytes, whichever comes first). Returns 1 or 0 as above.
std::int32_t ReadHpglText(const char* text, std::size_t size, PathList& list);

} // namespace ferrovec
