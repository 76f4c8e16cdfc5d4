// OrderPathsByDistance: from the reference point to the nearest lower-left
// corner, then each time to the remaining path of least like-corner
// distance (CornerSearch finds it without trying every path).
#include "toolkit/corner_search.hpp"
#include "toolkit/path_nesting.hpp"

#include <algorithm>

namespace ferrovec {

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
    // The first choice: the lower-left corner nearest to (x0, y0).
    const PathRecord* previous = take(nearestPath(paths, [x0, y0](const PathRecord& r) {
        const double dx = r.minX - x0;
        const double dy = r.minY - y0;
        return dx * dx + dy * dy;
    }));
    while (!search.empty())
        previous = take(search.nearestTo(*previous));
    std::reverse(chosen.begin(), chosen.end());
    *chain = vectorToChain(chosen);
    (*chain)->parent = parent;
    if (parent != nullptr)
        parent->child = *chain;
}

} // namespace ferrovec
