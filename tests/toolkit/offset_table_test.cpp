// The offset exports judged by GEOS: every single offset (overlap 100) must
// lie within 0.1 of GEOS's buffer of the same polygon, both ways (Hausdorff
// distance; GEOS at 64 segments a quarter circle), and every pocket must
// leave no more of the tool's reachable area uncut than GEOS's own contours
// at the same distances do, plus 1 % of it. Both widths must give the same
// records.
#include "tests/toolkit/offset_table.hpp"

#include "shaping/geos_context.hpp"
#include "tests/toolkit/offset_rings.hpp"
#include "tests/toolkit/width32_run.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

namespace ferrovec::test {
namespace {

using plumex::GeosContext;

constexpr int kQuadrantSegments = 64;
constexpr double kHausdorffLimit = 0.1;
constexpr double kUncutShare = 0.01;

struct Outline {
    std::string name;
    Ring outline;              // counter-clockwise, closed
    std::vector<Ring> islands; // clockwise, closed
};

Ring rectangle(double x0, double y0, double x1, double y1, bool clockwise = false)
{
    Ring r = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
    if (clockwise)
        std::reverse(r.begin(), r.end());
    return r;
}

Ring circle(double cx, double cy, double radius, int points, bool clockwise)
{
    Ring r;
    for (int i = 0; i <= points; ++i) {
        const double t = 2 * std::numbers::pi * (i % points) / points * (clockwise ? -1 : 1);
        r.emplace_back(cx + radius * std::cos(t), cy + radius * std::sin(t));
    }
    return r;
}

Ring star()
{
    Ring r;
    for (int i = 0; i <= 10; ++i) {
        const double t = std::numbers::pi * (i % 10) / 5 + std::numbers::pi / 2;
        const double radius = i % 2 == 0 ? 20 : 8;
        r.emplace_back(radius * std::cos(t), radius * std::sin(t));
    }
    return r;
}

// A slot 40 long and 6 wide with round ends.
Ring slot()
{
    Ring r;
    for (int i = 0; i <= 16; ++i) {
        const double t = -std::numbers::pi / 2 + std::numbers::pi * i / 16;
        r.emplace_back(40 + 3 * std::cos(t), 3 + 3 * std::sin(t));
    }
    for (int i = 0; i <= 16; ++i) {
        const double t = std::numbers::pi / 2 + std::numbers::pi * i / 16;
        r.emplace_back(3 * std::cos(t), 3 + 3 * std::sin(t));
    }
    r.push_back(r.front());
    return r;
}

std::vector<Outline> roundOutlines()
{
    return {
        {"airfoil", airfoilRing(), {}},
        {"star", star(), {}},
        {"slot", slot(), {}},
        {"rectangle with a hole", rectangle(0, 0, 60, 40), {rectangle(20, 12, 40, 28, true)}},
        {"two islands", rectangle(0, 0, 80, 50), {rectangle(12, 15, 27, 35, true), circle(55, 25, 8, 64, true)}},
        {"square listed from mid-edge", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}, {}},
        {"block with a slot", rectangle(0, 0, 60, 30), {rectangle(29, 5, 31, 25, true)}},
    };
}

// The same outlines with coordinates that are no round numbers.
std::vector<Outline> allOutlines()
{
    std::vector<Outline> all = roundOutlines();
    for (Outline o : roundOutlines()) {
        const auto move = [](Ring& r) {
            for (auto& [x, y] : r)
                x = x * 1.0137 + 0.3137, y = y * 1.0137 + 0.2718;
        };
        move(o.outline);
        for (Ring& island : o.islands)
            move(island);
        o.name += ", non-round";
        all.push_back(o);
    }
    return all;
}

std::vector<PointPLT> recordsOf(const Outline& o) { return outlineRecords(o.outline, o.islands); }

// The records' points, one ring per label run, as the library read them.
std::vector<Ring> pathsOf(const std::vector<PointPLT>& records)
{
    std::vector<Ring> paths;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i == 0 || records[i].numSequence[1] != records[i - 1].numSequence[1]
            || records[i].numSequence[0] != records[i - 1].numSequence[0])
            paths.emplace_back();
        paths.back().emplace_back(records[i].X, records[i].Y);
    }
    return paths;
}

