#include "toolkit/coordinate_scan.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ferrovec {

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c)
{
    return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// The decimal exponent of the first significant digit, roughly: enough to
// tell an overflow from an underflow once from_chars reports either.
long magnitude(const char* mantissa, const char* mantissaEnd, long exponent)
{
    long position = 0; // digits before the point, counted from the first non-zero one
    bool beforePoint = true;
    bool seen = false;
    for (const char* p = mantissa; p != mantissaEnd; ++p) {
        if (*p == '.') {
            beforePoint = false;
            continue;
        }
        if (!seen && *p == '0') {
            if (!beforePoint)
                --position;
            continue;
        }
        seen = true;
        if (beforePoint)
            ++position;
    }
    return position + exponent;
}

} // namespace

std::optional<ScannedNumber> scanCoordinate(const char* text)
{
    const char* p = text;
    while (isBlank(*p))
        ++p;
    const char* start = p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    // A hexadecimal form is no coordinate, even where its leading 0 would do.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')
        && (isHexDigit(p[2]) || (p[2] == '.' && isHexDigit(p[3]))))
        return std::nullopt;

    const char* mantissa = p;
    int digits = 0;
    while (isDigit(*p)) {
        ++p;
        ++digits;
    }
    if (*p == '.') {
        ++p;
        while (isDigit(*p)) {
            ++p;
            ++digits;
        }
    }
    if (digits == 0)
        return std::nullopt; // also "inf", "nan" and a lone sign or point
    const char* mantissaEnd = p;

    long exponent = 0;
    if (*p == 'e' || *p == 'E') {
        const char* q = p + 1;
        bool expNegative = false;
        if (*q == '+' || *q == '-') {
            expNegative = *q == '-';
            ++q;
        }
        if (isDigit(*q)) {
            while (isDigit(*q)) {
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            if (expNegative)
                exponent = -exponent;
            p = q;
        }
    }

    double value = 0.0;
    const char* numberStart = start + ((*start == '+') ? 1 : 0);
    const auto [ptr, ec] = std::from_chars(numberStart, p, value, std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        if (magnitude(mantissa, mantissaEnd, exponent) > 0)
            return std::nullopt; // would be infinite
        value = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || ptr != p || !std::isfinite(value)) {
        return std::nullopt;
    }
    return ScannedNumber{value, p};
}

} // namespace ferrovec
