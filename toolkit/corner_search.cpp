#include "toolkit/corner_search.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ferrovec {

namespace {

// Entries of a leaf cell at most; chains shorter than this are tried whole.
constexpr std::uint32_t kLeafSize = 8;

double squared(double dx, double dy) { return dx * dx + dy * dy; }

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// A lower bound of the rounded squared distance from (qx, qy) to any point
// of the box: each gap is a rounded difference with a box edge, which is
// never larger than the rounded difference with a point beyond that edge.
double boxBound(double qx, double qy, double x0, double y0, double x1, double y1)
{
    const double gx = std::max({0.0, x0 - qx, qx - x1});
    const double gy = std::max({0.0, y0 - qy, qy - y1});
    return squared(gx, gy);
}

// CornerDistance on the two boxes (c's and r's least and greatest x and y).
double cornerDistance(double cMinX, double cMinY, double cMaxX, double cMaxY, double rMinX, double rMinY, double rMaxX,
                      double rMaxY)
{
    return std::min({squared(cMaxX - rMaxX, cMaxY - rMaxY), squared(cMinX - rMinX, cMinY - rMinY),
                     squared(cMaxX - rMaxX, cMinY - rMinY), squared(cMinX - rMinX, cMaxY - rMaxY)});
}

} // namespace

double CornerDistance(const PathRecord& c, const PathRecord& r)
{
    return cornerDistance(c.minX, c.minY, c.maxX, c.maxY, r.minX, r.minY, r.maxX, r.maxY);
}

namespace {

// The corner of kind `kind` (as CornerDistance lists them) of a box.
template <class Box>
double cornerX(const Box& p, int kind)
{
    return kind == 0 || kind == 2 ? p.maxX : p.minX;
}
template <class Box>
double cornerY(const Box& p, int kind)
{
    return kind == 0 || kind == 3 ? p.maxY : p.minY;
}

template <class Box>
bool finiteBox(const Box& p)
{
    return std::isfinite(p.minX) && std::isfinite(p.minY) && std::isfinite(p.maxX) && std::isfinite(p.maxY);
}

} // namespace

CornerSearch::CornerSearch(const std::vector<PathRecord*>& paths)
    : paths_(paths), removed_(paths.size(), 0), remaining_(paths.size())
{
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const PathRecord& p = *paths[i];
        if (paths.size() <= kLeafSize || !finiteBox(p))
            always_.push_back(i);
        else
            entries_.push_back(
                {{p.minX * 0.5 + p.maxX * 0.5, p.minY * 0.5 + p.maxY * 0.5}, static_cast<std::uint32_t>(i)});
    }
    if (entries_.empty())
        return;
    leafOf_.assign(paths.size(), -1);
    entryOf_.assign(paths.size(), 0);
    cells_.reserve(4 * entries_.size() / kLeafSize + 2);
    // The boxes beside the entries in their final order, so that a leaf
    // reads its paths' boxes one after the other.
    boxes_.resize(entries_.size());
    entryGone_.assign(entries_.size(), 0);
    build(0, static_cast<std::uint32_t>(entries_.size()), -1);
}

