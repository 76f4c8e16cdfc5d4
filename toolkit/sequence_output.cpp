/*
 * Turns a working path list into records for the caller's table, in a 16-byte and a 12-byte form.
 * Both writers first adjust the list, then copy its nodes into a vector while a counter numbers
 * the paths, empty the list and fill the table. They read the first node at once, so the list must
 * not be empty. Success gives the number of paths, not of records.
 */
#include "toolkit/sequence_output.hpp"

#include "toolkit/point_output.hpp"
#include "toolkit/table.hpp"

#include <limits>
#include <vector>

namespace ferrovec {

namespace {

// Counts path changes along the list, from `start` on.
class PathCounter {
public:
    PathCounter(std::int32_t firstPathId, std::uint32_t start) : current_(firstPathId), count_(start) {}
    std::uint32_t at(std::int32_t pathId)
    {
        // Counts changes, not distinct ids: 7, 7, 9, 7 from a start of 1 gives 1, 1, 2, 3.
        if (pathId != current_)
            ++count_;
        current_ = pathId;
        return count_;
    }
    std::uint32_t count() const { return count_; }

private:
    std::int32_t current_;
    std::uint32_t count_;
};

template <class Record>
std::int32_t fillWithRecords(const std::vector<Record>& records, SafeArray* table)
{
    if (records.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        return FERROVEC_E_ALLOCATE;
    return fillTable(table, records.data(), static_cast<std::uint32_t>(records.size()), sizeof(Record));
}

} // namespace

std::int32_t writeContourPoints(PathList& list, SafeArray* table)
{
    doubleLonePoints(list);
    std::vector<PointPLT> records;
    PathCounter paths(list.first()->pathId, 1);
    for (PathNode* node = list.first(); node != nullptr; node = node->next) {
        const bool penUp = node->pathId < 0;
        // The sign is removed before counting, so a pen-up copy shares the label of its point
        // instead of starting a new path.
        if (penUp)
            node->pathId = negatedPathId(node->pathId);
        const auto label = pathLabel(paths.at(node->pathId));
        // Pen-up goes first: a pen-up point is written as 'U' even when its flag is 4.
        const char16_t command = penUp ? u'U' : (node->flag == 4 ? u'C' : u'D');
        records.push_back(
            PointPLT{static_cast<float>(node->x), static_cast<float>(node->y), {u'P', command}, {label[0], label[1]}});
    }
    // The records are copies, so the nodes can go before the table is filled.
    list.clear();
    const std::int32_t filled = fillWithRecords(records, table);
    // Counting began at 1, so the last number is the number of paths.
    return filled < 0 ? filled : static_cast<std::int32_t>(paths.count());
}

std::int32_t writeContourSeqs(PathList& list, SafeArray* table)
{
    (void)boundAndDropRepeats(list);
    std::vector<SeqPoint> records;
    PathCounter paths(list.first()->pathId, 0);
    for (const PathNode* node = list.first(); node != nullptr; node = node->next) {
        const auto number = static_cast<std::uint16_t>(paths.at(node->pathId));
        records.push_back(SeqPoint{static_cast<float>(node->x), static_cast<float>(node->y),
                                   static_cast<std::uint16_t>(node->flag & 4), number});
    }
    list.clear();
    const std::int32_t filled = fillWithRecords(records, table);
    // Counting began at 0 here: three paths are numbered 0 to 2, hence the added 1.
    return filled < 0 ? filled : static_cast<std::int32_t>(paths.count() + 1);
}

} // namespace ferrovec
