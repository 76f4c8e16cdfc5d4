// Offsetting a 2,000-node outline (NACA 2412, chord 200 mm) by 1 mm, in and
// out: the library's single offset (DecalSequence, overlap 100) against
// GEOS's buffer of the same polygon in the same run.
#include "shaping/geos_context.hpp"
#include "tests/support/naca.hpp"
#include "toolkit/ferrovec_abi.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

std::vector<PointPLT> outline()
{
    const plumex::test::Airfoil a = plumex::test::naca4("2412", 1999);
    std::vector<PointPLT> records;
    for (std::size_t i = 0; i <= a.x.size(); ++i) {
        const std::size_t k = i % a.x.size(); // closed: back to the first point
        PointPLT p{};
        p.X = static_cast<float>(a.x[k] * 200.0);
        p.Y = static_cast<float>(a.y[k] * 200.0);
        p.Cde[0] = u'P';
        p.Cde[1] = u'D';
        p.numSequence[0] = u' ';
        p.numSequence[1] = u'A';
        records.push_back(p);
    }
    return records;
}

void BM_offsetFerrovec(benchmark::State& state)
{
    const std::vector<PointPLT> records = outline();
    // The source is simplified within the tolerance first: at 0.01 mm a few
    // hundred nodes are left, at 0.00001 mm all 2,000.
    const float tolerance = state.range(1) == 0 ? 0.01f : 0.00001f;
    const float distance = static_cast<float>(state.range(0));
    const std::uint32_t overlap = 100;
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
// Counter-clockwise outline: +1 outwards, -1 inwards; tolerance 0.01 or 0.00001.
BENCHMARK(BM_offsetFerrovec)->Args({1, 0})->Args({-1, 0})->Args({1, 1})->Args({-1, 1})->Unit(benchmark::kMillisecond);

void BM_offsetGeosBuffer(benchmark::State& state)
{
    const std::vector<PointPLT> records = outline();
    const plumex::GeosContext geos;
    const double distance = static_cast<double>(state.range(0));
    for (auto _ : state) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos.handle(), static_cast<unsigned>(records.size()), 2);
        for (std::size_t i = 0; i < records.size(); ++i)
            GEOSCoordSeq_setXY_r(geos.handle(), seq, static_cast<unsigned>(i), records[i].X, records[i].Y);
        const auto polygon = geos.own(
            GEOSGeom_createPolygon_r(geos.handle(), GEOSGeom_createLinearRing_r(geos.handle(), seq), nullptr, 0),
            "polygon");
        const auto buffer = geos.own(GEOSBuffer_r(geos.handle(), polygon.get(), distance, 8), "buffer");
        benchmark::DoNotOptimize(buffer.get());
    }
}
BENCHMARK(BM_offsetGeosBuffer)->Arg(1)->Arg(-1)->Unit(benchmark::kMillisecond);

} // namespace
