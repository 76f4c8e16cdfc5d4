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

// `count` premultiplied pixels of `image` laid over the opaque `background`
// into `out`: each pixel becomes the image's plus the background times 255
// less the image's alpha, / 255. Pixel by pixel, the plain form.
inline void imageOverColourPlain(const QRgb* image, QRgb* out, int count, QRgb background)
{
    for (int i = 0; i < count; ++i)
        out[i] = image[i] + byteMul(background, 255u - qAlpha(image[i]));
}

// Whether imageOverColour goes several pixels at a time on this processor
// (otherwise it is the plain form, slower than Qt's own two passes).
bool imageOverColourIsFast();

// The same, eight pixels at a time where the processor allows; eight
// see-through or eight opaque pixels are taken whole.
void imageOverColour(const QRgb* image, QRgb* out, int count, QRgb background);

} // namespace plumex
