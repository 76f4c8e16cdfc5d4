// Simplification and section re-sampling of a dense profile.
#include "shaping/resample.hpp"
#include "shaping/simplify.hpp"
#include "tests/support/naca.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;

// Built on the first call and kept for the whole run, so both benchmarks work on the same profile.
const test::Airfoil& denseProfile()
{
    static const test::Airfoil a = [] {
        test::Airfoil p = test::naca4("2412", 5001);
        // Index 2500 is the middle of the 5001 points, with 2500 on either side.
        p.s[2500] = 4; // leading edge
        return p;
    }();
    return a;
}

void BM_simplifyRDP_xys(benchmark::State& state)
{
    // Fetched before the loop, so building the profile is not measured.
    const test::Airfoil& a = denseProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(simplifyRDP_xys(a.x, a.y, a.s, 0.01 / 200));
}
BENCHMARK(BM_simplifyRDP_xys)->Unit(benchmark::kMicrosecond);

void BM_changeNbrPoints(benchmark::State& state)
{
    const test::Airfoil& a = denseProfile();
    for (auto _ : state)
        benchmark::DoNotOptimize(changeNbrPoints(a.x, a.y, a.s, 202, 2.0));
}
BENCHMARK(BM_changeNbrPoints)->Unit(benchmark::kMicrosecond);

} // namespace
