// Where the organisation pass used to try every path, or rescan a growing
// window, on large inputs: plotter files of many strokes and of one long
// straight stroke, the cleaning of a straight run, the ordering export on
// one-point paths and the text outlines of a long text. Each "...Ferrovec"
// runs beside "...Reference", the same export of the library built with its
// plain passes (Ferrovec64Reference.so).
//   build/bench/plumex_bench --benchmark_filter='Strokes|Stroke|Clean|SeqOrganize|Texte'
#include "bench/ferrovec_exports.hpp"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using plumex::bench::FerrovecExports;
using plumex::bench::ferrovecExports;
using plumex::bench::referenceExports;

// Files written once per size, removed when the program ends.
class TempFiles {
public:
    ~TempFiles()
    {
        for (const auto& [key, name] : names_)
            std::remove(name.c_str());
    }

    const std::string& get(const std::string& key, const std::string& extension, std::string (*text)(int), int n)
    {
        const std::string full = key + std::to_string(n);
        auto found = names_.find(full);
        if (found == names_.end()) {
            const std::string name = "/tmp/plumex_bench_" + std::to_string(getpid()) + "_" + full + extension;
            std::ofstream(name, std::ios::binary) << text(n);
            found = names_.emplace(full, name).first;
        }
        return found->second;
    }

private:
    std::map<std::string, std::string> names_;
};

TempFiles& files()
{
    static TempFiles instance;
    return instance;
}

// A deterministic scatter.
std::uint32_t scatter(std::uint32_t i) { return (i * 2654435761u) >> 20; }

// n separate strokes of two points each (a pen-up move, then one pen-down
// line), scattered over a sheet, none touching another.
std::string strokes(int n)
{
    std::string text = "IN;SP1;";
    for (int i = 0; i < n; ++i) {
        const int x = (i % 500) * 100 + static_cast<int>(scatter(i) % 50);
        const int y = (i / 500) * 100 + static_cast<int>(scatter(i + 7) % 50);
        text += "PU" + std::to_string(x) + "," + std::to_string(y) + ";PD" + std::to_string(x + 20 + i % 17) + ","
            + std::to_string(y + 10 + i % 13) + ";";
    }
    return text;
}

// One pen-down stroke of n points on a straight line.
std::string straightStroke(int n)
{
    std::string text = "IN;SP1;PU0,0;PD";
    for (int i = 1; i < n; ++i)
        text += std::to_string(4 * i) + "," + std::to_string(3 * i) + (i + 1 < n ? "," : ";");
    return text;
}

void readPlot(benchmark::State& state, const FerrovecExports& lib, const char* key, std::string (*text)(int))
{
    const std::string& name = files().get(key, ".plt", text, static_cast<int>(state.range(0)));
    for (auto _ : state)
        state.counters["records"] = plumex::bench::readFile(lib, name);
}

void BM_PlotStrokesFerrovec(benchmark::State& state) { readPlot(state, ferrovecExports(), "strokes", &strokes); }
void BM_PlotStrokesReference(benchmark::State& state) { readPlot(state, referenceExports(), "strokes", &strokes); }
void BM_PlotStraightStrokeFerrovec(benchmark::State& state)
{
    readPlot(state, ferrovecExports(), "straight", &straightStroke);
}
void BM_PlotStraightStrokeReference(benchmark::State& state)
{
    readPlot(state, referenceExports(), "straight", &straightStroke);
}
BENCHMARK(BM_PlotStrokesFerrovec)->Arg(25000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotStrokesReference)->Arg(25000)->Arg(200000)->Unit(benchmark::kMillisecond)->Repetitions(1);
BENCHMARK(BM_PlotStraightStrokeFerrovec)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlotStraightStrokeReference)->Arg(50000)->Unit(benchmark::kMillisecond)->Repetitions(1);

