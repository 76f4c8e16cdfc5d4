#include "gcode/synchronise.hpp"

#include "gcode/kerf_law.hpp"
#include "shaping/calc_error.hpp"
#include "shaping/polyline.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <span>
#include <utility>

namespace plumex {

namespace {

// A point pair is kept once one side has moved farther than this (mm).
constexpr double kMinMove = 0.1;

// Whether a move by (dx, dy) is longer than kMinMove, as std::hypot(dx, dy)
// measures it. The length is at least the larger step and at most the sum of
// both, and std::hypot lies within a unit in the last place of it, far inside
// the margins here; only moves close to kMinMove need the square root.
bool movedFurther(double dx, double dy)
{
    constexpr double kSurelyFurther = kMinMove * (1.0 + 1e-9);
    constexpr double kSurelyShorter = kMinMove * (1.0 - 1e-9);
    const double ax = std::fabs(dx);
    const double ay = std::fabs(dy);
    if (ax > kSurelyFurther || ay > kSurelyFurther)
        return true;
    if (ax + ay < kSurelyShorter)
        return false;
    return std::hypot(dx, dy) > kMinMove;
}

// The lists one synchronisation works in, kept from one section to the next.
struct SectionScratch {
    Coords rootU;
    Coords tipU;
    Coords stations;
};

// 0, then the length of the path up to each point, summed in order (the
// running lengths of cumulLength with 0 in front).
void runningLengths(std::span<const double> x, std::span<const double> y, Coords& u)
{
    if (x.size() != y.size())
        throw CalcError("X and Y of a path differ in length");
    u.resize(x.size());
    for (std::size_t k = 1; k < x.size(); ++k) {
        const double step = std::hypot(x[k] - x[k - 1], y[k] - y[k - 1]);
        u[k] = k == 1 ? step : u[k - 1] + step;
    }
    if (!u.empty())
        u[0] = 0.0;
}

// The running lengths `u` of a side made its parameters (see
// normalisedLengths), unless the side has zero length: then they stay all
// zeros and true comes back.
bool toParameters(Coords& u)
{
    if (u.back() == 0.0)
        return true;
    u = normalisedRunningLengths(std::move(u));
    return false;
}

// One side at the stations, written from `at` on: interpolated, or its first
// point repeated when the side has zero length.
void sideAtStations(std::span<const double> x, std::span<const double> y, const Coords& u, bool zeroLength,
                    const Coords& stations, XYProfile& out, std::size_t at)
{
    if (zeroLength) {
        std::fill(out.x.begin() + static_cast<std::ptrdiff_t>(at), out.x.end(), x.front());
        std::fill(out.y.begin() + static_cast<std::ptrdiff_t>(at), out.y.end(), y.front());
        return;
    }
    interpolateInto(x, y, u, stations, out.x.data() + at, out.y.data() + at);
}

// A root section and a tip section re-sampled at the union of their
// stations (see synchroOneSection), appended to `out`.
void appendSection(std::span<const double> rootX, std::span<const double> rootY, std::span<const double> tipX,
                   std::span<const double> tipY, SectionScratch& scratch, SyncedPaths& out)
{
    runningLengths(rootX, rootY, scratch.rootU);
    runningLengths(tipX, tipY, scratch.tipU);
    if (scratch.rootU.size() < 2 || scratch.tipU.size() < 2)
        throw CalcError("a section needs at least two points on each side");
    if (!std::isfinite(scratch.rootU.back()) || !std::isfinite(scratch.tipU.back()))
        throw CalcError("a section has no finite length");
    const bool rootZero = toParameters(scratch.rootU);
    const bool tipZero = toParameters(scratch.tipU);

    // Each side's stations are its parameters after the first, in
    // increasing order already (lengths are never negative): merged, they
    // are the sorted union.
    Coords& stations = scratch.stations;
    stations.resize(scratch.rootU.size() + scratch.tipU.size() - 2);
    std::merge(scratch.rootU.begin() + 1, scratch.rootU.end(), scratch.tipU.begin() + 1, scratch.tipU.end(),
               stations.begin());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    if (stations.front() > 0.0)
        stations.insert(stations.begin(), 0.0);

    const std::size_t at = out.root.x.size();
    for (Coords* list : {&out.root.x, &out.root.y, &out.tip.x, &out.tip.y})
        list->resize(at + stations.size());
    sideAtStations(rootX, rootY, scratch.rootU, rootZero, stations, out.root, at);
    sideAtStations(tipX, tipY, scratch.tipU, tipZero, stations, out.tip, at);
}

std::span<const double> part(const Coords& v, const SectionRange& r)
{
    return {v.data() + r.first, r.last - r.first + 1};
}

} // namespace

std::vector<SectionRange> sectionsIdx(const Codes& s)
{
    std::vector<SectionRange> sections;
    const std::size_t n = s.size();
    if (n < 2)
        return sections;
    std::size_t i = 0;
    while (i < n - 1) {
        std::size_t j = i + 1;
        while (s[j] == kPlainPoint) {
            if (++j >= n)
                throw CalcError("the last section of the path has no end");
        }
        sections.push_back({i, j});
        i = j + 1;
    }
    return sections;
}

Coords cumulLength(const Coords& x, const Coords& y)
{
    Coords cumul = lengthSegment(x, y);
    std::partial_sum(cumul.begin(), cumul.end(), cumul.begin());
    return cumul;
}

SyncedPaths synchroOneSection(const XYProfile& root, const XYProfile& tip)
{
    SectionScratch scratch;
    SyncedPaths out;
    appendSection(root.x, root.y, tip.x, tip.y, scratch, out);
    return out;
}

SyncedPaths synchrAllSections(const CoreWindow& /*w*/, const CodedProfile& root, const CodedProfile& tip)
{
    if (root.x.size() != root.s.size() || root.y.size() != root.s.size() || tip.x.size() != tip.s.size()
        || tip.y.size() != tip.s.size())
        throw CalcError("the point lists of a path differ in length");
    const std::vector<SectionRange> rootSections = sectionsIdx(root.s);
    const std::vector<SectionRange> tipSections = sectionsIdx(tip.s);
    if (tipSections.size() < rootSections.size())
        throw CalcError("the tip path has fewer sections than the root path");

    SectionScratch scratch;
    SyncedPaths all;
    for (std::size_t i = 0; i < rootSections.size(); ++i) {
        const SectionRange& r = rootSections[i];
        const SectionRange& t = tipSections[i];
        appendSection(part(root.x, r), part(root.y, r), part(tip.x, t), part(tip.y, t), scratch, all);
    }
    return all;
}

SyncedPaths simplifyProfiles(const XYProfile& root, const XYProfile& tip)
{
    const Coords& rootX = root.x;
    const Coords& rootY = root.y;
    const Coords& tipX = tip.x;
    const Coords& tipY = tip.y;
    const std::size_t n = rootX.size();
    if (rootY.size() != n || tipX.size() != n || tipY.size() != n)
        throw CalcError("root and tip paths differ in length");
    SyncedPaths kept;
    if (n == 0)
        return kept;
    for (Coords* list : {&kept.root.x, &kept.root.y, &kept.tip.x, &kept.tip.y})
        list->reserve(n);
    const auto keep = [&](std::size_t i) {
        kept.root.x.push_back(rootX[i]);
        kept.root.y.push_back(rootY[i]);
        kept.tip.x.push_back(tipX[i]);
        kept.tip.y.push_back(tipY[i]);
    };
    std::size_t ref = 0;
    keep(0);
    for (std::size_t i = 1; i < n; ++i) {
        if (movedFurther(rootX[i] - rootX[ref], rootY[i] - rootY[ref])
            || movedFurther(tipX[i] - tipX[ref], tipY[i] - tipY[ref])) {
            keep(i);
            ref = i;
        }
    }
    return kept;
}

} // namespace plumex
