// The profile plots redrawn on the real window, offscreen: both profiles as
// loaded, both transformed profiles with their labels, and the four plots
// painted, as every profile change does it.
#include "bench/bench_window.hpp"
#include "plots/my_plot_widget.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;

void drawProfilePlots(benchmark::State& state)
{
    bench::Window window(static_cast<int>(state.range(0)));
    MainWindow& w = *window.w;
    w.cbShowPoints->setChecked(true);
    PlotWidget* plots[] = {w.plotORoot, w.plotOTip, w.plotTRoot, w.plotTTip};
    for (auto _ : state) {
        w.drawOProfiles();
        w.drawTProfiles();
        for (PlotWidget* plot : plots)
            plot->replot(QCustomPlot::rpImmediateRefresh);
    }
    if (w.plotsView().linePlotTRoot->xData().size() != w.core().data.tRootX.size())
        state.SkipWithError("the transformed root was not drawn");
    state.counters["points"] = static_cast<double>(w.core().data.tRootX.size());
}

BENCHMARK(drawProfilePlots)
    ->Arg(160)
    ->Arg(2000)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
