// Circle stamps against QCustomPlot's own circles drawn in place, on many
// random point sets in the styles the program uses.
#include "plots/circle_stamps.hpp"

#include "plots/curve.hpp"
#include "plots/plot_config.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <qcustomplot.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <random>

namespace plumex::test {
namespace {

// Stamps and circles drawn in place may differ where a centre is rounded to
// the stamps' grid or a blend rounds differently: by a few levels of a
// channel on the antialiased rim (about ten for one symbol, more where two
// lie on one another), never more. A misplaced, cut or wrongly coloured
// stamp differs by far more.
constexpr int kTolerance = 24;

struct Difference {
    int pixels = 0;  // pixels that differ at all
    int largest = 0; // largest difference of a channel
};

Difference compare(const QImage& a, const QImage& b)
{
    Difference d;
    // Premultiplied, as painted: nearly transparent pixels are not magnified.
    for (int y = 0; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = rowA[x], q = rowB[x];
            const int largest = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                          std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
            d.pixels += largest > 0;
            d.largest = std::max(d.largest, largest);
        }
    }
    return d;
}

struct Style {
    const char* name;
    double size;
    QPen pen;
    QBrush brush;
};

// The program's symbols: profile dots, synchronisation marks, selection
// rings (a translucent fill), the wire's and the cut view's markers.
const Style kStyles[] = {
    {"transformed profile", 5, makePen(QColor(200, 200, 200)), QBrush(QColor(255, 0, 0))},
    {"profile", 6, makePen(QColor(200, 200, 200)), QBrush(QColor(0, 0, 255))},
    {"synchronisation", 9, makePen(Qt::black, 0), QBrush(Qt::white)},
    {"selection", 9, makePen(QColor(255, 0, 0), 0), QBrush(QColor(255, 255, 255, 100))},
    {"wire", 8, makePen(QColor(0, 0, 255), 0), QBrush(Qt::white)},
    {"cut view", 10, makePen(QColor(0, 128, 0), 0), QBrush(Qt::white)},
    {"outline only", 7, makePen(Qt::black, 1), Qt::NoBrush},
    {"fill only", 4.5, QPen(Qt::NoPen), QBrush(QColor(10, 200, 30, 180))},
};

// Painted as a plot layer paints: a QCustomPlot painter, antialiased (which
// shifts it by half a pixel), clipped to the data area.
template <typename Draw>
QImage paint(const QColor& background, Draw draw)
{
    QImage image(160, 120, QImage::Format_ARGB32_Premultiplied);
    image.fill(background);
    QCPPainter painter(&image);
    painter.setClipRect(QRect(10, 8, 140, 100));
    painter.setAntialiasing(true);
    draw(painter);
    return image;
}

QImage inPlace(const QColor& background, const Style& s, const QVector<QPointF>& points)
{
    return paint(background, [&](QCPPainter& painter) {
        const QCPScatterStyle style(QCPScatterStyle::ssCircle, s.pen, s.brush, s.size);
        style.applyTo(&painter, s.pen);
        for (const QPointF& p : points)
            style.drawShape(&painter, p);
    });
}

QImage stamped(const QColor& background, const Style& s, const QVector<QPointF>& points)
{
    return paint(background,
                 [&](QCPPainter& painter) { EXPECT_TRUE(drawCircleStamps(painter, points, s.size, s.pen, s.brush)); });
}

// Points over the image and past its edges, at any sub-pixel offset, some
// on whole and half pixels, a few drawn twice (as a closed profile's ends).
QVector<QPointF> randomPoints(std::mt19937& rng)
{
    std::uniform_real_distribution<double> x(-10, 170), y(-10, 130);
    QVector<QPointF> points(std::uniform_int_distribution<int>(1, 120)(rng));
    for (int i = 0; i < points.size(); ++i) {
        QPointF& p = points[i];
        p = QPointF(x(rng), y(rng));
        switch (std::uniform_int_distribution<int>(0, 11)(rng)) {
        case 0:
            p = QPointF(std::round(p.x()), std::round(p.y()));
            break;
        case 1:
            p = QPointF(std::round(p.x()) + 0.5, std::round(p.y()) - 0.5);
            break;
        case 2:
            p = points[std::uniform_int_distribution<int>(0, i)(rng)];
            break;
        default:
            break;
        }
    }
    return points;
}

TEST(CircleStamps, MatchCirclesDrawnInPlaceOnRandomPoints)
{
    plotApp();
    std::mt19937 rng(38);
    Difference worst;
    long long differing = 0, total = 0;
    for (const Style& style : kStyles) {
        for (const QColor& background : {QColor(Qt::white), QColor(Qt::transparent)}) {
            for (int set = 0; set < 40; ++set) {
                const QVector<QPointF> points = randomPoints(rng);
                const Difference d = compare(inPlace(background, style, points), stamped(background, style, points));
                EXPECT_LE(d.largest, kTolerance) << style.name << ", set " << set;
                worst.largest = std::max(worst.largest, d.largest);
                differing += d.pixels;
                total += 160 * 120;
            }
        }
    }
    std::printf("differing pixels %lld of %lld, largest channel difference %d\n", differing, total, worst.largest);
}

// Where a stamp could not stand for the circle (no antialiasing, a scale as
// on a high-density screen or in an enlarged export, translucent painting,
// another blend, patterned fills), nothing is stamped: the curve draws its
// circles in place.
TEST(CircleStamps, RefusedWhereTheyWouldNotMatch)
{
    plotApp();
    struct Case {
        const char* name;
        std::function<void(QCPPainter&)> setUp;
        QBrush brush = QBrush(QColor(255, 0, 0));
    };
    const Case cases[] = {
        {"no antialiasing", [](QCPPainter& p) { p.setAntialiasing(false); }},
        {"scaled", [](QCPPainter& p) { p.scale(2, 2); }},
        {"rotated", [](QCPPainter& p) { p.rotate(30); }},
        {"translucent", [](QCPPainter& p) { p.setOpacity(0.5); }},
        {"other blend", [](QCPPainter& p) { p.setCompositionMode(QPainter::CompositionMode_Multiply); }},
        {"pattern brush", [](QCPPainter&) {}, QBrush(Qt::red, Qt::Dense4Pattern)},
        {"gradient brush", [](QCPPainter&) {}, QBrush(QLinearGradient(0, 0, 10, 10))},
    };
    for (const Case& c : cases) {
        const QImage image = paint(Qt::white, [&](QCPPainter& painter) {
            c.setUp(painter);
            EXPECT_FALSE(drawCircleStamps(painter, {QPointF(40.3, 30.6)}, 6, makePen(Qt::black), c.brush)) << c.name;
        });
        QImage blank(image.size(), image.format());
        blank.fill(Qt::white);
        EXPECT_EQ(image, blank) << c.name;
    }
}

// A plot's curves with symbols, as the program makes them, against the same
// data drawn by a plain QCustomPlot curve on a plot of the same set-up:
// within the tolerance when antialiased, the very same bytes when not (the
// circles are then drawn in place).
TEST(CircleStamps, CurvesDrawTheirSymbolsAsQCustomPlotDoes)
{
    plotApp();
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> coordinate(-5, 105);
    std::vector<double> x(400), y(400);
    for (std::size_t i = 0; i < x.size(); ++i) {
        x[i] = coordinate(rng);
        y[i] = coordinate(rng) * 0.8;
    }
    x.back() = x.front(); // closed, as a profile: the first point drawn twice
    y.back() = y.front();
    const PlotConfigOptions saved = configOptions();
    for (const bool antialias : {true, false}) {
        PlotConfigOptions options = saved;
        options.antialias = antialias;
        setConfigOptions(options);
        PlotWidget ours, plain;
        for (PlotWidget* plot : {&ours, &plain}) {
            sizeDataArea(*plot, 500, 400);
            plot->getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
        }
        for (const Style& style : kStyles) {
            const CurveOptions curve{.pen = makePen(Qt::darkGray),
                                     .symbol = Symbol::Circle,
                                     .symbolSize = style.size,
                                     .symbolPen = style.pen,
                                     .symbolBrush = style.brush};
            ours.plotItem().plot(x, y, curve);
            auto* reference = new QCPCurve(plain.xAxis, plain.yAxis);
            reference->setPen(*curve.pen);
            reference->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, style.pen, style.brush, style.size));
            QVector<QCPCurveData> points;
            for (std::size_t i = 0; i < x.size(); ++i)
                points.append(QCPCurveData(double(i), x[i], y[i]));
            reference->data()->set(points, true);
            std::rotate(x.begin(), x.begin() + 37, x.end()); // the next style elsewhere
        }
        const Difference d = compare(ours.renderImage(), plain.renderImage());
        if (antialias) {
            EXPECT_GT(d.pixels, 0) << "the symbols were not stamped";
            EXPECT_LE(d.largest, kTolerance);
        } else {
            EXPECT_EQ(d.pixels, 0);
        }
    }
    setConfigOptions(saved);
}

} // namespace
} // namespace plumex::test
