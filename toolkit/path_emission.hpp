// The walk that hands out nested paths in cutting order: every path after
// the paths that lie inside it, each chain from its last path to its first,
// the nested paths of a chain's first path before the rest of that chain.
#pragma once

#include "toolkit/path_record.hpp"

#include <functional>

namespace ferrovec {

// Takes every path of the nested chains below `top` out of its chain, one
// by one in cutting order, and gives it to `take` with its depth (0 for the
// top-level chain).
void EmitPathsInOrder(PathRecord* top, const std::function<void(PathRecord& path, int depth)>& take);

// Moves the nodes of `path` to the end of `out`; the path holds none after.
void MoveNodesTo(PathRecord& path, PathList& out);

} // namespace ferrovec
