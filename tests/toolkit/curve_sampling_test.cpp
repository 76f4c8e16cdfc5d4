// The curve geometry of drawing files in double precision: point counts,
// directions, the bulge cases and B-splines against the plain recursion.
#include "toolkit/curve_sampling.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace ferrovec {
namespace {

constexpr double kPi = std::numbers::pi;

// Copies the linked nodes into a vector so that tests can index them. Every curve read through
// here is also checked for NaN and infinity, which the tests below rely on.
std::vector<Point2> points(const PathList& list)
{
    std::vector<Point2> out;
    for (const PathNode* node = list.first(); node != nullptr; node = node->next) {
        EXPECT_TRUE(std::isfinite(node->x) && std::isfinite(node->y));
        out.push_back({node->x, node->y});
    }
    return out;
}

// The geometry SampleArc gets for a bulge from `s` to `e`.
std::vector<Point2> bulgePoints(Point2 s, Point2 e, double bulge)
{
    const ArcGeometry arc = BulgeArc(s, e, bulge);
    PathList list;
    SampleArc(list, arc.cx, arc.cy, arc.radius, arc.a0, arc.a1, 1);
    return points(list);
}

// A curve is cut into 100 equal steps, hence 101 points, and point 25 lies a quarter turn on. The
// first point is exact because cos 0 is 1 and sin 0 is 0; the others carry rounding.
TEST(CurveSampling, FullCircle)
{
    PathList list;
    SampleArc(list, 0, 0, 10, 0, kTwoPi, 7);
    const auto p = points(list);
    ASSERT_EQ(p.size(), 101u);
    EXPECT_EQ(p.front().x, 10);
    EXPECT_EQ(p.front().y, 0);
    EXPECT_NEAR(p[25].x, 0, 1e-12);
    EXPECT_NEAR(p[25].y, 10, 1e-12);
    EXPECT_NEAR(p.back().x, 10, 1e-12);
    EXPECT_NEAR(p.back().y, 0, 1e-12);
    EXPECT_EQ(list.first()->pathId, 7);
}

TEST(CurveSampling, ArcsAndEllipsesRunCounterClockwise)
{
    // 350 to 10 degrees: the caller raises the end by a full turn.
    PathList arc;
    // The sweep is 20 degrees, from 350 to 370, so the middle point lies at 360.
    SampleArc(arc, 0, 0, 1, 350 * kPi / 180, 10 * kPi / 180 + kTwoPi, 1);
    const auto a = points(arc);
    ASSERT_EQ(a.size(), 101u);
    EXPECT_NEAR(a[50].x, 1, 1e-12); // through 0 degrees
    EXPECT_NEAR(a[50].y, 0, 1e-12);

    // t from 5.0 to 1.0: the sweep is 2 pi - 4 counter-clockwise.
    PathList ellipse;
    // The centre is (1, 2), the major axis (4, 0) and the ratio 0.5, which makes the minor half
    // axis 2. Here the end is passed below the start, and the sampler itself has to add the full
    // turn.
    SampleEllipse(ellipse, 1, 2, 4, 0, 0.5, 5.0, 1.0, 1);
    const auto e = points(ellipse);
    ASSERT_EQ(e.size(), 101u);
    const double mid = 5.0 + (kTwoPi - 4.0) / 2;
    EXPECT_NEAR(e[50].x, 1 + 4 * std::cos(mid), 1e-12);
    EXPECT_NEAR(e[50].y, 2 + 2 * std::sin(mid), 1e-12);
    EXPECT_NEAR(e.back().x, 1 + 4 * std::cos(1.0), 1e-12);

    // A rotated major axis: (0, 3) from the centre, ratio 1/3.
    PathList turned;
    // The minor half axis is 3 * 1/3 = 1. A quarter turn counter-clockwise from (0, 3) therefore
    // ends at (-1, 0).
    SampleEllipse(turned, 0, 0, 0, 3, 1.0 / 3, 0, kTwoPi, 1);
    const auto t = points(turned);
    EXPECT_NEAR(t[0].x, 0, 1e-12);
    EXPECT_NEAR(t[0].y, 3, 1e-12);
    EXPECT_NEAR(t[25].x, -1, 1e-12);
    EXPECT_NEAR(t[25].y, 0, 1e-12);
}

// A bulge is the tangent of a quarter of the sweep, so 1 gives 4 * atan(1) = 180 degrees. All
// cases use the chord from (0, 0) to (2, 0). The arc rises above or below it by bulge times half
// the chord: for 0.5 that is 0.5, the radius is 1.25 and the centre lies at y = 1.25 - 0.5 = 0.75.
TEST(CurveSampling, Bulges)
{
    const struct {
        const char* what;
        double bulge;
        Point2 centre;
        Point2 middle;       // the point half way along the arc
        double sweepDegrees; // signed: positive counter-clockwise
    } cases[] = {
        {"bulge 1: lower half circle", 1.0, {1, 0}, {1, -1}, 180},
        {"bulge -1: upper half circle", -1.0, {1, 0}, {1, 1}, -180},
        {"bulge 0.5 below the chord", 0.5, {1, 0.75}, {1, -0.5}, 4 * std::atan(0.5) * 180 / kPi},
        {"bulge -0.5 above the chord", -0.5, {1, -0.75}, {1, 0.5}, -4 * std::atan(0.5) * 180 / kPi},
        {"bulge 2: the wide arc", 2.0, {1, -0.75}, {1, -2}, 253.73979529168804},
    };
    for (const auto& c : cases) {
        const ArcGeometry arc = BulgeArc({0, 0}, {2, 0}, c.bulge);
        EXPECT_NEAR(arc.cx, c.centre.x, 1e-12) << c.what;
        EXPECT_NEAR(arc.cy, c.centre.y, 1e-12) << c.what;
        // For a negative bulge a1 lies below a0, and the arc sampler must then run clockwise
        // instead of adding a turn. The middle point below shows which way it went.
        EXPECT_NEAR((arc.a1 - arc.a0) * 180 / kPi, c.sweepDegrees, 1e-9) << c.what;
        const auto p = bulgePoints({0, 0}, {2, 0}, c.bulge);
        ASSERT_EQ(p.size(), 101u);
        EXPECT_NEAR(p.front().x, 0, 1e-12) << c.what;
        EXPECT_NEAR(p.front().y, 0, 1e-12) << c.what;
        EXPECT_NEAR(p[50].x, c.middle.x, 1e-12) << c.what;
        EXPECT_NEAR(p[50].y, c.middle.y, 1e-12) << c.what;
        EXPECT_NEAR(p.back().x, 2, 1e-12) << c.what;
        EXPECT_NEAR(p.back().y, 0, 1e-12) << c.what;
    }
    // Pins the angles themselves, not just their difference. Seen from the centre (1, 0.75), the
    // start lies at about -2.498, which is given as 3.785 after adding a full turn.
    EXPECT_NEAR(BulgeArc({0, 0}, {2, 0}, 0.5).a0, 3.7850937623830774, 1e-12);
    EXPECT_NEAR(BulgeArc({0, 0}, {2, 0}, 0.5).a1, 5.639684198386302, 1e-12);
}

// With a bulge of 1 or -1 the centre lies on the chord, so the radius equals half the chord and
// their squares differ by nothing but rounding. A square root of that difference could turn into
// NaN, which the check in points() would report. The end point is allowed 1e-9 because the
// coordinates reach 1000.
TEST(CurveSampling, HalfCirclesInAnyDirectionStayFinite)
{
    // Chords whose rounding puts the radius a hair below half the chord.
    std::mt19937 random(5);
    std::uniform_real_distribution<double> coordinate(-1000, 1000);
    for (int i = 0; i < 2000; ++i) {
        const Point2 s{coordinate(random), coordinate(random)};
        const Point2 e{coordinate(random), coordinate(random)};
        for (const double bulge : {1.0, -1.0}) {
            const auto p = bulgePoints(s, e, bulge);
            ASSERT_EQ(p.size(), 101u);
            ASSERT_NEAR(p.back().x, e.x, 1e-9);
            ASSERT_NEAR(p.back().y, e.y, 1e-9);
        }
    }
}

// The chord has no length and so no direction. The arc must shrink to its start point exactly, yet
// keep its usual 101 points.
TEST(CurveSampling, BulgeBetweenCoincidentPoints)
{
    const auto p = bulgePoints({3, 4}, {3, 4}, 0.7);
    ASSERT_EQ(p.size(), 101u);
    for (const Point2& q : p) {
        EXPECT_EQ(q.x, 3);
        EXPECT_EQ(q.y, 4);
    }
}

// Covers the point count for each degree. Degree 1 adds a single point, and a quadratic whose
// first two controls coincide is reduced to its two ends. The true curves get 101 points, with
// point 50 at parameter one half: the quadratic's y there is 2 * 0.25 * 2 = 1, and the cubic's is
// 3/8 + 3/8 = 0.75.
TEST(CurveSampling, BezierSegments)
{
    const Point2 line[] = {{5, 6}};
    const Point2 flat[] = {{0, 0}, {0, 0}, {4, 2}};
    const Point2 quad[] = {{0, 0}, {1, 2}, {2, 0}};
    const Point2 cubic[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    PathList a, b, c, d;
    SampleBezierSegment(a, 1, line, 1);
    SampleBezierSegment(b, 2, flat, 1);
    SampleBezierSegment(c, 2, quad, 1);
    SampleBezierSegment(d, 3, cubic, 1);
    const auto pa = points(a), pb = points(b), pc = points(c), pd = points(d);
    ASSERT_EQ(pa.size(), 1u);
    ASSERT_EQ(pb.size(), 2u);
    EXPECT_EQ(pb[1].x, 4);
    ASSERT_EQ(pc.size(), 101u);
    EXPECT_NEAR(pc[50].x, 1, 1e-12);
    EXPECT_NEAR(pc[50].y, 1, 1e-12);
    ASSERT_EQ(pd.size(), 101u);
    EXPECT_NEAR(pd[50].x, 0.5, 1e-12);
    EXPECT_NEAR(pd[50].y, 0.75, 1e-12);
    EXPECT_EQ(pd.back().x, 1);
}

// The B-spline through the plain Cox-de Boor recursion over every control
// point, as the reference for the evaluation that skips the zero terms.
std::vector<Point2> referenceBSpline(int p, const std::vector<double>& t, const std::vector<Point2>& c)
{
    std::vector<Point2> out;
    const auto n = static_cast<int>(c.size());
    // Each control point brings 100 samples, and the last control point is added after them: 4
    // controls give 401 points.
    const int total = 100 * n;
    for (int s = 0; s < total; ++s) {
        double u = s * t.back() / (total - 1);
        // The knot spans are half open, so at the last knot itself every basis function would be
        // zero. The last sample is moved back a little to stay inside the final span.
        if (s == total - 1)
            u -= kSplineEndStep;
        double x = 0, y = 0, last = 0;
        for (int j = 0; j < n; ++j) {
            // SplineBasis is given the order, which is the degree plus one. Degree 0 is decided
            // here directly, as 1 inside the knot's own span and 0 elsewhere.
            const double basis = p == 0 ? (t[j] <= u && u < t[j + 1] ? 1.0 : 0.0) : SplineBasis(u, j, p + 1, t.data());
            x += basis * c[j].x;
            y += basis * c[j].y;
            if (j == n - 1)
                last = basis;
        }
        // Where the sum and the last basis function are all zero, as before the first knot, the
        // sample becomes the first control point instead of the origin.
        out.push_back(last == 0 && x == 0 && y == 0 ? c[0] : Point2{x, y});
    }
    out.push_back(c.back());
    return out;
}

// Takes the same arguments as referenceBSpline, so that both can be run on one spline and
// compared.
std::vector<Point2> bspline(int p, const std::vector<double>& t, const std::vector<Point2>& c)
{
    PathList list;
    SampleBSpline(list, p, t, c, 1);
    return points(list);
}

TEST(CurveSampling, ClampedCubicBSpline)
{
    const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    const std::vector<Point2> controls{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    const auto p = bspline(3, knots, controls);
    ASSERT_EQ(p.size(), 401u);
    EXPECT_EQ(p[0].x, 0);
    EXPECT_EQ(p[0].y, 0);
    // The 400th sample at u = 1 - 0.0001f: the Bezier form of the same curve.
    const double u = 1 - 9.999999747378752e-05;
    const double s = 1 - u;
    // Four equal knots at each end leave one span, where the spline is a cubic Bezier curve. The
    // first control point is the origin and drops out; the rest have the weights 3s²u, 3su² and
    // u³.
    EXPECT_NEAR(p[399].x, 3 * s * s * u * 1 + 3 * s * u * u * 3 + u * u * u * 4, 1e-12);
    EXPECT_NEAR(p[399].y, 3 * s * s * u * 2 + 3 * s * u * u * 2, 1e-12);
    EXPECT_EQ(p[400].x, 4);
    EXPECT_EQ(p[400].y, 0);
}

TEST(CurveSampling, KnotsThatDoNotStartAtZeroGiveTheFirstControlPoint)
{
    const std::vector<double> knots{2, 2, 2, 2, 3, 3, 3, 3};
    const std::vector<Point2> controls{{5, 5}, {1, 2}, {3, 2}, {4, 0}};
    const auto p = bspline(3, knots, controls);
    ASSERT_EQ(p.size(), 401u);
    // u = s * 3 / 399 stays below 2 for the first 266 samples.
    for (int i = 0; i < 266; ++i) {
        EXPECT_EQ(p[i].x, 5) << i;
        EXPECT_EQ(p[i].y, 5) << i;
    }
    // Sample 266 falls on u = 266 * 3 / 399 = 2, where the clamped curve still stands at its first
    // control point. Sample 267 is the first that must have moved away.
    EXPECT_NE(p[267].x, 5);
}

// 300 random splines of degree 0 to 5 with 1 to 9 control points and the
// knots that `knotsOf(random, trial, p, n)` makes, sampled exactly as the
// plain recursion gives them.
template <class KnotsOf>
void expectThePlainRecursion(unsigned seed, KnotsOf knotsOf)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    std::uniform_int_distribution<int> degrees(0, 5);
    std::uniform_int_distribution<int> counts(1, 9);
    for (int trial = 0; trial < 300; ++trial) {
        const int p = degrees(random);
        const int n = counts(random);
        std::vector<Point2> controls;
        for (int i = 0; i < n; ++i)
            controls.push_back({coordinate(random), coordinate(random)});
        const std::vector<double> knots = knotsOf(random, trial, p, n);
        const auto fast = bspline(p, knots, controls);
        const auto slow = referenceBSpline(p, knots, controls);
        // Must hold before the loop, which indexes both vectors by the size of one.
        ASSERT_EQ(fast.size(), slow.size());
        for (std::size_t i = 0; i < fast.size(); ++i) {
            // Compared for equality, not nearness: leaving out terms that are zero must not change
            // the sum, so a difference in the last bit is a failure too.
            ASSERT_EQ(fast[i].x, slow[i].x) << "trial " << trial << " sample " << i;
            ASSERT_EQ(fast[i].y, slow[i].y) << "trial " << trial << " sample " << i;
        }
    }
}

TEST(CurveSampling, BSplinesMatchThePlainRecursionExactly)
{
    // Clamped, unclamped, with repeated inner knots, not starting at 0.
    expectThePlainRecursion(11, [](std::mt19937& random, int trial, int p, int n) {
        std::vector<double> knots;
        double k = trial % 3 == 0 ? 1.5 : 0.0;
        for (int i = 0; i < p + 1 + n; ++i) {
            knots.push_back(k);
            // Even trials may step after every knot. Odd trials step only from index p up to n -
            // 1, which keeps p + 1 equal knots at each end: for p = 3 and n = 4 only index 3 can
            // step. A step of zero repeats a knot.
            if (trial % 2 == 0 || (i >= p && i < n))
                k += static_cast<double>(random() % 3) * 0.25;
        }
        // The samples run from 0 to the last knot, so a last knot of 0 would put almost all of
        // them on one parameter.
        if (knots.back() == 0)
            knots.back() = 1;
        return knots;
    });
}

TEST(CurveSampling, BSplinesWithKnotsGoingDownMatchThePlainRecursion)
{
    // Steps of a quarter, some of them back, some of them none (ties).
    int unordered = 0;
    // The steps run from -0.5 to 1, so the last knot can also be zero or negative, and here it is
    // left as it comes.
    expectThePlainRecursion(12, [&](std::mt19937& random, int trial, int p, int n) {
        std::uniform_int_distribution<int> steps(-2, 4);
        std::vector<double> knots;
        double k = trial % 3 == 0 ? -1.0 : 0.0;
        for (int i = 0; i < p + 1 + n; ++i) {
            knots.push_back(k);
            k += steps(random) * 0.25;
        }
        unordered += KnotsNeverDecrease(knots) ? 0 : 1;
        return knots;
    });
    // Makes sure that the random knots really do go down in more than 200 of the 300 trials;
    // otherwise the test could pass on ordered knots alone.
    EXPECT_GT(unordered, 200);
}

} // namespace
} // namespace ferrovec
