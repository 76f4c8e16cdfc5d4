// The grid's colour laid over a row several pixels at a time against the
// plain pixel-by-pixel form, byte for byte: random rows and colours, every
// length up to a few blocks (so that each remainder is met), and the ends of
// the ranges (see-through and opaque pixels, keep 0, 1, 254 and 255). A
// buffer laid over the plot's background likewise, and as Qt's painter fills
// and draws it.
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

// A row as a plot's buffer holds them: runs of see-through, of opaque and of
// translucent pixels, so that eight of a kind meet and do not.
std::vector<QRgb> bufferRow(std::mt19937& random, int length)
{
    std::vector<QRgb> row;
    std::uniform_int_distribution<int> run(1, 20), kind(0, 2);
    while (static_cast<int>(row.size()) < length) {
        const int k = kind(random);
        for (int n = run(random); n > 0 && static_cast<int>(row.size()) < length; --n) {
            QRgb p = premultiplied(random);
            p = k == 0 ? 0u : k == 1 ? (p | 0xff000000u) : p;
            row.push_back(p);
        }
    }
    return row;
}

TEST(ImageOverColour, EightAtATimeIsThePlainFormByteForByte)
{
    std::mt19937 random(1738);
    for (int run = 0; run < 20000; ++run) {
        const int length = run % 41;
        const std::vector<QRgb> image = bufferRow(random, length + 1);
        const QRgb background = premultiplied(random) | 0xff000000u;
        // Past the first pixel (unaligned); the pixel after the run stays.
        std::vector<QRgb> plain(static_cast<std::size_t>(length) + 2, 0x12345678u), fast = plain;
        imageOverColourPlain(image.data() + 1, plain.data() + 1, length, background);
        imageOverColour(image.data() + 1, fast.data() + 1, length, background);
        ASSERT_EQ(plain, fast) << "run " << run << " length " << length << " background " << std::hex << background;
    }
}

TEST(ImageOverColour, IsQtsFillThenDrawInEitherFormatOfAWindow)
{
    std::mt19937 random(9);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        for (int run = 0; run < 50; ++run) {
            QImage image(61, 3, QImage::Format_ARGB32_Premultiplied);
            for (int y = 0; y < image.height(); ++y) {
                const std::vector<QRgb> row = bufferRow(random, image.width());
                std::copy(row.begin(), row.end(), reinterpret_cast<QRgb*>(image.scanLine(y)));
            }
            const QColor background = QColor::fromRgb(premultiplied(random) | 0xff000000u);
            QImage qt(image.size(), format), ours(image.size(), format);
            QPainter painter(&qt);
            painter.fillRect(qt.rect(), background);
            painter.drawImage(0, 0, image);
            painter.end();
            for (int y = 0; y < image.height(); ++y)
                imageOverColour(reinterpret_cast<const QRgb*>(image.constScanLine(y)),
                                reinterpret_cast<QRgb*>(ours.scanLine(y)), image.width(), background.rgba());
            ASSERT_EQ(qt, ours) << "format " << format << " run " << run;
        }
    }
}

} // namespace
} // namespace plumex::test
