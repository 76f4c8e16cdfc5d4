#include "shaping/numbers.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>
#include <utility>

namespace plumex {

namespace {

std::string nonFinite(double v)
{
    if (std::isnan(v))
        return "nan";
    return v < 0 ? "-inf" : "inf";
}

// Powers of ten up to 10^15, each an exact double and an exact integer.
constexpr int kMaxQuickDecimals = 15;
constexpr std::array<std::int64_t, kMaxQuickDecimals + 1> kPowersOfTen = [] {
    std::array<std::int64_t, kMaxQuickDecimals + 1> p{};
    p[0] = 1;
    for (std::size_t i = 1; i < p.size(); ++i)
        p[i] = p[i - 1] * 10;
    return p;
}();

// The whole number of `decimals`-th parts nearest to the exact value of the
// magnitude `a` (finite, not negative), when the product t = a * 10^decimals
// in doubles decides it. Below 2^50 every whole number and every half is a
// double, and the rounded product lies on the same side of each of them as
// the exact product (rounding to nearest keeps the order), so a fraction of
// t (exact below 2^52) below or above one half says which way the exact value
// rounds. A fraction of exactly one half may be a tie or not: that, and
// larger products, is left to the full conversion.
std::optional<std::int64_t> nearestParts(double a, int decimals)
{
    if (decimals < 0 || decimals > kMaxQuickDecimals)
        return std::nullopt;
    const double t = a * static_cast<double>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
    constexpr double kLimit = 1125899906842624.0; // 2^50
    if (!(t < kLimit))
        return std::nullopt;
    const auto whole = static_cast<std::int64_t>(t);
    const double fraction = t - static_cast<double>(whole);
    if (fraction == 0.5)
        return std::nullopt;
    return whole + static_cast<std::int64_t>(fraction > 0.5);
}

// "00", "01", ... "99": digits are made two at a time.
constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                               "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                               "8081828384858687888990919293949596979899";

// The digits of `v` (below 10^16), no leading zeros ("0" for zero), at
// `out`; the end comes back. The digits are counted first, so that they can
// be written in place from the last.
char* putWhole(char* out, std::uint64_t v)
{
    std::size_t count = 1;
    while (count < kPowersOfTen.size() && v >= static_cast<std::uint64_t>(kPowersOfTen[count]))
        ++count;
    char* const end = out + count;
    char* p = end;
    while (v >= 100) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * (v % 100), 2);
        v /= 100;
    }
    if (v >= 10) {
        std::memcpy(p - 2, kDigitPairs + 2 * v, 2);
    } else {
        p[-1] = static_cast<char>('0' + v);
    }
    return end;
}

// "<sign><parts / 10^places>.<parts % 10^places>", the fraction with
// `places` digits and no point when there are none (a constant, so that the
// divisions become multiplications).
template <std::size_t places>
char* writeParts(char* out, bool negative, std::uint64_t parts)
{
    constexpr auto scale = static_cast<std::uint64_t>(kPowersOfTen[places]);
    *out = '-';
    out += negative ? 1 : 0;
    out = putWhole(out, parts / scale);
    if constexpr (places > 0) {
        *out++ = '.';
        std::uint64_t fraction = parts % scale;
        char* p = out + places;
        for (std::size_t i = places; i >= 2; i -= 2) {
            p -= 2;
            std::memcpy(p, kDigitPairs + 2 * (fraction % 100), 2);
            fraction /= 100;
        }
        if constexpr (places % 2 == 1)
            *--p = static_cast<char>('0' + fraction);
        out += places;
    }
    return out;
}

template <std::size_t... places>
char* writeParts(char* out, bool negative, std::uint64_t parts, int decimals, std::index_sequence<places...>)
{
    using Writer = char* (*)(char*, bool, std::uint64_t);
    static constexpr Writer writers[] = {&writeParts<places>...};
    return writers[static_cast<std::size_t>(decimals)](out, negative, parts);
}

} // namespace

char* writeFixedQuick(char* out, double v, int decimals)
{
    if (!std::isfinite(v))
        return nullptr;
    const auto parts = nearestParts(std::fabs(v), decimals);
    if (!parts)
        return nullptr;
    // At most a sign, 16 whole digits (below 2^50), a point and 15 decimals.
    static_assert(1 + 16 + 1 + kMaxQuickDecimals <= kQuickFixedChars);
    return writeParts(out, std::signbit(v), static_cast<std::uint64_t>(*parts), decimals,
                      std::make_index_sequence<kMaxQuickDecimals + 1>());
}