double ringLength(const Ring& ring)
{
    double sum = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        sum += std::hypot(ring[i + 1].first - ring[i].first, ring[i + 1].second - ring[i].second);
    return sum;
}

class Geos {
public:
    GEOSContextHandle_t h() const { return geos_.handle(); }

    GEOSCoordSequence* sequence(const Ring& ring) const
    {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(h(), static_cast<unsigned>(ring.size()), 2);
        for (std::size_t i = 0; i < ring.size(); ++i)
            GEOSCoordSeq_setXY_r(h(), seq, static_cast<unsigned>(i), ring[i].first, ring[i].second);
        return seq;
    }

    // The polygon the library is given: float coordinates.
    GeosContext::Geom polygon(const Outline& o) const
    {
        const auto narrow = [](Ring r) {
            for (auto& p : r)
                p = {static_cast<float>(p.first), static_cast<float>(p.second)};
            r.back() = r.front();
            return r;
        };
        std::vector<GEOSGeometry*> holes;
        for (const Ring& island : o.islands)
            holes.push_back(GEOSGeom_createLinearRing_r(h(), sequence(narrow(island))));
        GEOSGeometry* shell = GEOSGeom_createLinearRing_r(h(), sequence(narrow(o.outline)));
        return geos_.own(GEOSGeom_createPolygon_r(h(), shell, holes.data(), static_cast<unsigned>(holes.size())),
                         "polygon");
    }

    // Paths as lines; a path of one place as a point.
    GeosContext::Geom lines(const std::vector<Ring>& paths) const
    {
        std::vector<GEOSGeometry*> parts;
        for (const Ring& path : paths) {
            bool onePlace = true;
            for (const auto& p : path)
                onePlace = onePlace && p == path.front();
            if (onePlace)
                parts.push_back(GEOSGeom_createPointFromXY_r(h(), path.front().first, path.front().second));
            else
                parts.push_back(GEOSGeom_createLineString_r(h(), sequence(path)));
        }
        return geos_.own(GEOSGeom_createCollection_r(h(), GEOS_GEOMETRYCOLLECTION, parts.data(),
                                                     static_cast<unsigned>(parts.size())),
                         "lines");
    }

    GeosContext::Geom buffer(const GEOSGeometry* g, double d) const
    {
        return geos_.own(GEOSBuffer_r(h(), g, d, kQuadrantSegments), "buffer");
    }

    double area(const GEOSGeometry* g) const
    {
        double a = 0;
        GEOSArea_r(h(), g, &a);
        return a;
    }

    // The tool's reach inside the polygon (radius r) not swept by a tool
    // of that radius along `paths`.
    double uncut(const GEOSGeometry* reachable, const GEOSGeometry* paths, double r) const
    {
        const auto swept = buffer(paths, r);
        const auto left = geos_.own(GEOSDifference_r(h(), reachable, swept.get()), "difference");
        return area(left.get());
    }

    const GeosContext& context() const { return geos_; }

private:
    GeosContext geos_;
};

// The greatest distance from the points of `from` to `to`.
double farthest(const Geos& geos, const GEOSGeometry* from, const GEOSGeometry* to)
{
    const GEOSPreparedGeometry* prepared = GEOSPrepare_r(geos.h(), to);
    double worst = 0;
    const auto points = geos.context().own(GEOSGeom_extractUniquePoints_r(geos.h(), from), "points");
    for (int i = 0; i < GEOSGetNumGeometries_r(geos.h(), points.get()); ++i) {
        double d = 0;
        GEOSPreparedDistance_r(geos.h(), prepared, GEOSGetGeometryN_r(geos.h(), points.get(), i), &d);
        worst = std::max(worst, d);
    }
    GEOSPreparedGeom_destroy_r(geos.h(), prepared);
    return worst;
}

