// std::fmin and std::fmax with the same answers, the library function called
// only where its answer is not plain from one comparison: equal values
// (where the sign of a zero depends on the width's library) and no numbers.
#pragma once

#include <cmath>

namespace ferrovec {

inline double plainMin(double a, double b)
{
    if (b < a)
        return b;
    if (a < b)
        return a;
    return std::fmin(a, b);
}

inline double plainMax(double a, double b)
{
    if (b > a)
        return b;
    if (a > b)
        return a;
    return std::fmax(a, b);
}

} // namespace ferrovec
