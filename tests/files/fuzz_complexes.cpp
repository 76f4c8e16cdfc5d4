// Any bytes as a wing-design file: what parses holds parallel lists and
// codes 0 or 4, and a wing that shapes is finite at chord 1 on both sides.
#include "files/cpx_import.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

// Aborting ends the run in every build, where assert would vanish under NDEBUG.
void check(bool condition)
{
    if (!condition)
        std::abort();
}

// With codes set, each point needs one code and the number of fours must equal nbrSynchro;
// otherwise the list must be empty.
void checkSide(const plumex::ComplexesSide& side, bool codes)
{
    check(side.profile.x.size() == side.profile.y.size());
    check(codes ? side.profile.s.size() == side.profile.x.size() : side.profile.s.empty());
    if (codes)
        check(std::count(side.profile.s.begin(), side.profile.s.end(), 4) == side.nbrSynchro);
    for (int s : side.profile.s)
        check(s == 0 || s == 4);
    for (std::size_t i = 0; i < side.profile.x.size(); ++i)
        check(std::isfinite(side.profile.x[i]) && std::isfinite(side.profile.y[i]));
}

// Chord 1, to the rounding of the largest coordinate.
bool unitChord(const plumex::Coords& x)
{
    // x must hold at least one point, since both iterators are dereferenced.
    const auto [low, high] = std::minmax_element(x.begin(), x.end());
    const double scale = std::max(std::abs(*low), std::abs(*high));
    // The tolerance grows with the coordinates, as a difference of large numbers loses digits: at
    // 1e6 it is 1e-9 + 1e-9 = 2e-9.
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
    // Shaping keeps the codes of both sides or drops both, so the root's list tells what to expect
    // of the tip's.
    const bool codes = !wing->root.profile.s.empty();
    check(codes == !wing->tip.profile.s.empty());
    checkSide(wing->root, codes);
    checkSide(wing->tip, codes);
    check(wing->rootChord > 0.0 && wing->tipChord > 0.0);
    check(unitChord(wing->root.profile.x) && unitChord(wing->tip.profile.x));
    return 0;
}
