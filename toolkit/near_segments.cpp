#include "toolkit/near_segments.hpp"

#include <algorithm>
#include <numeric>

namespace ferrovec {

namespace {

double squaredDistanceToSegment(double px, double py, double s0x, double s0y, double s1x, double s1y)
{
    const double ex = s1x - s0x;
    const double ey = s1y - s0y;
    const double length2 = ex * ex + ey * ey;
    double u = length2 > 0.0 ? ((px - s0x) * ex + (py - s0y) * ey) / length2 : 0.0;
    u = u > 0.0 ? u : 0.0;
    u = u < 1.0 ? u : 1.0;
    const double dx = px - (s0x + u * ex);
    const double dy = py - (s0y + u * ey);
    return dx * dx + dy * dy;
}

double turn(double ox, double oy, double ax, double ay, double bx, double by)
{
    return (ax - ox) * (by - oy) - (ay - oy) * (bx - ox);
}

// A segment still open in the sweep: the right side and the y span of its
// widened box.
struct Open {
    double x1;
    double y0;
    double y1;
    std::uint32_t segment;
};

} // namespace

bool SegmentsWithin(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x, double b1y,
                    double reach)
{
    const double c0 = turn(a0x, a0y, a1x, a1y, b0x, b0y);
    const double c1 = turn(a0x, a0y, a1x, a1y, b1x, b1y);
    const double c2 = turn(b0x, b0y, b1x, b1y, a0x, a0y);
    const double c3 = turn(b0x, b0y, b1x, b1y, a1x, a1y);
    if (((c0 < 0.0 && c1 > 0.0) || (c0 > 0.0 && c1 < 0.0)) && ((c2 < 0.0 && c3 > 0.0) || (c2 > 0.0 && c3 < 0.0)))
        return true; // they cross
    // Both ends of one on one side of the other's line, farther than the
    // reach (with room for the rounding): apart.
    const double ax = a1x - a0x;
    const double ay = a1y - a0y;
    const double bx = b1x - b0x;
    const double by = b1y - b0y;
    const double wide = reach * 1.000001;
    const double aWide = wide * wide * (ax * ax + ay * ay);
    const double bWide = wide * wide * (bx * bx + by * by);
    if (((c0 > 0.0) == (c1 > 0.0) && c0 * c0 > aWide && c1 * c1 > aWide)
        || ((c2 > 0.0) == (c3 > 0.0) && c2 * c2 > bWide && c3 * c3 > bWide))
        return false;
    const double d = std::min({squaredDistanceToSegment(a0x, a0y, b0x, b0y, b1x, b1y),
                               squaredDistanceToSegment(a1x, a1y, b0x, b0y, b1x, b1y),
                               squaredDistanceToSegment(b0x, b0y, a0x, a0y, a1x, a1y),
                               squaredDistanceToSegment(b1x, b1y, a0x, a0y, a1x, a1y)});
    return !(d > reach * reach);
}

NearSegments::NearSegments(const std::vector<PathNode*>& nodes, const std::vector<bool>& skip, double reach)
{
    const std::size_t count = nodes.size() < 2 ? 0 : nodes.size() - 1;
    boxes_.resize(count);
    std::vector<std::uint32_t> order;
    order.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PathNode* a = nodes[i];
        const PathNode* b = nodes[i + 1];
        boxes_[i] = {lesser(a->x, b->x), lesser(a->y, b->y), greater(a->x, b->x), greater(a->y, b->y)};
        if (!skip[i])
            order.push_back(static_cast<std::uint32_t>(i));
    }
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return boxes_[a].x0 < boxes_[b].x0 || (boxes_[a].x0 == boxes_[b].x0 && a < b);
    });
    // Pairs (lower, higher), then gathered by the lower one. The boxes are
    // widened by the reach on every side.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::vector<Open> open;
    for (const std::uint32_t i : order) {
        const Box& b = boxes_[i];
        const double x0 = b.x0 - reach;
        const double y0 = b.y0 - reach;
        const double y1 = b.y1 + reach;
        std::size_t kept = 0;
        for (std::size_t o = 0; o < open.size(); ++o) {
            const Open other = open[o];
            open[kept] = other;
            kept += other.x1 < x0 ? 0 : 1; // closed for good: the left sides only grow
            if (other.y0 <= y1 && y0 <= other.y1 && !(other.x1 < x0)) {
                const std::uint32_t j = other.segment;
                if (SegmentsWithin(nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y, nodes[j]->x,
                                   nodes[j]->y, nodes[j + 1]->x, nodes[j + 1]->y, reach))
                    pairs.emplace_back(std::min(i, j), std::max(i, j));
            }
        }
        open.resize(kept);
        open.push_back({b.x1 + reach, y0, y1, i});
    }
    std::sort(pairs.begin(), pairs.end());
    start_.assign(count + 1, 0);
    for (const auto& pair : pairs)
        ++start_[pair.first + 1];
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    later_.reserve(pairs.size());
    for (const auto& pair : pairs)
        later_.push_back({boxes_[pair.second], pair.second});
}

} // namespace ferrovec
