// Coordinates the point records can carry: they hold 32-bit floats of the
// coordinates shifted to a minimum of 0, so a point beyond half the largest
// float (or not a number at all) could reach them as infinity or NaN. The
// readers do not take such points.
#pragma once

#include <cfloat>
#include <cmath>

namespace ferrovec {

inline bool fitsPointRecord(double x, double y)
{
    constexpr double kLimit = static_cast<double>(FLT_MAX) / 2;
    return std::fabs(x) <= kLimit && std::fabs(y) <= kLimit;
}

} // namespace ferrovec
