/*
 * Checks the conversions between numbers and text and the rounding that goes with them. One table
 * of values and expected texts runs twice, the second time under a French locale, to show that the
 * locale has no effect. Quick rounding is compared with reference conversions made straight from
 * std::to_chars over a large generated list, part of which also tests that sameAtDecimals agrees
 * with comparing two rounded values. The last tests fix which texts the parsers accept, which give
 * no value, and what trimming removes.
 */
#include "shaping/numbers.hpp"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <vector>

namespace plumex {
namespace {

struct TextCase {
    double value;
    int decimals; // -1: shortest text
    const char* text;
};

// Two rules show up here: a negative value that rounds to zero keeps its minus sign, and the
// shortest text of a whole number ends in ".0" unless it is written with an exponent.
const TextCase kTexts[] = {
    {0.125, 2, "0.12"}, // exact tie: to even
    {0.375, 2, "0.38"}, // exact tie: to even, upwards
    {0.15, 1, "0.1"},   // stored below 0.15
    {0.25, 1, "0.2"},
    {-0.04, 1, "-0.0"},
    {450, 1, "450.0"},
    {2.5, 0, "2"},
    {1234.5678, 3, "1234.568"},
    {1e-7, 4, "0.0000"},
    {0.0001, -1, "0.0001"},
    {1e16, -1, "1e+16"},
    {0.00001, -1, "1e-05"},
    {200, -1, "200.0"},
    {-0.0, -1, "-0.0"},
    {0.1, -1, "0.1"},
    {123456789012345.6, -1, "123456789012345.6"},
    {1.5e300, -1, "1.5e+300"},
    {std::numeric_limits<double>::infinity(), 2, "inf"},
};

// Kept apart from the tests so that the same table can run under either locale. A negative
// decimals count selects formatShortest.
void checkTexts()
{
    for (const TextCase& c : kTexts) {
        const std::string got = c.decimals < 0 ? formatShortest(c.value) : formatFixed(c.value, c.decimals);
        EXPECT_EQ(got, c.text) << "value " << c.value << " decimals " << c.decimals;
    }
}

TEST(NumberTexts, FixedAndShortestTexts) { checkTexts(); }

TEST(NumberTexts, SameUnderAFrenchLocale)
{
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer. The locale belongs to the whole process, so it is put back at the end for
    // the tests that follow.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "locales-all is not installed";
    checkTexts();
    EXPECT_EQ(parseDouble("1.5"), 1.5);
    // The comma is the decimal sign in this locale, and the parser must refuse it all the same.
    EXPECT_EQ(parseDouble("1,5"), std::nullopt);
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(NumberTexts, RoundDecimalsUsesTheStoredValueAndTiesToEven)
{
    EXPECT_EQ(roundDecimals(0.15, 1), 0.1);
    EXPECT_EQ(roundDecimals(0.25, 1), 0.2);
    EXPECT_EQ(roundDecimals(0.35, 1), 0.3); // stored below 0.35
    EXPECT_EQ(roundDecimals(1.04, 1), 1.0);
    EXPECT_EQ(roundDecimals(1.06, 1), 1.1);
    EXPECT_EQ(roundDecimals(1.14, 1), 1.1);
    // The sign bit is tested because -0.0 == 0.0 is true and would hide a lost sign.
    EXPECT_TRUE(std::signbit(roundDecimals(-0.04, 1)));
    EXPECT_TRUE(std::isnan(roundDecimals(std::nan(""), 1)));
}

// The plain conversions: the fixed text straight from std::to_chars, and the
// rounded value read back from it. The quick paths must give the same bytes.
std::string plainFixed(double v, int decimals)
{
    // Gives a NaN one spelling, whatever its sign bit.
    if (std::isnan(v))
        return "nan";
    if (std::isinf(v))
        return v < 0 ? "-inf" : "inf";
    // The largest double has 309 digits before the point; with a sign, the point and the 20
    // decimals used below that makes 331 characters.
    std::array<char, 700> buf;
    const auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v, std::chars_format::fixed, decimals);
    // No number is written as "?", so a failed conversion shows up as a mismatch in the
    // comparison.
    return ec == std::errc() ? std::string(buf.data(), end) : "?";
}

double plainRound(double v, int decimals)
{
    if (!std::isfinite(v))
        return v;
    const std::string text = plainFixed(v, decimals);
    double out = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), out);
    // A result of zero takes the sign of v, which matters because the caller compares bits.
    return out == 0.0 ? std::copysign(0.0, v) : out;
}

// Random magnitudes over many decades, exact ties (binary fractions that end
// in a decimal 5), decimal values and their neighbours on both sides, the
// edge of the quick range, and negative values and zeros.
std::vector<double> roundingCases()
{
    // The fixed seed repeats the same cases from run to run, so a failure can be reproduced.
    std::mt19937_64 random(20261218);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> decade(-8, 17);
    std::uniform_int_distribution<std::int64_t> whole(0, 2000000);
    // The last two values are 2^50 and about a tenth of it, so rounding the latter to one decimal
    // means scaling it to the size of the former.
    std::vector<double> values{0.0, 0.5, 1.5, 2.5, 0.05, 0.25, 0.125, 0.375, 1125899906842624.0, 112589990684262.45};
    // Whole parts on each side of a new digit, and values that round up to one.
    for (double top : {10.0, 100.0, 1000.0, 10000.0, 100000.0})
        values.insert(values.end(), {top - 1.0, top, top - 0.5, top - 0.00005, top - 0.00000005});
    for (int i = 0; i < 20000; ++i) {
        values.push_back(mantissa(random) * std::pow(10.0, decade(random)));
        const auto n = static_cast<double>(whole(random));
        values.push_back(n / 64.0);                          // ties at every decimals count up to 6
        // For example n = 1 and i = 1 give 1.5 / 10 = 0.15, which is stored just below the half at
        // one decimal.
        values.push_back((n + 0.5) / std::pow(10.0, i % 7)); // a decimal half, stored near it
        values.push_back(n / std::pow(10.0, i % 6));
    }
    // The count is taken before the loop because the loop appends to the list it reads; without
    // it, neighbours of neighbours would be added without end.
    const std::size_t plain = values.size();
    for (std::size_t i = 0; i < plain; i += 3) {
        values.push_back(std::nextafter(values[i], 0.0));
        values.push_back(std::nextafter(values[i], 1e300));
    }
    for (std::size_t i = 0, n = values.size(); i < n; ++i)
        values.push_back(-values[i]);
    return values;
}

