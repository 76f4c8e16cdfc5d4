// NettoyageFichier, PtClean and NettoyageSynchro (also exported as
// PtSyncClean): the whole table is one polyline, thinned by the corridor
// scan to the points its shape needs within the tolerance.
#include "toolkit/corridor_scan.hpp"
#include "toolkit/export_guard.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/table.hpp"

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace ferrovec {

namespace {

// The last element is not added again when it lies this close to the last
// point kept (the single-precision 1e-6).
constexpr double kSameEnd = 9.999999974752427e-7;

// A point that stays in the result. `mark` is true only for a survivor at which a synchronisation
// mark stopped the scan, and it alone decides which command recordOf writes.
struct Kept {
    float x;
    float y;
    bool mark;
};

// Only the low byte of the second command character counts: 0x0143 is taken as 'C' (0x43) just as
// 0x0043 is.
bool isSync(const PointPLT& r) { return (r.Cde[1] & 0xFF) == 'C'; }
bool isSync(const SeqPoint& r) { return r.command == 4; }

// The unnamed second parameter is a tag: its value is ignored and its type picks the overload, so
// cleanRecords can build either record from the same code.
PointPLT recordOf(const Kept& k, PointPLT)
{
    PointPLT r{};
    r.X = k.x;
    r.Y = k.y;
    r.Cde[0] = u'P';
    r.Cde[1] = k.mark ? u'C' : u'D';
    // The whole result is one polyline, so each record gets this same label; the labels read from
    // the table are not carried over.
    r.numSequence[0] = u' ';
    r.numSequence[1] = u'A';
    return r;
}

SeqPoint recordOf(const Kept& k, SeqPoint) { return SeqPoint{k.x, k.y, static_cast<std::uint16_t>(k.mark ? 4 : 0), 0}; }

// The caller's table when it can be read: present, of `recordSize`-byte
// records, and with a count the result can carry.
SafeArray* readableTable(SafeArray* const* table, std::uint32_t recordSize)
{
    SafeArray* descriptor = usableTable(table, recordSize);
    // The count is handed back as a signed 32-bit number in which negative values mean failure, so
    // a larger count is refused here.
    if (descriptor == nullptr
        || descriptor->cElements > static_cast<std::uint32_t>(std::numeric_limits<std::int32_t>::max()))
        return nullptr;
    return descriptor;
}

// A missing tolerance counts as 0.
float toleranceOf(const float* tolerance) { return tolerance != nullptr ? *tolerance : 0.0f; }

// Copies the points out under the lock, scans the copy and then refills the table with records
// built afresh, so nothing read from the table is needed once it is being rewritten.
template <class Record>
std::int32_t cleanRecords(SafeArray* const* table, const float* tolerance)
{
    SafeArray* descriptor = readableTable(table, sizeof(Record));
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;
    const std::uint32_t n = descriptor->cElements;
    // With fewer than three points there is nothing between the two ends to drop; the table stays
    // as it is and its count is the answer.
    if (n < 3)
        return static_cast<std::int32_t>(n);

    std::vector<CorridorPoint> points(n);
    {
        // The lock lives only in this block, so it is gone before fillTable works on the same
        // table.
        const TableLock lock(descriptor);
        if (!lock.locked())
            return FERROVEC_E_LOCK;
        for (std::uint32_t i = 0; i < n; ++i) {
            const Record r = lock.at<Record>(i);
            points[i] = {r.X, r.Y, isSync(r)};
        }
    }
    // The first point is kept without asking the scan, and enters unmarked.
    std::vector<Kept> kept{{points[0].x, points[0].y, false}};
    for (const Survivor& s : corridorScan(points, toleranceOf(tolerance), CorridorRules::Marked))
        kept.push_back({points[s.index].x, points[s.index].y, s.stoppedByMark});
    const CorridorPoint& last = points[n - 1];
    const Kept& lastKept = kept.back();
    // The comparison is negated on purpose: a difference that is not a number fails both tests, so
    // the last point is then added rather than lost. lastKept refers into the vector and must not
    // be used after the push_back.
    if (!(std::fabs(static_cast<double>(last.x) - lastKept.x) < kSameEnd
          && std::fabs(static_cast<double>(last.y) - lastKept.y) < kSameEnd))
        kept.push_back({last.x, last.y, false});

    std::vector<Record> records;
    records.reserve(kept.size());
    for (const Kept& k : kept)
        records.push_back(recordOf(k, Record{}));
    const auto count = static_cast<std::uint32_t>(records.size());
    const std::int32_t filled = fillTable(descriptor, records.data(), count, sizeof(Record));
    return filled < 0 ? filled : static_cast<std::int32_t>(count);
}

// Thins two polylines that share their record numbers. Each is scanned on its own, and a pair
// stays when either scan wants it, so the two sides stay in step. The survivors are moved to the
// front of the table in place; the returned count tells how many leading records are the result.
std::int32_t cleanPairs(SafeArray* const* table, const float* tolerance)
{
    SafeArray* descriptor = readableTable(table, sizeof(SyncPointPair));
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;
    const std::uint32_t n = descriptor->cElements;
    if (n < 3)
        return static_cast<std::int32_t>(n);
    // Held to the end, unlike in cleanRecords, because the survivors are written back through it.
    const TableLock lock(descriptor);
    if (!lock.locked())
        return FERROVEC_E_LOCK;

    std::vector<SyncPointPair> pairs(n);
    std::vector<CorridorPoint> first(n);
    std::vector<CorridorPoint> second(n);
    std::vector<bool> keep(n, false);
    for (std::uint32_t i = 0; i < n; ++i) {
        pairs[i] = lock.at<SyncPointPair>(i);
        first[i] = {pairs[i].X1, pairs[i].Y1, false};
        second[i] = {pairs[i].X2, pairs[i].Y2, false};
    }
    // Both passes only set entries of the same `keep`. With five pairs, a first scan that keeps 2
    // and a second that keeps 3 leave pairs 0, 2, 3 and 4, and the result is 4.
    for (const auto* polyline : {&first, &second}) {
        keep[0] = true;
        for (const Survivor& s : corridorScan(*polyline, toleranceOf(tolerance), CorridorRules::Plain))
            keep[s.index] = true;
        keep[n - 1] = true;
    }
    // `kept` never runs ahead of `i`, so the writes stay within the table's records, and the order
    // of the pairs is unchanged.
    std::uint32_t kept = 0;
    for (std::uint32_t i = 0; i < n; ++i)
        if (keep[i])
            lock.put(kept++, pairs[i]);
    return static_cast<std::int32_t>(kept);
}

} // namespace

} // namespace ferrovec

using ferrovec::guarded;

extern "C" FERROVEC_API std::int32_t NettoyageFichier(SafeArray* const* table, const float* tolerance)
{
    return guarded([&] { return ferrovec::cleanRecords<PointPLT>(table, tolerance); });
}

extern "C" FERROVEC_API std::int32_t PtClean(SafeArray* const* table, const float* tolerance)
{
    return guarded([&] { return ferrovec::cleanRecords<SeqPoint>(table, tolerance); });
}

extern "C" FERROVEC_API std::int32_t NettoyageSynchro(SafeArray* const* table, const float* tolerance)
{
    return guarded([&] { return ferrovec::cleanPairs(table, tolerance); });
}

// A second name for NettoyageSynchro, whose guard already covers this call.
extern "C" FERROVEC_API std::int32_t PtSyncClean(SafeArray* const* table, const float* tolerance)
{
    return NettoyageSynchro(table, tolerance);
}
