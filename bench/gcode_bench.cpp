// Column projection and the G-code program of a dense wing path.
#include "gcode/gcode_writer.hpp"
#include "gcode/projection.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/naca.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;

struct WirePath {
    Coords x1, x2, y1, y2;
};

// A root and a tip of `pairs` points each, placed on the table with three
// approach and three return points, the first and the last at the origin.
WirePath densePath(int pairs)
{
    const test::Airfoil a = test::naca4("2412", pairs - 6);
    WirePath p;
    const auto add = [&p](double x1, double y1, double x2, double y2) {
        p.x1.push_back(x1);
        p.y1.push_back(y1);
        p.x2.push_back(x2);
        p.y2.push_back(y2);
    };
    add(0, 0, 0, 0);
    add(0, 30, 0, 30);
    add(49, 30, 69, 30);
    for (std::size_t i = 0; i < a.x.size(); ++i)
        add(50 + 200 * (1 - a.x[i]), 30 + 200 * a.y[i], 70 + 150 * (1 - a.x[i]), 30 + 150 * a.y[i]);
    add(49, 31, 69, 31);
    add(0, 31, 0, 31);
    add(0, 0, 0, 0);
    return p;
}

std::tm fixedTime() { return std::tm{}; }

void BM_projectAndWrite(benchmark::State& state)
{
    test::FakeFields fields;
    CoreWindow w{fields};
    const WirePath p = densePath(static_cast<int>(state.range(0)));
    std::size_t bytes = 0;
    for (auto _ : state) {
        const ProjectionResult r = projectionAll(w, p.x1, p.x2, p.y1, p.y2, 120, 450, 20);
        const std::string program = generateGcode(w, r.GX, r.DX, r.GY, r.DY, r.feed, false, fixedTime);
        bytes = program.size();
        benchmark::DoNotOptimize(program.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
}
// Linear growth from 1,000 to 16,000 pairs shows that the text is not
// copied over and over as it grows.
BENCHMARK(BM_projectAndWrite)
    ->Arg(1000)
    ->Arg(4000)
    ->Arg(16000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace
