// Any bytes as a coordinate file: the reader and both output steps neither
// crash nor leak, every coordinate handed out is finite and shifted to a
// minimum of 0, the count equals the records, and a title stays inside the
// caller's buffer.
#include "toolkit/dat_reader.hpp"
#include "toolkit/point_output.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void readInto(const std::uint8_t* data, std::size_t size, ferrovec::PathList& list, char* comment)
{
    // fmemopen refuses an empty buffer; an empty file reads nothing anyway.
    std::vector<std::uint8_t> copy(data, data + size);
    copy.push_back(0);
    std::FILE* file = fmemopen(copy.data(), size == 0 ? 1 : size, "rb");
    if (file == nullptr)
        std::abort();
    if (size == 0)
        std::fgetc(file);
    const std::int32_t read = ferrovec::ReadDatStream(file, list, comment);
    std::fclose(file);
    if (read != (list.empty() ? 0 : 1))
        std::abort();
}

template <class Record>
void checkTable(const SafeArray& table, std::int32_t result)
{
    if (result < 0 || static_cast<std::uint32_t>(result) != table.cElements || table.cLocks != 0)
        std::abort();
    const auto* records = static_cast<const Record*>(table.pvData);
    for (std::uint32_t i = 0; i < table.cElements; ++i)
        if (!std::isfinite(records[i].X) || !std::isfinite(records[i].Y) || records[i].X < 0 || records[i].Y < 0)
            std::abort();
}

SafeArray emptyTable(std::uint32_t recordSize)
{
    SafeArray t{};
    t.cDims = 1;
    t.cbElements = recordSize;
    return t;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<char> comment(1024, '\0');
    std::memset(comment.data(), ' ', 255);
    ferrovec::PathList points;
    readInto(data, size, points, comment.data());
    if (std::memchr(comment.data(), '\0', 255) == nullptr && comment[255] != '\0')
        std::abort(); // a title longer than its room
    if (points.empty())
        return 0;

    ferrovec::PathList seqs;
    readInto(data, size, seqs, nullptr);

    ferrovec::Bounds box;
    SafeArray table = emptyTable(sizeof(PointPLT));
    checkTable<PointPLT>(table, ferrovec::writePointRecords(points, &table, box));
    SafeArrayDestroyData(&table);

    SafeArray seqTable = emptyTable(sizeof(SeqPoint));
    checkTable<SeqPoint>(seqTable, ferrovec::writeSeqRecords(seqs, &seqTable, box));
    SafeArrayDestroyData(&seqTable);
    return 0;
}
