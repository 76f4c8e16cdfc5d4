/*
 * Builds the outline of a four-digit airfoil. The digits become camber, camber position and
 * thickness as fractions of the chord, and each chord station then gives one upper and one lower
 * surface point, of which the loops keep the one they need.
 */
#include "tests/support/naca.hpp"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace plumex::test {

namespace {

struct Surface {
    double xu, yu, xl, yl;
};

Surface at(double x, double m, double p, double t)
{
    const double yt =
        5 * t * (0.2969 * std::sqrt(x) - 0.1260 * x - 0.3516 * x * x + 0.2843 * x * x * x - 0.1015 * x * x * x * x);
    double yc = 0;
    double slope = 0;
    // A symmetric section such as 0012 has no camber line, and p = 0 would divide by zero below.
    if (m > 0 && p > 0) {
        if (x < p) {
            yc = m / (p * p) * (2 * p * x - x * x);
            slope = 2 * m / (p * p) * (p - x);
        } else {
            yc = m / ((1 - p) * (1 - p)) * ((1 - 2 * p) + 2 * p * x - x * x);
            slope = 2 * m / ((1 - p) * (1 - p)) * (p - x);
        }
    }
    // The thickness is laid off at right angles to the camber line, so xu and xl differ from x on
    // a cambered section.
    const double th = std::atan(slope);
    return {x - yt * std::sin(th), yc + yt * std::cos(th), x + yt * std::sin(th), yc - yt * std::cos(th)};
}

} // namespace

Airfoil naca4(std::string_view digits, int points)
{
    if (digits.size() != 4 || points < 3)
        throw std::invalid_argument("naca4 needs four digits and at least three points");
    const double m = (digits[0] - '0') / 100.0;
    const double p = (digits[1] - '0') / 10.0;
    const double t = ((digits[2] - '0') * 10 + (digits[3] - '0')) / 100.0;
    // An odd count gives the upper side the extra point: 5 points make 3 upper and 2 lower.
    const int upper = points / 2 + points % 2; // includes the leading edge
    const int lower = points - upper;
    Airfoil a;
    for (int j = 0; j < upper; ++j) {
        const double x = (1 + std::cos(std::numbers::pi * j / (upper - 1))) / 2;
        const Surface s = at(x, m, p, t);
        // The leading edge is set to exact zeros, free of the cosine's rounding.
        a.x.push_back(j == upper - 1 ? 0.0 : s.xu);
        a.y.push_back(j == upper - 1 ? 0.0 : s.yu);
    }
    // Starts at 1 because the upper side has already placed the leading edge.
    for (int j = 1; j <= lower; ++j) {
        const double x = (1 - std::cos(std::numbers::pi * j / lower)) / 2;
        const Surface s = at(x, m, p, t);
        a.x.push_back(s.xl);
        a.y.push_back(s.yl);
    }
    a.s.assign(a.x.size(), 0);
    a.s.front() = 4;
    a.s.back() = 4;
    return a;
}

} // namespace plumex::test
