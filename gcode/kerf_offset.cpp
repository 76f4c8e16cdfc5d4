#include "gcode/kerf_offset.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace plumex {

namespace {

// Below this magnitude of the unnormalised cross product (mm²) two shifted
// segments are joined at the midpoint of their facing ends.
constexpr double kMinCrossProduct = 0.1;

// A corner farther from its synchronisation point than this many times the
// larger offset is a spike, not a corner.
constexpr double kMitreLimit = 5.0;

// Two points that round to the same tenth on both axes. Values that round
// alike lie within 0.05 of one tenth, so more than 0.1 apart they never
// do: the exact (and costly) rounding is left for the close calls.
bool samePointAtOneDecimal(double xa, double xb, double ya, double yb)
{
    constexpr double kClearlyApart = 0.11;
    if (std::fabs(xa - xb) > kClearlyApart || std::fabs(ya - yb) > kClearlyApart)
        return false;
    return sameAtDecimals(xa, xb, 1) && sameAtDecimals(ya, yb, 1);
}

OffsetPoint midpoint(double xa, double ya, double xb, double yb) { return {(xa + xb) / 2, (ya + yb) / 2}; }

// The segment shifted by `o`, its length given.
ShiftedSegment shiftedBy(double px1, double px2, double py1, double py2, double length, double o)
{
    double dx = 0.0;
    double dy = 0.0;
    if (length > 0.0) {
        const double r = o / length;
        dx = r * (py2 - py1);
        dy = r * (px2 - px1);
    }
    return {px1 - dx, px2 - dx, py1 + dy, py2 + dy};
}

// The corner at the synchronisation point (x2, y2) between the shifted
// segments `a` and `b`, with the spike test of offsetASynchroPoint.
SyncCorner syncCorner(const ShiftedSegment& a, const ShiftedSegment& b, double x2, double y2, double o1, double o2)
{
    OffsetPoint p = intersec(a.x1, a.x2, a.y1, a.y2, b.x1, b.x2, b.y1, b.y2);
    const double limit = kMitreLimit * std::max(std::fabs(o1), std::fabs(o2));
    if (std::hypot(p.x - x2, p.y - y2) > limit)
        p = midpoint(a.x2, a.y2, b.x1, b.y1);
    return {p, p};
}

} // namespace

ShiftedSegment offset1Segment(double px1, double px2, double py1, double py2, double o)
{
    return shiftedBy(px1, px2, py1, py2, std::hypot(px2 - px1, py2 - py1), o);
}

OffsetPoint intersec(double x1, double x2, double y1, double y2, double x3, double x4, double y3, double y4)
{
    if (samePointAtOneDecimal(x1, x2, y1, y2))
        return {x3, y3};
    if (samePointAtOneDecimal(x3, x4, y3, y4))
        return {x2, y2};
    const double d = (x1 - x2) * (y3 - y4) - (y1 - y2) * (x3 - x4);
    if (std::fabs(d) > kMinCrossProduct) {
        const double d12 = x1 * y2 - y1 * x2;
        const double d34 = x3 * y4 - y3 * x4;
        return {(d12 * (x3 - x4) - d34 * (x1 - x2)) / d, (d12 * (y3 - y4) - d34 * (y1 - y2)) / d};
    }
    return midpoint(x2, y2, x3, y3);
}

OffsetPoint offset2Segment(double x1, double x2, double x3, double y1, double y2, double y3, double o)
{
    const ShiftedSegment a = offset1Segment(x1, x2, y1, y2, o);
    const ShiftedSegment b = offset1Segment(x2, x3, y2, y3, o);
    return intersec(a.x1, a.x2, a.y1, a.y2, b.x1, b.x2, b.y1, b.y2);
}

SyncCorner offsetASynchroPoint(double x1, double x2, double x3, double y1, double y2, double y3, double o1, double o2)
{
    return syncCorner(offset1Segment(x1, x2, y1, y2, o1), offset1Segment(x2, x3, y2, y3, o2), x2, y2, o1, o2);
}

OffsetPath calculateOffset(const Coords& x, const Coords& y, const Coords& r, const Codes& s)
{
    const std::size_t m = r.size();
    if (m == 0 || x.size() < m + 1 || y.size() < m + 1)
        return calculateOffset(x, y, r, s, Coords());
    Coords lengths(m);
    for (std::size_t k = 0; k < m; ++k)
        lengths[k] = std::hypot(x[k + 1] - x[k], y[k + 1] - y[k]);
    return calculateOffset(x, y, r, s, lengths);
}

OffsetPath calculateOffset(const Coords& x, const Coords& y, const Coords& r, const Codes& s, const Coords& lengths)
{
    OffsetPath out;
    const std::size_t m = r.size();
    if (m == 0)
        return out;
    if (x.size() < m + 1 || y.size() < m + 1 || s.size() < m + 1)
        throw CalcError("a path has fewer points than kerf offsets need");
    if (lengths.size() < m)
        throw CalcError("a path has fewer segment lengths than kerf offsets");
    out.x.reserve(2 * m + 1);
    out.y.reserve(2 * m + 1);
    out.s.reserve(2 * m + 1);
    const auto append = [&out](double px, double py, int code) {
        out.x.push_back(px);
        out.y.push_back(py);
        out.s.push_back(code);
    };
    // Segment k, from point k to point k + 1, shifted by `o`.
    const auto shifted = [&](std::size_t k, double o) {
        return shiftedBy(x[k], x[k + 1], y[k], y[k + 1], lengths[k], o);
    };

    // `a` is segment k - 1 shifted by its own offset r[k - 1]: the segment
    // shifted at the step before, when it was shifted by that same offset.
    ShiftedSegment a = shifted(0, r[0]);
    append(a.x1, a.y1, s[0]);
    for (std::size_t k = 1; k < m; ++k) {
        const double o = s[k] == kPlainPoint ? r[k - 1] : r[k];
        const ShiftedSegment b = shifted(k, o);
        if (s[k] == kPlainPoint) {
            const OffsetPoint p = intersec(a.x1, a.x2, a.y1, a.y2, b.x1, b.x2, b.y1, b.y2);
            append(p.x, p.y, kPlainPoint);
        } else {
            const SyncCorner c = syncCorner(a, b, x[k], y[k], r[k - 1], r[k]);
            append(c.first.x, c.first.y, s[k]);
            append(c.second.x, c.second.y, s[k]);
        }
        a = std::bit_cast<std::uint64_t>(o) == std::bit_cast<std::uint64_t>(r[k]) ? b : shifted(k, r[k]);
    }
    append(a.x2, a.y2, s.back());
    return out;
}

} // namespace plumex
