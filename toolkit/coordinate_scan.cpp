#include "toolkit/coordinate_scan.hpp"

#include <charconv>
#include <cmath>
#include <system_error>

namespace ferrovec {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isHexDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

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

bool isAlnum(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// `word` (lower case) at `p`, in any letter case.
bool startsWithWord(const char* p, const char* word)
{
    for (; *word != '\0'; ++p, ++word) {
        const char c = (*p >= 'A' && *p <= 'Z') ? static_cast<char>(*p - 'A' + 'a') : *p;
        if (c != *word)
            return false;
    }
    return true;
}

// The end of "inf", "infinity", "nan" or "nan(chars)" at `p`; null if none.
const char* specialWordEnd(const char* p)
{
    if (startsWithWord(p, "infinity"))
        return p + 8;
    if (startsWithWord(p, "inf"))
        return p + 3;
    if (!startsWithWord(p, "nan"))
        return nullptr;
    p += 3;
    if (*p == '(') {
        const char* q = p + 1;
        while (isAlnum(*q) || *q == '_')
            ++q;
        if (*q == ')')
            return q + 1;
    }
    return p;
}

// The end of a hexadecimal number at `p` ("0x" and at least one hex digit,
// an optional fraction and binary exponent); null if none.
const char* hexNumberEnd(const char* p)
{
    if (p[0] != '0' || (p[1] != 'x' && p[1] != 'X'))
        return nullptr;
    const char* q = p + 2;
    int digits = 0;
    while (isHexDigit(*q)) {
        ++q;
        ++digits;
    }
    if (*q == '.') {
        ++q;
        while (isHexDigit(*q)) {
            ++q;
            ++digits;
        }
    }
    if (digits == 0)
        return nullptr;
    if (*q == 'p' || *q == 'P') {
        const char* e = q + 1;
        if (*e == '+' || *e == '-')
            ++e;
        if (isDigit(*e)) {
            while (isDigit(*e))
                ++e;
            q = e;
        }
    }
    return q;
}

ScannedNumber refused(const char* end) { return ScannedNumber{0.0, end, false}; }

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
    if (const char* end = specialWordEnd(p))
        return refused(end);
    if (const char* end = hexNumberEnd(p))
        return refused(end);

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
        return std::nullopt; // a lone sign or point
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
            return refused(p); // would be infinite
        value = negative ? -0.0 : 0.0;
    } else if (ec != std::errc() || ptr != p || !std::isfinite(value)) {
        return refused(p);
    }
    return ScannedNumber{value, p, true};
}

} // namespace ferrovec
