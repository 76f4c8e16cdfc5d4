// Owner of the path records and nodes of one offset or ordering call: every
// record made here, and every node still reachable from a record's first
// node, is released when the store goes, on success and after a failure
// alike. A record whose nodes were handed on (emitted, or joined into
// another path) holds none.
#pragma once

#include "toolkit/path_record.hpp"

#include <cstddef>
#include <memory>
#include <vector>

namespace ferrovec {

class PathStore {
public:
    PathStore() = default;
    PathStore(const PathStore&) = delete;
    PathStore& operator=(const PathStore&) = delete;
    ~PathStore();

    // A new record, in no chain, without nodes: one given back if there is
    // one, else one never used.
    PathRecord& make();

    // Releases the nodes of `path`, a record of this store in no chain, and
    // takes the record back for a later make(): a pass that drops most of
    // its many pieces reuses their records instead of growing the store.
    void giveBack(PathRecord& path);

    // Releases the nodes of `path`, from its first node along next.
    static void freeNodes(PathRecord& path);

    // Releases the nodes of every record of the chain that starts at `first`.
    static void freeChain(PathRecord* first);

private:
    // Records in blocks that never move, each twice the one before (up to a
    // bound): one allocation for many records, the records of one pass near
    // each other.
    struct Block {
        std::unique_ptr<PathRecord[]> records;
        std::size_t size;
    };
    std::vector<Block> blocks_;
    std::size_t lastUsed_ = 0;    // records made of the newest block
    PathRecord* given_ = nullptr; // records given back, linked by next
};

// Puts `node`, whose prev is the path's last node, after it (or makes it
// the first).
inline PathNode* linkAtEnd(PathRecord& path, PathNode* node)
{
    if (path.last != nullptr)
        path.last->next = node;
    else
        path.first = node;
    path.last = node;
    return node;
}

// Appends a new node after the path's last node (or makes it the first).
inline PathNode* appendNode(PathRecord& path, double x, double y, std::int32_t pathId, std::int32_t flag)
{
    return linkAtEnd(path, new PathNode{x, y, pathId, flag, nullptr, path.last});
}

} // namespace ferrovec