// A single offset against the boundary of GEOS's buffer, both ways: every
// node of ours near the boundary, every point of the boundary (densified)
// near our paths. The straight links from one contour to the next are no
// contour and lie inside; only their ends, on contours, count. Paths that
// enclose nothing (a hole offset onto a line) are the limit where the
// buffer has none; they are not compared.
void judgeSingleOffset(const Geos& geos, const Outline& o, float d, const OffsetTableResult& r)
{
    const auto buffer = geos.buffer(geos.polygon(o).get(), d);
    std::vector<Ring> paths;
    for (const Ring& path : pathsOf(r.records))
        if (ringArea(path) > 1e-3 * ringLength(path))
            paths.push_back(path);
    if (geos.area(buffer.get()) == 0) {
        EXPECT_TRUE(r.decal == 0 || paths.empty()) << "GEOS's buffer is empty, ours " << r.decal;
        return;
    }
    ASSERT_EQ(r.decal, static_cast<std::int32_t>(pathsOf(r.records).size()));
    ASSERT_FALSE(paths.empty());
    const auto ours = geos.lines(paths);
    const auto theirs = geos.context().own(GEOSBoundary_r(geos.h(), buffer.get()), "boundary");
    const auto dense = geos.context().own(GEOSDensify_r(geos.h(), theirs.get(), 0.05), "densify");
    EXPECT_LE(farthest(geos, ours.get(), theirs.get()), kHausdorffLimit) << "ours to GEOS's";
    EXPECT_LE(farthest(geos, dense.get(), ours.get()), kHausdorffLimit) << "GEOS's to ours";
}

// GEOS's contours of the pocket: the boundaries of its inward buffers at
// the distances of the passes, until they vanish.
GeosContext::Geom geosPocket(const Geos& geos, const GEOSGeometry* polygon, double r, std::uint32_t overlap)
{
    std::vector<GEOSGeometry*> boundaries;
    for (int k = 1; k < 10000; ++k) {
        const double a = r * (1 + (k - 1) * (100.0 - overlap) / 50);
        const auto inner = geos.buffer(polygon, -a);
        if (geos.area(inner.get()) == 0)
            break;
        boundaries.push_back(GEOSBoundary_r(geos.h(), inner.get()));
    }
    return geos.context().own(GEOSGeom_createCollection_r(geos.h(), GEOS_GEOMETRYCOLLECTION, boundaries.data(),
                                                          static_cast<unsigned>(boundaries.size())),
                              "contours");
}

struct PocketFigures {
    double reachable;
    double ours;
    double geos;
};

PocketFigures pocketFigures(const Geos& geos, const Outline& o, float d, std::uint32_t overlap,
                            const std::vector<PointPLT>& records)
{
    const double r = std::fabs(d);
    const auto polygon = geos.polygon(o);
    const auto inside = geos.buffer(polygon.get(), -r);
    const auto reachable = geos.buffer(inside.get(), r);
    const auto ours = geos.lines(pathsOf(records));
    const auto theirs = geosPocket(geos, polygon.get(), r, overlap);
    return {geos.area(reachable.get()), geos.uncut(reachable.get(), ours.get(), r),
            geos.uncut(reachable.get(), theirs.get(), r)};
}

void judgePocket(const Geos& geos, const Outline& o, float d, std::uint32_t overlap, const OffsetTableResult& r)
{
    const PocketFigures f = pocketFigures(geos, o, d, overlap, r.records);
    if (f.reachable == 0) {
        // The tool only touches the outline somewhere (a slot as wide as
        // the tool): our contour there, if any, cuts nothing.
        EXPECT_GE(r.decal, 0);
        return;
    }
    ASSERT_GT(r.decal, 0);
    EXPECT_LE(f.ours, f.geos + kUncutShare * f.reachable)
        << "uncut: ours " << f.ours << ", GEOS's contours " << f.geos << ", reachable " << f.reachable;
}

// Both exports agree: as many paths, the same points.
void expectSameAsSeqOffset(const OffsetTableResult& r) { EXPECT_EQ(r.seqOffset, r.decal); }

struct TableRow {
    std::size_t outline;
    float distance;
    std::uint32_t overlap;
};

std::vector<TableRow> tableRows(std::size_t outlines)
{
    std::vector<TableRow> rows;
    for (std::size_t o = 0; o < outlines; ++o)
        for (const float d : {1.0f, -1.0f, 3.0f, -3.0f})
            for (const std::uint32_t overlap : {100u, 50u, 0u})
                rows.push_back({o, d, overlap});
    return rows;
}

