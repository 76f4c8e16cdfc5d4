// The curves of drawing files as chains of points with a fixed resolution:
// 101 points for every circle, arc, elliptical arc, bulge arc and Bezier
// segment, 100 per control point plus one for a B-spline. Points are
// computed in double precision and appended to the end of the list.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstdint>
#include <span>

namespace ferrovec {

struct Point2 {
    double x = 0.0;
    double y = 0.0;
};

struct ArcGeometry {
    double cx = 0.0;
    double cy = 0.0;
    double radius = 0.0;
    double a0 = 0.0; // radians, counter-clockwise from +X
    double a1 = 0.0;
};

inline constexpr double kTwoPi = 6.283185307179586;
// B-spline: the last sample is taken this far (0.0001 in single precision)
// below the end of the knot vector, inside the last half-open span.
inline constexpr double kSplineEndStep = static_cast<double>(0.0001f);

// 101 points from angle a0 to a1 (radians; a1 > a0: counter-clockwise).
void SampleArc(PathList& list, double cx, double cy, double radius, double a0, double a1, std::int32_t pathId);

// 101 points of the elliptical arc from parameter t0 to t1, counter-clockwise
// (t1 below t0 is raised by a full turn). (mx, my): major-axis end point
// relative to the centre; ratio: minor over major axis.
void SampleEllipse(PathList& list, double cx, double cy, double mx, double my, double ratio, double t0, double t1,
                   std::int32_t pathId);

// The arc of a polyline segment from `start` to `end` with bulge `bulge`
// (not 0): positive counter-clockwise, negative clockwise, the included
// angle 4 atan |bulge|. Finite for coincident points and half circles.
ArcGeometry BulgeArc(Point2 start, Point2 end, double bulge);

// One Bezier segment of degree 1 (one point), 2 (three) or 3 (four).
void SampleBezierSegment(PathList& list, int degree, const Point2* points, std::int32_t pathId);

// True when no knot is below the one before it.
bool KnotsNeverDecrease(std::span<const double> knots);

// The B-spline basis function of order k (degree k - 1) for index i at u,
// by the Cox-de Boor recursion; t[i .. i + k] must exist.
double SplineBasis(double u, int i, int k, const double* t);

// 100 n + 1 points of the non-rational B-spline of degree `degree` with the
// knots and the n control points; requires knots.size() == degree + 1 + n
// and n >= 1 (the caller checks). Any finite knots: where they decrease the
// recursion is evaluated over the whole knot vector for every sample.
void SampleBSpline(PathList& list, int degree, std::span<const double> knots, std::span<const Point2> controls,
                   std::int32_t pathId);

} // namespace ferrovec
