/*
 * Cuts a coded profile at its points of code 4 and fills each section with a new set of points.
 * changeNbrPoints copies out each section, both ends included, and interpolateProfile re-samples
 * it at the stations from stationsFor. The sections are then joined without their first points,
 * because neighbours share the point between them.
 */
#include "shaping/resample.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/polyline.hpp"

#include <cmath>

namespace plumex {

namespace {

// Stations (j / (n - 1)) ^ r, mirrored towards 1 for a section that runs
// towards larger X, so that they crowd at the leading edge either way.
std::vector<double> stationsFor(int n, double r, bool towardsLargerX)
{
    std::vector<double> t(static_cast<std::size_t>(n));
    // A single station would divide by zero, so it is set to 0.
    for (int j = 0; j < n; ++j)
        t[static_cast<std::size_t>(j)] = n == 1 ? 0.0 : std::pow(static_cast<double>(j) / (n - 1), r);
    if (!towardsLargerX)
        return t;
    // Read from the back so that the stations still increase: for n = 5 and r = 2, 0, 1/16, 1/4,
    // 9/16, 1 becomes 0, 7/16, 3/4, 15/16, 1.
    std::vector<double> mirrored(t.size());
    for (std::size_t j = 0; j < t.size(); ++j)
        mirrored[j] = 1.0 - t[t.size() - 1 - j];
    return mirrored;
}

} // namespace

CodedProfile interpolateProfile(const Coords& x, const Coords& y, const Codes& /*s*/, int nbrPoints, double repartition)
{
    if (nbrPoints < 1)
        throw CalcError("a section needs at least one point");
    if (x.empty())
        throw CalcError("cannot re-sample an empty section");
    CodedProfile out;
    interpolateAtStations(x, y, stationsFor(nbrPoints, repartition, x.back() > x.front()), out.x, out.y);
    out.s.assign(out.x.size(), kPlainPoint);
    out.s.back() = kSyncPoint;
    return out;
}

CodedProfile changeNbrPoints(const Coords& x, const Coords& y, const Codes& s, int nbrPoints, double repartition)
{
    if (x.size() != y.size() || x.size() != s.size())
        throw CalcError("X, Y and codes of a profile differ in length");
    CodedProfile out;
    if (x.empty())
        return out;
    out.x.push_back(x.front());
    out.y.push_back(y.front());
    out.s.push_back(s.front());

    // Code 8 is no bound and stays inside a section. With fewer than two bounds the loop below
    // does not run, and the first point alone is the result.
    std::vector<std::size_t> bounds;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == kSyncPoint)
            bounds.push_back(i);

    for (std::size_t k = 1; k < bounds.size(); ++k) {
        const auto a = static_cast<std::ptrdiff_t>(bounds[k - 1]);
        const auto b = static_cast<std::ptrdiff_t>(bounds[k]) + 1;
        const CodedProfile section =
            interpolateProfile(Coords(x.begin() + a, x.begin() + b), Coords(y.begin() + a, y.begin() + b),
                               Codes(s.begin() + a, s.begin() + b), nbrPoints, repartition);
        // Two sections at nbrPoints = 5 thus give 1 + 4 + 4 = 9 points.
        out.x.insert(out.x.end(), section.x.begin() + 1, section.x.end());
        out.y.insert(out.y.end(), section.y.begin() + 1, section.y.end());
        out.s.insert(out.s.end(), section.s.begin() + 1, section.s.end());
    }
    return out;
}

} // namespace plumex
