#include "toolkit/path_store.hpp"

namespace ferrovec {

PathStore::~PathStore()
{
    for (PathRecord& record : records_)
        freeNodes(record);
}

PathRecord& PathStore::make() { return records_.emplace_back(); }

void PathStore::freeNodes(PathRecord& path)
{
    for (PathNode* node = path.first; node != nullptr;) {
        PathNode* following = node->next;
        delete node;
        node = following;
    }
    path.first = path.last = nullptr;
}

void PathStore::freeChain(PathRecord* first)
{
    for (PathRecord* path = first; path != nullptr; path = path->next)
        freeNodes(*path);
}

PathNode* appendNode(PathRecord& path, double x, double y, std::int32_t pathId, std::int32_t flag)
{
    auto* node = new PathNode{x, y, pathId, flag, nullptr, path.last};
    if (path.last != nullptr)
        path.last->next = node;
    else
        path.first = node;
    path.last = node;
    return node;
}

} // namespace ferrovec
