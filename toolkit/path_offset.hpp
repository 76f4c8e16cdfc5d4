// The offset engine: the curve parallel to a path at a signed distance,
// joined at outer corners by arcs; the splitting of a curve at its own
// crossings; and one whole pass over an outline and its islands that keeps
// only the pieces on the right side of every source path, clear of it.
//
// A positive distance puts the parallel on the right of the direction of
// travel (y up), a negative one on the left. Nodes within the tolerance of
// each other on both axes form one vertex; a node with flag 4 always ends
// its vertex and gets exactly one node of its own in the offset.
#pragma once

#include "toolkit/path_store.hpp"

#include <cstdint>
#include <vector>

namespace ferrovec {

// Crossing of the segments f0-f1 and e0-e1 strictly inside both (a
// millionth of their lengths away from the ends); `x`, `y` get the point on
// the first segment.
bool SegmentsCross(double f0x, double f0y, double f1x, double f1y, double e0x, double e0y, double e1x, double e1y,
                   double& x, double& y);

// Whether a node of `source` that has a next node lies closer than
// sqrt(limit) to a segment of `piece` (whose box is set): the clearance of
// the source from a piece, found through a grid. With `throughPiece`, each
// source node asks an index of the piece instead.
bool SourceNodeNear(const PathRecord& source, const PathRecord& piece, double limit, bool throughPiece = false);

// Whether a segment of `piece` crosses a segment of `source` (as
// SegmentsCross tells), found through the source's index; the segments of
// the piece that follow each other within a box of side `small` are asked
// about together. With `throughPiece`, each source segment asks an index of
// the piece instead (every node of both finite).
bool SourceCrossed(const PathRecord& source, const PathRecord& piece, double small, bool throughPiece = false);

// Whether a node of `piece` lies closer than sqrt(limit) to a segment of
// `source`: the clearance of a piece from a source, found through the
// source's index.
bool PieceNodeNear(const PathRecord& source, const PathRecord& piece, double limit);

// Whether a segment of `piece` crosses a segment of `source` or comes closer
// than sqrt(limit) to a node of it that has a next node: SourceCrossed and
// SourceNodeNear asked at once through an index of the piece, as the
// filters ask them of a whole curve (every node of both finite).
bool SourceCrossedOrNodeNear(const PathRecord& source, const PathRecord& piece, double limit);

// Whether PieceNodeNear or SourceCrossedOrNodeNear holds, asked in one walk
// along the piece, as the filters ask it of a whole curve beside a source
// of long segments (every node of both finite).
bool CurveNearSource(const PathRecord& source, const PathRecord& piece, double limit);

// Appends the parallel curve of `source` (a measured path) at distance `a`
// to `output`; every node made carries `pathId`. Always appends at least one
// node.
void OffsetPath(const PathRecord& source, PathRecord& output, double a, double tolerance, std::int32_t pathId);

// Splits the chain of `path` at its self-crossings into pieces numbered from
// the first node's pathId on (which must be positive); every further piece
// gets a record of `store`, linked after the piece it was cut from. Sets the
// bounding box of every piece. The segments from the nodes of `links` (the
// links from one curve to the next) are neither split nor split others.
void RemoveOffsetLoops(PathStore& store, PathRecord& path, std::vector<const PathNode*> links = {});

// One pass over the source chain from `first` (every path measured): the
// offsets of all source paths in one chain, split at their crossings, the
// pieces outside the outline's box, on the wrong side of a source path,
// crossing one or closer to one than about the distance dropped, the rest
// joined end to end. Gives the first piece left, or null.
PathRecord* OffsetPass(PathStore& store, const PathRecord* first, double a, double tolerance, std::int32_t pathId);

// OffsetPass in a pass the caller opened (PassNodes) and keeps open while
// the pieces live, opening no other pass meanwhile: their nodes stay where
// the pass made them instead of being copied into nodes of their own, and
// releasing them costs nothing. Once they are all gone and the pass is
// closed, PassNodes::trim().
PathRecord* OffsetPassInOpenPass(PathStore& store, const PathRecord* first, double a, double tolerance,
                                 std::int32_t pathId);

} // namespace ferrovec
