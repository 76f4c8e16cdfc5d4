// The plotter, drill and page readers on large inputs, and the cleaning and
// smoothing exports on long polylines. The drill ordering grows with the
// square of its input: the figures show where that starts to matter; the
// cleaning of a straight run should grow in step with it.
//   build/bench/plumex_bench --benchmark_filter='Hpgl|Drill|Eps|Clean|Smooth'
#include "toolkit/drill_reader.hpp"
#include "toolkit/eps_reader.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/hpgl_reader.hpp"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// A plot of squares of 10 mm side, one path each.
std::string plot(int squares)
{
    // Squares lie 100 to a row, 600 units apart with a side of 400, which leaves 200 units between
    // neighbours. At the usual 0.025 mm plotter unit, 400 units are 10 mm.
    std::string text = "IN;SP1;";
    // Appends one coordinate pair and the character that ends it: a comma when the same PD goes
    // on, a semicolon when the command is complete. Pair (400, 0) with a comma gives "400,0,".
    const auto pair = [&text](int x, int y, char after) {
        text += std::to_string(x);
        text += ',';
        text += std::to_string(y);
        text += after;
    };
    for (int i = 0; i < squares; ++i) {
        // Column from the remainder, row from the quotient: square 101 starts at (600, 600),
        // square 99 at (59400, 0).
        const int x = (i % 100) * 600;
        const int y = (i / 100) * 600;
        // The pen-up move starts a new path. The single PD that follows visits the other three
        // corners and comes back to the first, so the square is closed.
        text += "PU";
        pair(x, y, ';');
        text += "PD";
        pair(x + 400, y, ',');
        pair(x + 400, y + 400, ',');
        pair(x, y + 400, ',');
        pair(x, y, ';');
    }
    return text;
}

// The text is built once, outside the timed loop, while each pass gets an empty list so that paths
// do not pile up from one pass to the next.
void HpglReadSquares(benchmark::State& state)
{
    const std::string text = plot(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        ferrovec::PathList list;
        benchmark::DoNotOptimize(ferrovec::ReadHpglText(text.data(), text.size(), list));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(HpglReadSquares)->Arg(10000)->Unit(benchmark::kMillisecond);

// Opens the text as a stdio stream, so a reader that expects a FILE runs without touching the
// disk. The stream is read-only, which leaves the text the same for every pass, and each call
// opens its own stream at the first byte. Opening and closing are part of the measured time.
template <class Read>
void readFromMemory(std::string& text, Read read)
{
    std::FILE* file = fmemopen(text.data(), text.size(), "rb");
    ferrovec::PathList list;
    benchmark::DoNotOptimize(read(file, list));
    std::fclose(file);
}

// A grid of holes 2.54 mm apart, written row by row.
void DrillOrderGrid(benchmark::State& state)
{
    // TZ means trailing zeros are kept, so the numbers below can be printed without leading zeros.
    // A step of 1000 is then 0.1 inch, the 2.54 mm of the grid.
    std::string text = "M48\nINCH,TZ\n%\n";
    const int holes = static_cast<int>(state.range(0));
    for (int i = 0; i < holes; ++i) {
        text += 'X';
        // Fifty holes to a row: hole 51 is written as X1000Y1000.
        text += std::to_string((i % 50) * 1000);
        text += 'Y';
        text += std::to_string((i / 50) * 1000);
        text += '\n';
    }
    for (auto _ : state)
        readFromMemory(text, &ferrovec::ReadDrillStream);
    // Gives the hole count to the growth fit that Complexity() makes over the three sizes
    // registered below.
    state.SetComplexityN(holes);
}
BENCHMARK(DrillOrderGrid)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMillisecond)->Complexity();

void EpsReadLines(benchmark::State& state)
{
    std::string text = "%!PS-Adobe-3.0 EPSF-3.0\n";
    // Points run along rows of 500, and every twentieth one starts a new subpath. As 500 is a
    // multiple of 20, each row opens with a moveto and holds 25 subpaths: point 500 is "0 1
    // moveto", point 501 is "1 1 lineto".
    for (int i = 0; i < state.range(0); ++i) {
        text += std::to_string(i % 500);
        text += ' ';
        text += std::to_string(i / 500);
        text += i % 20 == 0 ? " moveto\n" : " lineto\n";
    }
    for (auto _ : state)
        readFromMemory(text, &ferrovec::ReadEpsStream);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(EpsReadLines)->Arg(100000)->Unit(benchmark::kMillisecond);

// A table of PointPLT records on a circle (every point a corner) or on a
// straight line (one growing window).
SafeArray table(int n, bool straight)
{
    // The descriptor is returned by value, but its data block is on the heap: the caller must
    // release it with SafeArrayDestroyData. Element size and count have to be set before the
    // allocation, which takes its size from them.
    SafeArray t{};
    t.cDims = 1;
    t.cbElements = sizeof(PointPLT);
    t.cElements = static_cast<std::uint32_t>(n);
    SafeArrayAllocData(&t);
    auto* records = static_cast<PointPLT*>(t.pvData);
    for (int i = 0; i < n; ++i) {
        // Dividing by n, not n - 1, stops the circle one step short of a full turn, so the last
        // point does not repeat the first.
        const double a = 6.283185307179586 * i / n;
        records[i].X = straight ? static_cast<float>(i) : static_cast<float>(100 * std::cos(a));
        records[i].Y = straight ? 0.0f : static_cast<float>(100 * std::sin(a));
        records[i].Cde[0] = u'P';
        records[i].Cde[1] = u'D';
    }
    return t;
}

// The table is rebuilt for every pass with the clock stopped, because the export works on it
// through the reference and a second pass would not get the same input. Releasing the data is
// timed along with the cleaning.
void CleanCircle(benchmark::State& state)
{
    const float tolerance = 0.01f;
    for (auto _ : state) {
        state.PauseTiming();
        SafeArray t = table(static_cast<int>(state.range(0)), false);
        SafeArray* ref = &t;
        state.ResumeTiming();
        benchmark::DoNotOptimize(NettoyageFichier(&ref, &tolerance));
        SafeArrayDestroyData(&t);
    }
}
BENCHMARK(CleanCircle)->Arg(100000)->Unit(benchmark::kMillisecond);

// Same pattern as the circle, but at three sizes, each four times the one before. If the cost is
// linear, the time also grows about fourfold from one size to the next, and the fit reports it.
void CleanStraightRun(benchmark::State& state)
{
    const float tolerance = 0.01f;
    for (auto _ : state) {
        state.PauseTiming();
        SafeArray t = table(static_cast<int>(state.range(0)), true);
        SafeArray* ref = &t;
        state.ResumeTiming();
        benchmark::DoNotOptimize(NettoyageFichier(&ref, &tolerance));
        SafeArrayDestroyData(&t);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(CleanStraightRun)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond)->Complexity();

// Takes the circle table too, again fresh for each pass, since smoothing also receives the table
// by reference.
void SmoothCircle(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        SafeArray t = table(static_cast<int>(state.range(0)), false);
        SafeArray* ref = &t;
        state.ResumeTiming();
        benchmark::DoNotOptimize(LissageSequence(&ref));
        SafeArrayDestroyData(&t);
    }
}
BENCHMARK(SmoothCircle)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
