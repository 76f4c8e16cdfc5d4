// A text drawn from its kept layout gives the painter's own pixels and size
// for the text in a box from its top-left corner, and the kept layout follows
// every change of text, font and device resolution: one object draws a row of
// cases in turn, each held to drawText on a fresh copy of the same picture.
#include "plots/laid_out_text.hpp"

#include "tests/plots/plot_fixture.hpp"

#include <QFontMetricsF>
#include <QPainter>

#include <random>

namespace plumex::test {
namespace {

struct Case {
    QString text;
    int pointSize;
    int dpi; // of the image drawn on
    QPointF at;
    QColor pen;
    bool antialiased;
};

QImage background(int dpi, std::mt19937& rng)
{
    QImage image(240, 70, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(qRound(dpi / 0.0254));
    image.setDotsPerMeterY(qRound(dpi / 0.0254));
    // Rows of differing see-through colours, so that the blending shows.
    for (int y = 0; y < image.height(); ++y) {
        const QColor c(int(rng() % 256), int(rng() % 256), int(rng() % 256), int(rng() % 256));
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qPremultiply(c.rgba()));
    }
    return image;
}

void prepare(QPainter& painter, const Case& c)
{
    QFont font = plotApp().font();
    font.setPointSize(c.pointSize);
    painter.setFont(font);
    painter.setPen(c.pen);
    painter.setRenderHint(QPainter::Antialiasing, c.antialiased);
    painter.setRenderHint(QPainter::TextAntialiasing, c.antialiased);
}

TEST(LaidOutText, DrawsAndMeasuresAsThePainterThroughChangesOfTextFontAndResolution)
{
    plotApp();
    const Case cases[] = {
        {"Edges pts : 0 -> 80 -> 159", 9, 96, {3.25, 7.5}, Qt::red, true},
        {"Edges pts : 0 -> 80 -> 159", 9, 96, {10.6, 20.125}, QColor(0, 0, 255, 128), true},
        {"Edges pts : 0 -> 81 -> 159", 9, 96, {10.6, 20.125}, Qt::black, true}, // the text
        {"Edges pts : 0 -> 81 -> 159", 14, 96, {0.5, 0.5}, Qt::black, true},    // the font
        {"Edges pts : 0 -> 81 -> 159", 14, 144, {0.5, 0.5}, Qt::black, true},   // the resolution
        {"Root", 14, 144, {1.75, 2.0}, QColor(20, 200, 20), false},
        {"Root", 9, 144, {1.75, 2.0}, QColor(20, 200, 20), false},
        {"Tip  ", 9, 96, {5, 5}, Qt::blue, true}, // trailing spaces
        {"  Wire, é → ✓", 11, 96, {7.3, 1.1}, Qt::darkMagenta, true},
        {"x", 11, 96, {200.9, 50.4}, Qt::black, true},
        {QStringLiteral("Root") + QChar::LineSeparator + QStringLiteral("Tip"), 7, 96, {2.6, 3.3}, Qt::black, true},
        {QStringLiteral("Root") + QChar::LineSeparator + QStringLiteral("Tip"), 13, 144, {2.6, 3.3}, Qt::black, true},
    };
    std::mt19937 rng(38);
    LaidOutText kept;
    for (const Case& c : cases) {
        const QImage start = background(c.dpi, rng);
        QImage expected = start;
        QImage drawn = start;
        QPainter plain(&expected);
        prepare(plain, c);
        const QSizeF size = QFontMetricsF(plain.font()).size(0, c.text);
        plain.drawText(QRectF(c.at, size), Qt::AlignLeft | Qt::AlignTop, c.text);
        plain.end();
        QPainter painter(&drawn);
        prepare(painter, c);
        EXPECT_EQ(kept.size(painter, c.text), std::optional<QSizeF>(size)) << c.text.toStdString();
        EXPECT_TRUE(kept.draw(painter, QRectF(c.at, size), c.text, true)) << c.text.toStdString();
        painter.end();
        EXPECT_EQ(drawn, expected) << c.text.toStdString() << " at " << c.pointSize << " pt, " << c.dpi << " dpi";
    }
}

TEST(LaidOutText, LeavesToThePainterWhatItWouldClipOrLayOutOtherwise)
{
    plotApp();
    LaidOutText kept;
    QImage image(100, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QImage before = image;
    QPainter painter(&image);
    const QSizeF size = QFontMetricsF(painter.font()).size(0, QStringLiteral("Root"));
    // A box too small to hold the text: the painter clips it.
    EXPECT_FALSE(kept.draw(painter, QRectF(QPointF(1, 1), size / 2), QStringLiteral("Root"), true));
    // Unclipped, the box's size does not matter.
    EXPECT_TRUE(kept.draw(painter, QRectF(QPointF(1, 1), QSizeF()), QStringLiteral("Root"), false));
    // Line breaks and tabs are rewritten by the painter first.
    for (const char* text : {"Root\nTip", "Root\tTip", "Root\rTip"}) {
        EXPECT_FALSE(kept.draw(painter, QRectF(QPointF(1, 1), QSizeF()), QString::fromLatin1(text), false));
        EXPECT_FALSE(kept.size(painter, QString::fromLatin1(text)));
    }
    painter.end();
    EXPECT_NE(image, before); // the unclipped text, drawn once
}

} // namespace
} // namespace plumex::test