std::vector<OffsetTableCase> tableCases(const std::vector<Outline>& outlines, const std::vector<TableRow>& rows)
{
    std::vector<OffsetTableCase> cases;
    for (const TableRow& row : rows)
        cases.push_back({recordsOf(outlines[row.outline]), 0.01f, row.distance, row.overlap});
    return cases;
}

class OffsetTable : public ::testing::Test {
protected:
    const FerrovecLibrary lib_{PLUMEX_ROOT_DIR "/Ferrovec64.so"};
    const Geos geos_;

    OffsetTableResult run(const Outline& o, float d, std::uint32_t overlap, float tolerance = 0.01f) const
    {
        return runOffsetTable(lib_, {{recordsOf(o), tolerance, d, overlap}}).front();
    }
};

TEST_F(OffsetTable, EveryOutlineDistanceAndOverlapAgainstGeos)
{
    ASSERT_TRUE(lib_.loaded());
    const std::vector<Outline> outlines = allOutlines();
    const std::vector<TableRow> rows = tableRows(outlines.size());
    const std::vector<OffsetTableResult> results = runOffsetTable(lib_, tableCases(outlines, rows));
    ASSERT_EQ(results.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TableRow& row = rows[i];
        const Outline& o = outlines[row.outline];
        SCOPED_TRACE(o.name + " at " + std::to_string(row.distance) + ", overlap " + std::to_string(row.overlap));
        expectSameAsSeqOffset(results[i]);
        if (row.overlap >= 100)
            judgeSingleOffset(geos_, o, row.distance, results[i]);
        else
            judgePocket(geos_, o, row.distance, row.overlap, results[i]);
    }
}

// The corner where the last and first segments continue each other needs
// no arc: inwards, a full turn round the start vertex took the curve away.
TEST_F(OffsetTable, ClosedOutlineListedFromMidEdgeOffsetsInwards)
{
    const Outline square{"square from (5, 0)", {{5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}, {5, 0}}, {}};
    const OffsetTableResult single = run(square, -1, 100);
    EXPECT_EQ(single.decal, 1);
    judgeSingleOffset(geos_, square, -1, single);
    const OffsetTableResult pocket = run(square, -1, 50);
    EXPECT_GE(pocket.decal, 4); // the squares from (1, 1) to (4, 4) at least
    judgePocket(geos_, square, -1, 50, pocket);

    const Outline round{"circle of 30,000 points", circle(0, 0, 50, 30000, false), {}};
    const OffsetTableResult inwards = run(round, -1, 100, 0.01f);
    EXPECT_EQ(inwards.decal, 1);
    judgeSingleOffset(geos_, round, -1, inwards);
}

// A serrated circle (every other point a little further out) turns inwards
// at every other node, where segments too short to cross meet: there is no
// arc the long way round those nodes, and the offset stays as GEOS has it.
TEST_F(OffsetTable, SerratedCurveOffsetsBothWays)
{
    Ring serrated;
    for (int i = 0; i <= 2000; ++i) {
        const double t = 2 * std::numbers::pi * (i % 2000) / 2000;
        const double r = i % 2 == 0 ? 20.0 : 20.01;
        serrated.emplace_back(r * std::cos(t), r * std::sin(t));
    }
    const Outline round{"serrated circle", serrated, {}};
    for (const float distance : {1.0f, -1.0f, 3.0f}) {
        const OffsetTableResult single = run(round, distance, 100, 0.001f);
        EXPECT_GE(single.decal, 1) << distance;
        judgeSingleOffset(geos_, round, distance, single);
    }
}

// A dense circle read from 32-bit floats zigzags by the rounding of its
// coordinates: about every other node turns a little towards the offset's
// side, too steeply for the offsets of its short segments to meet, and each
// such corner loops back across its neighbours (the loops crossing each
// other took minutes). One contour comes back, as GEOS has it, both ways.
Outline denseFloatCircle() { return {"float circle of 100,000 points", circle(0, 0, 8, 100000, false), {}}; }
constexpr float kDenseTolerance = 1e-7f;

TEST_F(OffsetTable, DenseFloatCircleOffsetsInOnePiece)
{
    const Outline dense = denseFloatCircle();
    for (const float distance : {3.0f, -6.0f}) {
        const OffsetTableResult single = run(dense, distance, 100, kDenseTolerance);
        EXPECT_EQ(single.decal, 1) << distance;
        judgeSingleOffset(geos_, dense, distance, single);
    }
}

