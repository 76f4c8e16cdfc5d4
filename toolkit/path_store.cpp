/*
 * Hands out path records from blocks that double from 16 up to 4096 records and stay until the
 * store is destroyed, so a record's address never changes. make() reuses returned records before
 * it takes an unused one from the last block.
 */
#include "toolkit/path_store.hpp"

#include <algorithm>

namespace ferrovec {

namespace {
constexpr std::size_t kFirstBlockRecords = 16;
constexpr std::size_t kLargestBlockRecords = 4096;
} // namespace

PathStore::~PathStore()
{
    // A record not made yet holds no nodes.
    for (Block& block : blocks_)
        for (std::size_t i = 0; i < block.size; ++i)
            freeNodes(block.records[i]);
}

PathRecord& PathStore::make()
{
    if (given_ != nullptr) {
        PathRecord& record = *given_;
        given_ = record.next;
        record = PathRecord{};
        return record;
    }
    if (blocks_.empty() || lastUsed_ == blocks_.back().size) {
        const std::size_t size =
            blocks_.empty() ? kFirstBlockRecords : std::min(kLargestBlockRecords, 2 * blocks_.back().size);
        blocks_.reserve(blocks_.size() + 1);
        blocks_.push_back({std::make_unique<PathRecord[]>(size), size});
        lastUsed_ = 0;
    }
    return blocks_.back().records[lastUsed_++];
}

void PathStore::freeNodes(PathRecord& path)
{
    for (PathNode* node = path.first; node != nullptr;) {
        PathNode* following = node->next;
        delete node;
        node = following;
    }
    // Cleared because the destructor visits every record again, returned ones included.
    path.first = path.last = nullptr;
}

// The record must have left its chain already: its next now links the returned records.
void PathStore::giveBack(PathRecord& path)
{
    freeNodes(path);
    path.next = given_;
    given_ = &path;
}

// Releases nodes only; the records stay linked and are not reused.
void PathStore::freeChain(PathRecord* first)
{
    for (PathRecord* path = first; path != nullptr; path = path->next)
        freeNodes(*path);
}

} // namespace ferrovec
