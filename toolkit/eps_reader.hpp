// Encapsulated PostScript files (".eps"): the straight-line drawing only.
// The text is scanned word by word; numbers fill ten operand slots, and the
// path words (newpath, moveto, lineto, rlineto, closepath), the placement
// words (translate, scale, gsave, grestore) and the colour word setrgbcolor
// act on them. Nothing else of PostScript is interpreted. Coordinates leave
// the reader in millimetres (one point is 25.4/72 mm).
//
// The word "slicer" anywhere (usually in a comment) switches on the rules of
// slicer output: points drawn in pure red are left out, and the last subpath
// of the file is dropped.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstdint>
#include <cstdio>

namespace ferrovec {

// Reads `fileName` into `list` (empty on entry); `comment` is not used.
// Returns 1 (points read), 0 (not an EPS file, or no point) or
// FERROVEC_E_OPEN.
std::int32_t ReadEps(const char* fileName, PathList& list, char* comment);

// The same from an open stream (read from its current position).
std::int32_t ReadEpsStream(std::FILE* file, PathList& list);

} // namespace ferrovec
