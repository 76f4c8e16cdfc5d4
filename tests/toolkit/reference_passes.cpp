/*
 * Reorders linked chains of paths, thins the nodes of a single path and picks the surviving points
 * of a point sequence. SortAndNestPaths measures, sorts and nests a chain, then hands it to
 * OrderPathsByDistance, which recurses into the children. SimplifyPath edits its node list in
 * place, while corridorScan leaves its input alone and returns indices. No state is kept between
 * calls.
 */
#include "tests/toolkit/reference_passes.hpp"

#include "toolkit/corner_search.hpp"
#include "toolkit/node_distance.hpp"
#include "toolkit/path_nesting.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec::reference {

namespace {

double squared(double dx, double dy) { return dx * dx + dy * dy; }

} // namespace

// A greedy search: take removes the path nearest to the one taken before, orders its children
// starting from its own minX, minY corner, and appends it. The reversal at the end puts the path
// nearest to (x0, y0) last in the chain.
void OrderPathsByDistance(PathRecord** chain, double x0, double y0)
{
    PathRecord* first = *chain;
    if (first == nullptr)
        return;
    PathRecord* parent = first->parent;
    // The old head may land anywhere in the new chain, so its parent link is taken off here and
    // given to the new head at the end.
    first->parent = nullptr;
    std::vector<PathRecord*> remaining = chainToVector(first);
    std::vector<PathRecord*> chosen;

    const auto take = [&](std::size_t index) {
        PathRecord* path = remaining[index];
        remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(index));
        if (path->child != nullptr)
            reference::OrderPathsByDistance(&path->child, path->minX, path->minY);
        chosen.push_back(path);
        return path;
    };
    PathRecord* previous =
        take(nearestPath(remaining, [&](const PathRecord& r) { return squared(r.minX - x0, r.minY - y0); }));
    while (!remaining.empty())
        previous = take(nearestPath(remaining, [&](const PathRecord& r) { return CornerDistance(*previous, r); }));
    std::reverse(chosen.begin(), chosen.end());
    *chain = vectorToChain(chosen);
    (*chain)->parent = parent;
    if (parent != nullptr)
        parent->child = *chain;
}

void SortAndNestPaths(PathRecord** chain)
{
    if (*chain == nullptr)
        return;
    std::vector<PathRecord*> paths = chainToVector(*chain);
    double lowestX = kSearchStart;
    double lowestY = kSearchStart;
    for (PathRecord* path : paths) {
        MeasurePath(*path);
        lowestX = path->minX < lowestX ? path->minX : lowestX;
        lowestY = path->minY < lowestY ? path->minY : lowestY;
    }
    if (paths.size() == 1)
        return;
    // Smallest box first; equal areas keep their order; an area that is no
    // number goes last.
    const auto area = [](const PathRecord* p) { return (p->maxX - p->minX) * (p->maxY - p->minY); };
    // Without the isnan test a NaN area would compare as equal to every number, which breaks the
    // strict weak ordering that std::stable_sort requires.
    std::stable_sort(paths.begin(), paths.end(), [&](const PathRecord* a, const PathRecord* b) {
        if (std::isnan(area(b)))
            return !std::isnan(area(a));
        return area(a) < area(b);
    });
    *chain = vectorToChain(paths);
    NestPaths(chain);
    reference::OrderPathsByDistance(chain, lowestX, lowestY);
}

void SimplifyPath(PathRecord& path, double tolerance, bool release)
{
    const double t2 = tolerance * tolerance;
    PathNode* anchor = path.first;
    if (anchor == nullptr || anchor->next == nullptr)
        return;
    if (anchor->next == path.last) {
        PathNode* b = path.last;
        if (squaredNodeDistance(anchor, b) < t2 && b->flag != 4) {
            anchor->next = nullptr;
            path.last = anchor;
            if (release)
                delete b;
        }
        return;
    }
    // anchor is the last node settled as kept and end closes the window under test. While the
    // inner nodes lie within tolerance of the segment, end moves on; when one lies farther off,
    // the node before end becomes the new anchor. With nodes (0, 0), (5, 0), (10, 0) and tolerance
    // 0.1 the middle node is on the segment, allInside is still set when end runs out, and the
    // last call drops it.
    PathNode* end = anchor->next->next;
    bool allInside = false;
    while (end != nullptr) {
        bool moved = false;
        const bool shortWindow = squaredNodeDistance(anchor, end) < t2;
        for (PathNode* p = anchor->next; p != end; p = p->next) {
            if (shortWindow) {
                if (squaredNodeDistance(anchor, p) < t2) {
                    if (p->flag != 4)
                        dropInnerNode(p, release);
                    allInside = false;
                    end = end->next;
                    moved = true;
                    break;
                }
                if (!allInside)
                    continue;
            } else if (squaredPointToSegment(p->x, p->y, anchor, end) <= t2) {
                allInside = true;
                continue;
            }
            PathNode* before = end->prev;
            dropNodesBetween(anchor, before, release);
            anchor = before;
            allInside = false;
            end = end->next;
            moved = true;
            break;
        }
        if (!moved)
            end = end->next;
    }
    if (allInside)
        dropNodesBetween(anchor, path.last, release);
}

std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules)
{
    std::vector<Survivor> survivors;
    const std::size_t n = points.size();
    if (n < 3)
        return survivors;
    const float t2 = tolerance * tolerance;
    std::size_t b = 0;
    std::size_t i = 1;
    // b + i + 1 never passes n - 1. When it reaches the last index without a stop, b becomes n - 2
    // and the loop ends, so neither the first nor the last index is ever returned as a survivor.
    while (b + 3 <= n) {
        bool byMark = false;
        if (windowStops(points, b, i, t2, rules == CorridorRules::Marked, byMark)) {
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

} // namespace ferrovec::reference