// Links from one island's curve to the next must not take contour with
// them when they cross an island.
TEST_F(OffsetTable, TwoIslandsKeepTheirWholeContours)
{
    const Outline o{
        "two islands", rectangle(0, 0, 80, 50), {rectangle(12, 15, 27, 35, true), circle(55, 25, 8, 64, true)}};
    judgeSingleOffset(geos_, o, -1, run(o, -1, 100));
    judgePocket(geos_, o, 1, 50, run(o, 1, 50));
}

// Curves that meet exactly at a node of one of them are split there.
TEST_F(OffsetTable, CurvesThroughEachOthersNodesAreSplitThere)
{
    const Outline hole{"block with a hole", rectangle(0, 0, 60, 40), {rectangle(20, 12, 40, 28, true)}};
    const OffsetTableResult pocket = run(hole, 1, 50);
    judgePocket(geos_, hole, 1, 50, pocket);
    const Outline slot{"block with a slot", rectangle(0, 0, 60, 30), {rectangle(29, 5, 31, 25, true)}};
    judgePocket(geos_, slot, 1, 50, run(slot, 1, 50));
}

// A closed pocket ends when its offset vanishes, however many passes that
// takes: as many contours as GEOS's inward buffers that are not empty.
TEST_F(OffsetTable, ClosedPocketsOfManyPassesFinish)
{
    for (const double side : {819.0, 821.0}) {
        const Outline square{"square", rectangle(0, 0, side, side), {}};
        const OffsetTableResult r = run(square, 0.1f, 50);
        const auto polygon = geos_.polygon(square);
        int passes = 0;
        while (geos_.area(geos_.buffer(polygon.get(), -0.1f * (passes + 1)).get()) > 0)
            ++passes;
        EXPECT_GE(r.decal, passes) << side;
        EXPECT_LE(r.decal, passes + 1) << side; // the contour shrunk onto the middle
    }
}

// A distance that is no number, or infinite, is refused; nothing written.
TEST_F(OffsetTable, DistancesThatAreNotFiniteAreRefused)
{
    const Outline square{"square", rectangle(0, 0, 10, 10), {}};
    for (const float d : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                          std::numeric_limits<float>::quiet_NaN()})
        for (const std::uint32_t overlap : {100u, 50u}) {
            const OffsetTableResult r = run(square, d, overlap);
            EXPECT_EQ(r.decal, FERROVEC_E_LOCK) << d << " " << overlap;
            EXPECT_EQ(r.seqOffset, FERROVEC_E_LOCK) << d << " " << overlap;
            const std::vector<PointPLT> input = recordsOf(square);
            ASSERT_EQ(r.records.size(), input.size());
            EXPECT_EQ(std::memcmp(r.records.data(), input.data(), input.size() * sizeof(PointPLT)), 0);
        }
}

TEST_F(OffsetTable, BothWidthsGiveTheSameRecords)
{
#ifndef PLUMEX_WIDTH32_CHECK
    GTEST_SKIP() << "no 32-bit build here (g++-multilib)";
#else
    const std::vector<Outline> outlines = allOutlines();
    std::vector<OffsetTableCase> cases = tableCases(outlines, tableRows(outlines.size()));
    for (const float distance : {3.0f, -6.0f})
        cases.push_back({recordsOf(denseFloatCircle()), kDenseTolerance, distance, 100});
    const ScratchDir dir;
    putFile(dir.path("cases.bin"), offsetTableText(cases));
    const Width32Run run =
        runWidth32Check(dir, "--offset-table " + dir.path("cases.bin") + " " + dir.path("results32.bin"));
    if (run.skipped())
        GTEST_SKIP() << run.log;
    ASSERT_TRUE(run.passed()) << run.log;
    std::string width32;
    ASSERT_TRUE(fileBytes(dir.path("results32.bin"), width32)) << run.log;
    const std::string native = offsetResultsText(runOffsetTable(lib_, cases));
    EXPECT_TRUE(width32 == native) << "32-bit: " << width32.size() << " bytes, native: " << native.size();
#endif
}

} // namespace
} // namespace ferrovec::test
