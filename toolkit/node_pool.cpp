// The blocks that PathNode allocations come from (see path_list.hpp).
#include "toolkit/path_list.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace ferrovec {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

union Slot {
    Slot* nextFree;
    alignas(PathNode) unsigned char node[sizeof(PathNode)];
};

// A block of slots: small ones from the heap, large ones mapped on their own
// on huge-page boundaries with huge pages asked for (a drawing's millions
// of points would otherwise fault in page by page).
struct Block {
    Slot* slots;
    std::size_t bytes;
    bool mapped;
};

constexpr std::size_t kHugePage = std::size_t{2} << 20;

Block allocateBlock(std::size_t nodes)
{
    const std::size_t bytes = sizeof(Slot) * nodes;
    if (bytes >= kHugePage) {
        // Mapped with a huge page of room, trimmed to a huge-page boundary.
        const std::size_t room = bytes + kHugePage;
        void* mapped = mmap(nullptr, room, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped != MAP_FAILED) {
            const auto start = reinterpret_cast<std::uintptr_t>(mapped);
            const std::uintptr_t aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
            if (aligned > start)
                munmap(mapped, aligned - start);
            const std::size_t tail = start + room - (aligned + bytes);
            if (tail > 0)
                munmap(reinterpret_cast<void*>(aligned + bytes), tail);
            auto* base = reinterpret_cast<void*>(aligned);
            madvise(base, bytes, MADV_HUGEPAGE); // only advice: without huge pages all still works
            return {static_cast<Slot*>(base), bytes, true};
        }
    }
    auto* slots = static_cast<Slot*>(std::malloc(bytes));
    if (slots == nullptr)
        throw std::bad_alloc();
    return {slots, bytes, false};
}

void releaseBlock(const Block& block) noexcept
{
    if (block.mapped)
        munmap(block.slots, block.bytes);
    else
        std::free(block.slots);
}

// A new block of `nodes` slots, put last in `blocks`.
Block appendBlock(std::vector<Block>& blocks, std::size_t nodes)
{
    blocks.reserve(blocks.size() + 1);
    const Block block = allocateBlock(nodes);
    blocks.push_back(block);
    return block;
}

// Gives every block back, and the list's own memory.
void releaseAll(std::vector<Block>& blocks) noexcept
{
    for (const Block& block : blocks)
        releaseBlock(block);
    std::vector<Block>().swap(blocks);
}

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() { releaseBlocks(); }

    // A released slot if there is one, else the next unused slot of the
    // newest block.
    void* take()
    {
        Slot* slot = free_;
        if (slot != nullptr) {
            free_ = slot->nextFree;
        } else {
            if (unused_ == end_)
                grow();
            slot = unused_++;
        }
        ++live_;
        return slot;
    }

    void give(void* node) noexcept
    {
        auto* slot = static_cast<Slot*>(node);
        slot->nextFree = free_;
        free_ = slot;
        if (--live_ == 0) {
            if (blocks_.back().bytes <= kLargestKeptBytes)
                keepNewestBlock();
            else
                releaseBlocks();
        }
    }

private:
    // Blocks double from the first size to the largest: a small file takes
    // one small block, a large drawing a few large ones.
    static constexpr std::size_t kFirstBlockNodes = 1024;
    static constexpr std::size_t kLargestBlockNodes = std::size_t{1} << 20;
    // A thread keeps at most this much between calls: what an ordinary
    // drawing needs, not what the largest one left behind.
    static constexpr std::size_t kLargestKeptBytes = std::size_t{4} << 20;

    void grow()
    {
        const std::size_t nodes = blocks_.empty()
            ? kFirstBlockNodes
            : std::min(kLargestBlockNodes, 2 * (blocks_.back().bytes / sizeof(Slot)));
        const Block block = appendBlock(blocks_, nodes);
        unused_ = block.slots;
        end_ = block.slots + nodes;
    }

    // With no node left, the newest (largest) block stays for the next
    // call of this thread, its pages already faulted in; the rest go back.
    // A block larger than kLargestKeptBytes goes back with the others.
    void keepNewestBlock() noexcept
    {
        const Block kept = blocks_.back();
        blocks_.pop_back();
        for (const Block& block : blocks_)
            releaseBlock(block);
        blocks_.clear();
        blocks_.push_back(kept); // within the capacity kept by clear(): cannot throw
        free_ = nullptr;
        unused_ = kept.slots;
        end_ = kept.slots + kept.bytes / sizeof(Slot);
    }

    void releaseBlocks() noexcept
    {
        releaseAll(blocks_);
        free_ = nullptr;
        unused_ = end_ = nullptr;
    }

    std::vector<Block> blocks_;
    Slot* free_ = nullptr;
    Slot* unused_ = nullptr; // the newest block's slots never taken: unused_ .. end_
    Slot* end_ = nullptr;
    std::size_t live_ = 0;
};

