// Any bytes as a wing-design file: what parses holds parallel lists and
// codes 0 or 4, and a wing that shapes is finite at chord 1 on both sides.
#include "files/cpx_import.hpp"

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

void checkSide(const plumex::ComplexesSide& side, bool codes)
{
    check(side.X.size() == side.Y.size());
    check(codes ? side.S.size() == side.X.size() : side.S.empty());
    if (codes)
        check(std::count(side.S.begin(), side.S.end(), 4) == side.nbrSynchro);
    for (int s : side.S)
        check(s == 0 || s == 4);
    for (std::size_t i = 0; i < side.X.size(); ++i)
        check(std::isfinite(side.X[i]) && std::isfinite(side.Y[i]));
}

// Chord 1, to the rounding of the largest coordinate.
bool unitChord(const plumex::Coords& x)
{
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double scale = std::max(std::abs(*low), std::abs(*high));
    return std::abs((*high - *low) - 1.0) <= 1e-9 + 1e-15 * scale;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    auto file = plumex::parseComplexes(bytes);
    if (!file)
        return 0;
    checkSide(file->root, true);
    checkSide(file->tip, true);
    if (file->span)
        check(std::isfinite(*file->span));

    const auto wing = plumex::shapeComplexes(*file);
    if (!wing)
        return 0;
    const bool codes = !wing->root.S.empty();
    check(codes == !wing->tip.S.empty());
    checkSide(wing->root, codes);
    checkSide(wing->tip, codes);
    check(wing->rootChord > 0.0 && wing->tipChord > 0.0);
    check(unitChord(wing->root.X) && unitChord(wing->tip.X));
    return 0;
}