TEST(NumberTexts, QuickRoundingMatchesThePlainConversionByteForByte)
{
    const std::vector<double> values = roundingCases();
    const int decimalsCounts[] = {0, 1, 2, 3, 4, 6, 9, 15, 16, 20};
    for (double v : values) {
        for (int decimals : decimalsCounts) {
            ASSERT_EQ(formatFixed(v, decimals), plainFixed(v, decimals)) << std::hexfloat << v << " " << decimals;
            // Compared as bits, since == would treat 0.0 and -0.0 as equal.
            const double rounded = roundDecimals(v, decimals);
            const double plain = plainRound(v, decimals);
            ASSERT_EQ(std::bit_cast<std::uint64_t>(rounded), std::bit_cast<std::uint64_t>(plain))
                << std::hexfloat << v << " " << decimals;
        }
    }
    // The text already in the string must survive, and the value that rounds to zero must still
    // bring its minus sign.
    std::string appended = "X";
    appendFixed(appended, -0.00004, 4);
    EXPECT_EQ(appended, "X-0.0000");
}

// Pairs of values that round alike or not: each case against itself, its
// neighbours, its negative, a value one last decimal away, and zeros and
// non-finite values; the answer is the comparison of the rounded values.
TEST(NumberTexts, SameAtDecimalsComparesTheRoundedValues)
{
    std::vector<double> values = roundingCases();
    // The first quarter ends among the random values, before the stored neighbours and negatives
    // begin; the list of b values below supplies those for each a.
    values.resize(values.size() / 4); // the kinds of cases, not every copy
    const double inf = std::numeric_limits<double>::infinity();
    // A NaN must not match even itself, as the rounded values are compared with ==, whereas 0.0
    // matches -0.0 and an infinity matches itself.
    for (double v : {0.0, -0.0, inf, -inf, std::nan(""), 0.04, -0.04, 0.05, -0.05, 0.15, 0.25})
        values.push_back(v);
    const int decimalsCounts[] = {0, 1, 2, 4, 15, 16};
    std::size_t same = 0, different = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        const double a = values[i];
        for (int decimals : decimalsCounts) {
            // One unit of the last decimal, 0.1 for one decimal: a + step should normally round to
            // another value, while a - step / 2 lands near a rounding border.
            const double step = std::pow(10.0, -decimals);
            for (double b : {a, std::nextafter(a, 0.0), std::nextafter(a, 1e300), -a, a + step, a - step / 2,
                             values[(i * 7 + 3) % values.size()], 0.0, -0.0}) {
                const bool expected = roundDecimals(a, decimals) == roundDecimals(b, decimals);
                ASSERT_EQ(sameAtDecimals(a, b, decimals), expected)
                    << std::hexfloat << a << " " << b << " " << decimals;
                (expected ? same : different) += 1;
            }
        }
    }
    // Both answers must be expected often; otherwise a function that gave one fixed answer could
    // nearly pass unnoticed.
    EXPECT_GT(same, 10000u);
    EXPECT_GT(different, 10000u);
}

TEST(NumberParsing, StrictDoubles)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
    // Many of the refused texts are ones std::from_chars would take in whole or in part: it reads
    // "inf" and "nan", and stops after the 1.5 of "1.5abc". Conversely, it takes no leading plus,
    // which is accepted here once but not before a second sign.
    const Case cases[] = {
        {"1.5", 1.5},
        {"-2", -2},
        {"+3.25", 3.25},
        {".5", 0.5},
        {"5.", 5},
        {"1e3", 1000},
        {"1.0e-3", 0.001},
        {"-1E+2", -100},
        {"", std::nullopt},
        {"+", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"inf", std::nullopt},
        {"-inf", std::nullopt},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"infinity", std::nullopt},
        {"0x10", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1.5abc", std::nullopt},
        {"1.5 ", std::nullopt},
        {" 1.5", std::nullopt},
        {"1,5", std::nullopt},
        {"++1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
        {"1e400", std::nullopt},
        {"1-2", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberParsing, StrictIntegers)
{
    struct Case {
        const char* text;
        std::optional<int> value;
    };
    // The largest int is accepted and the next number up is refused, as is the one just below the
    // smallest int, rather than wrapped or clamped.
    const Case cases[] = {
        {"0", 0},
        {"00", 0},
        {"+0", 0},
        {"-12", -12},
        {"2147483647", 2147483647},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"1.0", std::nullopt},
        {"1e2", std::nullopt},
        {"", std::nullopt},
        {"+", std::nullopt},
        {" 1", std::nullopt},
        {"0x1", std::nullopt},
        {"++1", std::nullopt},
        {"+-1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(NumberParsing, Trimmed)
{
    // Only the ends are stripped; the blank between a and b stays.
    EXPECT_EQ(trimmed("  a b\t\r\n"), "a b");
    EXPECT_EQ(trimmed(" \t "), "");
    EXPECT_EQ(trimmed(""), "");
}

} // namespace
} // namespace plumex
