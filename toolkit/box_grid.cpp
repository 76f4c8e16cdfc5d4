/*
 * Builds a tree of boxes in flat arrays and searches it for those that may meet a given box. The
 * constructor sorts the finite boxes by the places of their centres and copies them into groups_,
 * with their numbers at the same places of order_, then appends level after level of enclosing
 * boxes until one remains. A search starts at that last box and walks down with a stack; boxes
 * that are not finite wait in always_ and join the result without a comparison. The helpers turn a
 * linked chain into boxes numbered by segment.
 */
#include "toolkit/box_grid.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

// Room for a chain's nodes to start with: the list doubles from there.
constexpr std::size_t kFirstChainRoom = 256;

// Steps along each side of the drawing for the order of the boxes (2^21).
constexpr double kOrderSteps = 2097151.0;

bool finite(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

bool meets(const Box& b, const Box& q) { return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1; }

// The bits of `v` spread to every other place.
std::uint64_t spread(std::uint64_t v)
{
    // Bit i moves to place 3i, so 3 (binary 11) becomes 9 (binary 1001). Bit 20 lands at place 60,
    // which leaves room to shift the other side's key by one.
    v &= 0x1FFFFF;
    v = (v | v << 32) & 0x1F00000000FFFFull;
    v = (v | v << 16) & 0x1F0000FF0000FFull;
    v = (v | v << 8) & 0x100F00F00F00F00Full;
    v = (v | v << 4) & 0x10C30C30C30C30C3ull;
    v = (v | v << 2) & 0x1249249249249249ull;
    return v;
}

// A step of the order along one side: 0 ... kOrderSteps.
std::uint64_t orderStep(double v, double low, double width)
{
    // Centres that all share one coordinate have no width and get step 0 instead of a division by
    // zero.
    const double share = width > 0.0 ? (v - low) / width : 0.0;
    return static_cast<std::uint64_t>(std::clamp(share, 0.0, 1.0) * kOrderSteps);
}

} // namespace

// The chain must end in a null link, or the walk does not stop; a null `first` gives an empty
// list.
std::vector<PathNode*> chainNodes(PathNode* first)
{
    // One walk along the chain: each node's link is a load that waits for
    // the one before, while the list's growth copies whole blocks at once.
    std::vector<PathNode*> nodes;
    nodes.reserve(kFirstChainRoom);
    for (PathNode* node = first; node != nullptr; node = node->next)
        nodes.push_back(node);
    return nodes;
}

std::vector<Box> segmentBoxes(const std::vector<PathNode*>& nodes)
{
    std::vector<Box> boxes;
    if (nodes.size() > 1)
        boxes.reserve(nodes.size() - 1);
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const PathNode* a = nodes[i];
        const PathNode* b = nodes[i + 1];
        // A coordinate that is not a number gives way to the other node's, so the box holds one
        // only where both nodes do.
        boxes.push_back({lesser(a->x, b->x), lesser(a->y, b->y), greater(a->x, b->x), greater(a->y, b->y)});
    }
    return boxes;
}

BoxGrid::BoxGrid(const std::vector<Box>& boxes) : count_(boxes.size())
{
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const Box& b = boxes[i];
        if (!finite(b)) {
            // The numbers go in ascending, which the binary search in candidates needs.
            always_.push_back(i);
            continue;
        }
        order_.push_back(static_cast<std::uint32_t>(i));
        // Halved before adding, as the sum of two huge coordinates could overflow.
        const double cx = b.x0 / 2 + b.x1 / 2;
        const double cy = b.y0 / 2 + b.y1 / 2;
        if (!any)
            minX = maxX = cx, minY = maxY = cy, any = true;
        minX = std::min(minX, cx), maxX = std::max(maxX, cx);
        minY = std::min(minY, cy), maxY = std::max(maxY, cy);
    }
    if (order_.empty())
        return;
    // Along the curve of the centres' places (z order).
    const double width = maxX - minX;
    const double height = maxY - minY;
    std::vector<std::pair<std::uint64_t, std::uint32_t>> keyed;
    keyed.reserve(order_.size());
    for (const std::uint32_t i : order_) {
        const Box& b = boxes[i];
        const std::uint64_t kx = orderStep(b.x0 / 2 + b.x1 / 2, minX, width);
        const std::uint64_t ky = orderStep(b.y0 / 2 + b.y1 / 2, minY, height);
        keyed.emplace_back(spread(kx) | spread(ky) << 1, i);
    }
    std::sort(keyed.begin(), keyed.end());
    groups_.reserve(order_.size() + order_.size() / (kGroupSize - 1) + 2);
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        order_[k] = keyed[k].second;
        groups_.push_back(boxes[keyed[k].second]);
    }
    levels_ = {0, groups_.size()};
    // 100 boxes give levels_ = {0, 100, 113, 115, 116}: 13 groups, then 2, then 1. A single box is
    // its own top and skips the loop.
    while (levels_.back() - levels_[levels_.size() - 2] > 1) {
        const std::size_t begin = levels_[levels_.size() - 2];
        const std::size_t end = levels_.back();
        for (std::size_t g = begin; g < end; g += kGroupSize) {
            Box u = groups_[g];
            for (std::size_t k = g + 1; k < std::min(end, g + kGroupSize); ++k) {
                const Box& b = groups_[k];
                u = {std::min(u.x0, b.x0), std::min(u.y0, b.y0), std::max(u.x1, b.x1), std::max(u.y1, b.y1)};
            }
            groups_.push_back(u);
        }
        levels_.push_back(groups_.size());
    }
}

void BoxGrid::candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out)
{
    out.clear();
    if (!finite({x0, y0, x1, y1})) {
        for (std::size_t i = from; i < count_; ++i)
            out.push_back(i);
        return;
    }
    const Box q = padded(x0, y0, x1, y1);
    if (!groups_.empty()) {
        Place stack[kStackSize];
        std::size_t size = 0;
        stack[size++] = {levels_.size() - 2, 0};
        while (size != 0) {
            const auto [level, place] = stack[--size];
            if (!meets(groups_[levels_[level] + place], q))
                continue;
            if (level == 0) { // a grid of one box
                if (order_[place] >= from)
                    out.push_back(order_[place]);
                continue;
            }
            // The last group may be short: with 100 boxes, place 12 of level 1 holds only places
            // 96 to 99.
            const std::size_t below = levels_[level] - levels_[level - 1];
            const std::size_t end = std::min(below, place * kGroupSize + kGroupSize);
            if (level == 1) {
                for (std::size_t k = place * kGroupSize; k < end; ++k)
                    if (order_[k] >= from && meets(groups_[k], q))
                        out.push_back(order_[k]);
                continue;
            }
            for (std::size_t k = place * kGroupSize; k < end; ++k)
                stack[size++] = {level - 1, k};
        }
    }
    for (auto it = std::lower_bound(always_.begin(), always_.end(), from); it != always_.end(); ++it)
        out.push_back(*it);
    // The walk finds boxes in the order of the tree, so the promised ascending order is made here.
    std::sort(out.begin(), out.end());
}

} // namespace ferrovec
