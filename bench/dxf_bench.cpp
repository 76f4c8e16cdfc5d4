// Reading a drawing of 50,000 entities: Ferrovec's whole LireFichier road
// (reading, curve sampling, organisation, records) side by side with
// Debian's dxflib reading the same file into its own entity callbacks.
//   build/bench/plumex_bench --benchmark_filter=Dxf
#include "tests/toolkit/dxf_text.hpp"
#include "toolkit/ferrovec_abi.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace ferrovec::test::dxf;

constexpr int kParts = 5000; // ten entities each

// A plate of 40 by 20 with rounded corners (four LINEs, four ARCs), a round
// hole (CIRCLE) and a slot (closed LWPOLYLINE with two half circles).
std::string part(double x, double y)
{
    const double r = 3;
    return line(x + r, y, x + 40 - r, y) + arc(x + 40 - r, y + r, r, 270, 360) + line(x + 40, y + r, x + 40, y + 20 - r)
        + arc(x + 40 - r, y + 20 - r, r, 0, 90) + line(x + 40 - r, y + 20, x + r, y + 20)
        + arc(x + r, y + 20 - r, r, 90, 180) + line(x, y + 20 - r, x, y + r) + arc(x + r, y + r, r, 180, 270)
        + circle(x + 10, y + 10, 4)
        + lwpolyline({{x + 22, y + 7, 1}, {x + 22, y + 13}, {x + 32, y + 13, 1}, {x + 32, y + 7}}, true);
}

// The same count of entities as straight segments only: each part a
// closed outline of ten LINEs.
std::string polygon(double x, double y)
{
    std::string text;
    const double xs[] = {0, 10, 20, 30, 40, 40, 30, 20, 10, 0};
    const double ys[] = {0, 2, 0, 2, 0, 20, 18, 20, 18, 20};
    for (int i = 0; i < 10; ++i)
        text += line(x + xs[i], y + ys[i], x + xs[(i + 1) % 10], y + ys[(i + 1) % 10]);
    return text;
}

std::string makeDrawing(const char* name, std::string (*shape)(double, double))
{
    const std::string fileName = "/tmp/plumex_bench_" + std::to_string(getpid()) + "_" + name + ".dxf";
    std::string entities;
    for (int i = 0; i < kParts; ++i)
        entities += shape(50.0 * (i % 100), 30.0 * (i / 100));
    std::ofstream(fileName, std::ios::binary) << drawing(entities);
    return fileName;
}

const std::string& partsFile()
{
    static const std::string name = makeDrawing("parts", &part);
    return name;
}

const std::string& linesFile()
{
    static const std::string name = makeDrawing("lines", &polygon);
    return name;
}

void readWithFerrovec(benchmark::State& state, const std::string& fileName)
{
    for (auto _ : state) {
        SafeArray table{};
        table.cDims = 1;
        table.cbElements = sizeof(PointPLT);
        SafeArray* ref = &table;
        const char* name = fileName.c_str();
        char* noComment = nullptr;
        float b[4];
        const std::int32_t count = LireFichier(&ref, &name, &b[0], &b[1], &b[2], &b[3], &noComment);
        if (count <= 0)
            throw std::runtime_error("LireFichier: " + std::to_string(count));
        benchmark::DoNotOptimize(table.pvData);
        state.counters["records"] = count;
        SafeArrayDestroyData(&table);
    }
}

// dxflib's reader with callbacks that keep every coordinate they are given.
class Collector : public DL_CreationAdapter {
public:
    std::vector<double> values;
    std::size_t entities = 0;

    void addLine(const DL_LineData& d) override { keep({d.x1, d.y1, d.x2, d.y2}); }
    void addArc(const DL_ArcData& d) override { keep({d.cx, d.cy, d.radius, d.angle1, d.angle2}); }
    void addCircle(const DL_CircleData& d) override { keep({d.cx, d.cy, d.radius}); }
    void addEllipse(const DL_EllipseData& d) override { keep({d.cx, d.cy, d.mx, d.my, d.ratio, d.angle1, d.angle2}); }
    void addPolyline(const DL_PolylineData& d) override { keep({static_cast<double>(d.flags)}); }
    void addVertex(const DL_VertexData& d) override { values.insert(values.end(), {d.x, d.y, d.bulge}); }
    void addPoint(const DL_PointData& d) override { keep({d.x, d.y}); }

private:
    void keep(std::initializer_list<double> v)
    {
        ++entities;
        values.insert(values.end(), v);
    }
};

void readWithDxflib(benchmark::State& state, const std::string& fileName)
{
    for (auto _ : state) {
        Collector collector;
        DL_Dxf dxf;
        if (!dxf.in(fileName, &collector) || collector.entities != 50'000)
            throw std::runtime_error("dxflib read " + std::to_string(collector.entities) + " entities");
        benchmark::DoNotOptimize(collector.values.data());
    }
}

void BM_DxfPartsFerrovec(benchmark::State& state) { readWithFerrovec(state, partsFile()); }
void BM_DxfPartsDxflib(benchmark::State& state) { readWithDxflib(state, partsFile()); }
void BM_DxfLinesFerrovec(benchmark::State& state) { readWithFerrovec(state, linesFile()); }
void BM_DxfLinesDxflib(benchmark::State& state) { readWithDxflib(state, linesFile()); }

BENCHMARK(BM_DxfPartsFerrovec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPartsDxflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLinesFerrovec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLinesDxflib)->Unit(benchmark::kMillisecond);

} // namespace
