/*
 * Links, unlinks and hands over nodes so that head_ and tail_ are null together, and a null prev
 * or next marks the list's end on that side.
 */
#include "toolkit/path_list.hpp"

namespace ferrovec {

PathNode* PathList::append(double x, double y, std::int32_t pathId, std::int32_t flag)
{
    if (tail_ != nullptr)
        return insertAfter(tail_, x, y, pathId, flag);
    head_ = tail_ = new PathNode{x, y, pathId, flag, nullptr, nullptr};
    return head_;
}

PathNode* PathList::insertAfter(PathNode* node, double x, double y, std::int32_t pathId, std::int32_t flag)
{
    auto* added = new PathNode{x, y, pathId, flag, node->next, node};
    if (node->next != nullptr)
        node->next->prev = added;
    else
        tail_ = added;
    // Comes last, since the steps above still read the old successor.
    node->next = added;
    return added;
}

PathNode* PathList::erase(PathNode* node)
{
    PathNode* following = node->next;
    if (node->prev != nullptr)
        node->prev->next = following;
    else
        head_ = following;
    if (following != nullptr)
        following->prev = node->prev;
    else
        tail_ = node->prev;
    delete node;
    return following;
}

PathNode* PathList::release()
{
    PathNode* chain = head_;
    // Without this the destructor's clear() would delete the nodes handed over.
    head_ = tail_ = nullptr;
    return chain;
}

void PathList::adopt(PathNode* node)
{
    // A stale next would lead walks past tail_; prev needs no reset, as adoptChain sets it.
    node->next = nullptr;
    adoptChain(node, node);
}

void PathList::adoptChain(PathNode* first, PathNode* last)
{
    first->prev = tail_;
    if (tail_ != nullptr)
        tail_->next = first;
    else
        head_ = first;
    tail_ = last;
}

void PathList::clear()
{
    while (head_ != nullptr) {
        PathNode* following = head_->next;
        delete head_;
        head_ = following;
    }
    // append() tests tail_, so a stale one would link onto a deleted node.
    tail_ = nullptr;
}

} // namespace ferrovec
