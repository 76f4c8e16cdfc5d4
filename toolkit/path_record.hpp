// One path of the organisation pass: a chain of nodes of its own, its
// bounding box, signed area and closed mark, and its place in a chain of
// paths (the top level, or the paths that lie directly inside another).
// The single operations are shared by the organisation and offset passes.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstdint>

namespace ferrovec {

struct PathRecord {
    PathRecord* next = nullptr;
    PathRecord* prev = nullptr;
    PathRecord* parent = nullptr; // set on the first path of a child chain only
    PathRecord* child = nullptr;  // first path that lies directly inside
    PathNode* first = nullptr;
    PathNode* last = nullptr;
    double maxX = 0.0;
    double maxY = 0.0;
    double minX = 0.0;
    double minY = 0.0;
    double shoelaceSum = 0.0; // twice the signed area, closing edge included
    std::int32_t closed = 0;
};

// Joining and simplification tolerance: 0.0001 in single precision.
inline constexpr double kJoinTolerance = static_cast<double>(0.0001f);
// Closed-path test: 0.001 in single precision.
inline constexpr double kClosedTolerance = static_cast<double>(0.001f);
// Where every minimum search starts.
inline constexpr double kSearchStart = 9.99999999e107;

// Box, signed area (closing edge of an open path included) and closed mark.
void MeasurePath(PathRecord& path);

// The term of the signed area that the segment ending at `node` adds.
inline double shoelaceTerm(const PathNode* node) { return node->prev->x * node->y - node->prev->y * node->x; }

// Sets the closed mark and the signed area of a path whose segments' terms
// add up to `sum` (in their order from the first node): the closing edge of
// an open path is added.
void closeShoelace(PathRecord& path, double sum);

// Nodes in reverse order; the signed area changes sign.
void ReversePath(PathRecord& path);

// Drops the nodes that lie within `tolerance` of the line through the nodes
// around them, and nodes within `tolerance` of the node before them. The
// first and last node and every node with flag 4 stay.
void SimplifyPath(PathRecord& path, double tolerance);

// SimplifyPath of a path whose nodes were all made in the pass still open
// on this thread (see PassNodes): the nodes it drops are left to the pass
// instead of being released one by one. Outside such a pass (or when its
// first node is not the pass's) it is SimplifyPath.
void SimplifyPassPath(PathRecord& path, double tolerance);

// SimplifyPassPath that first sets the path's closed mark and signed area
// as MeasurePath sets them (its box stays as it is), in the same walk.
void MeasureAndSimplifyPassPath(PathRecord& path, double tolerance);

// Joins the paths of the chain that starts at `first` end to end where
// their ends meet within the joining tolerance. A path joined to another
// leaves the chain with no nodes (first and last null); the chain's first
// path always stays.
void JoinPaths(PathRecord* first);

// JoinPaths, where a joined path's nodes but its first keep their old path
// numbers until GiveFirstId gives them the path's: the walk over its nodes
// comes where they are walked anyway.
void JoinPathsLeavingIds(PathRecord* first);

// Gives every node of `path` the path number of its first node.
void GiveFirstId(PathRecord& path);

// Takes `path` out of its chain; when it heads a child chain, the enclosing
// path's child becomes the path that followed it.
void UnlinkPath(PathRecord& path);

} // namespace ferrovec
