#include "toolkit/text_outlines.hpp"

#include "toolkit/ferrovec_abi.h"
#include "toolkit/glyph_outline.hpp"

#include <cmath>
#include <new>

namespace ferrovec {

std::int32_t TextToOutlines(PathList& list, const char* text, const char* faceName, float spacing, std::int32_t style,
                            const FontServices& services)
{
    std::int32_t result = 0;
    try {
        // The font request is the same for every character: chosen once.
        const GlyphSource font(services, faceName, style);
        GlyphMetrics metrics;
        for (const char* c = text; *c != '\0'; ++c) {
            result = BuildGlyphOutline(list, static_cast<unsigned char>(*c), font, metrics, spacing);
            if (result < 0)
                break;
        }
    } catch (const std::bad_alloc&) {
        result = FERROVEC_E_GLYPH_MEMORY;
    }
    if (result < 0) {
        list.clear();
        return result;
    }
    // A spacing factor that is not a number, or one so large that the pen
    // leaves the range of numbers, places nothing anywhere: no outlines.
    for (const PathNode* node = list.first(); node != nullptr; node = node->next) {
        if (!std::isfinite(node->x) || !std::isfinite(node->y)) {
            list.clear();
            return 0;
        }
    }
    return result;
}

} // namespace ferrovec
