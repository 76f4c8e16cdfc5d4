// DecalSequence and SeqOffset: the first path of the caller's records is an
// outline, the paths after it islands inside it. The outline is offset again
// and again by a growing distance until nothing is left to clear (a pocket),
// or once with an overlap of 100 or more; the contours of every pass come
// back in cutting order, innermost first, in place of the input.
#include "toolkit/export_guard.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/float_dents.hpp"
#include "toolkit/path_emission.hpp"
#include "toolkit/path_grouping.hpp"
#include "toolkit/path_nesting.hpp"
#include "toolkit/path_offset.hpp"
#include "toolkit/sequence_output.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace ferrovec {

namespace {

// Path numbers stay far below the largest int.
constexpr std::int64_t kMaxPathNumber = std::numeric_limits<std::int32_t>::max() / 2;

using Write = std::int32_t (*)(PathList& list, SafeArray* table);

// A distance the passes of a closed outline never reach: its box filter
// leaves nothing beyond half its smaller side (and two tolerances), and one
// step is at most twice the first distance. An outline whose passes get
// there never vanishes (an open one).
double vanishingReach(const PathRecord& outline, double a0, double tolerance)
{
    const double width = outline.maxX - outline.minX;
    const double height = outline.maxY - outline.minY;
    return std::fmax(width, height) + 4.0 * tolerance + 2.0 * std::fabs(a0);
}

// Whether every node's coordinates stay finite as 32-bit floats.
bool allFinite(const PathList& list)
{
    for (const PathNode* node = list.first(); node != nullptr; node = node->next)
        if (!std::isfinite(static_cast<float>(node->x)) || !std::isfinite(static_cast<float>(node->y)))
            return false;
    return true;
}

PathRecord* lastOf(PathRecord* path)
{
    while (path->next != nullptr)
        path = path->next;
    return path;
}

std::int32_t offsetRecords(SafeArray* const* table, std::uint32_t recordSize, Grouping group, Write write,
                           const float* toleranceArg, const float* distanceArg, const std::uint32_t* overlapArg)
{
    SafeArray* descriptor = usableTable(table, recordSize);
    if (descriptor == nullptr || toleranceArg == nullptr || distanceArg == nullptr || overlapArg == nullptr)
        return FERROVEC_E_LOCK;
    // A negative tolerance counts by its size.
    const double tolerance = std::fabs(static_cast<double>(*toleranceArg));
    const double a0 = *distanceArg;
    const std::uint32_t overlap = *overlapArg;
    const auto signedOverlap = static_cast<std::int32_t>(overlap);
    if (!std::isfinite(a0))
        return FERROVEC_E_LOCK; // no distance to offset by
    if (descriptor->cElements < 2 || a0 == 0.0)
        return 1;

    // A single offset runs its only pass in `onlyPass`, open until the
    // records are written: the contours keep the nodes the pass made, and
    // the nodes the simplification drops are left to it. The store and the
    // output list, and every node with them, go before the pass closes and
    // its blocks are trimmed.
    const TrimPassesAtEnd trimAtEnd;
    std::optional<PassNodes> onlyPass;
    PathStore store;
    PathRecord* sources = nullptr;
    if (const std::int32_t failed = groupTable(descriptor, group, store, sources); failed != 0)
        return failed;
    for (PathRecord* path = sources; path != nullptr; path = path->next) {
        SimplifyPath(*path, tolerance);
        MeasurePath(*path);
    }
    PathRecord& outline = *sources;
    // A pocket: the outline's offset runs inside it, the islands' outside them.
    const bool pocket = overlap <= 99;
    if (pocket) {
        if (a0 * outline.shoelaceSum > 0)
            ReversePath(outline);
        for (PathRecord* island = outline.next; island != nullptr; island = island->next)
            if (a0 * island->shoelaceSum < 0)
                ReversePath(*island);
    }
    const double sense = a0 * outline.shoelaceSum;

    PathRecord* contours = nullptr;
    PathRecord* lastContour = nullptr;
    const double reach = vanishingReach(outline, a0, tolerance);
    double a = a0;
    std::int64_t pathId = 1;
    if (!pocket)
        onlyPass.emplace();
    for (;;) {
        PathRecord* dentless = WithoutUnresolvedDents(store, outline, a);
        const PathRecord* from = dentless != nullptr ? dentless : &outline;
        PathRecord* pieces = pocket
            ? OffsetPass(store, from, a, tolerance, static_cast<std::int32_t>(pathId))
            : OffsetPassInOpenPass(store, from, a, tolerance, static_cast<std::int32_t>(pathId));
        PathStore::freeChain(dentless);
        if (pieces == nullptr)
            break;
        if (lastContour != nullptr) {
            lastContour->next = pieces;
            pieces->prev = lastContour;
        } else {
            contours = pieces;
        }
        lastContour = lastOf(pieces);
        pathId = static_cast<std::int64_t>(lastContour->first->pathId) + 1;
        if (!pocket)
            break;
        a += (100 - signedOverlap) * a0 / 50;
        if (pathId > kMaxPathNumber || !(std::fabs(a) <= reach))
            return FERROVEC_E_ENDLESS;
    }
    // A lone contour needs no box to be nested by: its area (for its sense
    // of travel) is measured in the walk that simplifies it.
    const bool lone = contours != nullptr && contours->next == nullptr;
    if (!lone)
        SortAndNestPaths(&contours);
    PathStore::freeChain(sources);
    if (contours == nullptr)
        return 0;

    // Innermost first; every contour in the outline's sense of travel.
    PathList out;
    EmitPathsInOrder(contours, [&](PathRecord& contour, int) {
        if (lone)
            MeasureAndSimplifyPassPath(contour, tolerance);
        else
            SimplifyPassPath(contour, tolerance);
        if (a0 * contour.shoelaceSum * sense < 0)
            ReversePath(contour);
        MoveNodesTo(contour, out);
    });
    if (!allFinite(out))
        return FERROVEC_E_LOCK; // a distance too large for the records
    return write(out, descriptor);
}

} // namespace

} // namespace ferrovec

using ferrovec::guarded;

extern "C" FERROVEC_API std::int32_t DecalSequence(SafeArray* const* table, const float* tolerance,
                                                   const float* distance, const std::uint32_t* overlap)
{
    return guarded([&] {
        return ferrovec::offsetRecords(table, sizeof(PointPLT), &ferrovec::GroupPointPlt, &ferrovec::writeContourPoints,
                                       tolerance, distance, overlap);
    });
}

extern "C" FERROVEC_API std::int32_t SeqOffset(SafeArray* const* table, const float* tolerance, const float* distance,
                                               const std::uint32_t* overlap)
{
    return guarded([&] {
        return ferrovec::offsetRecords(table, sizeof(SeqPoint), &ferrovec::GroupSeqPoints, &ferrovec::writeContourSeqs,
                                       tolerance, distance, overlap);
    });
}
