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

// Each 16-bit lane of `rb` and `ag` (a channel times a factor) divided by
// 255 as byteMul rounds it, the channels put back in their places.
__attribute__((target("avx2"))) inline __m256i byteMulLanes(__m256i rb, __m256i ag)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i half = _mm256_set1_epi16(0x80);
    rb = _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(rb, _mm256_srli_epi16(rb, 8)), half), 8);
    ag = _mm256_andnot_si256(low, _mm256_add_epi16(_mm256_add_epi16(ag, _mm256_srli_epi16(ag, 8)), half));
    return _mm256_or_si256(rb, ag);
}

// Eight pixels at once, as the four below; the rest left to them.
__attribute__((target("avx2"))) QRgb* colourOverEights(QRgb* from, QRgb* to, QRgb colour, uint keep)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(keep));
    const __m256i add = _mm256_set1_epi32(static_cast<int>(colour));
    for (; to - from >= 8; from += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(from));
        const __m256i rb = _mm256_mullo_epi16(_mm256_and_si256(x, low), factor);
        const __m256i ag = _mm256_mullo_epi16(_mm256_srli_epi16(x, 8), factor);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(from), _mm256_add_epi32(add, byteMulLanes(rb, ag)));
    }
    return from;
}

// Eight pixels of an image over the background at once; the rest left to
// the plain form. Each channel of the background times the image pixel's
// 255 - alpha goes in a 16-bit lane, as in colourOverEights.
__attribute__((target("avx2"))) int imageOverColourEights(const QRgb* image, QRgb* out, int count, QRgb background)
{
    const __m256i low = _mm256_set1_epi32(0x00ff00ff);
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i under = _mm256_set1_epi32(static_cast<int>(background));
    const __m256i underRB = _mm256_and_si256(under, low);
    const __m256i underAG = _mm256_srli_epi16(under, 8);
    int i = 0;
    for (; count - i >= 8; i += 8) {
        const __m256i x = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(image + i));
        __m256i result;
        if (_mm256_testz_si256(x, x)) {
            result = under;
        } else if (_mm256_testc_si256(x, opaque)) {
            result = x;
        } else {
            // 255 - alpha in both 16-bit halves of each pixel.
            const __m256i alpha = _mm256_srli_epi32(x, 24);
            const __m256i keep = _mm256_xor_si256(_mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16)), low);
            result =
                _mm256_add_epi32(x, byteMulLanes(_mm256_mullo_epi16(underRB, keep), _mm256_mullo_epi16(underAG, keep)));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), result);
    }
    return i;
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

bool imageOverColourIsFast()
{
#ifdef PLUMEX_PIXEL_OVER_AVX2
    return kAvx2;
#else
    return false;
#endif
}

void imageOverColour(const QRgb* image, QRgb* out, int count, QRgb background)
{
    int done = 0;
#ifdef PLUMEX_PIXEL_OVER_AVX2
    if (kAvx2)
        done = imageOverColourEights(image, out, count, background);
#endif
    imageOverColourPlain(image + done, out + done, count - done, background);
}

} // namespace plumex
