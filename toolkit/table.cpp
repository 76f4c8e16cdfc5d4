#include "toolkit/table.hpp"

namespace ferrovec {

SafeArray* usableTable(SafeArray* const* table, std::uint32_t recordSize)
{
    if (table == nullptr || *table == nullptr)
        return nullptr;
    SafeArray* descriptor = *table;
    int fits = 0;
    (void)SafeArrayDataSize(descriptor, &fits);
    if (descriptor->cDims != 1 || descriptor->cbElements != recordSize || !fits)
        return nullptr;
    return descriptor;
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
        if (count != 0)
            std::memcpy(data, records, static_cast<std::size_t>(count) * recordSize);
    });
}

} // namespace ferrovec
