#include "toolkit/point_output.hpp"

#include "toolkit/plain_min_max.hpp"
#include "toolkit/table.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace ferrovec {

namespace {

bool samePlace(const PathNode& a, const PathNode& b)
{
    return std::fabs(a.x - b.x) < kSamePointTolerance && std::fabs(a.y - b.y) < kSamePointTolerance;
}

bool alone(const PathNode& node)
{
    return (node.prev == nullptr || node.prev->pathId != node.pathId)
        && (node.next == nullptr || node.next->pathId != node.pathId);
}

// A node that repeats its successor in the same path is not written; its
// successor stands for it.
bool standsForNothing(const PathNode& node)
{
    return node.next != nullptr && node.next->pathId == node.pathId && samePlace(node, *node.next);
}

float shifted(double v, double minimum) { return static_cast<float>(v - minimum); }

// The chain of a list being written out front to back: each node is
// released once passed (no second walk of the list), the chain behind it
// left as it is. Nodes of the pass still open are left to the pass.
class WrittenChain {
public:
    explicit WrittenChain(PathList& list)
        : node_(list.release()), release_(node_ != nullptr && !PassNodes::madeInOpenPass(node_))
    {
    }
    WrittenChain(const WrittenChain&) = delete;
    WrittenChain& operator=(const WrittenChain&) = delete;

    PathNode* node() const { return node_; }

    void advance()
    {
        PathNode* following = node_->next;
        prefetchAlong(node_, following);
        if (release_)
            delete node_;
        node_ = following;
    }

private:
    PathNode* node_;
    bool release_;
};

// Fills the table with `count` records, written in place by `write` (given
// the address of the next record), the list released before the unlock.
template <class Record, class Write>
std::int32_t fillRecords(SafeArray* table, PathList& list, std::size_t count, Write write)
{
    if (count > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        list.clear();
        return FERROVEC_E_ALLOCATE;
    }
    const auto n = static_cast<std::uint32_t>(count);
    const std::int32_t filled = fillTableWith(table, n, [&](unsigned char* data) {
        write([&data](const Record& record) {
            std::memcpy(data, &record, sizeof(Record));
            data += sizeof(Record);
        });
        list.clear();
    });
    list.clear();
    return filled < 0 ? filled : static_cast<std::int32_t>(n);
}

} // namespace

namespace {

// The walk of boundAndDropRepeats: `settle` is given each kept node once
// the nodes around it are final (the node after it kept, or none), in list
// order, the last one after the walk.
template <class Settle>
Bounds boundAndDrop(PathList& list, Settle settle)
{
    PathNode* kept = list.first();
    Bounds box{kept->x, kept->x, kept->y, kept->y};
    for (PathNode* node = kept->next; node != nullptr;) {
        prefetchAlong(kept, node);
        box.minX = plainMin(box.minX, node->x);
        box.maxX = plainMax(box.maxX, node->x);
        box.minY = plainMin(box.minY, node->y);
        box.maxY = plainMax(box.maxY, node->y);
        if (node->pathId == kept->pathId && samePlace(*node, *kept)) {
            node = list.erase(node);
        } else {
            settle(kept);
            kept = node;
            node = node->next;
        }
    }
    settle(kept);
    return box;
}

// A one-point path's node gets its pen-up copy; gives the copy, or the node.
PathNode* doubleIfAlone(PathList& list, PathNode* node)
{
    if (!alone(*node))
        return node;
    return list.insertAfter(node, node->x, node->y, negatedPathId(node->pathId), 0);
}

} // namespace

Bounds boundAndDropRepeats(PathList& list)
{
    return boundAndDrop(list, [](PathNode*) {});
}

void doubleLonePoints(PathList& list)
{
    for (PathNode* node = list.first(); node != nullptr; node = node->next)
        node = doubleIfAlone(list, node);
}

std::array<char16_t, 2> pathLabel(std::uint32_t t)
{
    const std::uint32_t u = t / 52;
    const std::uint32_t r = t - 52 * u;
    char16_t first = u'\x20';
    if (u >= 1 && u <= 26)
        first = static_cast<char16_t>(u'A' + (u - 1));
    else if (u > 26)
        first = static_cast<char16_t>((70 + u) % 256);
    const char16_t second = r < 26 ? static_cast<char16_t>(u'A' + r) : static_cast<char16_t>(u'a' + (r - 26));
    return {first, second};
}

std::int32_t writePointRecords(PathList& list, SafeArray* table, Bounds& bounds)
{
    // One walk drops the repeats, doubles the one-point paths and counts the
    // records: a node kept is final once the node after it is kept, and so
    // is its copy.
    std::size_t count = 0;
    bounds = boundAndDrop(list, [&](PathNode* node) {
        for (PathNode* last = doubleIfAlone(list, node);; node = node->next) {
            if (!standsForNothing(*node))
                ++count;
            if (node == last)
                break;
        }
    });
    return fillRecords<PointPLT>(table, list, count, [&](auto put) {
        std::uint32_t counter = 0;
        std::int32_t current = list.first()->pathId;
        auto label = pathLabel(counter);
        for (WrittenChain chain(list); chain.node() != nullptr; chain.advance()) {
            const PathNode& node = *chain.node();
            if (standsForNothing(node))
                continue;
            const bool penUp = node.pathId < 0;
            const std::int32_t pathId = penUp ? negatedPathId(node.pathId) : node.pathId;
            if (pathId != current)
                label = pathLabel(++counter);
            current = pathId;
            put(PointPLT{shifted(node.x, bounds.minX),
                         shifted(node.y, bounds.minY),
                         {u'P', penUp ? u'U' : u'D'},
                         {label[0], label[1]}});
        }
    });
}

std::int32_t writeSeqRecords(PathList& list, SafeArray* table, Bounds& bounds)
{
    std::size_t count = 0;
    bounds = boundAndDrop(list, [&count](PathNode*) { ++count; });
    return fillRecords<SeqPoint>(table, list, count, [&](auto put) {
        std::uint32_t counter = 0;
        std::int32_t current = list.first()->pathId;
        for (WrittenChain chain(list); chain.node() != nullptr; chain.advance()) {
            const PathNode& node = *chain.node();
            if (node.pathId != current)
                ++counter;
            current = node.pathId;
            put(SeqPoint{shifted(node.x, bounds.minX), shifted(node.y, bounds.minY), 0,
                         static_cast<std::uint16_t>(counter)});
        }
    });
}

} // namespace ferrovec
