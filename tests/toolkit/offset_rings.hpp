// Closed outlines of the offset tests as rings of points, the NACA airfoil
// they share, and the records that hand an outline with its islands to the
// library (one label for the outline, others for the islands).
#pragma once

#include "tests/support/naca.hpp"
#include "tests/toolkit/ferrovec_library.hpp"

#include <cmath>
#include <utility>
#include <vector>

namespace ferrovec::test {

using Ring = std::vector<std::pair<double, double>>;

// NACA 2412 at chord 100, closed.
inline Ring airfoilRing()
{
    const plumex::test::Airfoil a = plumex::test::naca4("2412", 200);
    Ring ring;
    for (std::size_t i = 0; i < a.x.size(); ++i)
        ring.emplace_back(a.x[i] * 100.0, a.y[i] * 100.0);
    ring.push_back(ring.front());
    return ring;
}

// The area a closed ring encloses, whichever way it runs.
inline double ringArea(const Ring& ring)
{
    double sum = 0;
    for (std::size_t i = 0; i + 1 < ring.size(); ++i)
        sum += ring[i].first * ring[i + 1].second - ring[i + 1].first * ring[i].second;
    return std::fabs(sum) / 2;
}

// The outline's records first, then each island's under a label of its own.
inline std::vector<PointPLT> outlineRecords(const Ring& outline, const std::vector<Ring>& islands)
{
    std::vector<PointPLT> records;
    const char* labels[] = {" A", " B", " C", " D"};
    for (const auto& [x, y] : outline)
        records.push_back(point(static_cast<float>(x), static_cast<float>(y), labels[0]));
    for (std::size_t i = 0; i < islands.size(); ++i)
        for (const auto& [x, y] : islands[i])
            records.push_back(point(static_cast<float>(x), static_cast<float>(y), labels[1 + i % 3]));
    return records;
}

} // namespace ferrovec::test
