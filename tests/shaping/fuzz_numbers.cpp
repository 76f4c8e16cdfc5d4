// Any text the strict parser accepts is a finite number whose shortest text
// reads back as the same value, and its fixed texts are those of
// std::to_chars.
#include "shaping/numbers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <system_error>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (const auto v = plumex::parseDouble(text)) {
        if (!std::isfinite(*v))
            std::abort();
        const auto back = plumex::parseDouble(plumex::formatShortest(*v));
        if (!back || *back != *v)
            std::abort();
        for (int decimals : {0, 1, 3, 4}) {
            std::array<char, 400> buf;
            const auto [end, ec] =
                std::to_chars(buf.data(), buf.data() + buf.size(), *v, std::chars_format::fixed, decimals);
            if (ec != std::errc() || plumex::formatFixed(*v, decimals) != std::string_view(buf.data(), end))
                std::abort();
        }
        (void)plumex::roundDecimals(*v, 1);
    }
    (void)plumex::parseInt(text);
    return 0;
}
