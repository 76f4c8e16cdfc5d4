// A library with every export of the toolkit that does the work wrongly:
// the 32-bit check run against it must report failures, whichever way the
// 32-bit process is run.
#include "toolkit/ferrovec_abi.h"

extern "C" {

FERROVEC_API int32_t LireFichier(SafeArray* const*, const char* const*, float*, float*, float*, float*, char* const*)
{
    return FERROVEC_E_EXTENSION;
}

FERROVEC_API int32_t File2Seq(SafeArray* const*, const char* const*, float*, float*, float*, float*, char* const*)
{
    return FERROVEC_E_EXTENSION;
}

FERROVEC_API int32_t EcrireFichier(SafeArray* const*, const char* const*, char* const*) { return 1; }
FERROVEC_API int32_t Seq2File(SafeArray* const*, const char* const*, char* const*) { return 1; }

FERROVEC_API int32_t EcrireFichier3D(SafeArray* const*, SafeArray* const*, const char* const*, const float*)
{
    return 1;
}

FERROVEC_API int32_t Pt2File3D(SafeArray* const*, SafeArray* const*, const char* const*, const float*) { return 1; }

FERROVEC_API int32_t Version(void) { return FERROVEC_VERSION - 1; }
FERROVEC_API int32_t SoudeSequences(void*, void*) { return 0; }

} // extern "C"
