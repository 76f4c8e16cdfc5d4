// Any bytes as a coordinate file: the reader and both output steps neither
// crash nor leak, every coordinate handed out is finite and shifted to a
// minimum of 0, the count equals the records, and a title stays inside the
// caller's buffer.
#include "tests/toolkit/fuzz_support.hpp"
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
    const std::int32_t read = ferrovec::fuzz::readAsFile(
        data, size, [&](std::FILE* file) { return ferrovec::ReadDatStream(file, list, comment); });
    if (read != (list.empty() ? 0 : 1))
        std::abort();
}

using ferrovec::fuzz::emptyTable;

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
    ferrovec::fuzz::checkShiftedRecords<PointPLT>(table, ferrovec::writePointRecords(points, &table, box));
    SafeArrayDestroyData(&table);

    SafeArray seqTable = emptyTable(sizeof(SeqPoint));
    ferrovec::fuzz::checkShiftedRecords<SeqPoint>(seqTable, ferrovec::writeSeqRecords(seqs, &seqTable, box));
    SafeArrayDestroyData(&seqTable);
    return 0;
}
