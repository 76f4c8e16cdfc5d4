// The ordering half of the organisation pass: paths sorted by the area of
// their bounding boxes, every path moved into the child chain of the
// smallest path that encloses it, and each chain put into nearest-neighbour
// order from the lower-left corner of the drawing.
#pragma once

#include "toolkit/path_record.hpp"

#include <vector>

namespace ferrovec {

// Even-odd rule: (px, py) inside the polygon of `outline`'s nodes, the
// edge from its last node back to its first included.
bool InsideOutline(double px, double py, const PathRecord& outline);

// Measures, sorts, nests and orders the chain whose first path `*chain`
// holds; `*chain` then holds the first path of the new top-level chain.
void SortAndNestPaths(PathRecord** chain);

// The same for paths measured already: each path's box is what MeasurePath
// gives for its nodes as they are.
void SortAndNestMeasuredPaths(PathRecord** chain);

// Moves every path that lies inside a later path of the chain into the
// child chain of the first such path (after the sort: the smallest).
void NestPaths(PathRecord** chain);

// Takes `inner` out of the chain whose first path `*chain` holds and makes
// it the first path of `outer`'s child chain.
void NestInto(PathRecord** chain, PathRecord& inner, PathRecord& outer);

// The paths of the chain that starts at `first`, in order.
std::vector<PathRecord*> chainToVector(PathRecord* first);

// Links the paths into one chain in the vector's order; gives its first
// path (null for none).
PathRecord* vectorToChain(const std::vector<PathRecord*>& paths);

// Rebuilds the chain, and every child chain below it, in nearest-neighbour
// order from (x0, y0); the chain comes out in reverse order of choice.
void OrderPathsByDistance(PathRecord** chain, double x0, double y0);

} // namespace ferrovec
