// Texte and Txt2Seq: a line of text turned into the outlines of its
// characters, the contours put into cutting order and handed out as records
// in the caller's table, shifted to a minimum of 0.
#include "toolkit/export_guard.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/path_organisation.hpp"
#include "toolkit/point_output.hpp"
#include "toolkit/table.hpp"
#include "toolkit/text_outlines.hpp"

namespace ferrovec {

namespace {

using OutputStep = std::int32_t (*)(PathList& list, SafeArray* table, Bounds& bounds);

// Shared body of both exports. The record size and the output step must belong to the same record
// type, since the size is what the table is checked against.
std::int32_t textInto(SafeArray* const* table, std::uint32_t recordSize, OutputStep output, const char* const* text,
                      const char* const* faceName, const float* spacing, const std::int32_t* style)
{
    const char* characters = text != nullptr ? *text : nullptr;
    // Tested before the table, so an absent or empty text gives FERROVEC_E_NOTHING even when the
    // table is unusable too.
    if (characters == nullptr || *characters == '\0')
        return FERROVEC_E_NOTHING;
    SafeArray* descriptor = usableTable(table, recordSize);
    if (descriptor == nullptr)
        return FERROVEC_E_LOCK;

    PathList list;
    // Absent optional arguments become a null face name, a spacing of 1.0, which leaves the
    // advances unscaled, and style 0.
    const std::int32_t built =
        TextToOutlines(list, characters, faceName != nullptr ? *faceName : nullptr,
                       spacing != nullptr ? *spacing : 1.0f, style != nullptr ? *style : 0, systemFontServices());
    if (built < 0)
        return built;
    if (built == 0 || list.empty())
        return FERROVEC_E_NOTHING;
    // Up to here the table has only been inspected, so each earlier return leaves its data as it
    // was.
    OrganizePaths(list);
    // The output step needs somewhere to put the bounds; neither export passes them on, so they
    // end with this call.
    Bounds box;
    return output(list, descriptor, box);
}

} // namespace

} // namespace ferrovec

using ferrovec::guarded;

extern "C" FERROVEC_API std::int32_t Texte(SafeArray* const* table, const char* const* text,
                                           const char* const* faceName, const float* spacing, const std::int32_t* style)
{
    return guarded([&] {
        // A table whose element size is not that of PointPLT is turned away with FERROVEC_E_LOCK
        // before any outline is built.
        return ferrovec::textInto(table, sizeof(PointPLT), &ferrovec::writePointRecords, text, faceName, spacing,
                                  style);
    });
}

extern "C" FERROVEC_API std::int32_t Txt2Seq(SafeArray* const* table, const char* const* text,
                                             const char* const* faceName, const float* spacing,
                                             const std::int32_t* style)
{
    return guarded([&] {
        return ferrovec::textInto(table, sizeof(SeqPoint), &ferrovec::writeSeqRecords, text, faceName, spacing, style);
    });
}
