// Any text the strict parser accepts is a finite number whose shortest text
// reads back as the same value, and the fixed texts never throw.
#include "shaping/numbers.hpp"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto v = plumex::parseDouble(text)) {
        if (!std::isfinite(*v))
            std::abort();
        const auto back = plumex::parseDouble(plumex::formatShortest(*v));
        if (!back || *back != *v)
            std::abort();
        (void)plumex::formatFixed(*v, 3);
        (void)plumex::roundDecimals(*v, 1);
    }
    (void)plumex::parseInt(text);
    return 0;
}
