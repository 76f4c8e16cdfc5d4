// Our offset against GEOS's buffer of the same polygon: for a table of
// outlines and distances, the single offset of DecalSequence (overlap 100)
// through the loaded library must enclose the same area as the buffer, to
// within the tolerance times the perimeter, and lie within the tolerance of
// it (Hausdorff distance), in and out.
#include "shaping/geos_context.hpp"
#include "tests/toolkit/ferrovec_library.hpp"
#include "tests/toolkit/offset_rings.hpp"
#include "toolkit/path_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace ferrovec::test {
namespace {

using plumex::GeosContext;

struct Shape {
    const char* name;
    Ring outline;              // counter-clockwise, closed
    std::vector<Ring> islands; // clockwise, closed
    std::vector<float> distances = {1.0f, 2.5f, -1.0f, -2.5f};
};

std::vector<Shape> shapes()
{
    return {
        {"square", {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {}},
        {"NACA 2412, chord 100", airfoilRing(), {}},
        {"outline with an island",
         {{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}},
         {{{12, 12}, {12, 18}, {18, 18}, {18, 12}, {12, 12}}},
         {-1.0f, -2.5f}}, // inwards, as in a pocket
        {"concave L", {{0, 0}, {20, 0}, {20, 8}, {8, 8}, {8, 20}, {0, 20}, {0, 0}}, {}},
    };
}

// DecalSequence, a single offset; the records' points.
Ring offsetThroughLibrary(const FerrovecLibrary& lib, const Shape& shape, float tolerance, float distance)
{
    const std::vector<PointPLT> records = outlineRecords(shape.outline, shape.islands);
    auto* fn = reinterpret_cast<FerrovecOffsetFn*>(lib.symbol("DecalSequence"));
    EXPECT_NE(fn, nullptr);
    SafeArray table = emptyTable(sizeof(PointPLT));
    table.cElements = static_cast<std::uint32_t>(records.size());
    EXPECT_EQ(SafeArrayAllocData(&table), SAFEARRAY_OK);
    std::memcpy(table.pvData, records.data(), records.size() * sizeof(PointPLT));
    SafeArray* ref = &table;
    const std::uint32_t overlap = 100;
    const std::int32_t result = fn != nullptr ? fn(&ref, &tolerance, &distance, &overlap) : -1;
    EXPECT_EQ(result, 1) << shape.name << " at " << distance;
    Ring out;
    const auto* written = static_cast<const PointPLT*>(table.pvData);
    for (std::uint32_t i = 0; result == 1 && i < table.cElements; ++i)
        out.emplace_back(written[i].X, written[i].Y);
    SafeArrayDestroyData(&table);
    return out;
}

// The closed rings of one path: each ends where it started; the straight
// link from one ring's end to the next ring's start is no part of either.
std::vector<Ring> ringsOf(const Ring& points)
{
    std::vector<Ring> rings;
    std::size_t start = 0;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const bool back = std::fabs(points[i].first - points[start].first) < 1e-4
            && std::fabs(points[i].second - points[start].second) < 1e-4;
        if (back && i > start + 2) {
            rings.emplace_back(points.begin() + static_cast<std::ptrdiff_t>(start),
                               points.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            rings.back().back() = rings.back().front();
            start = i + 1;
        }
    }
    return rings;
}

GEOSGeometry* linearRing(const GeosContext& geos, const Ring& ring)
{
    GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos.handle(), static_cast<unsigned>(ring.size()), 2);
    for (std::size_t i = 0; i < ring.size(); ++i)
        GEOSCoordSeq_setXY_r(geos.handle(), seq, static_cast<unsigned>(i), ring[i].first, ring[i].second);
    return GEOSGeom_createLinearRing_r(geos.handle(), seq);
}

GeosContext::Geom polygon(const GeosContext& geos, const Ring& shell, const std::vector<Ring>& holes)
{
    std::vector<GEOSGeometry*> inner;
    for (const Ring& hole : holes)
        inner.push_back(linearRing(geos, hole));
    return geos.own(GEOSGeom_createPolygon_r(geos.handle(), linearRing(geos, shell), inner.data(),
                                             static_cast<unsigned>(inner.size())),
                    "polygon");
}

GeosContext::Geom lines(const GeosContext& geos, const std::vector<Ring>& rings)
{
    std::vector<GEOSGeometry*> parts;
    for (const Ring& ring : rings) {
        GEOSCoordSequence* seq = GEOSCoordSeq_create_r(geos.handle(), static_cast<unsigned>(ring.size()), 2);
        for (std::size_t i = 0; i < ring.size(); ++i)
            GEOSCoordSeq_setXY_r(geos.handle(), seq, static_cast<unsigned>(i), ring[i].first, ring[i].second);
        parts.push_back(GEOSGeom_createLineString_r(geos.handle(), seq));
    }
    return geos.own(GEOSGeom_createCollection_r(geos.handle(), GEOS_MULTILINESTRING, parts.data(),
                                                static_cast<unsigned>(parts.size())),
                    "lines");
}

// The ring as the library sees it: float coordinates, simplified.
Ring simplified(const Ring& ring, float tolerance)
{
    PathStore store;
    PathRecord& path = store.make();
    for (const auto& [x, y] : ring)
        appendNode(path, static_cast<float>(x), static_cast<float>(y), 1, 0);
    SimplifyPath(path, tolerance);
    Ring out;
    for (const PathNode* n = path.first; n != nullptr; n = n->next)
        out.emplace_back(n->x, n->y);
    return out;
}

// How far the chords of GEOS's arcs (n segments a quarter) and of ours (at
// least 2 floor(c) + 10 points over a corner of chord c; the corners here
// turn by up to 100 degrees) may lie inside the true arc of radius |d|.
double arcErrors(double d, int quadrantSegments)
{
    const double r = std::fabs(d);
    const double geos = r * (1 - std::cos(M_PI / (4 * quadrantSegments)));
    const double turn = 100.0 * M_PI / 180.0;
    const int points = 2 * static_cast<int>(std::floor(2 * r * std::sin(turn / 2))) + 10;
    const double ours = r * (1 - std::cos(turn / (points + 1) / 2));
    return geos + ours;
}

TEST(OffsetAgainstGeos, AreaAndHausdorffDistanceWithinTheTolerance)
{
    const FerrovecLibrary lib(PLUMEX_ROOT_DIR "/Ferrovec64.so");
    ASSERT_TRUE(lib.loaded());
    const GeosContext geos;
    constexpr int kQuadrantSegments = 32;
    const float tolerance = 0.01f;
    for (const Shape& shape : shapes()) {
        for (const float d : shape.distances) {
            SCOPED_TRACE(std::string(shape.name) + " at " + std::to_string(d));
            const std::vector<Ring> rings = ringsOf(offsetThroughLibrary(lib, shape, tolerance, d));
            ASSERT_EQ(rings.size(), 1 + shape.islands.size());
            double area = ringArea(rings[0]);
            for (std::size_t i = 1; i < rings.size(); ++i)
                area -= ringArea(rings[i]);

            // Counter-clockwise outline, positive distance: outwards. The
            // library simplifies its source paths first; GEOS gets the same.
            std::vector<Ring> islands;
            for (const Ring& island : shape.islands)
                islands.push_back(simplified(island, tolerance));
            const auto source = polygon(geos, simplified(shape.outline, tolerance), islands);
            const auto buffer = geos.own(GEOSBuffer_r(geos.handle(), source.get(), d, kQuadrantSegments), "buffer");
            double geosArea = 0, perimeter = 0;
            ASSERT_EQ(GEOSArea_r(geos.handle(), buffer.get(), &geosArea), 1);
            ASSERT_EQ(GEOSLength_r(geos.handle(), buffer.get(), &perimeter), 1);
            EXPECT_NEAR(area, geosArea, tolerance * perimeter);

            const auto ours = lines(geos, rings);
            const auto theirs = geos.own(GEOSBoundary_r(geos.handle(), buffer.get()), "boundary");
            double hausdorff = 0;
            ASSERT_EQ(GEOSHausdorffDistanceDensify_r(geos.handle(), ours.get(), theirs.get(), 0.01, &hausdorff), 1);
            // The result is simplified within the tolerance; both sides draw
            // arcs as chords.
            EXPECT_LE(hausdorff, tolerance + arcErrors(d, kQuadrantSegments));
        }
    }
}

} // namespace
} // namespace ferrovec::test
