/*
 * Places points on a polyline by their share of its length. The segment lengths are summed,
 * divided by the total to give each point a parameter, and each station is then looked up among
 * these parameters. interpolateAtStations runs the whole chain, while a caller that has the
 * parameters already can start at interpolateAtParameters, or at interpolateInto with output room
 * of its own.
 */
#include "shaping/polyline.hpp"

#include "shaping/calc_error.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

namespace plumex {

namespace {

void checkParameters(std::size_t points, std::size_t ys, std::size_t parameters)
{
    if (parameters != points || ys != points || points < 2)
        throw CalcError("a polyline's parameters do not match its points");
}

} // namespace

std::vector<double> normalisedLengths(const std::vector<double>& x, const std::vector<double>& y)
{
    if (x.size() != y.size())
        throw CalcError("X and Y of a polyline differ in length");
    if (x.size() < 2)
        throw CalcError("a polyline needs at least two points");
    std::vector<double> u(x.size(), 0.0);
    double total = 0.0;
    for (std::size_t k = 1; k < x.size(); ++k) {
        total += std::hypot(x[k] - x[k - 1], y[k] - y[k - 1]);
        u[k] = total;
    }
    return normalisedRunningLengths(std::move(u));
}

std::vector<double> normalisedRunningLengths(std::vector<double> u)
{
    const double total = u.empty() ? 0.0 : u.back();
    // Written as a negation so that a NaN total is refused too; an empty list counts as zero
    // length.
    if (!(total > 0.0) || !std::isfinite(total))
        throw CalcError("cannot interpolate a polyline of zero length");
    for (double& v : u)
        v /= total;
    u.back() = 1.0;
    return u;
}

void interpolateAtStations(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& stations, std::vector<double>& outX, std::vector<double>& outY)
{
    interpolateAtParameters(x, y, normalisedLengths(x, y), stations, outX, outY);
}

void interpolateAtParameters(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& u,
                             const std::vector<double>& stations, std::vector<double>& outX, std::vector<double>& outY)
{
    checkParameters(x.size(), y.size(), u.size());
    // The outputs must be other vectors than x, y, u and stations, since resizing them would
    // change the lists still to be read.
    outX.resize(stations.size());
    outY.resize(stations.size());
    interpolateInto(x, y, u, stations, outX.data(), outY.data());
}

void interpolateInto(std::span<const double> x, std::span<const double> y, std::span<const double> u,
                     std::span<const double> stations, double* outX, double* outY)
{
    checkParameters(x.size(), y.size(), u.size());
    const std::size_t last = u.size() - 1;
    // The parameters never decrease, so for stations in increasing order the
    // search goes on from where it stopped for the one before.
    std::size_t hi = 0;
    // Below every clamped station, so the first one takes the forward walk from hi = 0.
    double previous = -1.0;
    for (std::size_t j = 0; j < stations.size(); ++j) {
        const double t = std::clamp(stations[j], 0.0, 1.0);
        // First point whose parameter is beyond t; the segment before it
        // encloses t and has a non-zero length.
        if (t >= previous) {
            // Passing equal parameters as well leaves u[hi] > t >= u[lo], so the division below
            // never meets zero. With u = 0, 0.5, 0.5, 1 and t = 0.5, hi stops at 3 and the second
            // of the equal points is returned.
            while (hi <= last && u[hi] <= t)
                ++hi;
        } else {
            // A station smaller than the one before needs a search from the start, as hi only
            // moves forward in the walk.
            hi = static_cast<std::size_t>(std::upper_bound(u.begin(), u.end(), t) - u.begin());
        }
        previous = t;
        // Reached at t = 1, where the last point is copied without rounding.
        if (hi > last) {
            outX[j] = x[last];
            outY[j] = y[last];
            continue;
        }
        const std::size_t lo = hi - 1; // u[0] == 0 <= t, so hi >= 1
        const double f = (t - u[lo]) / (u[hi] - u[lo]);
        outX[j] = x[lo] + f * (x[hi] - x[lo]);
        outY[j] = y[lo] + f * (y[hi] - y[lo]);
    }
}

} // namespace plumex
