// Any bytes as a profile text file: the pairs found are finite, and a
// profile that is accepted is finite, trailing edge first, at chord 1.
#include "files/profile_import.hpp"
#include "files/profile_import_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto pair = plumex::findCoordinatePair(bytes))
        check(std::isfinite(pair->x) && std::isfinite(pair->y));

    const plumex::TextProfile profile = plumex::readTextProfile(bytes);
    check(profile.x.size() == profile.y.size());
    plumex::Coords x = profile.x;
    plumex::Coords y = profile.y;
    double chord = 0.0;
    if (!plumex::shapeProfile(x, y, chord)) {
        check(x == profile.x && y == profile.y);
        return 0;
    }
    check(std::isfinite(chord) && chord > 0.0);
    check(x.size() == y.size());
    check(x.size() == profile.x.size() || x.size() == profile.x.size() + 1);
    double low = x[0];
    for (std::size_t i = 0; i < x.size(); ++i) {
        check(std::isfinite(x[i]) && std::isfinite(y[i]));
        check(x[i] <= x[0]); // the trailing edge first
        low = std::min(low, x[i]);
    }
    // At chord 1, to the rounding of the largest coordinate.
    check(std::abs((x[0] - low) - 1.0) <= 1e-9 + 1e-15 * std::max(std::abs(x[0]), std::abs(low)));
    if (x.size() > profile.x.size()) // closed after the roll
        check(x.front() == x.back() && y.front() == 0.0 && y.back() == 0.0);
    return 0;
}
