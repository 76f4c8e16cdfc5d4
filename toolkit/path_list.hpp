// The working path list of the readers and passes: a doubly linked list of
// points, each node allocated and released on its own. Consecutive nodes
// with equal pathId form one path; a negative pathId marks a pen-up point.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ferrovec {

struct PathNode {
    double x = 0.0;
    double y = 0.0;
    std::int32_t pathId = 0;
    std::int32_t flag = 0; // 4: kept synchronisation point, 0: plain point
    PathNode* next = nullptr;
    PathNode* prev = nullptr;

    // Nodes come from blocks of many, kept per thread while any node of
    // the thread lives; when the last one goes, all but the newest block
    // return to the heap (a drawing's millions of points would otherwise be
    // millions of heap calls, and each call would fault its memory in anew). Under the sanitizers every node is a heap allocation of its
    // own, so that a node used after its release is still caught.
    static void* operator new(std::size_t size);
    static void operator delete(void* node) noexcept;
};

// While one is open, the nodes made on its thread come one after another
// from blocks kept for a pass, and releasing one of them costs nothing: a
// pass makes a curve, splits it and drops most of its pieces. Its blocks
// are taken again from their start when the next one opens, so every node
// made while it was open must be released or replaced by then (a node made
// after close() is an ordinary one). Under the sanitizers nothing changes.
class PassNodes {
public:
    PassNodes();
    PassNodes(const PassNodes&) = delete;
    PassNodes& operator=(const PassNodes&) = delete;
    ~PassNodes();
    void close() noexcept;
    // Once the nodes of the pass are all gone: a thread keeps no more
    // blocks than an ordinary pass needs.
    static void trim() noexcept;
    // Whether `node` was made while a pass that is still open was: then
    // releasing it costs nothing, and neither does leaving it unreleased.
    static bool madeInOpenPass(const PathNode* node) noexcept;
    // Room for `count` nodes one after another, made with placement new and
    // then released like every node of the pass; null when no pass is open,
    // its newest block has not that room left, or under the sanitizers.
    static void* takeRun(std::size_t count) noexcept;
};

// Trims the pass blocks of the thread (PassNodes::trim) when it goes: made
// before the pass it outlives, so that every node is gone by then.
struct TrimPassesAtEnd {
    TrimPassesAtEnd() = default;
    TrimPassesAtEnd(const TrimPassesAtEnd&) = delete;
    TrimPassesAtEnd& operator=(const TrimPassesAtEnd&) = delete;
    ~TrimPassesAtEnd() { PassNodes::trim(); }
};

// Owns its nodes and releases every one of them when it goes. Allocation
// failures throw std::bad_alloc; the exports turn that into a result code.
class PathList {
public:
    PathList() = default;
    PathList(const PathList&) = delete;
    PathList& operator=(const PathList&) = delete;
    ~PathList() { clear(); }

    PathNode* first() const { return head_; }
    PathNode* last() const { return tail_; }
    bool empty() const { return head_ == nullptr; }

    PathNode* append(double x, double y, std::int32_t pathId, std::int32_t flag = 0);
    PathNode* insertAfter(PathNode* node, double x, double y, std::int32_t pathId, std::int32_t flag = 0);
    // Unlinks and releases `node`; gives the node that followed it.
    PathNode* erase(PathNode* node);
    void clear();

    // Hands the nodes over as a chain (first node returned, null when
    // empty); the list is empty afterwards and releases none of them.
    PathNode* release();
    // Links a node that belongs to no list in at the end; the list owns it.
    void adopt(PathNode* node);
    // Links a chain that belongs to no list in at the end, as it is: from
    // `first` (no node before it) along next to `last` (none after it),
    // each node's prev the node before it. The list owns its nodes.
    void adoptChain(PathNode* first, PathNode* last);

private:
    PathNode* head_ = nullptr;
    PathNode* tail_ = nullptr;
};

// For a walk along a list whose nodes lie one after another in memory, as
// the nodes of a pass or a curve are made: the node a few steps further on,
// in the direction the walk goes, is asked into the cache ahead of time.
// Only a hint: it never faults and changes nothing when the guess is wrong.
inline void prefetchAlong(const PathNode* node, const PathNode* next)
{
    // In unsigned arithmetic, which wraps: the step may go either way, and
    // a null `next` gives some address that is never read.
    constexpr std::uintptr_t kStepsAhead = 8;
    const auto from = reinterpret_cast<std::uintptr_t>(next);
    const std::uintptr_t step = from - reinterpret_cast<std::uintptr_t>(node);
    __builtin_prefetch(reinterpret_cast<const void*>(from + kStepsAhead * step));
}

// -v with two's-complement wrap-around: the negated pathId of a pen-up copy.
inline std::int32_t negatedPathId(std::int32_t v)
{
    return static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(v));
}

} // namespace ferrovec
