// SeqOrganize: the paths of the caller's 12-byte records in cutting order
// (every path after the paths inside it, nearest next from the lower-left
// corner), each path's points unchanged in shape and sense.
#include "toolkit/export_guard.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/path_emission.hpp"
#include "toolkit/path_grouping.hpp"
#include "toolkit/path_nesting.hpp"
#include "toolkit/sequence_output.hpp"

#include <cstdint>

namespace ferrovec {

namespace {

std::int32_t organiseRecords(SafeArray* const* table)
{
    SafeArray* descriptor = usableTable(table, sizeof(SeqPoint));
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;
    PathStore store;
    PathRecord* paths = nullptr;
    if (const std::int32_t failed = groupTable(descriptor, &GroupSeqPoints, store, paths); failed != 0)
        return failed;
    if (paths == nullptr)
        return 1; // an empty table is in order as it is
    for (PathRecord* path = paths; path != nullptr; path = path->next)
        MeasurePath(*path);
    SortAndNestPaths(&paths);
    PathList out;
    EmitPathsInOrder(paths, [&out](PathRecord& path, int) { MoveNodesTo(path, out); });
    const std::int32_t written = writeContourSeqs(out, descriptor);
    return written < 0 ? written : 1;
}

} // namespace

} // namespace ferrovec

extern "C" FERROVEC_API std::int32_t SeqOrganize(SafeArray* const* table)
{
    return ferrovec::guarded([&] { return ferrovec::organiseRecords(table); });
}
