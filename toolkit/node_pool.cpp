// The blocks that PathNode allocations come from (see path_list.hpp).
#include "toolkit/path_list.hpp"

#include <cstdlib>
#include <new>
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

class NodePool {
public:
    NodePool() = default;
    NodePool(const NodePool&) = delete;
    NodePool& operator=(const NodePool&) = delete;
    ~NodePool() { releaseBlocks(); }

    void* take()
    {
        if (free_ == nullptr)
            grow();
        Slot* slot = free_;
        free_ = slot->nextFree;
        ++live_;
        return slot;
    }

    void give(void* node) noexcept
    {
        auto* slot = static_cast<Slot*>(node);
        slot->nextFree = free_;
        free_ = slot;
        if (--live_ == 0)
            releaseBlocks();
    }

private:
    static constexpr std::size_t kBlockNodes = 1024;

    void grow()
    {
        blocks_.reserve(blocks_.size() + 1);
        auto* block = static_cast<Slot*>(std::malloc(sizeof(Slot) * kBlockNodes));
        if (block == nullptr)
            throw std::bad_alloc();
        blocks_.push_back(block);
        for (std::size_t i = kBlockNodes; i-- > 0;) {
            block[i].nextFree = free_;
            free_ = &block[i];
        }
    }

    void releaseBlocks() noexcept
    {
        for (Slot* block : blocks_)
            std::free(block);
        std::vector<Slot*>().swap(blocks_);
        free_ = nullptr;
    }

    std::vector<Slot*> blocks_;
    Slot* free_ = nullptr;
    std::size_t live_ = 0;
};

NodePool& pool()
{
    thread_local NodePool instance;
    return instance;
}

} // namespace

void* PathNode::operator new(std::size_t size)
{
    if (!kPooled)
        return ::operator new(size);
    return pool().take();
}

void PathNode::operator delete(void* node) noexcept
{
    if (node == nullptr)
        return;
    if (!kPooled)
        ::operator delete(node);
    else
        pool().give(node);
}

} // namespace ferrovec
