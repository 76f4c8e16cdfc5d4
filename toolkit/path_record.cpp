#include "toolkit/path_record.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace ferrovec {

namespace {

bool meet(const PathNode* a, const PathNode* b)
{
    return std::fabs(a->x - b->x) < kJoinTolerance && std::fabs(a->y - b->y) < kJoinTolerance;
}

// The paths of a chain by the grid cells of their end points. Cells are
// twice the joining tolerance wide, so that two meeting ends lie in the same
// or in neighbouring cells; ends that are no finite numbers meet nothing.
// The occupied cells sit in one flat open-addressed table (a drawing of
// many strokes asks for millions of cells, most of them empty).
class EndGrid {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    explicit EndGrid(const std::vector<PathRecord*>& paths) : paths_(paths)
    {
        std::vector<std::pair<Cell, std::size_t>> ends;
        ends.reserve(paths.size() * 2);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            Cell a, b;
            const bool hasA = cellOf(paths[i]->first, a);
            const bool hasB = cellOf(paths[i]->last, b);
            if (hasA)
                ends.emplace_back(a, i);
            if (hasB && !(hasA && a == b))
                ends.emplace_back(b, i);
        }
        std::sort(ends.begin(), ends.end(), [](const auto& p, const auto& q) {
            return p.first.x != q.first.x ? p.first.x < q.first.x
                : p.first.y != q.first.y  ? p.first.y < q.first.y
                                          : p.second < q.second;
        });
        std::size_t size = 16;
        while (size < 2 * ends.size())
            size *= 2;
        slots_.assign(size, Slot{});
        occupied_.assign(size / 8, 0); // eight bits per slot: most empty cells are told at once
        members_.reserve(ends.size());
        for (std::size_t k = 0; k < ends.size();) {
            const Cell cell = ends[k].first;
            Slot slot{cell, members_.size(), 0};
            for (; k < ends.size() && ends[k].first == cell; ++k)
                members_.push_back(ends[k].second);
            slot.end = members_.size();
            std::size_t at = hashOf(cell) & (slots_.size() - 1);
            while (slots_[at].end != 0)
                at = (at + 1) & (slots_.size() - 1);
            slots_[at] = slot;
            const std::size_t bit = hashOf(cell) >> 7 & (occupied_.size() * 64 - 1);
            occupied_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }

    // The first path after `index`, not yet joined, that meets an end of
    // `p` in any of the four ways.
    std::size_t firstMeeting(const PathRecord& p, std::size_t index, const std::vector<bool>& joined) const
    {
        std::size_t best = kNone;
        for (const PathNode* end : {p.first, p.last}) {
            Cell centre;
            if (!cellOf(end, centre))
                continue;
            for (std::int64_t dx = -1; dx <= 1; ++dx)
                for (std::int64_t dy = -1; dy <= 1; ++dy) {
                    const Slot* found = find(Cell{centre.x + dx, centre.y + dy});
                    if (found == nullptr)
                        continue;
                    for (std::size_t k = found->begin; k < found->end; ++k) {
                        const std::size_t j = members_[k];
                        if (j > index && j < best && !joined[j] && endsMeet(p, *paths_[j]))
                            best = j;
                    }
                }
        }
        return best;
    }

private:
    struct Cell {
        std::int64_t x = 0;
        std::int64_t y = 0;
        bool operator==(const Cell&) const = default;
    };
    // An occupied cell and its paths, members_[begin .. end); end 0: free.
    struct Slot {
        Cell cell;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    static std::size_t hashOf(const Cell& c)
    {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(c.y);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }

    const Slot* find(const Cell& cell) const
    {
        const std::size_t hash = hashOf(cell);
        const std::size_t bit = hash >> 7 & (occupied_.size() * 64 - 1);
        if ((occupied_[bit / 64] >> (bit % 64) & 1) == 0)
            return nullptr;
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[at];
            if (slot.end == 0)
                return nullptr;
            if (slot.cell == cell)
                return &slot;
        }
    }

