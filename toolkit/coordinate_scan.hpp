// Reading one number from the start of a coordinate-file text, the way the
// C library's strtod does in the classic locale, but locale-independent.
// The forms strtod takes that are no coordinates are recognised as numbers
// and marked unusable, so a line holding one is still a number line.
#pragma once

#include <optional>

namespace ferrovec {

struct ScannedNumber {
    double value;    // 0 when not usable
    const char* end; // first character after the number
    bool usable;     // false for inf, nan, hexadecimal forms and numbers too large for a double
};

// Skips leading white space (space, tab, LF, CR, VT, FF), then reads an
// optional sign and a decimal number with "." as the point and an optional
// exponent, or one of the forms strtod also takes: "inf", "infinity",
// "nan", "nan(...)" in any case, hexadecimal numbers. `text` ends at its
// first zero byte. No number there: nullopt. A number too small for a
// double reads as zero.
std::optional<ScannedNumber> scanCoordinate(const char* text);

} // namespace ferrovec
