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
// widened box, and the band of its lower edge.
struct Open {
    double x1;
    double y0;
    double y1;
    std::uint32_t segment;
    std::uint32_t first;
};

} // namespace

bool SegmentsWithin(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x, double b1y,
                    double reach)
{
    const double c0 = turn(a0x, a0y, a1x, a1y, b0x, b0y);
    const double c1 = turn(a0x, a0y, a1x, a1y, b1x, b1y);
    const double ax = a1x - a0x;
    const double ay = a1y - a0y;
    const double wide = reach * 1.000001;
    const double aWide = wide * wide * (ax * ax + ay * ay);
    // Both ends of b on one side of a's line, farther than the reach: they
    // neither cross nor come near (the most common answer, told first).
    if ((c0 > 0.0) == (c1 > 0.0) && c0 * c0 > aWide && c1 * c1 > aWide)
        return false;
    const double c2 = turn(b0x, b0y, b1x, b1y, a0x, a0y);
    const double c3 = turn(b0x, b0y, b1x, b1y, a1x, a1y);
    if (((c0 < 0.0 && c1 > 0.0) || (c0 > 0.0 && c1 < 0.0)) && ((c2 < 0.0 && c3 > 0.0) || (c2 > 0.0 && c3 < 0.0)))
        return true; // they cross
    // Both ends of one on one side of the other's line, farther than the
    // reach (with room for the rounding): apart.
    const double bx = b1x - b0x;
    const double by = b1y - b0y;
    const double bWide = wide * wide * (bx * bx + by * by);
    if ((c2 > 0.0) == (c3 > 0.0) && c2 * c2 > bWide && c3 * c3 > bWide)
        return false;
    // Apart only where every end is surely farther (not a number: within).
    const double r2 = reach * reach;
    return !(squaredDistanceToSegment(a0x, a0y, b0x, b0y, b1x, b1y) > r2
             && squaredDistanceToSegment(a1x, a1y, b0x, b0y, b1x, b1y) > r2
             && squaredDistanceToSegment(b0x, b0y, a0x, a0y, a1x, a1y) > r2
             && squaredDistanceToSegment(b1x, b1y, a0x, a0y, a1x, a1y) > r2);
}

bool PointWithin(double px, double py, double s0x, double s0y, double s1x, double s1y, double reach)
{
    // With both ends at p, the crossing test and the apart test on p's own
    // line never hold (their products are zero or not a number), and the
    // distances from p's two ends are one.
    const double c = turn(s0x, s0y, s1x, s1y, px, py);
    const double bx = s1x - s0x;
    const double by = s1y - s0y;
    const double wide = reach * 1.000001;
    if (c * c > wide * wide * (bx * bx + by * by))
        return false;
    const double r2 = reach * reach;
    return !(squaredDistanceToSegment(px, py, s0x, s0y, s1x, s1y) > r2
             && squaredDistanceToSegment(s0x, s0y, px, py, px, py) > r2
             && squaredDistanceToSegment(s1x, s1y, px, py, px, py) > r2);
}

