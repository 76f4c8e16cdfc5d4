#include "shaping/numbers.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>
#include <string>

namespace plumex {
namespace {

struct TextCase {
    double value;
    int decimals; // -1: shortest text
    const char* text;
};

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
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "locales-all is not installed";
    checkTexts();
    EXPECT_EQ(parseDouble("1.5"), 1.5);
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
    EXPECT_TRUE(std::signbit(roundDecimals(-0.04, 1)));
    EXPECT_TRUE(std::isnan(roundDecimals(std::nan(""), 1)));
}

TEST(NumberParsing, StrictDoubles)
{
    struct Case {
        const char* text;
        std::optional<double> value;
    };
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
    EXPECT_EQ(trimmed("  a b\t\r\n"), "a b");
    EXPECT_EQ(trimmed(" \t "), "");
    EXPECT_EQ(trimmed(""), "");
}

} // namespace
} // namespace plumex