std::int32_t CornerSearch::build(std::uint32_t begin, std::uint32_t end, std::int32_t parent)
{
    const auto id = static_cast<std::int32_t>(cells_.size());
    Cell cell{};
    cell.begin = begin;
    cell.end = end;
    cell.alive = end - begin;
    cell.low = cell.high = -1;
    cell.parent = parent;
    cells_.push_back(cell);
    if (end - begin <= kLeafSize) {
        for (std::uint32_t i = begin; i < end; ++i) {
            const PathRecord& p = *paths_[entries_[i].index];
            boxes_[i] = {p.minX, p.minY, p.maxX, p.maxY};
        }
        for (int kind = 0; kind < 4; ++kind) {
            const Corners4& p = boxes_[begin];
            cells_[id].corners[kind] = {cornerX(p, kind), cornerY(p, kind), cornerX(p, kind), cornerY(p, kind)};
        }
        for (std::uint32_t i = begin; i < end; ++i) {
            leafOf_[entries_[i].index] = id;
            entryOf_[entries_[i].index] = i;
            const Corners4& p = boxes_[i];
            for (int kind = 0; kind < 4; ++kind) {
                Corners& c = cells_[id].corners[kind];
                c.x0 = std::min(c.x0, cornerX(p, kind));
                c.x1 = std::max(c.x1, cornerX(p, kind));
                c.y0 = std::min(c.y0, cornerY(p, kind));
                c.y1 = std::max(c.y1, cornerY(p, kind));
            }
        }
        return id;
    }
    // Split the longer side at its median.
    double key0[2] = {entries_[begin].key[0], entries_[begin].key[1]};
    double key1[2] = {key0[0], key0[1]};
    for (std::uint32_t i = begin + 1; i < end; ++i)
        for (int axis = 0; axis < 2; ++axis) {
            key0[axis] = std::min(key0[axis], entries_[i].key[axis]);
            key1[axis] = std::max(key1[axis], entries_[i].key[axis]);
        }
    const int axis = key1[0] - key0[0] >= key1[1] - key0[1] ? 0 : 1;
    const std::uint32_t middle = begin + (end - begin) / 2;
    std::nth_element(entries_.begin() + begin, entries_.begin() + middle, entries_.begin() + end,
                     [axis](const Entry& a, const Entry& b) { return a.key[axis] < b.key[axis]; });
    const std::int32_t low = build(begin, middle, id);
    const std::int32_t high = build(middle, end, id);
    Cell& built = cells_[id];
    built.low = low;
    built.high = high;
    for (int kind = 0; kind < 4; ++kind) {
        const Corners& a = cells_[low].corners[kind];
        const Corners& b = cells_[high].corners[kind];
        built.corners[kind] = {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
    }
    return id;
}

double CornerSearch::bound(const Cell& cell, const Query& q) const
{
    double least =
        boxBound(q[0][0], q[0][1], cell.corners[0].x0, cell.corners[0].y0, cell.corners[0].x1, cell.corners[0].y1);
    for (int kind = 1; kind < 4; ++kind) {
        const Corners& c = cell.corners[kind];
        least = std::min(least, boxBound(q[kind][0], q[kind][1], c.x0, c.y0, c.x1, c.y1));
    }
    return least;
}

void CornerSearch::consider(const Corners4& from, const Corners4& box, std::size_t index, Best& best)
{
    const double d = cornerDistance(from.minX, from.minY, from.maxX, from.maxY, box.minX, box.minY, box.maxX, box.maxY);
    if (d < best.distance || (best.found && d == best.distance && index < best.index)) {
        best.distance = d;
        best.index = index;
        best.found = true;
    }
}

// A path's distance is one of its four corner distances, and each of those
// is at least the cell's bound for that kind of corner: a cell whose least
// bound exceeds the best distance found holds no better path, nor one that
// ties it. The best is the least distance, then the least index, whatever
// the order in which the cells are visited.
void CornerSearch::search(std::int32_t id, const Query& q, const Corners4& from, Best& best) const
{
    const Cell& cell = cells_[id];
    if (cell.low < 0) {
        for (std::uint32_t i = cell.begin; i < cell.end; ++i)
            if (entryGone_[i] == 0)
                consider(from, boxes_[i], entries_[i].index, best);
        return;
    }
    const Cell& low = cells_[cell.low];
    const Cell& high = cells_[cell.high];
    const double lowBound = low.alive != 0 ? bound(low, q) : kInfinity;
    const double highBound = high.alive != 0 ? bound(high, q) : kInfinity;
    const bool lowFirst = lowBound <= highBound;
    const std::int32_t order[2] = {lowFirst ? cell.low : cell.high, lowFirst ? cell.high : cell.low};
    const double bounds[2] = {lowFirst ? lowBound : highBound, lowFirst ? highBound : lowBound};
    for (int k = 0; k < 2; ++k)
        if (bounds[k] <= best.distance && bounds[k] != kInfinity)
            search(order[k], q, from, best);
}

std::size_t CornerSearch::nearestTo(std::size_t fromIndex)
{
    const PathRecord& path = *paths_[fromIndex];
    const Corners4 from{path.minX, path.minY, path.maxX, path.maxY};
    Best best{kSearchStart, 0, false};
    if (finiteBox(from)) {
        for (const std::size_t i : always_)
            if (removed_[i] == 0) {
                const PathRecord& p = *paths_[i];
                consider(from, {p.minX, p.minY, p.maxX, p.maxY}, i, best);
            }
        if (!cells_.empty() && cells_[0].alive != 0) {
            double q[4][2];
            for (int kind = 0; kind < 4; ++kind) {
                q[kind][0] = cornerX(from, kind);
                q[kind][1] = cornerY(from, kind);
            }
            const std::int32_t leaf = leafOf_[fromIndex];
            if (leaf < 0) {
                if (bound(cells_[0], q) <= best.distance)
                    search(0, q, from, best);
            } else {
                // The nearest path mostly lies near this one: its own leaf
                // first, then the other half of each cell above it, so that
                // an early close find prunes the rest of the tree.
                if (cells_[leaf].alive != 0)
                    search(leaf, q, from, best);
                for (std::int32_t child = leaf, parent = cells_[leaf].parent; parent >= 0;
                     child = parent, parent = cells_[parent].parent) {
                    const Cell& above = cells_[parent];
                    const std::int32_t other = above.low == child ? above.high : above.low;
                    if (cells_[other].alive == 0)
                        continue;
                    const double b = bound(cells_[other], q);
                    if (b <= best.distance && b != kInfinity)
                        search(other, q, from, best);
                }
            }
        }
    } else {
        // Corners that are no numbers bound nothing: every path is tried.
        for (std::size_t i = firstRemaining_; i < paths_.size(); ++i)
            if (removed_[i] == 0) {
                const PathRecord& p = *paths_[i];
                consider(from, {p.minX, p.minY, p.maxX, p.maxY}, i, best);
            }
    }
    if (best.found)
        return best.index;
    return firstRemaining_;
}

void CornerSearch::remove(std::size_t index)
{
    removed_[index] = 1;
    --remaining_;
    if (!leafOf_.empty() && leafOf_[index] >= 0) {
        entryGone_[entryOf_[index]] = 1;
        for (std::int32_t id = leafOf_[index]; id >= 0; id = cells_[id].parent)
            --cells_[id].alive;
    }
    while (firstRemaining_ < removed_.size() && removed_[firstRemaining_] != 0)
        ++firstRemaining_;
}

} // namespace ferrovec
