// A line of text as the closed outlines of its characters, side by side on
// one base line, each character's advance times the spacing factor.
#pragma once

#include "toolkit/font_services.hpp"
#include "toolkit/path_list.hpp"

#include <cstdint>

namespace ferrovec {

// Appends the outlines of every byte of the zero-terminated `text` (not
// empty) to the empty `list`, in the font `faceName` with the style flags.
// Gives the last builder result (1: outlines made, 0: none) or a negative
// code, after which the list is empty. Outlines that a spacing factor puts
// beyond the finite numbers are dropped: 0.
std::int32_t TextToOutlines(PathList& list, const char* text, const char* faceName, float spacing, std::int32_t style,
                            const FontServices& services);

} // namespace ferrovec
