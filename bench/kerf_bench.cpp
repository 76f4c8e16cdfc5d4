// The kerf offset, the section synchronisation and the thinning of the
// synchronised pairs on two 2,000-point paths with 10 sections each.
#include "gcode/kerf_offset.hpp"
#include "gcode/synchronise.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/naca.hpp"

#include <benchmark/benchmark.h>

namespace {

using namespace plumex;

// x, y and s hold one entry per point; r holds one per segment, so it is one entry shorter than
// the others.
struct Side {
    Coords x, y, r;
    Codes s;
};

// An airfoil of `chord` mm with 2,000 points, a sync point every 200 points,
// and a kerf offset per section that changes from one section to the next.
Side side(std::string_view digits, double chord, double kerf)
{
    const test::Airfoil a = test::naca4(digits, 2000);
    Side p;
    for (std::size_t i = 0; i < a.x.size(); ++i) {
        p.x.push_back(a.x[i] * chord);
        p.y.push_back(a.y[i] * chord);
        // With 2,000 points the marks fall on 0, 200, up to 1800, and on the last point, 1999: 11
        // marks that bound 10 sections. Marking the last point closes the final section, which is
        // one segment short.
        p.s.push_back(i % 200 == 0 || i + 1 == a.x.size() ? kSyncPoint : kPlainPoint);
    }
    double offset = kerf;
    // Stops before the last point, which starts no segment. Writing i + 1 < size avoids the
    // unsigned wrap that size - 1 would give on an empty path.
    for (std::size_t i = 0; i + 1 < p.x.size(); ++i) {
        // The offset changes only at a sync point and is held until the next one. For kerf 0.4,
        // point 400 gives 0.4 * (1.0 + 0.1 * 2) = 0.48, used for segments 400 to 599.
        if (p.s[i] != kPlainPoint)
            offset = kerf * (1.0 + 0.1 * static_cast<double>(i / 200));
        p.r.push_back(offset);
    }
    return p;
}

const Side& rootSide()
{
    // Built on the first call and then shared, so callers fetch it before their timed loop to keep
    // the construction out of the measurement.
    static const Side s = side("2412", 200, 0.4);
    return s;
}

const Side& tipSide()
{
    static const Side s = side("0012", 150, 0.6);
    return s;
}

void BM_kerfOffsetSynchroniseSimplify(benchmark::State& state)
{
    const Side& root = rootSide();
    const Side& tip = tipSide();
    test::FakeFields fields;
    const CoreWindow w(fields);
    for (auto _ : state) {
        // Each stage feeds the next: both sides are offset, then paired section by section, then
        // thinned together.
        const OffsetPath r = calculateOffset(root.x, root.y, root.r, root.s);
        const OffsetPath t = calculateOffset(tip.x, tip.y, tip.r, tip.s);
        const SyncedPaths synced = synchrAllSections(w, r, t);
        benchmark::DoNotOptimize(simplifyProfiles(synced.root, synced.tip));
    }
}
BENCHMARK(BM_kerfOffsetSynchroniseSimplify)->Unit(benchmark::kMicrosecond);

// The stages one by one.
void BM_calculateOffset(benchmark::State& state)
{
    const Side& root = rootSide();
    for (auto _ : state)
        benchmark::DoNotOptimize(calculateOffset(root.x, root.y, root.r, root.s));
}
BENCHMARK(BM_calculateOffset)->Unit(benchmark::kMicrosecond);

struct OffsetPaths {
    OffsetPath root, tip;
};

const OffsetPaths& offsetPaths()
{
    // Offsets both sides once, so the benchmarks of the later stages don't time calculateOffset.
    static const OffsetPaths p{
        calculateOffset(rootSide().x, rootSide().y, rootSide().r, rootSide().s),
        calculateOffset(tipSide().x, tipSide().y, tipSide().r, tipSide().s),
    };
    return p;
}

void BM_synchrAllSections(benchmark::State& state)
{
    const OffsetPath& r = offsetPaths().root;
    const OffsetPath& t = offsetPaths().tip;
    test::FakeFields fields;
    const CoreWindow w(fields);
    for (auto _ : state)
        benchmark::DoNotOptimize(synchrAllSections(w, r, t));
}
BENCHMARK(BM_synchrAllSections)->Unit(benchmark::kMicrosecond);

void BM_simplifyProfiles(benchmark::State& state)
{
    const OffsetPath& r = offsetPaths().root;
    const OffsetPath& t = offsetPaths().tip;
    test::FakeFields fields;
    const CoreWindow w(fields);
    // Synchronised once, outside the loop; being const, the same unthinned pair is the input of
    // every iteration.
    const SyncedPaths s = synchrAllSections(w, r, t);
    for (auto _ : state)
        benchmark::DoNotOptimize(simplifyProfiles(s.root, s.tip));
}
BENCHMARK(BM_simplifyProfiles)->Unit(benchmark::kMicrosecond);

} // namespace
