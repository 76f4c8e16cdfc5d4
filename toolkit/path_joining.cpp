// JoinPaths: paths whose ends meet joined end to end, each time with the
// first later path in chain order that meets, found through a grid of the
// path ends instead of a scan of the chain.
#include "toolkit/path_record.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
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
//
// An end is alone when the nine cells around it hold no end of another
// path: it meets nothing, and no question about it needs the table. Only
// the cells of ends that are not alone go into the table (a drawing of many
// separate strokes then asks it almost nothing), and a cell that holds an
// end another end may meet is never one of the left-out cells: the two ends
// lie in each other's nine cells, so neither is alone.
class EndGrid {
public:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    static constexpr std::size_t kEndsAhead = 8;

    explicit EndGrid(const std::vector<PathRecord*>& paths) : paths_(paths), alone_(2 * paths.size(), 1)
    {
        std::vector<End> ends;
        ends.reserve(paths.size() * 2);
        for (std::size_t i = 0; i < paths.size(); ++i) {
            // The ends lie far apart in a large list: asked for a few paths ahead.
            if (i + kEndsAhead < paths.size()) {
                __builtin_prefetch(paths[i + kEndsAhead]->first);
                __builtin_prefetch(paths[i + kEndsAhead]->last);
            }
            Cell a, b;
            const bool hasA = cellOf(paths[i]->first, a);
            const bool hasB = cellOf(paths[i]->last, b);
            if (hasA)
                ends.push_back({a, i, static_cast<std::uint8_t>(hasB && a == b ? kFirst | kLast : kFirst)});
            if (hasB && !(hasA && a == b))
                ends.push_back({b, i, kLast});
        }
        sortEnds(ends);
        // The occupied cells in order, each with its paths and which of
        // their ends lie there.
        std::vector<Run> runs;
        std::vector<std::uint8_t> which;
        members_.reserve(ends.size());
        which.reserve(ends.size());
        for (std::size_t k = 0; k < ends.size();) {
            Run run{ends[k].cell, members_.size(), 0};
            for (; k < ends.size() && ends[k].cell == run.cell; ++k) {
                members_.push_back(ends[k].path);
                which.push_back(ends[k].which);
            }
            run.end = members_.size();
            runs.push_back(run);
        }
        markShared(runs, which);
        std::size_t size = 16;
        while (size < 2 * runs.size())
            size *= 2;
        slots_.assign(size, kFree);
        occupied_.assign(size / 8, 0); // eight bits per slot: most empty cells are told at once
        for (const Run& run : runs) {
            if (run.end == run.begin)
                continue; // left out: every end in it is alone
            const std::size_t at = slotFor(run.cell);
            slots_[at] = cells_.size();
            cells_.push_back(run);
            const std::size_t bit = hashOf(run.cell) >> 7 & (occupied_.size() * 64 - 1);
            occupied_[bit / 64] |= std::uint64_t{1} << (bit % 64);
        }
    }

    // Whether end `which` (0 first, 1 last) of path `index`, as the grid
    // took it, is alone.
    bool alone(std::size_t index, int which) const { return alone_[2 * index + static_cast<std::size_t>(which)] != 0; }

