#include "toolkit/coordinate_scan.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>

namespace ferrovec {
namespace {

struct ScanCase {
    const char* text;
    bool number; // a number stands at the start
    bool usable; // and it is a coordinate
    double value;
    int length; // characters taken, white space included
};

const ScanCase kScans[] = {
    {"1.5-2.5", true, true, 1.5, 3},
    {"-2.5", true, true, -2.5, 4},
    {"+3", true, true, 3, 2},
    {" \t\r\n\v\f7", true, true, 7, 7},
    {"5.", true, true, 5, 2},
    {".25", true, true, 0.25, 3},
    {"-.5e-1x", true, true, -0.05, 6},
    {"2e", true, true, 2, 1}, // an exponent without digits is not taken
    {"2e+", true, true, 2, 1},
    {"1E3", true, true, 1000, 3},
    {"1,5", true, true, 1, 1},
    {"1e-400", true, true, 0, 6}, // too small: zero, as strtod gives
    {"0.1", true, true, 0.1, 3},
    {"0xg", true, true, 0, 1}, // no hexadecimal digit: the 0 alone
    {"", false, false, 0, 0},
    {"   ", false, false, 0, 0},
    {".", false, false, 0, 0},
    {"-", false, false, 0, 0},
    {"+-1", false, false, 0, 0},
    {"e5", false, false, 0, 0},
    {"title 12", false, false, 0, 0},
    {"in 12", false, false, 0, 0},
    // What strtod takes but no coordinate is: a number all the same.
    {"inf", true, false, 0, 3},
    {"-Infinity wing", true, false, 0, 9},
    {"infinit", true, false, 0, 3},
    {"nan", true, false, 0, 3},
    {"NAN(1)", true, false, 0, 6},
    {"nan(1", true, false, 0, 3},
    {"0x1A", true, false, 0, 4},
    {"-0X.8p1", true, false, 0, 7},
    {"0x1p", true, false, 0, 3},
    {"1e400", true, false, 0, 5},
    {"-123456789e999999999999", true, false, 0, 23},
};

void checkScans()
{
    for (const ScanCase& c : kScans) {
        const auto got = scanCoordinate(c.text);
        ASSERT_EQ(got.has_value(), c.number) << '"' << c.text << '"';
        if (!got)
            continue;
        EXPECT_EQ(got->usable, c.usable) << '"' << c.text << '"';
        EXPECT_EQ(got->value, c.value) << '"' << c.text << '"';
        EXPECT_EQ(got->end - c.text, c.length) << '"' << c.text << '"';
    }
}

TEST(CoordinateScan, ReadsWhatStrtodReadsAndMarksTheSpecialForms) { checkScans(); }

TEST(CoordinateScan, FrenchLocaleChangesNothing)
{
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "locales-all is not installed";
    checkScans();
    std::setlocale(LC_ALL, "C");
}

TEST(CoordinateScan, NegativeZeroUnderflowKeepsItsSign)
{
    const auto got = scanCoordinate("-1e-400");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->value, 0.0);
    EXPECT_TRUE(std::signbit(got->value));
}

} // namespace
} // namespace ferrovec