    static bool cellIndex(double v, std::int64_t& index)
    {
        const double scaled = std::floor(v / (2.0 * kJoinTolerance));
        if (!std::isfinite(scaled))
            return false;
        constexpr double kLimit = 4.0e18;
        index = static_cast<std::int64_t>(std::fmax(-kLimit, std::fmin(kLimit, scaled)));
        return true;
    }

    static bool cellOf(const PathNode* node, Cell& cell)
    {
        return cellIndex(node->x, cell.x) && cellIndex(node->y, cell.y);
    }

    static bool endsMeet(const PathRecord& p, const PathRecord& q)
    {
        return meet(p.last, q.first) || meet(p.first, q.last) || meet(p.last, q.last) || meet(p.first, q.first);
    }

    const std::vector<PathRecord*>& paths_;
    std::vector<Slot> slots_;
    std::vector<std::uint64_t> occupied_; // a bit per hash of an occupied cell
    std::vector<std::size_t> members_;
};

void giveId(PathNode* first, std::int32_t pathId)
{
    for (PathNode* node = first; node != nullptr; node = node->next)
        node->pathId = pathId;
}

} // namespace

void MeasurePath(PathRecord& path)
{
    const PathNode* first = path.first;
    if (first == nullptr)
        return;
    path.minX = path.maxX = first->x;
    path.minY = path.maxY = first->y;
    double sum = 0.0;
    for (const PathNode* node = first->next; node != nullptr; node = node->next) {
        if (node->x < path.minX)
            path.minX = node->x;
        if (node->x > path.maxX)
            path.maxX = node->x;
        if (node->y < path.minY)
            path.minY = node->y;
        if (node->y > path.maxY)
            path.maxY = node->y;
        sum += node->prev->x * node->y - node->prev->y * node->x;
    }
    const PathNode* last = path.last;
    path.closed = 1;
    if (std::fabs(first->x - last->x) > kClosedTolerance || std::fabs(first->y - last->y) > kClosedTolerance) {
        path.closed = 0;
        sum += last->x * first->y - first->x * last->y;
    }
    path.shoelaceSum = sum;
}

void ReversePath(PathRecord& path)
{
    if (path.first == nullptr)
        return;
    for (PathNode* node = path.first; node != nullptr;) {
        PathNode* following = node->next;
        std::swap(node->next, node->prev);
        node = following;
    }
    std::swap(path.first, path.last);
    path.shoelaceSum = -path.shoelaceSum;
}

void UnlinkPath(PathRecord& path)
{
    if (path.prev != nullptr) {
        path.prev->next = path.next;
    } else if (path.parent != nullptr) {
        path.parent->child = path.next;
        if (path.next != nullptr)
            path.next->parent = path.parent;
    }
    if (path.next != nullptr)
        path.next->prev = path.prev;
    path.next = path.prev = path.parent = nullptr;
}

void JoinPaths(PathRecord* first)
{
    std::vector<PathRecord*> paths;
    for (PathRecord* path = first; path != nullptr; path = path->next)
        paths.push_back(path);
    EndGrid grid(paths);
    std::vector<bool> joined(paths.size(), false);
    for (std::size_t i = 0; i < paths.size(); ++i) {
        if (joined[i])
            continue;
        PathRecord* p = paths[i];
        // Each time, the first later path in chain order that meets one of
        // p's ends, as a scan of the chain from p onwards would find it.
        for (;;) {
            const std::size_t j = grid.firstMeeting(*p, i, joined);
            if (j == EndGrid::kNone)
                break;
            PathRecord* q = paths[j];
            if (!meet(p->last, q->first) && !meet(p->first, q->last))
                ReversePath(*q); // end meets end, or start meets start
            if (meet(p->last, q->first)) {
                giveId(q->first, p->first->pathId);
                p->last->next = q->first;
                q->first->prev = p->last;
                p->last = q->last;
            } else {
                giveId(q->first, p->first->pathId);
                q->last->next = p->first;
                p->first->prev = q->last;
                p->first = q->first;
            }
            q->first = q->last = nullptr;
            UnlinkPath(*q);
            joined[j] = true;
        }
    }
}

} // namespace ferrovec
