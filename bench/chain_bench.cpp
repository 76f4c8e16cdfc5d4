// The whole recalculation that every field change runs on the GUI thread:
// loaded profiles to the wing and spar programs, at the form's defaults.
// It has to stay far below one 16 ms display frame.
#include "gcode/calculation_chain.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/load_profiles.hpp"
#include "tests/support/naca.hpp"

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace {

using namespace plumex;

void load(CoreWindow& w, int points)
{
    test::loadProfiles(w.data, test::naca4("2412", points), test::naca4("0012", points));
}

void run(benchmark::State& state, CoreWindow& w)
{
    calculateAll(w);
    if (w.data.gcode.empty())
        throw std::runtime_error("the chain made no program: " + w.data.warningMsg);
    for (auto _ : state) {
        calculateAll(w);
        benchmark::DoNotOptimize(w.data.gcode.data());
    }
    state.counters["moves"] = static_cast<double>(w.data.GX.size());
}

// Two 160-point airfoils, default fields.
void BM_chainDefault160(benchmark::State& state)
{
    test::FakeFields form;
    CoreWindow w{form};
    load(w, 160);
    run(state, w);
}
BENCHMARK(BM_chainDefault160)->Unit(benchmark::kMicrosecond);

// Two 2,000-point airfoils at the form's defaults: the chain that a key press
// in a field of the window runs for the dense pair, without its drawing.
void BM_chainDefault2000(benchmark::State& state)
{
    test::FakeFields form;
    CoreWindow w{form};
    load(w, 2000);
    run(state, w);
}
BENCHMARK(BM_chainDefault2000)->Unit(benchmark::kMicrosecond);

// Two 2,000-point airfoils re-sampled to 202 points a section; range(0): a
// 1 mm covering (1) or none (0), to tell the covering's share.
void BM_chainDense2000(benchmark::State& state)
{
    test::FakeFields form;
    form.setChecked("cbRefinePoints", true);
    form.setValue("refinePointsNbr", 202);
    form.setValue("covering", state.range(0) != 0 ? 1.0 : 0.0);
    CoreWindow w{form};
    load(w, 2000);
    run(state, w);
}
BENCHMARK(BM_chainDense2000)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

} // namespace
