// The texts of the machine page: event values and console lines, the
// read-outs of a status, and the G-code of guillotine cuts, heating and jogs.
#include "machine/machine_moves.hpp"

#include "machine/event_text.hpp"
#include "shaping/numbers.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumex {
namespace {

// splitAt gives views into the text; the pieces are copied into strings so that they can be
// compared with lists of strings and do not depend on the text's lifetime.
std::vector<std::string> split(const std::string& text)
{
    const std::vector<std::string_view> lines = splitAt(text, '\n');
    return std::vector<std::string>(lines.begin(), lines.end());
}

TEST(EventText, ValuesOfEveryKind)
{
    const LogRecord record{"gerbil.interface", 40, "machine/gerbil_interface.cpp", 42, "Error 3 Unable to read UART"};
    // A whole double in plain notation keeps its ".0", which tells 10.0 from the integer 7. Very
    // large and very small values switch to exponent form with two exponent digits, and a list is
    // written in round brackets, even when it is empty.
    const struct {
        EventValue value;
        const char* text;
    } cases[] = {
        {std::string("ok"), "ok"},
        {7LL, "7"},
        {10.0, "10.0"},
        {-2.5, "-2.5"},
        {1e16, "1e+16"},
        {0.00001, "1e-05"},
        {std::vector<double>{0, 0, 0, 0, 0, 0}, "(0.0, 0.0, 0.0, 0.0, 0.0, 0.0)"},
        {std::vector<double>{}, "()"},
        {record,
         "<LogRecord: gerbil.interface, 40, machine/gerbil_interface.cpp, 42, \"Error 3 Unable to read UART\">"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(eventValueText(c.value), c.text);
}

TEST(EventText, ConsoleLineFillsTheNameToThirtyCharacters)
{
    // "on_msg" has 6 characters, so 24 spaces fill the field to 30; one more space always stands
    // before "data=".
    EXPECT_EQ(callbackLine("on_msg", {std::string("[MSG:Caution: Unlocked]")}),
              "MY CALLBACK: event=on_msg" + std::string(24, ' ') + " data=[MSG:Caution: Unlocked]");
    // Several values are joined with a comma and a space, and a list among them keeps its
    // brackets.
    EXPECT_EQ(callbackLine("on_stateupdate", {std::string("Idle"), std::vector<double>{-12.5, 3, 0, 0, 0, 0}}),
              "MY CALLBACK: event=on_stateupdate" + std::string(16, ' ')
                  + " data=Idle, (-12.5, 3.0, 0.0, 0.0, 0.0, 0.0)");
    // No value: the line ends with "data=".
    EXPECT_EQ(callbackLine("on_job_completed", {}),
              "MY CALLBACK: event=on_job_completed" + std::string(14, ' ') + " data=");
    // A name longer than the field is written whole.
    const std::string refused = "Not possible to stream when not connected";
    ASSERT_EQ(refused.size(), 41u);
    EXPECT_EQ(callbackLine(refused, {}), "MY CALLBACK: event=" + refused + " data=");
}

TEST(EventText, ReadoutsAreThePiecesOfTheTupleUntrimmed)
{
    // The brackets go and the text is cut at the commas alone, so each piece but the first keeps
    // its leading space.
    EXPECT_EQ(readoutTexts(eventValueText(std::vector<double>{0, 0, 0, 0, 0, 0})),
              (std::vector<std::string>{"0.0", " 0.0", " 0.0", " 0.0", " 0.0", " 0.0"}));
    EXPECT_EQ(readoutTexts(eventValueText(std::vector<double>{-12.5, 3, 0, 0, 0, 0})),
              (std::vector<std::string>{"-12.5", " 3.0", " 0.0", " 0.0", " 0.0", " 0.0"}));
}

TEST(EventText, ReadoutsFollowTheAxisLetters)
{
    // The leading spaces travel with the pieces and show where each came from: for "YXAZB" the
    // report's second entry, " 2.0", is shown first. The fifth and sixth entries keep their places
    // whatever the letters are.
    const std::vector<std::string> report = readoutTexts("(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)");
    const struct {
        const char* letters;
        std::vector<std::string> shown;
    } cases[] = {
        // Left H, left V, right H, right V: X Y A Z puts A (the report's
        // fourth) under the right column's horizontal.
        {"XYAZ", {"1.0", " 2.0", " 4.0", " 3.0", " 5.0", " 6.0"}},
        {"XYZA", {"1.0", " 2.0", " 3.0", " 4.0", " 5.0", " 6.0"}},
        {"YXAZB", {" 2.0", "1.0", " 4.0", " 3.0", " 5.0", " 6.0"}},
        // Letters that do not name X, Y, Z and A once each: the report's order.
        {"XYZZ", {"1.0", " 2.0", " 3.0", " 4.0", " 5.0", " 6.0"}},
        {"UVWB", {"1.0", " 2.0", " 3.0", " 4.0", " 5.0", " 6.0"}},
        {"XY", {"1.0", " 2.0", " 3.0", " 4.0", " 5.0", " 6.0"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readoutsByLetters(report, c.letters), c.shown) << c.letters;
}

// Common settings that the tests change field by field. With the letters "XYAZ" the left column
// moves on X and Y and the right one on A and Z, horizontal letter first, so a vertical cut of 10
// moves Y and Z.
GuillotineSettings example()
{
    GuillotineSettings s;
    s.letters = *AxisLetters::from("XYAZ");
    s.trajectory = GuillotineTrajectory::vertical;
    s.vDist = 10;
    s.hDist = 20;
    s.heat = GuillotineHeat::both;
    s.heating = 50;
    s.cuttingSpeed = 2;
    s.preHeat = 5;
    s.postHeat = 2;
    return s;
}

TEST(GuillotineText, HeatedBothWaysAndRapidBack)
{
    GuillotineSettings s = example();
    // The heated program switches on, waits preHeat, moves at 2 mm/s * 60 = F120.0, waits postHeat
    // and switches off. The way back differs only in the sign of the distances.
    EXPECT_EQ(split(guillotineText(s, true)),
              (std::vector<std::string>{"G21", "G91", "G94", "M3", "S50", "G04P5.0", "F120.0", "G01", "Y10.0Z10.0",
                                        "G04P2.0", "M5"}));
    EXPECT_EQ(split(guillotineText(s, false)),
              (std::vector<std::string>{"G21", "G91", "G94", "M3", "S50", "G04P5.0", "F120.0", "G01", "Y-10.0Z-10.0",
                                        "G04P2.0", "M5"}));
    // On the way that is not heated, the heat words, both pauses and the feed are left out and the
    // move is a rapid G00: five lines in place of eleven.
    s.heat = GuillotineHeat::forwardOnly;
    EXPECT_EQ(guillotineText(s, false), "G21\nG91\nG94\nG00\nY-10.0Z-10.0");
    EXPECT_EQ(split(guillotineText(s, true)).size(), 11u);
    s.heat = GuillotineHeat::backwardOnly;
    EXPECT_EQ(guillotineText(s, true), "G21\nG91\nG94\nG00\nY10.0Z10.0");
    EXPECT_EQ(split(guillotineText(s, false)).size(), 11u);
}

TEST(GuillotineText, TrajectoriesAndLetters)
{
    GuillotineSettings s = example();
    // The factor, 1 or -1, multiplies the distances and so gives the direction. Vertical moves use
    // the second and fourth letters, horizontal ones the first and third, and inclined ones put
    // each column's vertical before its horizontal. Letters after the fourth do not appear in the
    // move.
    const struct {
        const char* letters;
        GuillotineTrajectory trajectory;
        int factor;
        const char* move;
    } cases[] = {
        {"XYAZ", GuillotineTrajectory::vertical, 1, "Y10.0Z10.0"},
        {"XYZA", GuillotineTrajectory::vertical, 1, "Y10.0A10.0"},
        {"XYAZ", GuillotineTrajectory::horizontal, -1, "X-20.0A-20.0"},
        {"XYAZ", GuillotineTrajectory::inclined, 1, "Y10.0X20.0Z10.0A20.0"},
        {"XYAZBC", GuillotineTrajectory::inclined, -1, "Y-10.0X-20.0Z-10.0A-20.0"},
    };
    for (const auto& c : cases) {
        s.letters = *AxisLetters::from(c.letters);
        s.trajectory = c.trajectory;
        EXPECT_EQ(calculateMove(s, c.factor), c.move) << c.letters;
    }
    // Three letters cannot fill the four places, so there is no value. The result may be
    // dereferenced unchecked, as above, only for letters known to be accepted.
    EXPECT_FALSE(AxisLetters::from("XYA").has_value());
    EXPECT_FALSE(AxisLetters::from("").has_value());
}

TEST(GuillotineText, FeedIsTheShortestTextOfTheProduct)
{
    GuillotineSettings s = example();
    // Every speed the field can hold, 0.1 to 10 mm/s by tenths, as the field
    // holds it (the nearest double to its one-decimal text).
    for (int tenths = 1; tenths <= 100; ++tenths) {
        s.cuttingSpeed = *parseDouble(formatFixed(tenths / 10.0, 1));
        // Element 6 is the feed, behind G21, G91, G94, M3, S50 and the first pause.
        const std::string feed = split(guillotineText(s, true))[6];
        std::string expected;
        // The product with 60 is formed in binary floating point. For three speeds it misses the
        // whole number by a rounding step, as 4.1 * 60 = 245.99999999999997, and the text shows
        // it; the rest come out whole, as 0.1 * 60 = 6.0.
        switch (tenths) {
        case 41:
            expected = "F245.99999999999997";
            break;
        case 82:
            expected = "F491.99999999999994";
            break;
        case 83:
            expected = "F498.00000000000006";
            break;
        default:
            expected = "F" + std::to_string(tenths * 6) + ".0";
        }
        EXPECT_EQ(feed, expected) << tenths / 10.0 << " mm/s";
    }
}

TEST(HeatingText, HeatIsTruncatedToAWholePercent)
{
    const struct {
        double percent;
        const char* word;
    } cases[] = {{50.0, "S50"}, {99.9, "S99"}, {0.5, "S0"}, {0.0, "S0"}, {100.0, "S100"}};
    for (const auto& c : cases)
        EXPECT_EQ(heatWord(c.percent), c.word) << c.percent;
    // Here the S word comes before M3 or M5, while the guillotine program puts M3 before the S
    // word.
    EXPECT_EQ(startHeatingText(0.5), "S0\nM3");
    EXPECT_EQ(stopHeatingText(), "S0\nM5");
    GuillotineSettings s = example();
    s.heating = 0.5;
    // Element 4 is the S word: the guillotine program truncates in the same way.
    EXPECT_EQ(split(guillotineText(s, true))[4], "S0");
}

TEST(JogText, ColumnsDirectionsAndLetters)
{
    const AxisLetters xyaz = *AxisLetters::from("XYAZ");
    // Up and Down act on the vertical letters, Forward and Back on the horizontal ones, and Down
    // and Back turn the sign. The columns then select the left letter, the right one or both, so
    // "Back" by 0.1 on the right column gives A-0.1.
    const struct {
        JogColumns columns;
        double distance;
        const char* dir;
        const char* move;
    } cases[] = {
        {JogColumns::both, 10, "Up", "G00 Y10.0Z10.0"},      {JogColumns::both, 10, "Down", "G00 Y-10.0Z-10.0"},
        {JogColumns::both, 10, "Forward", "G00 X10.0A10.0"}, {JogColumns::left, 10, "Back", "G00 X-10.0"},
        {JogColumns::right, 2.5, "Up", "G00 Z2.5"},          {JogColumns::right, 0.1, "Back", "G00 A-0.1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jogText(xyaz, c.columns, c.distance, c.dir), std::string("G21\nG91\nG94\n") + c.move) << c.dir;
}

} // namespace
} // namespace plumex
