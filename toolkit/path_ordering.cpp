// OrderPathsByDistance: from the reference point to the nearest lower-left
// corner, then each time to the remaining path of least like-corner
// distance (CornerSearch finds it without trying every path).
#include "toolkit/corner_search.hpp"
#include "toolkit/path_nesting.hpp"

#include <algorithm>

namespace ferrovec {

namespace {

// The first choice: the path whose lower-left corner is nearest to (x0,
// y0), the first met on ties; the first path when none lies below the
// search start (coordinates that are no numbers).
std::size_t nearestCorner(const std::vector<PathRecord*>& paths, double x0, double y0)
{
    double best = kSearchStart;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const double dx = paths[i]->minX - x0;
        const double dy = paths[i]->minY - y0;
        const double d = dx * dx + dy * dy;
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

} // namespace

void OrderPathsByDistance(PathRecord** chain, double x0, double y0)
{
    PathRecord* first = *chain;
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
            OrderPathsByDistance(&path->child, path->minX, path->minY);
        chosen.push_back(path);
        return path;
    };
    const PathRecord* previous = take(nearestCorner(paths, x0, y0));
    while (!search.empty())
        previous = take(search.nearestTo(*previous));
    std::reverse(chosen.begin(), chosen.end());
    *chain = vectorToChain(chosen);
    (*chain)->parent = parent;
    if (parent != nullptr)
        parent->child = *chain;
}

} // namespace ferrovec
