// LireFichier and File2Seq: choose a reader by the file's extension, let it
// build the working path list, order the paths, and hand the points out as
// records in the caller's table with the bounding box.
#include "toolkit/dat_reader.hpp"
#include "toolkit/drill_reader.hpp"
#include "toolkit/dxf_reader.hpp"
#include "toolkit/eps_reader.hpp"
#include "toolkit/export_guard.hpp"
#include "toolkit/extension.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/hpgl_reader.hpp"
#include "toolkit/path_list.hpp"
#include "toolkit/path_organisation.hpp"
#include "toolkit/point_output.hpp"
#include "toolkit/table.hpp"

#include <string_view>

namespace ferrovec {

namespace {

using Reader = std::int32_t (*)(const char* fileName, PathList& list, char* comment);

struct ReaderEntry {
    std::string_view extension;
    Reader read; // null: a format this build does not read
};

// In the order the extensions are tried.
constexpr ReaderEntry kReaders[] = {
    {".dat", &ReadDat},   {".dxf", &ReadDxf},   {".plt", &ReadHpgl},  {".prn", &ReadHpgl},
    {".hpgl", &ReadHpgl}, {".drd", &ReadDrill}, {".drl", &ReadDrill}, {".eps", &ReadEps},
};

using OutputStep = std::int32_t (*)(PathList& list, SafeArray* table, Bounds& bounds);

std::int32_t readInto(SafeArray* const* table, std::uint32_t recordSize, OutputStep output, const char* const* fileName,
                      float* xMin, float* xMax, float* yMin, float* yMax, char* const* comment)
{
    const char* name = fileName != nullptr ? *fileName : nullptr;
    const std::string_view extension = extensionOf(name);
    if (isExtension(extension, ".svg"))
        return FERROVEC_E_SVG;
    const ReaderEntry* entry = nullptr;
    for (const ReaderEntry& candidate : kReaders)
        if (isExtension(extension, candidate.extension)) {
            entry = &candidate;
            break;
        }
    if (entry == nullptr || entry->read == nullptr)
        return FERROVEC_E_EXTENSION;

    SafeArray* descriptor = usableTable(table, recordSize);
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;

    // Every node of the read comes from one pass, open until the records
    // are written: a drawing's millions of nodes are taken one after
    // another, and none is released on its own. The list and its nodes go
    // before the pass closes and its blocks are trimmed.
    const TrimPassesAtEnd trimAtEnd;
    const PassNodes pass;
    PathList list;
    const std::int32_t read = entry->read(name, list, comment != nullptr ? *comment : nullptr);
    if (read < 0)
        return read;
    if (read == 0 || list.empty())
        return FERROVEC_E_NOTHING;
    if (entry->read != &ReadDat)
        OrganizePaths(list);

    Bounds box;
    const std::int32_t written = output(list, descriptor, box);
    if (written < 0)
        return written;
    const auto store = [](float* out, double v) {
        if (out != nullptr)
            *out = static_cast<float>(v);
    };
    store(xMin, 0.0);
    store(xMax, box.maxX - box.minX);
    store(yMin, 0.0);
    store(yMax, box.maxY - box.minY);
    return written;
}

} // namespace

} // namespace ferrovec

using ferrovec::guarded;

extern "C" FERROVEC_API std::int32_t LireFichier(SafeArray* const* table, const char* const* fileName, float* xMin,
                                                 float* xMax, float* yMin, float* yMax, char* const* comment)
{
    return guarded([&] {
        return ferrovec::readInto(table, sizeof(PointPLT), &ferrovec::writePointRecords, fileName, xMin, xMax, yMin,
                                  yMax, comment);
    });
}

extern "C" FERROVEC_API std::int32_t File2Seq(SafeArray* const* table, const char* const* fileName, float* xMin,
                                              float* xMax, float* yMin, float* yMax, char* const* comment)
{
    return guarded([&] {
        return ferrovec::readInto(table, sizeof(SeqPoint), &ferrovec::writeSeqRecords, fileName, xMin, xMax, yMin, yMax,
                                  comment);
    });
}
