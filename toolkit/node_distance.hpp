// The distances and node removal of the path simplification, shared by the
// simplification and by the plain version the tests compare it with.
#pragma once

#include "toolkit/path_list.hpp"

namespace ferrovec {

inline double squaredNodeDistance(const PathNode* a, const PathNode* b)
{
    const double dx = b->x - a->x;
    const double dy = b->y - a->y;
    return dx * dx + dy * dy;
}

// Squared distance from (px, py) to the segment a-c (|a-c| > 0), the
// projection parameter clamped to 0..1.
inline double squaredPointToSegment(double px, double py, const PathNode* a, const PathNode* c)
{
    const double ex = c->x - a->x;
    const double ey = c->y - a->y;
    double u = ((px - a->x) * ex + (py - a->y) * ey) / (ex * ex + ey * ey);
    if (u < 0.0)
        u = 0.0;
    if (u > 1.0)
        u = 1.0;
    const double dx = px - (a->x + u * ex);
    const double dy = py - (a->y + u * ey);
    return dx * dx + dy * dy;
}

// Unlinks `node`, an inner node of a path, and releases it unless told not
// to (a node left to the open pass that made it, see PassNodes).
inline void dropInnerNode(PathNode* node, bool release = true)
{
    node->prev->next = node->next;
    node->next->prev = node->prev;
    if (release)
        delete node;
}

// Drops the nodes strictly between `from` and `to`, synchronisation points
// (flag 4) excepted.
inline void dropNodesBetween(PathNode* from, PathNode* to, bool release = true)
{
    for (PathNode* node = from->next; node != to;) {
        PathNode* following = node->next;
        if (node->flag != 4)
            dropInnerNode(node, release);
        node = following;
    }
}

} // namespace ferrovec
