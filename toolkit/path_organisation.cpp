#include "toolkit/path_organisation.hpp"

#include "toolkit/path_emission.hpp"
#include "toolkit/path_nesting.hpp"
#include "toolkit/path_record.hpp"

#include <cmath>
#include <deque>

namespace ferrovec {

namespace {

// The path records of one pass. Every node belongs to exactly one record
// until it is emitted; whatever a failure leaves in the records is released
// with them.
class PathSet {
public:
    PathSet() = default;
    PathSet(const PathSet&) = delete;
    PathSet& operator=(const PathSet&) = delete;
    ~PathSet()
    {
        for (PathRecord& record : records_)
            releaseFrom(record.first);
    }

    // One record per run of equal pathId, chained in list order; the links
    // between runs are cut. Gives the first record.
    PathRecord* split(PathNode* chain)
    {
        PathRecord* previous = nullptr;
        while (chain != nullptr) {
            PathRecord* record = nullptr;
            try {
                record = &records_.emplace_back();
            } catch (...) {
                releaseFrom(chain); // the nodes in no record yet
                throw;
            }
            record->first = chain;
            PathNode* node = chain;
            while (node->next != nullptr && node->next->pathId == chain->pathId) {
                prefetchAlong(node, node->next);
                node = node->next;
            }
            record->last = node;
            chain = node->next;
            node->next = nullptr;
            if (chain != nullptr)
                chain->prev = nullptr;
            record->prev = previous;
            if (previous != nullptr)
                previous->next = record;
            previous = record;
        }
        return &records_.front();
    }

private:
    static void releaseFrom(PathNode* node)
    {
        while (node != nullptr) {
            PathNode* following = node->next;
            delete node;
            node = following;
        }
    }

    // A deque: its records stay where they are made, so no count of the
    // paths (a walk over every node) is needed beforehand.
    std::deque<PathRecord> records_;
};

// Greatest x, then smallest y, the first met on full ties.
PathNode* startPoint(const PathRecord& path)
{
    PathNode* chosen = path.first;
    for (PathNode* node = path.first->next; node != nullptr; node = node->next)
        if (node->x > chosen->x || (node->x == chosen->x && node->y < chosen->y))
            chosen = node;
    return chosen;
}

// A closed path starts and ends on its start point and runs counter-clockwise.
// True when the path changed.
bool fixStartAndSense(PathRecord& path)
{
    PathNode* start = startPoint(path);
    const bool moved = start != path.first;
    if (moved) {
        PathNode* before = start->prev;
        auto* end = new PathNode{start->x, start->y, start->pathId, 0, nullptr, before};
        // The ring last -> first, cut open just before the start point.
        path.last->next = path.first;
        path.first->prev = path.last;
        before->next = end;
        start->prev = nullptr;
        path.first = start;
        path.last = end;
    }
    if (path.shoelaceSum < 0) {
        ReversePath(path);
        return true;
    }
    return moved;
}

// Whether the box of a path may differ once its points are taken in another
// order: min and max pick the first of equal values, so a side at zero may
// change between 0 and -0, and a point that is no number makes the first
// met decide. Such a point makes the area no number, as every point enters
// it. Any other side is the same whichever point gives it.
bool boxMayChange(const PathRecord& path)
{
    return path.minX == 0.0 || path.maxX == 0.0 || path.minY == 0.0 || path.maxY == 0.0 || std::isnan(path.shoelaceSum);
}

// Moves the nodes of `path`, a chain linked both ways, to the end of `out`
// at once; the path holds none after.
void spliceNodesTo(PathRecord& path, PathList& out)
{
    if (path.first != nullptr)
        out.adoptChain(path.first, path.last);
    path.first = path.last = nullptr;
}

} // namespace

void OrganizePaths(PathList& list)
{
    if (list.empty())
        return;
    PathSet paths;
    PathRecord* chain = paths.split(list.release());

    JoinPathsLeavingIds(chain);
    const bool several = chain->next != nullptr;
    for (PathRecord* path = chain; path != nullptr; path = path->next) {
        // Brings the path's nodes into the cache for the steps that follow.
        GiveFirstId(*path);
        SimplifyPath(*path, kJoinTolerance);
        MeasurePath(*path);
        bool changed = false;
        if (path->closed == 1) {
            changed = fixStartAndSense(*path);
        } else if (several) {
            if (path->shoelaceSum < 0) {
                ReversePath(*path);
                changed = true;
            }
        } else if (path->last->x > path->first->x) {
            ReversePath(*path);
            changed = true;
        }
        // Turned or started elsewhere, the path has the same points and so
        // the same box, unless a side of it may now come from another of
        // equal value (see boxMayChange); only then is it measured again,
        // while its nodes are at hand. Nothing after reads its area.
        if (changed && boxMayChange(*path))
            MeasurePath(*path);
    }
    SortAndNestMeasuredPaths(&chain);
    // Every path after the paths inside it; holes run the other way.
    EmitPathsInOrder(chain, [&list](PathRecord& path, int depth) {
        if (depth % 2 != 0)
            ReversePath(path);
        spliceNodesTo(path, list);
    });
}

} // namespace ferrovec
