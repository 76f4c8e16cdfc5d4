// A profile as the calculation passes it along: its X and Y lists and, for a
// coded profile, one point code per point.
#pragma once

#include <vector>

namespace plumex {

using Coords = std::vector<double>;

// A point code as the lists hold it. A project file stores codes as decimal
// numbers, so a code read from one is written back as one ("4.0"); a code
// the application sets is a whole number ("4").
class PointCode {
public:
    constexpr PointCode(int value = 0) : value_(value) {}
    static constexpr PointCode asDecimal(int value)
    {
        PointCode code(value);
        code.decimal_ = true;
        return code;
    }
    constexpr operator int() const { return value_; }
    constexpr bool decimal() const { return decimal_; }

private:
    int value_;
    bool decimal_ = false;
};

using Codes = std::vector<PointCode>;

// Point codes: a plain point, a synchronisation point, and a synchronisation
// point after which the section is cut without kerf offset.
inline constexpr int kPlainPoint = 0;
inline constexpr int kSyncPoint = 4;
inline constexpr int kSyncNoKerf = 8;

struct XYProfile {
    Coords x;
    Coords y;
};

struct CodedProfile {
    Coords x;
    Coords y;
    Codes s;
};

} // namespace plumex
