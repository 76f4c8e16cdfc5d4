// The 3D preview of the real window, offscreen, with the NACA 2412 / 0012
// pair: one turn of the view (the whole scene painted again, as every step of
// a mouse drag does) and one new scene (built from the window's lists and
// painted, as after every recalculation). A turn follows the mouse at 60 frames
// a second while it stays under 16.7 ms.
#include "bench/bench_window.hpp"
#include "plots/dialog_3d_view.hpp"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;
using bench::Window;

void countScene(benchmark::State& state, const Dialog3DView& dlg, const Window& window)
{
    int triangles = 0;
    for (const Element3D& e : dlg.axes3d->elements())
        triangles += e.kind == Element3D::Kind::Triangle ? 1 : 0;
    state.counters["elements"] = static_cast<double>(dlg.axes3d->elements().size());
    state.counters["triangles"] = triangles;
    state.counters["points"] = static_cast<double>(window.w->core().data.pRootX.size());
}

void view3DTurn(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    window.w->openDialog3DView();
    Dialog3DView& dlg = *window.w->dlg;
    if (!dlg.isVisible() || dlg.axes3d->elements().empty()) {
        state.SkipWithError("the dialog shows no scene");
        return;
    }
    // Into an image of the canvas's size, as the raster back buffer of the
    // window system's platform is painted.
    QImage frame(dlg.canvas->size(), QImage::Format_ARGB32_Premultiplied);
    int step = 0;
    for (auto _ : state) {
        dlg.axes3d->setView(40, 50 + (step++ % 20));
        QPainter painter(&frame);
        dlg.axes3d->paint(painter, QRectF(frame.rect()));
    }
    state.counters["width"] = frame.width();
    state.counters["height"] = frame.height();
    countScene(state, dlg, window);
}

void view3DNewScene(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    window.w->openDialog3DView();
    Dialog3DView& dlg = *window.w->dlg;
    QImage frame(dlg.canvas->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        dlg.fillAndDraw(window.w->core());
        QPainter painter(&frame);
        dlg.axes3d->paint(painter, QRectF(frame.rect()));
    }
    countScene(state, dlg, window);
}

BENCHMARK(view3DTurn)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(view3DNewScene)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
