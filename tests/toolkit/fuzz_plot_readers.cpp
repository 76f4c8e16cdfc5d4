// Any bytes as a plotter, drill and page-description file: each reader, the
// path organisation and both output steps neither crash nor leak nor read
// past their buffers, every coordinate handed out is finite and shifted to
// a minimum of 0, the counts equal the records, and the cleaning and
// smoothing exports take the records that came out.
#include "tests/toolkit/fuzz_support.hpp"
#include "toolkit/drill_reader.hpp"
#include "toolkit/eps_reader.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/hpgl_reader.hpp"
#include "toolkit/path_organisation.hpp"
#include "toolkit/point_output.hpp"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using StreamReader = std::int32_t (*)(std::FILE*, ferrovec::PathList&);
using ferrovec::fuzz::checkFilled;
using ferrovec::fuzz::emptyTable;

void readStream(const std::uint8_t* data, std::size_t size, StreamReader read, ferrovec::PathList& list)
{
    if (ferrovec::fuzz::readAsFile(data, size, [&](std::FILE* file) { return read(file, list); })
        != (list.empty() ? 0 : 1))
        std::abort();
}

// Organisation and both output steps; then the sequence operations on the
// 16-byte records (small tables only: the cleaning grows with the square).
void output(ferrovec::PathList& points, const std::uint8_t* data, std::size_t size, StreamReader read)
{
    if (points.empty())
        return;
    ferrovec::OrganizePaths(points);
    ferrovec::Bounds box;
    SafeArray table = emptyTable(sizeof(PointPLT));
    ferrovec::fuzz::checkShiftedRecords<PointPLT>(table, ferrovec::writePointRecords(points, &table, box));
    SafeArray* ref = &table;
    if (table.cElements <= 2000) {
        const float tolerance = size > 0 ? static_cast<float>(data[0]) / 50.0f : 0.1f;
        SafeArray copy = emptyTable(sizeof(PointPLT));
        copy.cElements = table.cElements;
        if (SafeArrayAllocData(&copy) != SAFEARRAY_OK)
            std::abort();
        for (std::uint32_t i = 0; i < table.cElements; ++i)
            static_cast<PointPLT*>(copy.pvData)[i] = static_cast<const PointPLT*>(table.pvData)[i];
        SafeArray* copyRef = &copy;
        checkFilled(table, NettoyageFichier(&ref, &tolerance));
        const std::int32_t kept = NettoyageSynchro(&copyRef, &tolerance);
        if (kept < 0 || static_cast<std::uint32_t>(kept) > copy.cElements || copy.cLocks != 0)
            std::abort();
        SafeArrayDestroyData(&copy);
        const std::int32_t smoothed = LissageSequence(&ref);
        if (smoothed != FERROVEC_E_TOO_FEW)
            checkFilled(table, smoothed);
    }
    SafeArrayDestroyData(&table);

    if (read == nullptr)
        return;
    ferrovec::PathList seqs;
    readStream(data, size, read, seqs);
    ferrovec::OrganizePaths(seqs);
    SafeArray seqTable = emptyTable(sizeof(SeqPoint));
    ferrovec::fuzz::checkShiftedRecords<SeqPoint>(seqTable, ferrovec::writeSeqRecords(seqs, &seqTable, box));
    SafeArrayDestroyData(&seqTable);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The plotter reader scans the bytes exactly as read, no zero added.
    std::vector<char> text(data, data + size);
    ferrovec::PathList plotted;
    if (ferrovec::ReadHpglText(text.data(), text.size(), plotted) != (plotted.empty() ? 0 : 1))
        std::abort();
    output(plotted, data, size, nullptr);

    ferrovec::PathList drilled;
    readStream(data, size, &ferrovec::ReadDrillStream, drilled);
    output(drilled, data, size, &ferrovec::ReadDrillStream);

    ferrovec::PathList page;
    readStream(data, size, &ferrovec::ReadEpsStream, page);
    output(page, data, size, &ferrovec::ReadEpsStream);
    return 0;
}
