// One full redraw of the cut view and both block side views on the real
// window, offscreen, as every field change does it: the block side views,
// the cut view (its items kept, their data replaced) and the three plots
// painted; in the top view (the form's default) and in the root-and-tip view
// with its tool paths and markers.
#include "bench/bench_window.hpp"
#include "plots/my_plot_widget.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;

// Arguments: the points of each profile, and the view (0 top, 1 root and tip).
void redrawViews(benchmark::State& state)
{
    bench::Window window(static_cast<int>(state.range(0)));
    MainWindow& w = *window.w;
    if (state.range(1) == 1)
        w.rbRootTipView->setChecked(true);
    PlotWidget* plots[] = {w.plotCutView, w.plotBlocSideViewRoot, w.plotBlocSideViewTip};
    for (auto _ : state) {
        w.drawBlocSideView();
        w.drawCutView();
        for (PlotWidget* plot : plots)
            plot->replot(QCustomPlot::rpImmediateRefresh);
    }
    const WingData& d = w.core().data;
    if (w.plotsView().linePlotBlocSideViewRootWire->xData().size() != d.oSimRX.size() + 2)
        state.SkipWithError("the root wire was not drawn");
    state.counters["wire points"] = static_cast<double>(d.oSimRX.size());
}

BENCHMARK(redrawViews)
    ->ArgsProduct({{160, 2000}, {0, 1}})
    ->ArgNames({"points", "rootAndTip"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
