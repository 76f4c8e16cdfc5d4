// The grid's colour laid over a row several pixels at a time against the
// plain pixel-by-pixel form, byte for byte: random rows and colours, every
// length up to a few blocks (so that each remainder is met), and the ends of
// the ranges (see-through and opaque pixels, keep 0, 1, 254 and 255).
#include "plots/pixel_over.hpp"

#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace plumex::test {
namespace {

// A premultiplied pixel: no channel above its alpha.
QRgb premultiplied(std::mt19937& random)
{
    std::uniform_int_distribution<int> byte(0, 255);
    const int pick = byte(random) % 8;
    const int a = pick == 0 ? 0 : pick == 1 ? 255 : byte(random);
    std::uniform_int_distribution<int> channel(0, a);
    return qRgba(channel(random), channel(random), channel(random), a);
}

TEST(PixelOver, SeveralAtATimeIsThePlainFormByteForByte)
{
    std::mt19937 random(38);
    for (int run = 0; run < 20000; ++run) {
        const int length = run % 19;
        std::vector<QRgb> row(static_cast<std::size_t>(length) + 2);
        for (QRgb& p : row)
            p = premultiplied(random);
        const QRgb colour = premultiplied(random);
        // Every fifth run one of the ends of `keep`, whatever the colour.
        constexpr uint kEnds[] = {0, 1, 254, 255};
        const uint keep = run % 5 == 0 ? kEnds[(run / 5) % 4] : 255u - qAlpha(colour);
        std::vector<QRgb> plain = row, fast = row;
        // Past the first pixel: unaligned, and the pixel after the run stays.
        colourOverPlain(plain.data() + 1, plain.data() + 1 + length, colour, keep);
        colourOver(fast.data() + 1, fast.data() + 1 + length, colour, keep);
        ASSERT_EQ(plain, fast) << "run " << run << " length " << length << " colour " << std::hex << colour << " keep "
                               << std::dec << keep;
    }
}

TEST(PixelOver, IsQtsSourceOver)
{
    // A translucent grey over a row of varied pixels, as Qt's painter lays it.
    std::mt19937 random(7);
    QImage image(37, 1, QImage::Format_ARGB32_Premultiplied);
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(0));
    for (int x = 0; x < image.width(); ++x)
        row[x] = premultiplied(random);
    std::vector<QRgb> ours(row, row + image.width());
    const QColor grey(150, 150, 150, 102);
    const QRgb colour = qPremultiply(grey.rgba());
    colourOver(ours.data(), ours.data() + ours.size(), colour, 255u - qAlpha(colour));
    QPainter painter(&image);
    painter.fillRect(image.rect(), grey);
    painter.end();
    EXPECT_EQ(ours, std::vector<QRgb>(row, row + image.width()));
}

} // namespace
} // namespace plumex::test
