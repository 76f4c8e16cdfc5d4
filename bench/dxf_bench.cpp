// Reading drawings: Ferrovec's whole LireFichier road (reading, curve
// sampling, organisation, records) side by side with Debian's dxflib reading
// the same file into its own entity callbacks: 50,000 entities of parts, of
// lines, 40,000 open polylines; and, beside the library built with its
// plain passes, the polylines and one straight polyline of 50,000 vertices.
//   build/bench/plumex_bench --benchmark_filter=Dxf
#include "bench/ferrovec_exports.hpp"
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

// An open zigzag of four vertices, touching no other.
std::string zigzag(double x, double y) { return lwpolyline({{x, y}, {x + 5, y + 3}, {x + 10, y}, {x + 15, y + 3}}); }

// Removes the drawings when the program ends.
struct Drawing {
    std::string name;
    ~Drawing() { std::remove(name.c_str()); }
};

std::string makeDrawing(const char* name, std::string (*shape)(double, double), int count = kParts)
{
    const std::string fileName = "/tmp/plumex_bench_" + std::to_string(getpid()) + "_" + name + ".dxf";
    std::string entities;
    for (int i = 0; i < count; ++i)
        entities += shape(50.0 * (i % 100), 30.0 * (i / 100));
    std::ofstream(fileName, std::ios::binary) << drawing(entities);
    return fileName;
}

constexpr int kPolylines = 40000;
constexpr int kStraightVertices = 50000;

const std::string& polylinesFile()
{
    static const Drawing file{makeDrawing("polylines", &zigzag, kPolylines)};
    return file.name;
}

const std::string& straightPolylineFile()
{
    static const Drawing file{[] {
        const std::string fileName = "/tmp/plumex_bench_" + std::to_string(getpid()) + "_straight.dxf";
        std::vector<Vertex> vertices;
        for (int i = 0; i < kStraightVertices; ++i)
            vertices.push_back({0.5 * i, 0.25 * i});
        std::ofstream(fileName, std::ios::binary) << drawing(lwpolyline(vertices));
        return fileName;
    }()};
    return file.name;
}

const std::string& partsFile()
{
    static const Drawing file{makeDrawing("parts", &part)};
    return file.name;
}

const std::string& linesFile()
{
    static const Drawing file{makeDrawing("lines", &polygon)};
    return file.name;
}

void readWithFerrovec(benchmark::State& state, const std::string& fileName,
                      const plumex::bench::FerrovecExports& lib = plumex::bench::ferrovecExports())
{
    for (auto _ : state)
        state.counters["records"] = plumex::bench::readFile(lib, fileName);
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

void readWithDxflib(benchmark::State& state, const std::string& fileName, std::size_t entities = 50'000)
{
    for (auto _ : state) {
        Collector collector;
        DL_Dxf dxf;
        if (!dxf.in(fileName, &collector) || collector.entities != entities)
            throw std::runtime_error("dxflib read " + std::to_string(collector.entities) + " entities");
        benchmark::DoNotOptimize(collector.values.data());
    }
}

void BM_DxfPartsFerrovec(benchmark::State& state) { readWithFerrovec(state, partsFile()); }
void BM_DxfPartsDxflib(benchmark::State& state) { readWithDxflib(state, partsFile()); }
void BM_DxfLinesFerrovec(benchmark::State& state) { readWithFerrovec(state, linesFile()); }
void BM_DxfLinesDxflib(benchmark::State& state) { readWithDxflib(state, linesFile()); }

void BM_DxfPolylinesFerrovec(benchmark::State& state) { readWithFerrovec(state, polylinesFile()); }
void BM_DxfPolylinesDxflib(benchmark::State& state) { readWithDxflib(state, polylinesFile(), kPolylines); }
void BM_DxfPolylinesReference(benchmark::State& state)
{
    readWithFerrovec(state, polylinesFile(), plumex::bench::referenceExports());
}
void BM_DxfStraightPolylineFerrovec(benchmark::State& state) { readWithFerrovec(state, straightPolylineFile()); }
void BM_DxfStraightPolylineReference(benchmark::State& state)
{
    readWithFerrovec(state, straightPolylineFile(), plumex::bench::referenceExports());
}

BENCHMARK(BM_DxfPartsFerrovec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPartsDxflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLinesFerrovec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfLinesDxflib)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_DxfPolylinesFerrovec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPolylinesDxflib)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfPolylinesReference)->Unit(benchmark::kMillisecond)->Repetitions(1);
BENCHMARK(BM_DxfStraightPolylineFerrovec)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DxfStraightPolylineReference)->Unit(benchmark::kMillisecond)->Repetitions(1);

} // namespace
