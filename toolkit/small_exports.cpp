// The two exports that do no work of their own.
#include "toolkit/ferrovec_abi.h"

#include <cstdint>

extern "C" FERROVEC_API std::int32_t Version(void) { return FERROVEC_VERSION; }

// Kept for callers that bind it; it joins nothing.
extern "C" FERROVEC_API std::int32_t SoudeSequences(void*, void*) { return 0; }
