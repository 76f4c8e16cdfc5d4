/*
 * Checks a caller's array descriptor, holds the lock on its data for a scope, and refills it with
 * records. A table is vetted by usableTable first; fillTable then hands a copying callback to
 * fillTableWith, which runs it while a TableLock is held.
 */
#include "toolkit/table.hpp"

#include <cstdint>
#include <sys/mman.h>

namespace ferrovec {

SafeArray* usableTable(SafeArray* const* table, std::uint32_t recordSize)
{
    if (table == nullptr || *table == nullptr)
        return nullptr;
    SafeArray* descriptor = *table;
    // Starts at 0, so a size call that leaves it untouched counts as not fitting.
    int fits = 0;
    (void)SafeArrayDataSize(descriptor, &fits);
    if (descriptor->cDims != 1 || descriptor->cbElements != recordSize || !fits)
        return nullptr;
    return descriptor;
}

void adviseLargeBlock(void* data, std::size_t bytes) noexcept
{
    constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;
    if (data == nullptr || bytes < 2 * kHugePage)
        return;
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    // The start is rounded up and the end down, leaving whole 2 MiB pages inside the block: 5 MiB
    // starting at 1 MiB gives the range 2 to 6 MiB.
    const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (start + bytes) & ~(kHugePage - 1);
    if (end > first)
        (void)madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
}

TableLock::TableLock(SafeArray* table) : table_(table)
{
    locked_ = SafeArrayAccessData(table_, &data_) == SAFEARRAY_OK;
}

TableLock::~TableLock()
{
    if (locked_)
        (void)SafeArrayUnaccessData(table_);
}

std::int32_t fillTable(SafeArray* table, const void* records, std::uint32_t count, std::uint32_t recordSize)
{
    return fillTableWith(table, count, [&](unsigned char* data) {
        // memcpy may not be given a null pointer even for zero bytes, so an empty fill may come
        // with null records.
        if (count != 0)
            std::memcpy(data, records, static_cast<std::size_t>(count) * recordSize);
    });
}

} // namespace ferrovec
