// The profile transform on dense profiles; the covering offset on its own,
// since GEOS's offset curve is most of the transform's time.
#include "shaping/offset_curve.hpp"
#include "shaping/transform.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/load_profiles.hpp"
#include "tests/support/naca.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;

constexpr int kPoints = 2000;

// range(0): covering on (1) or off (0); re-sampling to 202 points a section.
void BM_applyTransform(benchmark::State& state)
{
    test::FakeFields form;
    form.setValue("covering", state.range(0) != 0 ? 1.0 : 0.0);
    form.setChecked("cbRefinePoints", true);
    form.setValue("refinePointsNbr", 202);
    CoreWindow w{form};
    test::loadProfiles(w.data, test::naca4("2412", kPoints), test::naca4("0012", kPoints));
    for (auto _ : state) {
        applyTransform(w);
        benchmark::DoNotOptimize(w.data.tRootX.data());
    }
}
BENCHMARK(BM_applyTransform)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_applyOffset(benchmark::State& state)
{
    const test::Airfoil a = test::naca4("2412", kPoints);
    const XYProfile p = normaliseArrayProfil(a.x, a.y, 200);
    for (auto _ : state)
        benchmark::DoNotOptimize(applyOffset(p.x, p.y, 1.0));
}
BENCHMARK(BM_applyOffset)->Unit(benchmark::kMicrosecond);

} // namespace
