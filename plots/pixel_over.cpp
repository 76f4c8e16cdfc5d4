#include "plots/pixel_over.hpp"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plumex {

#if defined(__x86_64__) && defined(__GNUC__)
#define PLUMEX_PIXEL_OVER_AVX2 1
#include <immintrin.h>
#endif

#ifdef PLUMEX_PIXEL_OVER_AVX2
namespace {

// Eight pixels at once, as the four below; the rest left to them.
__attribute__((target("avx2"))) QRgb* colourOverEights(QRgb* from, QRgb* to, QRgb colour, uint keep)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i add = _mm256_set1_epi32(static_cast<int>(colour));
    for (; to - from >= 8; from += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(x, low), factor);
        __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(x, 8), factor);
        rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
        ag = _mm256_andnot_si256(low, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(from), _mm256_add_epi32(add, _mm256_or_si256(rb, ag)));
    }
    return from;
}

const bool kAvx2 = __builtin_cpu_supports("avx2");

} // namespace
#endif

void colourOver(QRgb* from, QRgb* to, QRgb colour, uint keep)
{
#ifdef PLUMEX_PIXEL_OVER_AVX2
    if (kAvx2 && to - from >= 8)
        from = colourOverEights(from, to, colour, keep);
#endif
#ifdef __SSE2__
    // Four pixels at once, each channel in a 16-bit lane: a channel times
    // `keep`, plus its high byte and a half, is below 2^16, so every lane
    // comes out as byteMul's.
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i factor = _mm_set1_epi16(static_cast<short>(keep));
    const __m128i add = _mm_set1_epi32(static_cast<int>(colour));
    for (; to - from >= 4; from += 4) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(x, low), factor);
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(x, 8), factor);
        rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
        ag = _mm_andnot_si128(low, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(from), _mm_add_epi32(add, _mm_or_si128(rb, ag)));
    }
#endif
    colourOverPlain(from, to, colour, keep);
}

} // namespace plumex
