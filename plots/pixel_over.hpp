#pragma once
// One colour laid over a run of premultiplied pixels, source over, with the
// arithmetic and rounding of Qt's raster drawing: each pixel becomes
// `colour` plus the pixel times `keep` / 255 (`keep` is 255 less the
// colour's alpha).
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

} // namespace plumex
