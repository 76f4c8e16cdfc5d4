// Any text, face name, spacing factor and style flags through Texte and
// Txt2Seq: neither crashes nor leaks; a result is either a record count that
// the table holds, every coordinate a finite number of at least 0, or one
// of the text exports' codes with the table untouched.
//
// Input: 4 bytes spacing (a float), 4 bytes style, 1 byte face-name length,
// the face name, then the text.
#include "toolkit/ferrovec_abi.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool allowedFailure(std::int32_t result)
{
    return result == FERROVEC_E_NOTHING || result == FERROVEC_E_GLYPH_SIZE || result == FERROVEC_E_GLYPH_MEMORY
        || result == FERROVEC_E_GLYPH_OUTLINE;
}

template <class Record>
void check(FerrovecTextFn* fn, const std::string& text, const std::string& face, float spacing, std::int32_t style)
{
    SafeArray table{};
    table.cDims = 1;
    table.cbElements = sizeof(Record);
    SafeArray* ref = &table;
    const char* textRef = text.c_str();
    const char* faceRef = face.c_str();
    const std::int32_t result = fn(&ref, &textRef, &faceRef, &spacing, &style);
    if (result > 0) {
        if (table.cLocks != 0 || table.pvData == nullptr || table.cElements < static_cast<std::uint32_t>(result))
            std::abort();
        for (std::uint32_t i = 0; i < table.cElements; ++i) {
            Record r;
            std::memcpy(&r, static_cast<const unsigned char*>(table.pvData) + i * sizeof(Record), sizeof r);
            if (!std::isfinite(r.X) || !std::isfinite(r.Y) || r.X < 0 || r.Y < 0)
                std::abort();
        }
    } else if (!allowedFailure(result) || table.pvData != nullptr || table.cElements != 0) {
        std::abort();
    }
    SafeArrayDestroyData(&table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 9)
        return 0;
    float spacing = 0;
    std::int32_t style = 0;
    std::memcpy(&spacing, data, 4);
    std::memcpy(&style, data + 4, 4);
    const std::size_t faceLength = std::min<std::size_t>(data[8], size - 9);
    const char* rest = reinterpret_cast<const char*>(data + 9);
    // The exports read zero-terminated texts: cut at the first zero byte.
    const std::string face = std::string(rest, faceLength).c_str();
    const std::string text = std::string(rest + faceLength, size - 9 - faceLength).substr(0, 64).c_str();
    check<PointPLT>(&Texte, text, face, spacing, style);
    check<SeqPoint>(&Txt2Seq, text, face, spacing, style);
    return 0;
}
