// OrderPathsByDistance: from the reference point to the nearest lower-left
// corner, then each time to the remaining path of least like-corner
// distance (CornerSearch finds it without trying every path).
#include "toolkit/corner_search.hpp"
#include "toolkit/path_nesting.hpp"

#include <algorithm>

namespace ferrovec {

namespace {

// One level to order: the chain and the reference point of its first choice.
struct PendingLevel {
    PathRecord** chain;
    double x0;
    double y0;
};

// Orders one level of siblings; every path with inner paths leaves its inner
// level in `pending`, referred to its own lower-left corner. Each level's order
// depends only on its own paths, so the levels may be taken in any order.
void orderLevel(const PendingLevel& level, std::vector<PendingLevel>& pending)
{
    PathRecord* first = *level.chain;
    if (first == nullptr)
        return;
    PathRecord* parent = first->parent;
    first->parent = nullptr;
    const std::vector<PathRecord*> paths = chainToVector(first);
    std::vector<PathRecord*> chosen;
    chosen.reserve(paths.size());
    CornerSearch search(paths);

    const auto take = [&](std::size_t index) {
        PathRecord* path = paths[index];
        search.remove(index);
        if (path->child != nullptr)
            pending.push_back({&path->child, path->minX, path->minY});
        chosen.push_back(path);
    };
    // The first choice: the lower-left corner nearest to the reference point.
    const double x0 = level.x0;
    const double y0 = level.y0;
    std::size_t previous = nearestPath(paths, [x0, y0](const PathRecord& r) {
        const double dx = r.minX - x0;
        const double dy = r.minY - y0;
        return dx * dx + dy * dy;
    });
    take(previous);
    while (!search.empty()) {
        previous = search.nearestTo(previous);
        take(previous);
    }
    std::reverse(chosen.begin(), chosen.end());
    *level.chain = vectorToChain(chosen);
    (*level.chain)->parent = parent;
    if (parent != nullptr)
        parent->child = *level.chain;
}

} // namespace

// Levels are kept on a list of our own rather than the call stack: a pocket
// of thousands of passes nests as deep as it has passes.
void OrderPathsByDistance(PathRecord** chain, double x0, double y0)
{
    std::vector<PendingLevel> pending{{chain, x0, y0}};
    while (!pending.empty()) {
        const PendingLevel level = pending.back();
        pending.pop_back();
        orderLevel(level, pending);
    }
}

} // namespace ferrovec
