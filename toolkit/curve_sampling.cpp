#include "toolkit/curve_sampling.hpp"

#include <algorithm>
#include <cmath>
#include <new>
#include <numbers>
#include <vector>

namespace ferrovec {

namespace {

constexpr double kPi = std::numbers::pi;

constexpr std::size_t kHundredStepPoints = 101;

// k = 0 .. 100 as a double counter; f(k) gives the point. In a pass (see
// PassNodes) the nodes are taken at once, one after another, linked as
// they are made and put at the end of the list in one step.
template <class PointAt>
void sampleHundredSteps(PathList& list, std::int32_t pathId, PointAt pointAt)
{
    auto* run = static_cast<PathNode*>(PassNodes::takeRun(kHundredStepPoints));
    if (run == nullptr) {
        for (double k = 0.0; k <= 100.0; k += 1.0) {
            const Point2 p = pointAt(k);
            list.append(p.x, p.y, pathId);
        }
        return;
    }
    PathNode* previous = nullptr;
    PathNode* node = run;
    for (double k = 0.0; k <= 100.0; k += 1.0, ++node) {
        const Point2 p = pointAt(k);
        ::new (static_cast<void*>(node)) PathNode{p.x, p.y, pathId, 0, node + 1, previous};
        previous = node;
    }
    previous->next = nullptr;
    list.adoptChain(run, previous);
}

} // namespace

void SampleArc(PathList& list, double cx, double cy, double radius, double a0, double a1, std::int32_t pathId)
{
    sampleHundredSteps(list, pathId, [&](double k) {
        const double a = (a1 - a0) * k / 100.0 + a0;
        return Point2{cx + radius * std::cos(a), cy + radius * std::sin(a)};
    });
}

void SampleEllipse(PathList& list, double cx, double cy, double mx, double my, double ratio, double t0, double t1,
                   std::int32_t pathId)
{
    const double a = std::sqrt(mx * mx + my * my);
    const double rho = std::atan2(my, mx);
    const double b = ratio * a;
    if (t1 < t0)
        t1 += kTwoPi;
    const double cosRho = std::cos(rho);
    const double sinRho = std::sin(rho);
    sampleHundredSteps(list, pathId, [&](double k) {
        const double t = (t1 - t0) * k / 100.0 + t0;
        const double ct = std::cos(t);
        const double st = std::sin(t);
        return Point2{cx + a * ct * cosRho - b * st * sinRho, cy + a * ct * sinRho + b * st * cosRho};
    });
}

ArcGeometry BulgeArc(Point2 start, Point2 end, double bulge)
{
    const double dx = end.x - start.x;
    const double dy = end.y - start.y;
    const double chord = std::sqrt(dx * dx + dy * dy);
    double phi = 2.0 * std::atan(bulge);
    const double radius = std::fabs(chord / (2.0 * std::sin(phi)));
    // A half circle (bulge +-1) has its centre on the chord; rounding must
    // not take the root of a value just below zero.
    const double h = std::sqrt(std::max(0.0, radius * radius - (chord / 2.0) * (chord / 2.0)));
    const bool wide = bulge > 1.0 || (bulge > -1.0 && bulge < 0.0);
    if (wide)
        phi += kPi;

    double gamma;
    if (dx != 0.0) {
        gamma = std::atan(dy / dx);
        if (start.x > end.x)
            gamma += kPi;
    } else {
        gamma = start.y > end.y ? -kPi / 2.0 : kPi / 2.0;
    }
    const double m = gamma - kPi / 2.0;
    const double ox = wide ? dx / 2.0 + h * std::cos(m) : dx / 2.0 - h * std::cos(m);
    const double oy = wide ? dy / 2.0 + h * std::sin(m) : dy / 2.0 - h * std::sin(m);

    ArcGeometry arc;
    arc.cx = start.x + ox;
    arc.cy = start.y + oy;
    arc.radius = radius;
    double a0;
    if (ox != 0.0) {
        a0 = std::atan(oy / ox);
        if (ox > 0.0)
            a0 += kPi;
    } else {
        a0 = oy < 0.0 ? kPi / 2.0 : -kPi / 2.0;
    }
    double a1 = a0 + 2.0 * phi;
    // Both angles are finite and within a few turns here (or not numbers,
    // which end the loops at once).
    while (a1 > kTwoPi)
        a1 -= kTwoPi;
    while (a1 < 0.0)
        a1 += kTwoPi;
    while (a0 > kTwoPi)
        a0 -= kTwoPi;
    while (a0 < 0.0)
        a0 += kTwoPi;
    if (bulge > 0.0 && a0 > a1)
        a1 += kTwoPi;
    if (bulge <= 0.0 && a1 > a0)
        a1 -= kTwoPi;
    arc.a0 = a0;
    arc.a1 = a1;
    return arc;
}

void SampleBezierSegment(PathList& list, int degree, const Point2* p, std::int32_t pathId)
{
    switch (degree) {
    case 1:
        list.append(p[0].x, p[0].y, pathId);
        return;
    case 2:
        if (p[0].x == p[1].x && p[0].y == p[1].y) {
            list.append(p[0].x, p[0].y, pathId);
            list.append(p[2].x, p[2].y, pathId);
            return;
        }
        sampleHundredSteps(list, pathId, [&](double k) {
            const double t = k / 100.0;
            const double s = 1.0 - t;
            return Point2{s * s * p[0].x + 2.0 * s * t * p[1].x + t * t * p[2].x,
                          s * s * p[0].y + 2.0 * s * t * p[1].y + t * t * p[2].y};
        });
        return;
    case 3:
        sampleHundredSteps(list, pathId, [&](double k) {
            const double t = k / 100.0;
            const double s = 1.0 - t;
            return Point2{s * s * s * p[0].x + 3.0 * s * s * t * p[1].x + 3.0 * s * t * t * p[2].x + t * t * t * p[3].x,
                          s * s * s * p[0].y + 3.0 * s * s * t * p[1].y + 3.0 * s * t * t * p[2].y
                              + t * t * t * p[3].y};
        });
        return;
    default:
        return;
    }
}

double SplineBasis(double u, int i, int k, const double* t)
{
    if (k == 1)
        return t[i] <= u && u < t[i + 1] ? 1.0 : 0.0;
    double a = 0.0;
    double b = 0.0;
    if (t[i + k - 1] - t[i] > 0.0)
        a = (u - t[i]) / (t[i + k - 1] - t[i]) * SplineBasis(u, i, k - 1, t);
    if (t[i + k] - t[i + 1] > 0.0)
        b = (t[i + k] - u) / (t[i + k] - t[i + 1]) * SplineBasis(u, i + 1, k - 1, t);
    return a + b;
}

namespace {

// One step of the recursion: the function of index i and order k from the
// two of order k - 1 (indices i and i + 1), each term only where its
// knot difference is positive, term by term as SplineBasis does.
double basisStep(double u, std::ptrdiff_t i, int k, const double* t, double lower, double upper)
{
    double a = 0.0;
    double b = 0.0;
    if (t[i + k - 1] - t[i] > 0.0)
        a = (u - t[i]) / (t[i + k - 1] - t[i]) * lower;
    if (t[i + k] - t[i + 1] > 0.0)
        b = (t[i + k] - u) / (t[i + k] - t[i + 1]) * upper;
    return a + b;
}

// The 100 n samples and the last control point. `evaluate(u, point,
// lastBasis)` sums the control points weighted by their basis values at u
// into `point` and gives the last control point's value; a sample outside
// every knot span (nothing summed) is the first control point.
template <class Evaluate>
void sampleBSpline(PathList& list, std::span<const double> knots, std::span<const Point2> controls, std::int32_t pathId,
                   Evaluate evaluate)
{
    const double total = 100.0 * static_cast<double>(controls.size());
    for (double s = 0.0; s < total; s += 1.0) {
        double u = s * knots.back() / (total - 1.0);
        if (s == total - 1.0)
            u -= kSplineEndStep;
        Point2 point;
        double lastBasis = 0.0;
        evaluate(u, point, lastBasis);
        if (lastBasis == 0.0 && point.x == 0.0 && point.y == 0.0)
            point = controls.front();
        list.append(point.x, point.y, pathId);
    }
    list.append(controls.back().x, controls.back().y, pathId);
}

// Knots that never decrease: the spans of the knot vector are ordered, so
// the span that holds u is found by a search, and only the p + 1 functions
// whose support holds u can be non-zero: the recursion is evaluated
// bottom-up over them alone. w[r] is the function of index span - p + r.
void sampleOrderedKnots(PathList& list, int degree, std::span<const double> knots, std::span<const Point2> controls,
                        std::int32_t pathId)
{
    const int p = degree;
    const auto m = static_cast<std::ptrdiff_t>(knots.size());
    const auto n = static_cast<std::ptrdiff_t>(controls.size());
    const double* t = knots.data();
    std::vector<double> w(static_cast<std::size_t>(p) + 2);
    sampleBSpline(list, knots, controls, pathId, [&](double u, Point2& point, double& lastBasis) {
        const std::ptrdiff_t span = std::upper_bound(t, t + m, u) - t - 1;
        if (span < 0 || span >= m - 1)
            return;
        std::fill(w.begin(), w.end(), 0.0);
        w[static_cast<std::size_t>(p)] = 1.0;
        for (int k = 2; k <= p + 1; ++k) {
            for (int r = 0; r <= p; ++r) {
                const std::ptrdiff_t i = span - p + r;
                const auto at = static_cast<std::size_t>(r);
                w[at] = i < 0 || i + k > m - 1 ? 0.0 : basisStep(u, i, k, t, w[at], w[at + 1]);
            }
        }
        for (int r = 0; r <= p; ++r) {
            const std::ptrdiff_t j = span - p + r;
            if (j < 0 || j >= n)
                continue;
            const double basis = w[static_cast<std::size_t>(r)];
            point.x += basis * controls[static_cast<std::size_t>(j)].x;
            point.y += basis * controls[static_cast<std::size_t>(j)].y;
            if (j == n - 1)
                lastBasis = basis;
        }
    });
}

// Any knot vector: the recursion bottom-up over every index, so that knots
// that decrease somewhere (several spans may then hold u) give the
// recursion's result. w[i] is the function of index i at the order reached.
void sampleAnyKnots(PathList& list, int degree, std::span<const double> knots, std::span<const Point2> controls,
                    std::int32_t pathId)
{
    const int p = degree;
    const auto m = static_cast<std::ptrdiff_t>(knots.size());
    const double* t = knots.data();
    std::vector<double> w(static_cast<std::size_t>(m), 0.0);
    sampleBSpline(list, knots, controls, pathId, [&](double u, Point2& point, double& lastBasis) {
        for (std::ptrdiff_t i = 0; i + 1 < m; ++i)
            w[static_cast<std::size_t>(i)] = t[i] <= u && u < t[i + 1] ? 1.0 : 0.0;
        for (int k = 2; k <= p + 1; ++k)
            for (std::ptrdiff_t i = 0; i + k < m; ++i) {
                const auto at = static_cast<std::size_t>(i);
                w[at] = basisStep(u, i, k, t, w[at], w[at + 1]);
            }
        for (std::size_t j = 0; j < controls.size(); ++j) {
            point.x += w[j] * controls[j].x;
            point.y += w[j] * controls[j].y;
        }
        lastBasis = w[controls.size() - 1];
    });
}

} // namespace

bool KnotsNeverDecrease(std::span<const double> knots) { return std::is_sorted(knots.begin(), knots.end()); }

void SampleBSpline(PathList& list, int degree, std::span<const double> knots, std::span<const Point2> controls,
                   std::int32_t pathId)
{
    if (KnotsNeverDecrease(knots))
        sampleOrderedKnots(list, degree, knots, controls, pathId);
    else
        sampleAnyKnots(list, degree, knots, controls, pathId);
}

} // namespace ferrovec
