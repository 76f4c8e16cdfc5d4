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
// see-through pixel leaves the one below, an opaque one replaces it.
inline QRgb pixelOver(QRgb below, QRgb above)
{
    if (above >= 0xff000000u)
        return above;
    return above == 0 ? below : above + byteMul(below, qAlpha(~above));
}

// Lays `picture` over `target` (both premultiplied ARGB32) with its top left
// corner at `at`, only within `clip`: the pixels QPainter::drawImage gives at
// a whole-pixel position with that clip rectangle, without its set-up cost
// per call. Any part outside the target is left out.
void imageOver(QImage& target, QPoint at, const QImage& picture, const QRect& clip);

} // namespace plumex
