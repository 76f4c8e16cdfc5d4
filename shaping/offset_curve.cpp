/*
 * Moves a polyline sideways with GEOS and hands the result back as X and Y lists. applyOffset
 * builds a line string from the input, asks for the offset curve with the sign of the distance
 * turned, settles on one line string of the answer and lets pointsOf copy its coordinates out. The
 * GEOS calls of one applyOffset share one context, and nothing is kept between calls.
 */
#include "shaping/offset_curve.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/geos_context.hpp"

#include <algorithm>

namespace plumex {

namespace {

constexpr int kQuadrantSegments = 16;
constexpr double kMitreLimit = 5.0;

// GEOS before 3.11 returns a right-side offset curve reversed.
constexpr bool kRightOffsetReversed = GEOS_VERSION_MAJOR < 3 || (GEOS_VERSION_MAJOR == 3 && GEOS_VERSION_MINOR < 11);

XYProfile pointsOf(const GeosContext& geos, const GEOSGeometry* line)
{
    XYProfile out;
    // The sequence still belongs to `line`, so it is read here and not destroyed.
    const GEOSCoordSequence* seq = GEOSGeom_getCoordSeq_r(geos.handle(), line);
    unsigned int size = 0;
    if (!seq || !GEOSCoordSeq_getSize_r(geos.handle(), seq, &size))
        geos.fail("reading the offset curve");
    out.x.resize(size);
    out.y.resize(size);
    if (size > 0 && !GEOSCoordSeq_copyToArrays_r(geos.handle(), seq, out.x.data(), out.y.data(), nullptr, nullptr))
        geos.fail("reading the offset curve");
    return out;
}

} // namespace

XYProfile applyOffset(const Coords& xN, const Coords& yN, double d)
{
    if (xN.size() != yN.size())
        throw CalcError("X and Y of a polyline differ in length");
    if (xN.size() < 2)
        return {};

    // Declared first, so it is destroyed last and outlives `line` and `offset`, which are made
    // through its handle.
    GeosContext geos;
    GEOSCoordSequence* seq = GEOSCoordSeq_copyFromArrays_r(geos.handle(), xN.data(), yN.data(), nullptr, nullptr,
                                                           static_cast<unsigned int>(xN.size()));
    if (!seq)
        geos.fail("building the profile polyline");
    // The line owns the sequence from here on, also when it cannot be built.
    const GeosContext::Geom line =
        geos.own(GEOSGeom_createLineString_r(geos.handle(), seq), "building the profile polyline");
    // GEOS puts positive distances on the left side.
    const GeosContext::Geom offset =
        geos.own(GEOSOffsetCurve_r(geos.handle(), line.get(), -d, kQuadrantSegments, GEOSBUF_JOIN_MITRE, kMitreLimit),
                 "offsetting the profile");
    if (GEOSisEmpty_r(geos.handle(), offset.get()) == 1)
        return {};

    // `first` only borrows from `offset`, also when it points at one part of a collection, so
    // `offset` must live until the points are copied.
    const GEOSGeometry* first = offset.get();
    if (GEOSGeomTypeId_r(geos.handle(), first) != GEOS_LINESTRING) {
        if (GEOSGetNumGeometries_r(geos.handle(), first) < 1)
            return {};
        first = GEOSGetGeometryN_r(geos.handle(), first, 0);
        if (!first || GEOSGeomTypeId_r(geos.handle(), first) != GEOS_LINESTRING)
            geos.fail("reading the offset curve");
    }
    XYProfile out = pointsOf(geos, first);
    // A positive d is a negative distance for GEOS, the right side. Both lists are turned together
    // so that each X stays with its Y.
    if (kRightOffsetReversed && d > 0) {
        std::reverse(out.x.begin(), out.x.end());
        std::reverse(out.y.begin(), out.y.end());
    }
    return out;
}

} // namespace plumex