NodePool& pool()
{
    thread_local NodePool instance;
    return instance;
}

// The slots of the nodes made while a pass is open: taken one after another
// from the start of the pass's block each time a pass opens, never given
// back one by one. A pass makes a curve, splits it and drops most of its
// pieces; its nodes lie in the order they were made, in memory that the
// pass before warmed, and releasing a node costs nothing.
class PassArena {
public:
    PassArena() = default;
    PassArena(const PassArena&) = delete;
    PassArena& operator=(const PassArena&) = delete;
    ~PassArena() { release(); }

    bool open() const { return open_; }

    // Starts a pass: every node of the last one is gone. The blocks of a
    // pass that outgrew its first block become one block of their size.
    void start()
    {
        if (blocks_.size() > 1) {
            std::size_t nodes = 0;
            for (const Block& block : blocks_)
                nodes += block.bytes / sizeof(Slot);
            release();
            add(nodes);
        }
        if (!blocks_.empty()) {
            next_ = blocks_.back().slots;
            end_ = next_ + blocks_.back().bytes / sizeof(Slot);
        }
        open_ = true;
    }

    void stop() noexcept { open_ = false; }

    void* take()
    {
        if (next_ == end_)
            add(blocks_.empty() ? kFirstNodes : 2 * (blocks_.back().bytes / sizeof(Slot)));
        return next_++;
    }

    // `count` slots one after another from the newest block, or null when
    // it has not that many left.
    void* takeRun(std::size_t count) noexcept
    {
        if (static_cast<std::size_t>(end_ - next_) < count)
            return nullptr;
        Slot* run = next_;
        next_ += count;
        return run;
    }

    // Whether `node` lies in a block of the pass.
    bool holds(const void* node) const noexcept
    {
        for (const Block& block : blocks_)
            if (node >= static_cast<const void*>(block.slots)
                && node < static_cast<const void*>(block.slots + block.bytes / sizeof(Slot)))
                return true;
        return false;
    }

    // After a pass whose nodes are all gone: a thread keeps no more than
    // an ordinary pass needs.
    void trim() noexcept
    {
        std::size_t bytes = 0;
        for (const Block& block : blocks_)
            bytes += block.bytes;
        if (bytes > kLargestKeptBytes)
            release();
    }

private:
    static constexpr std::size_t kFirstNodes = 4096;
    static constexpr std::size_t kLargestKeptBytes = std::size_t{8} << 20;

    void add(std::size_t nodes)
    {
        const Block block = appendBlock(blocks_, nodes);
        next_ = block.slots;
        end_ = block.slots + nodes;
    }

    void release() noexcept
    {
        releaseAll(blocks_);
        next_ = end_ = nullptr;
    }

    std::vector<Block> blocks_; // the newest last
    Slot* next_ = nullptr;
    Slot* end_ = nullptr;
    bool open_ = false;
};

PassArena& arena()
{
    thread_local PassArena instance;
    return instance;
}

} // namespace

void* PathNode::operator new(std::size_t size)
{
    if (!kPooled)
        return ::operator new(size);
    PassArena& pass = arena();
    if (pass.open())
        return pass.take();
    return pool().take();
}

void PathNode::operator delete(void* node) noexcept
{
    if (node == nullptr)
        return;
    if (!kPooled)
        ::operator delete(node);
    else if (!arena().holds(node))
        pool().give(node);
}

PassNodes::PassNodes()
{
    if (kPooled)
        arena().start();
}

PassNodes::~PassNodes() { close(); }

void PassNodes::close() noexcept
{
    if (kPooled)
        arena().stop();
}

void* PassNodes::takeRun(std::size_t count) noexcept
{
    static_assert(sizeof(Slot) == sizeof(PathNode), "a run of slots is an array of nodes");
    if (!kPooled)
        return nullptr;
    PassArena& pass = arena();
    return pass.open() ? pass.takeRun(count) : nullptr;
}

bool PassNodes::madeInOpenPass(const PathNode* node) noexcept
{
    if (!kPooled)
        return false;
    const PassArena& pass = arena();
    return pass.open() && pass.holds(node);
}

void PassNodes::trim() noexcept
{
    if (kPooled)
        arena().trim();
}

} // namespace ferrovec