// A table of n records, made anew for each run (the exports replace it).
template <class Record, class Make>
void onFreshTable(benchmark::State& state, std::size_t n, Make make, FerrovecCleanFn* clean, const float* tolerance,
                  FerrovecOrganizeFn* organize)
{
    for (auto _ : state) {
        state.PauseTiming();
        SafeArray table = plumex::bench::emptyTable(sizeof(Record));
        table.cElements = static_cast<std::uint32_t>(n);
        SafeArrayAllocData(&table);
        auto* records = static_cast<Record*>(table.pvData);
        for (std::size_t i = 0; i < n; ++i)
            records[i] = make(static_cast<std::uint32_t>(i));
        SafeArray* ref = &table;
        state.ResumeTiming();
        const std::int32_t result = clean != nullptr ? clean(&ref, tolerance) : organize(&ref);
        state.PauseTiming();
        state.counters["result"] = result;
        SafeArrayDestroyData(&table);
        state.ResumeTiming();
    }
}

PointPLT collinear(std::uint32_t i) { return PointPLT{static_cast<float>(i), 0.5f * i, {u'P', u'D'}, {u' ', u'A'}}; }

void cleanCollinear(benchmark::State& state, const FerrovecExports& lib)
{
    static const float tolerance = 0.01f;
    onFreshTable<PointPLT>(state, static_cast<std::size_t>(state.range(0)), &collinear, lib.nettoyageFichier,
                           &tolerance, nullptr);
}
void BM_CleanCollinearFerrovec(benchmark::State& state) { cleanCollinear(state, ferrovecExports()); }
void BM_CleanCollinearReference(benchmark::State& state) { cleanCollinear(state, referenceExports()); }
BENCHMARK(BM_CleanCollinearFerrovec)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CleanCollinearReference)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(1);

// Each record a path of its own: drill holes handed to the ordering.
SeqPoint onePointPath(std::uint32_t i)
{
    return SeqPoint{static_cast<float>(scatter(i) % 2000) * 0.5f, static_cast<float>(scatter(i + 3) % 2000) * 0.5f, 0,
                    static_cast<std::uint16_t>(i)};
}

void organizeOnePointPaths(benchmark::State& state, const FerrovecExports& lib)
{
    onFreshTable<SeqPoint>(state, static_cast<std::size_t>(state.range(0)), &onePointPath, nullptr, nullptr,
                           lib.seqOrganize);
}
void BM_SeqOrganizeFerrovec(benchmark::State& state) { organizeOnePointPaths(state, ferrovecExports()); }
void BM_SeqOrganizeReference(benchmark::State& state) { organizeOnePointPaths(state, referenceExports()); }
BENCHMARK(BM_SeqOrganizeFerrovec)->Arg(65535)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeqOrganizeReference)->Arg(65535)->Unit(benchmark::kMillisecond)->Repetitions(1);

void texte(benchmark::State& state, const FerrovecExports& lib)
{
    const std::string sentence = "Hot wire foam cores, cut from 2412 root to 0012 tip. ";
    std::string text;
    while (text.size() < static_cast<std::size_t>(state.range(0)))
        text += sentence;
    text.resize(static_cast<std::size_t>(state.range(0)));
    const char* textRef = text.c_str();
    const char* face = "Liberation Sans";
    const float spacing = 1.0f;
    const std::int32_t style = 0;
    for (auto _ : state) {
        SafeArray table = plumex::bench::emptyTable(sizeof(PointPLT));
        SafeArray* ref = &table;
        const std::int32_t count = lib.texte(&ref, &textRef, &face, &spacing, &style);
        state.counters["records"] = count;
        SafeArrayDestroyData(&table);
    }
}
void BM_TexteFerrovec(benchmark::State& state) { texte(state, ferrovecExports()); }
void BM_TexteReference(benchmark::State& state) { texte(state, referenceExports()); }
BENCHMARK(BM_TexteFerrovec)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TexteReference)->Arg(100000)->Unit(benchmark::kMillisecond)->Repetitions(1);

} // namespace
