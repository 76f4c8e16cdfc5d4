// Locale-independent number texts and strict number parsing.
//
// Every number that goes into a file, a G-code program or a message passes
// through here; the process locale (which Qt sets) never changes a text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

// Fixed notation with `decimals` digits after the point, rounded from the
// exact binary value with ties to even: formatFixed(0.125, 2) == "0.12",
// formatFixed(-0.04, 1) == "-0.0". "inf", "-inf" and "nan" for the others.
std::string formatFixed(double v, int decimals);

// The same text appended to `out`.
void appendFixed(std::string& out, double v, int decimals);

// The most characters that writeFixedQuick writes for one number.
inline constexpr int kQuickFixedChars = 40;

// Writes the text of formatFixed at `out` and returns its end, where the
// quick conversion decides it: a finite value, at most 15 decimals, and a
// scaled magnitude below 2^50 that is not at a half. Otherwise it writes
// nothing and returns nullptr, and the text is appendFixed's to make.
char* writeFixedQuick(char* out, double v, int decimals);

// The value rounded to `decimals` places the same way as formatFixed
// (exact binary value, ties to even): roundDecimals(0.15, 1) == 0.1,
// roundDecimals(0.25, 1) == 0.2. Non-finite values come back unchanged.
double roundDecimals(double v, int decimals);

// Whether roundDecimals(a, decimals) == roundDecimals(b, decimals), told
// without dividing where the quick rounding decides both.
bool sameAtDecimals(double a, double b, int decimals);

// The shortest text that reads back as the same double, laid out in
// fixed notation for exponents -4 .. 15 and in scientific notation with a
// two-digit exponent otherwise; a whole number keeps ".0":
// 200 -> "200.0", 0.0001 -> "0.0001", 1e16 -> "1e+16", 1e-05 -> "1e-05".
std::string formatShortest(double v);

// Strict parsing: the whole text must be one decimal number, an optional
// sign first ('+' or '-'), digits with an optional point and exponent.
// No blanks, no hexadecimal, no "inf" or "nan", nothing after the number.
std::optional<double> parseDouble(std::string_view text);

// Strict whole-number parsing: an optional sign and decimal digits only;
// a value outside the range of int is refused.
std::optional<int> parseInt(std::string_view text);

// The pieces between the separators, in order ("a,,b" gives "a", "", "b";
// an empty text gives one empty piece).
std::vector<std::string_view> splitAt(std::string_view text, char separator);

// The text without leading and trailing blanks (space, tab, CR, LF, FF, VT).
std::string_view trimmed(std::string_view text);

} // namespace plumex
