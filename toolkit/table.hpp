// The library's side of a caller's table: checking the descriptor, locking
// its data for the length of a call, and filling it with new records.
#pragma once

#include "toolkit/ferrovec_abi.h"

#include <cstdint>
#include <cstring>

namespace ferrovec {

// The caller's descriptor when it is usable for records of `recordSize`
// bytes: present, one dimension, that record size and a size that fits the
// address space; null otherwise.
SafeArray* usableTable(SafeArray* const* table, std::uint32_t recordSize);

// Holds the lock of SafeArrayAccessData until it goes.
class TableLock {
public:
    explicit TableLock(SafeArray* table);
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;
    ~TableLock();

    bool locked() const { return locked_; }
    std::uint32_t count() const { return table_->cElements; }

    template <class Record>
    Record at(std::size_t index) const
    {
        Record record;
        std::memcpy(&record, static_cast<const unsigned char*>(data_) + index * sizeof(Record), sizeof(Record));
        return record;
    }

    template <class Record>
    void put(std::size_t index, const Record& record) const
    {
        std::memcpy(static_cast<unsigned char*>(data_) + index * sizeof(Record), &record, sizeof(Record));
    }

private:
    SafeArray* table_;
    void* data_ = nullptr;
    bool locked_ = false;
};

// A block of many megabytes about to be written from end to end is asked
// to be backed by huge pages: a few faults instead of one every 4 KiB (only
// advice; the block's contents and its release stay as they are).
void adviseLargeBlock(void* data, std::size_t bytes) noexcept;

// Replaces the table's data by `count` records of `recordSize` bytes:
// release the old block (FERROVEC_E_RELEASE), store the count, allocate
// (FERROVEC_E_ALLOCATE), lock (FERROVEC_E_LOCK), let `write` fill the
// block (given its address), unlock. 0 when done.
template <class Write>
std::int32_t fillTableWith(SafeArray* table, std::uint32_t count, Write write)
{
    if (SafeArrayDestroyData(table) != SAFEARRAY_OK)
        return FERROVEC_E_RELEASE;
    table->cElements = count;
    if (SafeArrayAllocData(table) != SAFEARRAY_OK)
        return FERROVEC_E_ALLOCATE;
    const TableLock lock(table);
    if (!lock.locked())
        return FERROVEC_E_LOCK;
    adviseLargeBlock(table->pvData, static_cast<std::size_t>(count) * table->cbElements);
    write(static_cast<unsigned char*>(table->pvData));
    return 0;
}

// The same with the records copied from `records`.
std::int32_t fillTable(SafeArray* table, const void* records, std::uint32_t count, std::uint32_t recordSize);

} // namespace ferrovec
