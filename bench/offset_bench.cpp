// The library's offsets against GEOS in the same run, named in pairs (a
// name with "Ferrovec" has its GEOS twin with "Geos" in its place):
// - a single offset (DecalSequence, overlap 100) of NACA 2412 (2,000
//   points, chord 200 mm) by 1 mm out and in, at tolerance 0.01 and
//   0.00001 mm, against GEOS's buffer of the same polygon;
// - the pocket of the same airfoil at 1 mm, overlap 50, against GEOS's
//   inward buffers at the same distances until they vanish;
// - the same single offset of a wavy outline (500 points), and its pocket
//   at tolerance 0.01;
// - a single offset of a circle of 1,000,000 points (radius 50) by 1 mm
//   out and in at tolerance 1e-7, made once as a caller makes it.
// GEOS draws its arcs with 8 segments a quarter circle.
#include "shaping/geos_context.hpp"
#include "tests/support/naca.hpp"
#include "toolkit/ferrovec_abi.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

PointPLT record(double x, double y)
{
    PointPLT p{};
    p.X = static_cast<float>(x);
    p.Y = static_cast<float>(y);
    p.Cde[0] = u'P';
    p.Cde[1] = u'D';
    p.numSequence[0] = u' ';
    p.numSequence[1] = u'A';
    return p;
}

// Counter-clockwise, closed: back to the first point.
std::vector<PointPLT> airfoil()
{
    const plumex::test::Airfoil a = plumex::test::naca4("2412", 1999);
    std::vector<PointPLT> records;
    for (std::size_t i = 0; i <= a.x.size(); ++i) {
        const std::size_t k = i % a.x.size();
        records.push_back(record(a.x[k] * 200.0, a.y[k] * 200.0));
    }
    return records;
}

// A circle of radius 50 with 12 waves of 3 mm, counter-clockwise, closed.
std::vector<PointPLT> wavy(int points)
{
    std::vector<PointPLT> records;
    for (int i = 0; i <= points; ++i) {
        const double t = 2 * std::numbers::pi * (i % points) / points;
        const double r = 50 + 3 * std::sin(12 * t);
        records.push_back(record(r * std::cos(t), r * std::sin(t)));
    }
    return records;
}

// A circle of radius 50, counter-clockwise, closed.
std::vector<PointPLT> circle(int points)
{
    std::vector<PointPLT> records;
    for (int i = 0; i <= points; ++i) {
        const double t = 2 * std::numbers::pi * (i % points) / points;
        records.push_back(record(50 * std::cos(t), 50 * std::sin(t)));
    }
    return records;
}

// Outline 0: the airfoil; 1: the wavy outline; 2: the circle of 10^6 points.
std::vector<PointPLT> outline(std::int64_t which)
{
    return which == 0 ? airfoil() : which == 1 ? wavy(500) : circle(1000000);
}

// Tolerance 0: 0.01, 1: 0.00001, 2: 0.0000001.
float toleranceOf(std::int64_t code) { return code == 0 ? 0.01f : code == 1 ? 0.00001f : 0.0000001f; }

void ferrovec(benchmark::State& state, std::uint32_t overlap)
{
    const std::vector<PointPLT> records = outline(state.range(0));
    const float distance = static_cast<float>(state.range(1));
    const float tolerance = toleranceOf(state.range(2));
    for (auto _ : state) {
        SafeArray table{};
        table.cDims = 1;
        table.cbElements = sizeof(PointPLT);
        table.cElements = static_cast<std::uint32_t>(records.size());
        SafeArrayAllocData(&table);
        std::memcpy(table.pvData, records.data(), records.size() * sizeof(PointPLT));
        SafeArray* ref = &table;
        benchmark::DoNotOptimize(DecalSequence(&ref, &tolerance, &distance, &overlap));
        SafeArrayDestroyData(&table);
    }
}

plumex::GeosContext::Geom polygonOf(const plumex::GeosContext& geos, const std::vector<PointPLT>& records)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos.handle(), static_cast<unsigned>(records.size()), 2);
    for (std::size_t i = 0; i < records.size(); ++i)
        GEOSCoordSeq_setXY_r(geos.handle(), seq, static_cast<unsigned>(i), records[i].X, records[i].Y);
    return geos.own(
        GEOSGeom_createPolygon_r(geos.handle(), GEOSGeom_createLinearRing_r(geos.handle(), seq), nullptr, 0),
        "polygon");
}

void BM_singleOffsetFerrovec(benchmark::State& state) { ferrovec(state, 100); }

// GEOS takes no tolerance: the third argument only pairs the names.
void BM_singleOffsetGeos(benchmark::State& state)
{
    const std::vector<PointPLT> records = outline(state.range(0));
    const plumex::GeosContext geos;
    const double distance = static_cast<double>(state.range(1));
    for (auto _ : state) {
        const auto polygon = polygonOf(geos, records);
        const auto buffer = geos.own(GEOSBuffer_r(geos.handle(), polygon.get(), distance, 8), "buffer");
        benchmark::DoNotOptimize(buffer.get());
    }
}

void BM_pocketFerrovec(benchmark::State& state) { ferrovec(state, 50); }

// The contours of a pocket at overlap 50: inward buffers one distance
// apart, from the first distance on, until nothing is left.
void BM_pocketGeos(benchmark::State& state)
{
    const std::vector<PointPLT> records = outline(state.range(0));
    const plumex::GeosContext geos;
    const double distance = std::fabs(static_cast<double>(state.range(1)));
    for (auto _ : state) {
        const auto polygon = polygonOf(geos, records);
        int contours = 0;
        for (double a = distance;; a += distance) {
            const auto inner = geos.own(GEOSBuffer_r(geos.handle(), polygon.get(), -a, 8), "buffer");
            if (GEOSisEmpty_r(geos.handle(), inner.get()) == 1)
                break;
            const auto boundary = geos.own(GEOSBoundary_r(geos.handle(), inner.get()), "boundary");
            benchmark::DoNotOptimize(boundary.get());
            ++contours;
        }
        benchmark::DoNotOptimize(contours);
    }
}

// Arguments: outline (0 airfoil, 1 wavy, 2 the large circle), distance,
// tolerance (0: 0.01, 1: 0.00001, 2: 0.0000001).
void singleArgs(benchmark::internal::Benchmark* b)
{
    b->Args({0, 1, 0})->Args({0, -1, 0})->Args({0, 1, 1})->Args({0, -1, 1})->Args({1, 1, 0})->Args({1, -1, 0});
    b->Unit(benchmark::kMillisecond);
}

void pocketArgs(benchmark::internal::Benchmark* b)
{
    b->Args({0, 1, 1})->Args({1, 1, 0})->Unit(benchmark::kMillisecond);
}

// The large circle, once each way: a caller makes the call once.
void circleArgs(benchmark::internal::Benchmark* b)
{
    b->Args({2, 1, 2})->Args({2, -1, 2})->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_singleOffsetFerrovec)->Apply(singleArgs);
BENCHMARK(BM_singleOffsetGeos)->Apply(singleArgs);
BENCHMARK(BM_singleOffsetFerrovec)->Apply(circleArgs);
BENCHMARK(BM_singleOffsetGeos)->Apply(circleArgs);
BENCHMARK(BM_pocketFerrovec)->Apply(pocketArgs);
BENCHMARK(BM_pocketGeos)->Apply(pocketArgs);

} // namespace
