#pragma once
// One colour laid over a run of premultiplied pixels, source over, with the
// arithmetic and rounding of Qt's raster drawing: each pixel becomes
// `colour` plus the pixel times `keep` / 255 (`keep` is 255 less the
// colour's alpha). And a picture laid over an image the same way.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRgb>

namespace plumex {

// Qt's product of a premultiplied pixel's four channels with a / 255, rounded
// the way its drawing rounds it.
inline QRgb byteMul(QRgb x, uint a)
{
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = (x + ((x >> 8) & 0xff00ff) + 0x800080);
    x &= 0xff00ff00;
    return x | t;
}

// Pixel by pixel, the plain form.
inline void colourOverPlain(QRgb* from, QRgb* to, QRgb colour, uint keep)
{
    for (QRgb* d = from; d != to; ++d)
        *d = colour + byteMul(*d, keep);
}

// The same, several pixels at a time where the processor allows.
void colourOver(QRgb* from, QRgb* to, QRgb colour, uint keep);

// One premultiplied pixel over another, as Qt's painter lays an image: a
// see-through pixel leaves the one below, an opaque one replaces it (the
// product with `keep` 255 gives the pixel back, with 0 nothing).
inline QRgb pixelOver(QRgb below, QRgb above) { return above + byteMul(below, qAlpha(~above)); }

// Premultiplied ARGB32 pixels in rows, read where they lie.
struct PixelRows {
    const QRgb* bits = nullptr;
    qsizetype stride = 0; // pixels from one row to the next
    QSize size;
    // See-through pixels that lie, readable, before and after each row.
    int pad = 0;

    static PixelRows of(const QImage& image)
    {
        return {reinterpret_cast<const QRgb*>(image.constBits()), image.bytesPerLine() / qsizetype(sizeof(QRgb)),
                image.size()};
    }
};

// A picture with kPad see-through pixels on either side of each row (which
// leave the pixels below as they are): PicturesOver lays its rows in whole
// blocks of four pixels from the target's four-pixel boundaries, so that a
// picture laid over one just laid reads whole blocks that one wrote.
class PaddedPicture {
public:
    static constexpr int kPad = 3;
    PaddedPicture() = default;
    explicit PaddedPicture(const QImage& picture);
    bool isNull() const { return padded_.isNull(); }
    PixelRows rows() const;

private:
    QImage padded_;
};

// Lays pictures over one premultiplied ARGB32 image, only within `clip`:
// each the pixels QPainter::drawImage gives with its top left corner at a
// whole pixel and that clip rectangle, without its set-up cost per call.
// Any part outside the image is left out.
class PicturesOver {
public:
    PicturesOver(QImage& target, const QRect& clip);
    void lay(QPoint at, const PixelRows& picture) const;

private:
    QRgb* bits_;
    qsizetype stride_;
    QRect area_;
};

// One picture so.
void imageOver(QImage& target, QPoint at, const QImage& picture, const QRect& clip);

} // namespace plumex
