// Reading one number from the start of a coordinate-file text, the way the
// C library's strtod does in the classic locale, but locale-independent and
// without the forms that are no coordinates.
#pragma once

#include <optional>

namespace ferrovec {

struct ScannedNumber {
    double value;
    const char* end; // first character after the number
};

// Skips leading white space (space, tab, LF, CR, VT, FF), then reads an
// optional sign and a decimal number with "." as the point and an optional
// exponent. `text` ends at its first zero byte. No number there: nullopt.
// "inf", "nan", hexadecimal forms and numbers too large for a double are
// refused; a number too small for a double reads as zero.
std::optional<ScannedNumber> scanCoordinate(const char* text);

} // namespace ferrovec