    // The first path after `index`, not yet joined, with an end that meets
    // `end` (an end of a path, not alone), or kNone. A path meets one of p's
    // ends exactly when it is found so for one of them: the ends of a path
    // that meets an end lie in its nine cells.
    std::size_t firstMeeting(const PathNode* end, std::size_t index, const std::vector<bool>& joined) const
    {
        std::size_t best = kNone;
        Cell centre;
        if (!cellOf(end, centre))
            return best;
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const Run* found = find(Cell{centre.x + dx, centre.y + dy});
                if (found == nullptr)
                    continue;
                for (std::size_t k = found->begin; k < found->end; ++k) {
                    const std::size_t j = members_[k];
                    if (j > index && j < best && !joined[j]
                        && (meet(end, paths_[j]->first) || meet(end, paths_[j]->last)))
                        best = j;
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
    // An end in its cell: which end of which path (a path whose two ends
    // share a cell has one entry for both).
    static constexpr std::uint8_t kFirst = 1;
    static constexpr std::uint8_t kLast = 2;
    struct End {
        Cell cell;
        std::size_t path = 0;
        std::uint8_t which = 0;
    };
    // An occupied cell and its paths, members_[begin .. end).
    struct Run {
        Cell cell;
        std::size_t begin = 0;
        std::size_t end = 0;
    };

    static constexpr std::size_t kFree = static_cast<std::size_t>(-1);

    static bool before(const Cell& a, const Cell& b) { return a.x != b.x ? a.x < b.x : a.y < b.y; }

    // Sorts the ends by cell (x, then y), then path.
    static void sortEnds(std::vector<End>& ends)
    {
        std::sort(ends.begin(), ends.end(), [](const End& p, const End& q) {
            return before(p.cell, q.cell) || (p.cell == q.cell && p.path < q.path);
        });
    }

    // Marks the ends that are not alone (`which`: the ends of each member
    // that lie in its cell); the runs whose ends are all alone are emptied
    // (end = begin). One sweep over the runs in cell order: for each of the
    // three columns around a run, a cursor that only moves on.
    void markShared(std::vector<Run>& runs, const std::vector<std::uint8_t>& which)
    {
        std::vector<std::uint8_t> shared(runs.size(), 0);
        std::size_t cursor[3] = {0, 0, 0};
        for (std::size_t r = 0; r < runs.size(); ++r) {
            const Cell centre = runs[r].cell;
            const std::size_t own = members_[runs[r].begin];
            bool other = runs[r].end - runs[r].begin > 1;
            for (int column = 0; column < 3 && !other; ++column) {
                const std::int64_t x = centre.x + column - 1;
                const Cell low{x, centre.y - 1};
                std::size_t& c = cursor[column];
                while (c < runs.size() && before(runs[c].cell, low))
                    ++c;
                for (std::size_t q = c; q < runs.size() && runs[q].cell.x == x && runs[q].cell.y <= centre.y + 1; ++q)
                    for (std::size_t k = runs[q].begin; k < runs[q].end; ++k)
                        if (members_[k] != own)
                            other = true;
            }
            shared[r] = other ? 1 : 0;
        }
        for (std::size_t r = 0; r < runs.size(); ++r) {
            if (shared[r] == 0) {
                runs[r].end = runs[r].begin;
                continue;
            }
            for (std::size_t k = runs[r].begin; k < runs[r].end; ++k) {
                const std::size_t i = members_[k];
                if ((which[k] & kFirst) != 0)
                    alone_[2 * i] = 0;
                if ((which[k] & kLast) != 0)
                    alone_[2 * i + 1] = 0;
            }
        }
    }

    static std::size_t hashOf(const Cell& c)
    {
        std::uint64_t h = static_cast<std::uint64_t>(c.x) * 0x9E3779B97F4A7C15ull + static_cast<std::uint64_t>(c.y);
        h ^= h >> 31;
        h *= 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
        return static_cast<std::size_t>(h);
    }

    std::size_t slotFor(const Cell& cell) const
    {
        std::size_t at = hashOf(cell) & (slots_.size() - 1);
        while (slots_[at] != kFree)
            at = (at + 1) & (slots_.size() - 1);
        return at;
    }

    const Run* find(const Cell& cell) const
    {
        const std::size_t hash = hashOf(cell);
        const std::size_t bit = hash >> 7 & (occupied_.size() * 64 - 1);
        if ((occupied_[bit / 64] >> (bit % 64) & 1) == 0)
            return nullptr;
        for (std::size_t at = hash & (slots_.size() - 1);; at = (at + 1) & (slots_.size() - 1)) {
            if (slots_[at] == kFree)
                return nullptr;
            const Run& run = cells_[slots_[at]];
            if (run.cell == cell)
                return &run;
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

    const std::vector<PathRecord*>& paths_;
    std::vector<std::uint8_t> alone_;     // by path: its first end, its last end
    std::vector<std::size_t> slots_;      // index into cells_, or kFree
    std::vector<Run> cells_;              // the cells with an end that is not alone
    std::vector<std::uint64_t> occupied_; // a bit per hash of a cell in the table
    std::vector<std::size_t> members_;
};

// A path joined to another takes its path number: its first node at once
// (a path's first node carries its number for the joins to come), the
// others now with `allNodes`, else when GiveFirstId completes the path.
void takeId(PathRecord& joined, std::int32_t pathId, bool allNodes)
{
    joined.first->pathId = pathId;
    if (allNodes)
        for (PathNode* node = joined.first->next; node != nullptr; node = node->next)
            node->pathId = pathId;
}

void joinPaths(PathRecord* first, bool giveIds)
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
        // Whether p's ends (first, last) are alone: a joined path's end is
        // an end of the path it came from.
        bool alone[2] = {grid.alone(i, 0), grid.alone(i, 1)};
        // For each end of p, the first later path that meets it, once
        // searched: it stays the first while the end stays and that path
        // is not joined (paths are only ever joined, and only here).
        constexpr std::size_t kToSearch = EndGrid::kNone - 1;
        std::size_t first[2] = {kToSearch, kToSearch};
        // Each time, the first later path in chain order that meets one of
        // p's ends, as a scan of the chain from p onwards would find it.
        for (;;) {
            for (int which = 0; which < 2; ++which)
                if (first[which] == kToSearch)
                    first[which] =
                        alone[which] ? EndGrid::kNone : grid.firstMeeting(which == 0 ? p->first : p->last, i, joined);
            const std::size_t j = std::min(first[0], first[1]);
            if (j == EndGrid::kNone)
                break;
            PathRecord* q = paths[j];
            bool qAlone[2] = {grid.alone(j, 0), grid.alone(j, 1)};
            if (!meet(p->last, q->first) && !meet(p->first, q->last)) {
                ReversePath(*q); // end meets end, or start meets start
                std::swap(qAlone[0], qAlone[1]);
            }
            if (meet(p->last, q->first)) {
                takeId(*q, p->first->pathId, giveIds);
                p->last->next = q->first;
                q->first->prev = p->last;
                p->last = q->last;
                alone[1] = qAlone[1];
                first[1] = kToSearch;
            } else {
                takeId(*q, p->first->pathId, giveIds);
                q->last->next = p->first;
                p->first->prev = q->last;
                p->first = q->first;
                alone[0] = qAlone[0];
                first[0] = kToSearch;
            }
            q->first = q->last = nullptr;
            UnlinkPath(*q);
            joined[j] = true;
            for (std::size_t& f : first)
                if (f == j)
                    f = kToSearch;
        }
    }
}

} // namespace

void JoinPaths(PathRecord* first) { joinPaths(first, true); }

void JoinPathsLeavingIds(PathRecord* first) { joinPaths(first, false); }

void GiveFirstId(PathRecord& path)
{
    if (path.first == nullptr)
        return;
    const std::int32_t pathId = path.first->pathId;
    for (PathNode* node = path.first; node->next != nullptr;) {
        PathNode* next = node->next;
        prefetchAlong(node, next);
        if (next->pathId != pathId)
            next->pathId = pathId;
        node = next;
    }
}

} // namespace ferrovec
