#include "toolkit/path_emission.hpp"

#include <vector>

namespace ferrovec {

// The route of each walk down to the next path is kept, so that the next
// walk resumes where the last one ended instead of starting again from the
// top.
void EmitPathsInOrder(PathRecord* top, const std::function<void(PathRecord& path, int depth)>& take)
{
    struct Step {
        PathRecord* path;
        int depth;
    };
    const auto lastOf = [](PathRecord* path) {
        while (path->next != nullptr)
            path = path->next;
        return path;
    };
    std::vector<Step> route;
    if (top != nullptr)
        route.push_back({lastOf(top), 0});
    while (!route.empty()) {
        Step step = route.back();
        while (step.path->child != nullptr) {
            step = {step.path->child, step.depth + 1};
            route.push_back(step);
        }
        if (step.path->next != nullptr) {
            route.push_back({lastOf(step.path), step.depth});
            continue;
        }
        PathRecord& path = *step.path;
        PathRecord* before = path.prev;
        UnlinkPath(path);
        route.pop_back();
        take(path, step.depth);
        // The chain's new last path is where the next walk goes along to.
        if (before != nullptr && (route.empty() || route.back().path != before))
            route.push_back({before, step.depth});
    }
}

void MoveNodesTo(PathRecord& path, PathList& out)
{
    for (PathNode* node = path.first; node != nullptr;) {
        PathNode* following = node->next;
        out.adopt(node);
        node = following;
    }
    path.first = path.last = nullptr;
}

} // namespace ferrovec
