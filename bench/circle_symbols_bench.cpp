// The plots' circle symbols: a profile's dots (5 pixels, light grey outline,
// red fill) painted as a plot layer paints them, as stamps and, for the
// ratio, drawn in place by QCustomPlot one circle after another.
#include "bench/bench_window.hpp"
#include "plots/circle_stamps.hpp"
#include "plots/curve.hpp"

#include <QImage>
#include <qcustomplot.h>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

using namespace plumex;

// A closed profile's points across a 700 x 500 data area.
QVector<QPointF> profilePoints(int count)
{
    QVector<QPointF> points;
    for (int i = 0; i < count; ++i) {
        const double t = 2.0 * M_PI * i / count;
        points.append(QPointF(400 + 340 * std::cos(t), 300 + 60 * std::sin(t) * (1.2 + std::cos(t))));
    }
    return points;
}

template <typename Draw>
void paintSymbols(benchmark::State& state, Draw draw)
{
    bench::offscreenApp();
    const QPen pen = makePen(QColor(200, 200, 200));
    const QBrush brush(QColor(255, 0, 0));
    const QVector<QPointF> points = profilePoints(static_cast<int>(state.range(0)));
    QImage image(800, 600, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::transparent);
        QCPPainter painter(&image);
        painter.setClipRect(QRect(64, 12, 720, 552));
        painter.setAntialiasing(true);
        draw(painter, points, pen, brush);
    }
}

void circleSymbolsStamped(benchmark::State& state)
{
    paintSymbols(state,
                 [&state](QCPPainter& painter, const QVector<QPointF>& points, const QPen& pen, const QBrush& brush) {
                     if (!drawCircleStamps(painter, points, 5, pen, brush))
                         state.SkipWithError("the stamps were refused");
                 });
}

void circleSymbolsInPlace(benchmark::State& state)
{
    paintSymbols(state, [](QCPPainter& painter, const QVector<QPointF>& points, const QPen& pen, const QBrush& brush) {
        const QCPScatterStyle style(QCPScatterStyle::ssCircle, pen, brush, 5);
        style.applyTo(&painter, pen);
        for (const QPointF& p : points)
            style.drawShape(&painter, p);
    });
}

BENCHMARK(circleSymbolsStamped)->Arg(160)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(circleSymbolsInPlace)->Arg(160)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
