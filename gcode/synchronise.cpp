#include "gcode/synchronise.hpp"

#include "gcode/kerf_law.hpp"
#include "shaping/calc_error.hpp"
#include "shaping/polyline.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>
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

// One side of a section: its parameters (0, then the cumulative lengths over
// the total, see normalisedLengths), or all zeros for a side of zero length.
struct SideParameters {
    Coords u;
    bool zeroLength = false;
};

SideParameters parameters(const Coords& cumul)
{
    SideParameters side;
    side.u.reserve(cumul.size() + 1);
    side.u.push_back(0.0);
    side.u.insert(side.u.end(), cumul.begin(), cumul.end());
    side.zeroLength = cumul.back() == 0.0;
    if (!side.zeroLength)
        side.u = normalisedRunningLengths(std::move(side.u));
    return side;
}

// One side at the stations: interpolated, or its first point repeated when
// the side has zero length.
void sideAtStations(const Coords& x, const Coords& y, const SideParameters& side, const Coords& stations, Coords& outX,
                    Coords& outY)
{
    if (side.zeroLength) {
        outX.assign(stations.size(), x.front());
        outY.assign(stations.size(), y.front());
        return;
    }
    interpolateAtParameters(x, y, side.u, stations, outX, outY);
}

Coords slice(const Coords& v, const SectionRange& r)
{
    return Coords(v.begin() + static_cast<std::ptrdiff_t>(r.first),
                  v.begin() + static_cast<std::ptrdiff_t>(r.last) + 1);
}

void append(Coords& to, const Coords& from) { to.insert(to.end(), from.begin(), from.end()); }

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
    const Coords rootCumul = cumulLength(root.x, root.y);
    const Coords tipCumul = cumulLength(tip.x, tip.y);
    if (rootCumul.empty() || tipCumul.empty())
        throw CalcError("a section needs at least two points on each side");
    if (!std::isfinite(rootCumul.back()) || !std::isfinite(tipCumul.back()))
        throw CalcError("a section has no finite length");
    const SideParameters rootSide = parameters(rootCumul);
    const SideParameters tipSide = parameters(tipCumul);

    // Each side's stations are its parameters after the first, in
    // increasing order already (lengths are never negative): merged, they
    // are the sorted union.
    Coords stations(rootCumul.size() + tipCumul.size());
    std::merge(rootSide.u.begin() + 1, rootSide.u.end(), tipSide.u.begin() + 1, tipSide.u.end(), stations.begin());
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    if (stations.front() > 0.0)
        stations.insert(stations.begin(), 0.0);

    SyncedPaths out;
    sideAtStations(root.x, root.y, rootSide, stations, out.root.x, out.root.y);
    sideAtStations(tip.x, tip.y, tipSide, stations, out.tip.x, out.tip.y);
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

    SyncedPaths all;
    for (std::size_t i = 0; i < rootSections.size(); ++i) {
        const SectionRange& r = rootSections[i];
        const SectionRange& t = tipSections[i];
        const SyncedPaths one =
            synchroOneSection({slice(root.x, r), slice(root.y, r)}, {slice(tip.x, t), slice(tip.y, t)});
        append(all.root.x, one.root.x);
        append(all.root.y, one.root.y);
        append(all.tip.x, one.tip.x);
        append(all.tip.y, one.tip.y);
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
