// One field change on the real window, offscreen, end to end: a key press in
// the root chord field, its handler, the whole chain and every view redrawn.
// Typing stays fluid while this stays under half a 60 Hz frame (8 ms) for the
// usual 160-point pair.
#include "bench/bench_window.hpp"

#include <QDoubleSpinBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace plumex;
using bench::Window;

void fieldChange(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    QDoubleSpinBox* chord = window.w->cRoot;
    int runs = 0;
    window.w->stepObserver = [&runs](std::string_view step, int) { runs += step == "fnBloc"; };
    bool up = true;
    for (auto _ : state) {
        QTest::keyClick(chord, up ? Qt::Key_Up : Qt::Key_Down);
        up = !up;
    }
    if (runs != static_cast<int>(state.iterations()))
        state.SkipWithError("a key press did not run the chain once");
    state.counters["points"] = static_cast<double>(window.w->core().data.pRootX.size());
}

BENCHMARK(fieldChange)->Arg(160)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
