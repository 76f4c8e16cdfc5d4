#include "plots/pixel_over.hpp"

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace plumex {

void colourOver(QRgb* from, QRgb* to, QRgb colour, uint keep)
{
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

namespace {

// A run of a picture's pixels over a run of the target's, as pixelOver.
void runOver(QRgb* to, const QRgb* from, int count)
{
#ifdef __SSE2__
    // Four pixels at once, as colourOver, each with its own `keep`.
    const __m128i low = _mm_set1_epi32(0x00ff00ff);
    const __m128i half = _mm_set1_epi16(0x80);
    const __m128i ones = _mm_set1_epi32(-1);
    for (; count >= 4; count -= 4, to += 4, from += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to));
        __m128i keep = _mm_srli_epi32(_mm_xor_si128(s, ones), 24);
        keep = _mm_or_si128(keep, _mm_slli_epi32(keep, 16));
        __m128i rb = _mm_mullo_epi16(_mm_and_si128(x, low), keep);
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(x, 8), keep);
        rb = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(rb, _mm_srli_epi16(rb, 8)), half), 8);
        ag = _mm_andnot_si128(low, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to), _mm_add_epi32(s, _mm_or_si128(rb, ag)));
    }
#endif
    for (; count > 0; --count, ++to, ++from)
        *to = pixelOver(*to, *from);
}

} // namespace

PicturesOver::PicturesOver(QImage& target, const QRect& clip)
    : bits_(reinterpret_cast<QRgb*>(target.bits())), stride_(target.bytesPerLine() / qsizetype(sizeof(QRgb))),
      area_(clip & target.rect())
{
}

void PicturesOver::lay(QPoint at, const PixelRows& picture) const
{
    const QRect area = QRect(at, picture.size) & area_;
    if (area.isEmpty())
        return;
    QRgb* row = bits_ + area.top() * stride_ + area.left();
    const QRgb* from = picture.bits + (area.top() - at.y()) * picture.stride + (area.left() - at.x());
    // A row's start moved back to the block boundary before it and its end
    // on to a whole block, over see-through padding and within the area.
    const bool blocks = picture.pad >= 3 && area.left() == at.x() && area.right() == at.x() + picture.size.width() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y, row += stride_, from += picture.stride) {
        int count = area.width();
        if (!blocks) {
            runOver(row, from, count);
            continue;
        }
        const int lead = static_cast<int>((reinterpret_cast<quintptr>(row) / sizeof(QRgb)) & 3);
        int start = area.left() - lead;
        if (start < area_.left()) {
            start = area.left();
        } else {
            count += lead;
        }
        count = std::min((count + 3) & ~3, area_.right() + 1 - start);
        runOver(row - (area.left() - start), from - (area.left() - start), count);
    }
}

PaddedPicture::PaddedPicture(const QImage& picture)
    : padded_(picture.width() + 2 * kPad, picture.height(), QImage::Format_ARGB32_Premultiplied)
{
    padded_.fill(Qt::transparent);
    const QImage source = picture.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < source.height(); ++y) {
        std::memcpy(reinterpret_cast<QRgb*>(padded_.scanLine(y)) + kPad, source.constScanLine(y),
                    static_cast<std::size_t>(source.width()) * sizeof(QRgb));
    }
}

PixelRows PaddedPicture::rows() const
{
    PixelRows rows = PixelRows::of(padded_);
    rows.bits += kPad;
    rows.size.rwidth() -= 2 * kPad;
    rows.pad = kPad;
    return rows;
}

void imageOver(QImage& target, QPoint at, const QImage& picture, const QRect& clip)
{
    PicturesOver(target, clip).lay(at, PixelRows::of(picture));
}

} // namespace plumex
