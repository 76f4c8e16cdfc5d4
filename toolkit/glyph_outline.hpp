// The glyph builder: one character's contours appended to the working path
// list as closed paths, placed at the pen position that the metrics record
// carries from the character before.
#pragma once

#include "toolkit/glyph_source.hpp"
#include "toolkit/path_list.hpp"

#include <cstdint>

namespace ferrovec {

// Points a quadratic or cubic arc is sampled at, its start included.
inline constexpr int kArcPoints = 11;

// Appends the contours of character `code`, each with a path number of its
// own (one more than the list's last, or 1), straight edges as their ends,
// every arc as kArcPoints points, and the start point again at the end.
// The pen is (cell increment x spacing + glyph origin) of `metrics` as it
// comes in; afterwards `metrics` holds this character's metrics with the
// pen position, truncated to whole units, as its origin. Gives 1 when the
// list is not empty afterwards, 0 when it still is (the metrics are then the
// font's), or FERROVEC_E_GLYPH_SIZE / FERROVEC_E_GLYPH_OUTLINE.
std::int32_t BuildGlyphOutline(PathList& list, unsigned char code, const GlyphSource& font, GlyphMetrics& metrics,
                               float spacing);

} // namespace ferrovec
