/*
 * Measures, reverses and unlinks single paths in place, neither making nor releasing nodes.
 * MeasurePath gathers the box and the segments' area terms in one walk, then closeShoelace
 * compares the two ends and completes the sum. ReversePath only flips that sum's sign, so a
 * measured path needs no second walk.
 */
#include "toolkit/path_record.hpp"

#include <cmath>
#include <utility>

namespace ferrovec {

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
        sum += shoelaceTerm(node);
    }
    closeShoelace(path, sum);
}

void closeShoelace(PathRecord& path, double sum)
{
    const PathNode* first = path.first;
    const PathNode* last = path.last;
    path.closed = 1;
    if (std::fabs(first->x - last->x) > kClosedTolerance || std::fabs(first->y - last->y) > kClosedTolerance) {
        path.closed = 0;
        // Nodes (1,0), (2,0), (2,2) arrive with sum 4; this edge adds 2*0 - 1*2 = -2, giving 2,
        // twice the triangle's area.
        sum += last->x * first->y - first->x * last->y;
    }
    path.shoelaceSum = sum;
}

void ReversePath(PathRecord& path)
{
    if (path.first == nullptr)
        return;
    for (PathNode* node = path.first; node != nullptr;) {
        // Read before the swap, after which node->next leads backwards.
        PathNode* following = node->next;
        prefetchAlong(node, following);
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
        // Only the head of a child chain carries the parent, so the new head takes it over.
        if (path.next != nullptr)
            path.next->parent = path.parent;
    }
    if (path.next != nullptr)
        path.next->prev = path.prev;
    path.next = path.prev = path.parent = nullptr;
}

} // namespace ferrovec
