// The recording stand-in for the toolkit library (see ferrovec_recorder.hpp).
#include "tests/files/ferrovec_recorder.hpp"

#include <cstring>

using plumex::test::RecorderState;

// The state lives as long as the loaded module, so counters and prepared answers carry over
// between calls until the test resets them.
extern "C" FERROVEC_API RecorderState* FerrovecRecorder()
{
    static RecorderState state;
    return &state;
}

extern "C" FERROVEC_API std::int32_t LireFichier(SafeArray* const* table, const char* const* fileName, float* xMin,
                                                 float* xMax, float* yMin, float* yMax, char* const* comment)
{
    RecorderState& s = *FerrovecRecorder();
    ++s.reads;
    s.readTable = **table;
    s.readFileName = *fileName;
    s.boundsIn = {*xMin, *xMax, *yMin, *yMax};
    // The caller's buffer must hold at least 1024 bytes; all are kept, zeros included.
    s.commentIn.assign(*comment, 1024);

    SafeArray* t = *table;
    // The count must be set before the allocation, which sizes the block from the descriptor; if
    // that fails, bounds and comment stay untouched.
    t->cElements = static_cast<std::uint32_t>(s.readRecords.size());
    if (SafeArrayAllocData(t) != SAFEARRAY_OK)
        return FERROVEC_E_ALLOCATE;
    if (!s.readRecords.empty())
        std::memcpy(t->pvData, s.readRecords.data(), s.readRecords.size() * sizeof(PointPLT));
    *xMin = s.readBounds[0];
    *xMax = s.readBounds[1];
    *yMin = s.readBounds[2];
    *yMax = s.readBounds[3];
    if (!s.readComment.empty())
        std::memcpy(*comment, s.readComment.c_str(), s.readComment.size() + 1);
    return s.readResult;
}

extern "C" FERROVEC_API std::int32_t EcrireFichier(SafeArray* const* table, const char* const* fileName,
                                                   char* const* comment)
{
    RecorderState& s = *FerrovecRecorder();
    ++s.writes;
    // This copies the descriptor only, and its pvData still points to the caller's block, so the
    // bytes are copied separately: 5 records of 16 make 80.
    s.writeTable = **table;
    const SafeArray* t = *table;
    s.writeBlock.assign(static_cast<const char*>(t->pvData), std::size_t{t->cElements} * t->cbElements);
    s.writeFileName = *fileName;
    // Taken before the cut below, so it holds the text as passed.
    s.writeComment = *comment;
    // As the real library does: the comment is cut at its first line end,
    // in the caller's buffer.
    if (char* end = std::strpbrk(*comment, "\r\n"))
        *end = '\0';
    return s.writeResult;
}

extern "C" FERROVEC_API std::int32_t Version() { return 7; }
