// One window of the corridor scan, point by point: the scan as the point
// reduction describes it, used by the corridor scan wherever its shortcuts
// cannot decide.
#include "toolkit/corridor_scan.hpp"

namespace ferrovec {

bool nearAnchor(const CorridorPoint& a, const CorridorPoint& p, float t2)
{
    const float apx = p.x - a.x;
    const float apy = p.y - a.y;
    return apx * apx + apy * apy < t2;
}

bool windowStops(const std::vector<CorridorPoint>& points, std::size_t b, std::size_t i, float t2, bool marked,
                 bool& byMark)
{
    const CorridorPoint& a = points[b];
    const CorridorPoint& c = points[b + i + 1];
    const float acx = c.x - a.x;
    const float acy = c.y - a.y;
    const bool shortWindow = acx * acx + acy * acy < t2;
    const double acLength = static_cast<double>(acx) * acx + static_cast<double>(acy) * acy;
    byMark = false;
    for (std::size_t k = b + 1; k <= b + i; ++k) {
        const CorridorPoint& p = points[k];
        if (marked && p.sync) {
            byMark = true;
            return true;
        }
        const float apx = p.x - a.x;
        const float apy = p.y - a.y;
        bool passes = false;
        if (shortWindow) {
            passes = nearAnchor(a, p, t2);
        } else {
            const double dot = static_cast<double>(apx) * acx + static_cast<double>(apy) * acy;
            passes = squaredToSegment(apx, apy, acx, acy, dot, acLength) < t2;
            if (!passes && marked) {
                // Out and back: C lies on the way back from P to the anchor.
                const double apLength = static_cast<double>(apx) * apx + static_cast<double>(apy) * apy;
                passes = squaredToSegment(acx, acy, apx, apy, dot, apLength) < t2;
            }
        }
        if (!passes)
            return true;
    }
    return false;
}

} // namespace ferrovec
