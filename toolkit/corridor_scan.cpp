#include "toolkit/corridor_scan.hpp"

#include <algorithm>

namespace ferrovec {

namespace {

// The squared distance from (px, py) to the segment from the origin to
// (sx, sy), with the projection parameter `along` / |s|^2 clamped to 0..1.
// A segment of no length projects everything onto its start.
double squaredToSegment(double px, double py, double sx, double sy, double along, double lengthSquared)
{
    double u = lengthSquared > 0.0 ? along / lengthSquared : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    const double dx = px - u * sx;
    const double dy = py - u * sy;
    return dx * dx + dy * dy;
}

} // namespace

std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules)
{
    std::vector<Survivor> survivors;
    const std::size_t n = points.size();
    if (n < 3)
        return survivors;
    const float t2 = tolerance * tolerance;
    const bool marked = rules == CorridorRules::Marked;
    std::size_t b = 0;
    std::size_t i = 1;
    while (b + 3 <= n) {
        const CorridorPoint& a = points[b];
        const CorridorPoint& c = points[b + i + 1];
        const float acx = c.x - a.x;
        const float acy = c.y - a.y;
        const bool shortWindow = acx * acx + acy * acy < t2;
        const double acLength = static_cast<double>(acx) * acx + static_cast<double>(acy) * acy;
        bool stopped = false;
        bool byMark = false;
        for (std::size_t k = b + 1; k <= b + i; ++k) {
            const CorridorPoint& p = points[k];
            if (marked && p.sync) {
                stopped = byMark = true;
                break;
            }
            const float apx = p.x - a.x;
            const float apy = p.y - a.y;
            bool passes = false;
            if (shortWindow) {
                passes = apx * apx + apy * apy < t2;
            } else {
                const double dot = static_cast<double>(apx) * acx + static_cast<double>(apy) * acy;
                passes = squaredToSegment(apx, apy, acx, acy, dot, acLength) < t2;
                if (!passes && marked) {
                    // Out and back: C lies on the way back from P to the anchor.
                    const double apLength = static_cast<double>(apx) * apx + static_cast<double>(apy) * apy;
                    passes = squaredToSegment(acx, acy, apx, apy, dot, apLength) < t2;
                }
            }
            if (!passes) {
                stopped = true;
                break;
            }
        }
        if (stopped) {
            survivors.push_back({b + i, byMark});
            b += i;
            i = 1;
        } else if (b + i + 2 <= n - 1) {
            ++i;
        } else {
            b += i;
            i = 1;
        }
    }
    return survivors;
}

} // namespace ferrovec
