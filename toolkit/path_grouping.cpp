/*
 * Both record layouts run through one template that walks the locked table once, in record order,
 * and appends nodes to paths made in the caller's store. The layouts differ only in the small
 * reader that yields a key and a flag.
 */
#include "toolkit/path_grouping.hpp"

namespace ferrovec {

namespace {

struct Grouped {
    unsigned key;
    std::int32_t flag;
};

template <class Record, class Read>
PathRecord* group(const TableLock& records, PathStore& store, Read read)
{
    PathRecord* first = nullptr;
    PathRecord* path = nullptr;
    unsigned key = 0;
    std::int32_t ordinal = 0;
    for (std::uint32_t i = 0; i < records.count(); ++i) {
        const Record record = records.at<Record>(i);
        const Grouped g = read(record);
        // Only the previous record's key is compared, so keys 1, 1, 2, 1 give three paths. The
        // null test starts the first path even when its key is 0, the initial value.
        if (path == nullptr || g.key != key) {
            PathRecord& added = store.make();
            added.prev = path;
            if (path != nullptr)
                path->next = &added;
            else
                first = &added;
            path = &added;
            key = g.key;
            ++ordinal;
        }
        appendNode(*path, record.X, record.Y, ordinal, g.flag);
    }
    return first;
}

} // namespace

PathRecord* GroupPointPlt(const TableLock& records, PathStore& store)
{
    return group<PointPLT>(records, store, [](const PointPLT& r) {
        return Grouped{static_cast<unsigned>(r.numSequence[1] & 0xFFu), (r.Cde[1] & 0xFFu) == u'C' ? 4 : 0};
    });
}

PathRecord* GroupSeqPoints(const TableLock& records, PathStore& store)
{
    return group<SeqPoint>(records, store, [](const SeqPoint& r) {
        return Grouped{r.pathNumber, static_cast<std::int32_t>(r.command & 4u)};
    });
}

std::int32_t groupTable(SafeArray* table, Grouping grouping, PathStore& store, PathRecord*& first)
{
    const TableLock lock(table);
    if (!lock.locked())
        return FERROVEC_E_LOCK;
    // An empty table leaves first null and still returns 0, so callers must test both.
    first = grouping(lock, store);
    return 0;
}

} // namespace ferrovec