NearSegments::NearSegments(const std::vector<PathNode*>& nodes, const std::vector<bool>& skip, double reach,
                           std::size_t from)
{
    const std::size_t count = nodes.size() < 2 ? 0 : nodes.size() - 1;
    boxes_.resize(count);
    // The segments by the left sides of their boxes, then by number.
    struct Left {
        double x0;
        std::uint32_t segment;
    };
    std::vector<Left> lefts;
    lefts.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const PathNode* a = nodes[i];
        const PathNode* b = nodes[i + 1];
        boxes_[i] = {lesser(a->x, b->x), lesser(a->y, b->y), greater(a->x, b->x), greater(a->y, b->y)};
        if (!skip[i] && i >= from)
            lefts.push_back({boxes_[i].x0, static_cast<std::uint32_t>(i)});
    }
    std::sort(lefts.begin(), lefts.end(),
              [](const Left& a, const Left& b) { return a.x0 < b.x0 || (a.x0 == b.x0 && a.segment < b.segment); });
    std::vector<std::uint32_t> order(lefts.size());
    for (std::size_t n = 0; n < lefts.size(); ++n)
        order[n] = lefts[n].segment;
    // The open segments are kept in bands along y about as high as a
    // widened box, each in every band its box spans; a pair is taken in the
    // band that holds the lower edge of the two boxes' overlap: the higher
    // of the bands of their lower edges, as a band never falls as y grows.
    double low = 0.0;
    double high = 0.0;
    double heights = 0.0;
    for (std::size_t n = 0; n < order.size(); ++n) {
        const Box& b = boxes_[order[n]];
        low = n == 0 ? b.y0 : std::min(low, b.y0);
        high = n == 0 ? b.y1 : std::max(high, b.y1);
        heights += b.y1 - b.y0 + 2.0 * reach;
    }
    const double mean = order.empty() ? 0.0 : heights / static_cast<double>(order.size());
    const double span = high - low + 2.0 * reach;
    const double wanted = mean > 0.0 ? span / mean : 1.0;
    const std::size_t bands =
        wanted >= 1.0 ? static_cast<std::size_t>(std::min(wanted, static_cast<double>(order.size() / 4 + 1))) : 1;
    const double perBand = static_cast<double>(bands) / span;
    const auto band = [&](double y) {
        const double b = (y - (low - reach)) * perBand;
        return b > 0.0 ? std::min(static_cast<std::size_t>(b), bands - 1) : std::size_t{0};
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> pairs;
    std::vector<std::vector<Open>> open(bands);
    std::vector<double> x(nodes.size());
    std::vector<double> y(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        x[n] = nodes[n]->x;
        y[n] = nodes[n]->y;
    }
    for (const std::uint32_t i : order) {
        const Box& b = boxes_[i];
        const double x0 = b.x0 - reach;
        const double y0 = b.y0 - reach;
        const double y1 = b.y1 + reach;
        const std::size_t first = band(y0);
        const std::size_t last = band(y1);
        for (std::size_t k = first; k <= last; ++k) {
            std::vector<Open>& list = open[k];
            std::size_t kept = 0;
            for (std::size_t o = 0; o < list.size(); ++o) {
                const Open other = list[o];
                list[kept] = other;
                kept += other.x1 < x0 ? 0 : 1; // closed for good: the left sides only grow
                if (other.y0 <= y1 && y0 <= other.y1 && !(other.x1 < x0)
                    && std::max<std::size_t>(first, other.first) == k) {
                    const std::uint32_t j = other.segment;
                    if (SegmentsWithin(x[i], y[i], x[i + 1], y[i + 1], x[j], y[j], x[j + 1], y[j + 1], reach))
                        pairs.emplace_back(std::min(i, j), std::max(i, j));
                }
            }
            list.resize(kept);
            list.push_back({b.x1 + reach, y0, y1, i, static_cast<std::uint32_t>(first)});
        }
    }
    // Gathered by the lower segment, each list then put in order.
    start_.assign(count + 1, 0);
    for (const auto& pair : pairs)
        ++start_[pair.first + 1];
    std::partial_sum(start_.begin(), start_.end(), start_.begin());
    std::vector<std::size_t> place(start_.begin(), start_.end() - 1);
    std::vector<std::uint32_t> higher(pairs.size());
    for (const auto& [lower, j] : pairs)
        higher[place[lower]++] = j;
    later_.reserve(pairs.size());
    for (std::size_t i = 0; i < count; ++i) {
        std::sort(higher.begin() + static_cast<std::ptrdiff_t>(start_[i]),
                  higher.begin() + static_cast<std::ptrdiff_t>(start_[i + 1]));
        for (std::size_t n = start_[i]; n < start_[i + 1]; ++n) {
            const std::uint32_t j = higher[n];
            later_.push_back({boxes_[j], x[j], y[j], x[j + 1] - x[j], y[j + 1] - y[j], j});
        }
    }
}

} // namespace ferrovec
