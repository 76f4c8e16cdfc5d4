#include "toolkit/curve_sampling.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrovec {

namespace {

constexpr double kPi = std::numbers::pi;

// k = 0 .. 100 as a double counter; f(k) gives the point.
template <class PointAt>
void sampleHundredSteps(PathList& list, std::int32_t pathId, PointAt pointAt)
{
    for (double k = 0.0; k <= 100.0; k += 1.0) {
        const Point2 p = pointAt(k);
        list.append(p.x, p.y, pathId);
    }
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

// Knots that never decrease: the spans of the knot vector are ordered, so
// the span that holds u is found by a search and only the p + 1 functions
// whose support holds u can be non-zero.
void sampleOrderedKnots(PathList& list, int degree, std::span<const double> knots, std::span<const Point2> controls,
                        std::int32_t pathId)
{
    const int p = degree;
    const auto m = static_cast<std::ptrdiff_t>(knots.size());
    const auto n = static_cast<std::ptrdiff_t>(controls.size());
    const double* t = knots.data();
    // The basis values of one sample: w[r] is the function of index
    // span - p + r. Only the p + 1 functions whose support holds u can be
    // non-zero, so the Cox-de Boor recursion is evaluated bottom-up over
    // them alone, term by term as SplineBasis does.
    std::vector<double> w(static_cast<std::size_t>(p) + 2);
    const double total = 100.0 * static_cast<double>(n);
    for (double s = 0.0; s < total; s += 1.0) {
        double u = s * t[m - 1] / (total - 1.0);
        if (s == total - 1.0)
            u -= kSplineEndStep;

        double x = 0.0;
        double y = 0.0;
        double lastBasis = 0.0;
        const std::ptrdiff_t span = std::upper_bound(t, t + m, u) - t - 1;
        if (span >= 0 && span < m - 1) {
            std::fill(w.begin(), w.end(), 0.0);
            w[static_cast<std::size_t>(p)] = 1.0;
            for (int k = 2; k <= p + 1; ++k) {
                for (int r = 0; r <= p; ++r) {
                    const std::ptrdiff_t i = span - p + r;
                    if (i < 0 || i + k > m - 1) {
                        w[static_cast<std::size_t>(r)] = 0.0;
                        continue;
                    }
                    double a = 0.0;
                    double b = 0.0;
                    if (t[i + k - 1] - t[i] > 0.0)
                        a = (u - t[i]) / (t[i + k - 1] - t[i]) * w[static_cast<std::size_t>(r)];
                    if (t[i + k] - t[i + 1] > 0.0)
                        b = (t[i + k] - u) / (t[i + k] - t[i + 1]) * w[static_cast<std::size_t>(r) + 1];
                    w[static_cast<std::size_t>(r)] = a + b;
                }
            }
            for (int r = 0; r <= p; ++r) {
                const std::ptrdiff_t j = span - p + r;
                if (j < 0 || j >= n)
                    continue;
                const double basis = w[static_cast<std::size_t>(r)];
                x += basis * controls[static_cast<std::size_t>(j)].x;
                y += basis * controls[static_cast<std::size_t>(j)].y;
                if (j == n - 1)
                    lastBasis = basis;
            }
        }
        if (lastBasis == 0.0 && x == 0.0 && y == 0.0) {
            x = controls[0].x;
            y = controls[0].y;
        }
        list.append(x, y, pathId);
    }
    list.append(controls[static_cast<std::size_t>(n) - 1].x, controls[static_cast<std::size_t>(n) - 1].y, pathId);
}

// Any knot vector: the recursion bottom-up over every index, each value
// computed term by term as SplineBasis does, so that knots that decrease
// somewhere (several spans may then hold u) give the recursion's result.
void sampleAnyKnots(PathList& list, int degree, std::span<const double> knots, std::span<const Point2> controls,
                    std::int32_t pathId)
{
    const int p = degree;
    const auto m = static_cast<std::ptrdiff_t>(knots.size());
    const auto n = static_cast<std::ptrdiff_t>(controls.size());
    const double* t = knots.data();
    // w[i]: the function of index i at the order reached so far.
    std::vector<double> w(static_cast<std::size_t>(m), 0.0);
    const double total = 100.0 * static_cast<double>(n);
    for (double s = 0.0; s < total; s += 1.0) {
        double u = s * t[m - 1] / (total - 1.0);
        if (s == total - 1.0)
            u -= kSplineEndStep;
        for (std::ptrdiff_t i = 0; i + 1 < m; ++i)
            w[static_cast<std::size_t>(i)] = t[i] <= u && u < t[i + 1] ? 1.0 : 0.0;
        for (int k = 2; k <= p + 1; ++k) {
            for (std::ptrdiff_t i = 0; i + k < m; ++i) {
                double a = 0.0;
                double b = 0.0;
                if (t[i + k - 1] - t[i] > 0.0)
                    a = (u - t[i]) / (t[i + k - 1] - t[i]) * w[static_cast<std::size_t>(i)];
                if (t[i + k] - t[i + 1] > 0.0)
                    b = (t[i + k] - u) / (t[i + k] - t[i + 1]) * w[static_cast<std::size_t>(i) + 1];
                w[static_cast<std::size_t>(i)] = a + b;
            }
        }
        double x = 0.0;
        double y = 0.0;
        for (std::ptrdiff_t j = 0; j < n; ++j) {
            x += w[static_cast<std::size_t>(j)] * controls[static_cast<std::size_t>(j)].x;
            y += w[static_cast<std::size_t>(j)] * controls[static_cast<std::size_t>(j)].y;
        }
        if (w[static_cast<std::size_t>(n) - 1] == 0.0 && x == 0.0 && y == 0.0) {
            x = controls[0].x;
            y = controls[0].y;
        }
        list.append(x, y, pathId);
    }
    list.append(controls[static_cast<std::size_t>(n) - 1].x, controls[static_cast<std::size_t>(n) - 1].y, pathId);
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