void appendFixed(std::string& out, double v, int decimals)
{
    if (!std::isfinite(v)) {
        out += nonFinite(v);
        return;
    }
    std::array<char, kQuickFixedChars> quick;
    if (char* end = writeFixedQuick(quick.data(), v, decimals)) {
        out.append(quick.data(), end);
        return;
    }
    // Large enough for any double in fixed notation with up to 340 decimals.
    std::array<char, 700> buf;
    const int places = decimals < 0 ? 0 : (decimals > 340 ? 340 : decimals);
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, places);
    if (ec != std::errc()) {
        out += nonFinite(v);
        return;
    }
    out.append(buf.data(), end);
}

std::string formatFixed(double v, int decimals)
{
    std::string text;
    appendFixed(text, v, decimals);
    return text;
}

double roundDecimals(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    double out = 0.0;
    if (const auto parts = nearestParts(std::fabs(v), decimals)) {
        // The text of parts / 10^decimals reads back as the double nearest
        // to that quotient, which is what the division gives: both numbers
        // are exact doubles.
        out = static_cast<double>(*parts) / static_cast<double>(kPowersOfTen[static_cast<std::size_t>(decimals)]);
        out = std::signbit(v) ? -out : out;
    } else {
        const std::string text = formatFixed(v, decimals);
        std::from_chars(text.data(), text.data() + text.size(), out);
    }
    if (out == 0.0)
        return std::copysign(0.0, v);
    return out;
}

bool sameAtDecimals(double a, double b, int decimals)
{
    if (std::isfinite(a) && std::isfinite(b)) {
        const auto pa = nearestParts(std::fabs(a), decimals);
        const auto pb = nearestParts(std::fabs(b), decimals);
        // Below 2^50 parts, two different counts give two different
        // quotients, and both zeros compare equal.
        if (pa && pb)
            return *pa == *pb && (*pa == 0 || std::signbit(a) == std::signbit(b));
    }
    return roundDecimals(a, decimals) == roundDecimals(b, decimals);
}

std::string formatShortest(double v)
{
    if (!std::isfinite(v))
        return nonFinite(v);
    // The shortest round-trip digits, in scientific form: "d.ddde±xx".
    std::array<char, 64> buf;
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::scientific);
    if (ec != std::errc())
        return nonFinite(v);
    const std::string_view sci(buf.data(), static_cast<std::size_t>(end - buf.data()));
    const std::size_t ePos = sci.find('e');
    const bool negative = sci.front() == '-';
    std::string digits;
    for (char c : sci.substr(negative ? 1 : 0, ePos - (negative ? 1 : 0)))
        if (c != '.')
            digits += c;
    const int exponent = std::atoi(std::string(sci.substr(ePos + 1)).c_str());

    std::string out = negative ? "-" : "";
    if (exponent < -4 || exponent >= 16) {
        out += digits.substr(0, 1);
        if (digits.size() > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += exponent < 0 ? '-' : '+';
        const int mag = std::abs(exponent);
        if (mag < 10)
            out += '0';
        out += std::to_string(mag);
        return out;
    }
    if (exponent < 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-exponent - 1), '0');
        out += digits;
        return out;
    }
    const std::size_t intDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= intDigits) {
        out += digits;
        out.append(intDigits - digits.size(), '0');
        out += ".0";
    } else {
        out += digits.substr(0, intDigits);
        out += '.';
        out += digits.substr(intDigits);
    }
    return out;
}

std::optional<double> parseDouble(std::string_view text)
{
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-')
            return std::nullopt;
    }
    if (text.empty())
        return std::nullopt;
    // Only digits, one point, an exponent and signs may appear: this keeps
    // out "inf", "nan" and hexadecimal forms, which from_chars would take.
    bool sawDigit = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            sawDigit = true;
            continue;
        }
        if (c == '.' || c == 'e' || c == 'E')
            continue;
        if ((c == '-' || c == '+') && (i == 0 || text[i - 1] == 'e' || text[i - 1] == 'E'))
            continue;
        return std::nullopt;
    }
    if (!sawDigit || text.front() == '+')
        return std::nullopt;
    double value = 0.0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseInt(std::string_view text)
{
    const std::string_view original = text;
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (text.front() == '-' && text.data() != original.data()))
        return std::nullopt;
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::string_view trimmed(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

std::vector<std::string_view> splitAt(std::string_view text, char separator)
{
    std::vector<std::string_view> pieces;
    std::size_t start = 0;
    for (std::size_t at = text.find(separator); at != std::string_view::npos; at = text.find(separator, start)) {
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

} // namespace plumex
