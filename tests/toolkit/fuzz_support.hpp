// What the reader fuzzers share: the input as an open file, and the checks
// of a table an output step or an export filled.
#pragma once

#include "toolkit/ferrovec_abi.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ferrovec::fuzz {

// Runs `read` on the bytes as an open file and gives its result.
template <class Read>
std::int32_t readAsFile(const std::uint8_t* data, std::size_t size, Read&& read)
{
    // fmemopen refuses an empty buffer; an empty file reads nothing anyway.
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* file = fmemopen(copy.data(), size == 0 ? 1 : size, "rb");
    if (file == nullptr)
        std::abort();
    if (size == 0)
        std::fgetc(file);
    const std::int32_t result = read(file);
    std::fclose(file);
    return result;
}

inline SafeArray emptyTable(std::uint32_t recordSize)
{
    SafeArray t{};
    t.cDims = 1;
    t.cbElements = recordSize;
    return t;
}

// A successful fill: the count is the result, the table unlocked.
inline void checkFilled(const SafeArray& table, std::int32_t result)
{
    if (result < 0 || static_cast<std::uint32_t>(result) != table.cElements || table.cLocks != 0)
        std::abort();
}

// A reading entry point's fill: as above, and every coordinate finite and
// shifted to a minimum of 0.
template <class Record>
void checkShiftedRecords(const SafeArray& table, std::int32_t result)
{
    checkFilled(table, result);
    const auto* records = static_cast<const Record*>(table.pvData);
    for (std::uint32_t i = 0; i < table.cElements; ++i)
        if (!std::isfinite(records[i].X) || !std::isfinite(records[i].Y) || records[i].X < 0 || records[i].Y < 0)
            std::abort();
}

} // namespace ferrovec::fuzz
