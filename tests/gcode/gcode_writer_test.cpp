/*
 * Checks the program text that generateGcode builds from a wire path, the form fields and the
 * project data, partly against a golden file and partly line by line. A test sets its inputs on
 * the GcodeWriter fixture, takes a path from smallPath or straightPath, calls write and picks
 * lines out of the result with lineStarting or lines. Inputs have to be set before write, which
 * reads the fixture's state as it stands at that moment. Its fixed clock makes two programs
 * comparable as whole texts; the date test at the end bypasses it and checks only the form of the
 * line.
 */
#include "gcode/gcode_writer.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/numbers.hpp"
#include "tests/support/fake_fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <clocale>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace plumex {
namespace {

// Parallel lists with one entry per point. The move words come out as X from GX, Y from GY, A from
// DX and Z from DY, so the order of the members differs from the order of the words. The tests
// also fill this struct by position, so reordering members would silently swap axes.
struct Path {
    Coords GX, DX, GY, DY, feed;
};

// Stands in for the clock so that the date line can be part of a byte-for-byte comparison. tm
// counts years from 1900 and months from 0, so this is 7 March 2026, 09:05:02; the one-digit parts
// have to come out padded to two places.
std::tm fixedTime()
{
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 2;
    t.tm_mday = 7;
    t.tm_hour = 9;
    t.tm_min = 5;
    t.tm_sec = 2;
    return t;
}

// Eight points: origin, approach, three cut points, return to the origin.
Path smallPath()
{
    // The rows are GX, DX, GY, DY and feed. With eight points, indices 1 and 2 are the approach, 3
    // to 5 the cut, 6 and 7 the return. Values such as 20.123456 and 25.00004 have more than four
    // decimals, so rounding takes part in the comparison.
    return {
        {0, 10, 19, 20, 20.123456, 123.45678, 30, 0}, {0, 12.5, 21.5, 22.5, -1.5, 118, 28, 0},
        {0, 20, 20, 20, 25.00004, 30.5, 40, 0},       {0, 20, 20.25, 20.25, 21, 31, 41, 0},
        {0, 6, 60, 120, 1200, 37.5, 60, 6},
    };
}

// `n` points on a straight line, every move 1 mm at 2 mm/s (F = 120).
Path straightPath(std::size_t n)
{
    Path p;
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i);
        p.GX.push_back(x);
        p.DX.push_back(x);
        p.GY.push_back(0);
        p.DY.push_back(0);
        // The feed at index i belongs to the move that ends at point i. No move ends at point 0,
        // so its 0 is accepted there, while a 0 further on is refused.
        p.feed.push_back(i == 0 ? 0 : 120);
    }
    return p;
}

// Splits at line feeds only: a carriage return would stay inside its line, and the final line feed
// adds no empty entry.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// Returns the first line with this prefix. When there is none it returns a readable text instead
// of an empty string, so a failed EXPECT_EQ says which line was absent.
std::string lineStarting(const std::string& text, const std::string& head)
{
    for (const std::string& line : lines(text))
        if (line.rfind(head, 0) == 0)
            return line;
    return "<no line starting with " + head + ">";
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line ends as they are on disk. A file that cannot be opened gives an empty
    // string, which the golden test rules out before comparing.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Gives every test its own form and window, so a field changed in one test does not reach the
// next.
class GcodeWriter : public ::testing::Test {
protected:
    std::string write(const Path& p, bool spar = false)
    {
        // The arguments follow the parameter order of generateGcode, root and foil lists
        // interleaved as in Path; the last one replaces the default clock.
        return generateGcode(w, p.GX, p.DX, p.GY, p.DY, p.feed, spar, fixedTime);
    }

    std::string goldenSetUp()
    {
        // These inputs belong to the golden file: changing one means changing the file as well.
        // The parentheses in the project name bring their removal from header comments into the
        // comparison.
        w.data.lastProjectFileName = "/home/pilot/Projects/wing(2).txt";
        w.data.nameRoot = "NACA 2412";
        w.data.nameTip = "NACA 0012";
        fields.setText("gCodeStart1", "G17");
        fields.setText("gCodeEnd1", "M30");
        return readFile(PLUMEX_TEST_DATA_DIR "/gcode/wing_program.nc");
    }

    // The project file, the profile names, and one text for the machine,
    // wire and foam descriptions.
    void setHeaderTexts(const std::string& project, const std::string& root, const std::string& tip,
                        const std::string& machine)
    {
        w.data.lastProjectFileName = project;
        w.data.nameRoot = root;
        w.data.nameTip = tip;
        fields.setText("tName", machine);
        fields.setText("mHotWire", machine);
        fields.setText("mName", machine);
    }

    // Has to stay above w: members are built in order of declaration, and w is constructed from
    // fields.
    test::FakeFields fields;
    CoreWindow w{fields};
};

TEST_F(GcodeWriter, WritesTheGoldenProgramByteForByte)
{
    const std::string golden = goldenSetUp();
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(write(smallPath()), golden);
}

// The French locale writes a decimal comma, so any number formatted through the C locale would
// differ from the golden text.
TEST_F(GcodeWriter, WritesTheSameProgramUnderAFrenchLocale)
{
    const std::string golden = goldenSetUp();
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "French locale missing";
    const std::string program = write(smallPath());
    // Put back before the check, since the locale belongs to the whole process and would otherwise
    // carry over into later tests.
    std::setlocale(LC_ALL, before.c_str());
    EXPECT_EQ(program, golden);
}

TEST_F(GcodeWriter, DefaultFieldsGiveTheSetUpBlock)
{
    const std::string text = write(smallPath());
    // The default heating of 80 % on the default range 0-1000 gives 800.
    EXPECT_EQ(lineStarting(text, "S"), "S800");
    EXPECT_EQ(lineStarting(text, "(Set heating power"), "(Set heating power : 0-100% scaled to S range = 0-1000)");
    EXPECT_NE(text.find("\nG92 X0.0000 Y0.0000 A0.0000 Z0.0000 \n"), std::string::npos);
    // With no user start lines the program has to begin directly with this comment, hence the
    // search at position 0 only.
    EXPECT_EQ(text.rfind("(Start of program)\n", 0), 0u) << "no user start line";
    EXPECT_TRUE(text.ends_with("\n(End of program)\n")) << "no user end line";
    EXPECT_EQ(lineStarting(text, "(Wing"), "(Wing : left)");

    fields.setChecked("rbRightWing", true);
    EXPECT_EQ(lineStarting(write(smallPath()), "(Wing"), "(Wing : right)");
}

TEST_F(GcodeWriter, HeatingPowerRoundsHalfwayToEven)
{
    struct Case {
        double sMin, sMax, heat;
        const char* line;
    };
    // 50 % of 0-255 is 127.5 and goes to 128; 30 % is 76.5 and goes to 76, where rounding halves
    // upwards would give 77. The second case is the one that tells the two rules apart. A range
    // starting at 100 adds its lower end (100 + 33), and a reversed range counts down: 1000 - 250
    // = 750.
    for (const Case& c : {Case{0, 255, 50, "S128"}, Case{0, 255, 30, "S76"}, Case{0, 1000, 80, "S800"},
                          Case{100, 200, 33, "S133"}, Case{1000, 0, 25, "S750"}}) {
        fields.setValue("tSvalueMin", c.sMin);
        fields.setValue("tSvalueMax", c.sMax);
        fields.setValue("mHeatSpNorm", c.heat);
        EXPECT_EQ(lineStarting(write(smallPath()), "S"), c.line) << c.sMin << "-" << c.sMax << " at " << c.heat;
    }
}

TEST_F(GcodeWriter, DurationTakesTheWholeMinutesAndSeconds)
{
    // 101 points make 100 moves of 0.5 s each.
    EXPECT_EQ(lineStarting(write(straightPath(101)), "(Cutting duration"), "(Cutting duration = 0 min 50 s)");

    // 75.9 s: four moves of 0.5 s and one of 73.9 s.
    Path p = straightPath(6);
    // One millimetre at 60 / 73.9 mm/min takes 73.9 s. The total of 75.9 s has to show as 15 s
    // past the minute, not 16, so the fraction is dropped rather than rounded.
    p.feed[5] = 60.0 / 73.9;
    EXPECT_EQ(lineStarting(write(p), "(Cutting duration"), "(Cutting duration = 1 min 15 s)");

    Path twoMinutes = straightPath(241);
    // 240 moves of 0.5 s are exactly 120 s: a full minute is carried over and leaves 0 s, not 60
    // s.
    EXPECT_EQ(lineStarting(write(twoMinutes), "(Cutting duration"), "(Cutting duration = 2 min 0 s)");
}

TEST_F(GcodeWriter, AxisLettersAreUsedAsGiven)
{
    struct Case {
        const char* letters;
        const char* cutLine;
    };
    // The letters label the four words in order and keep their case. Only the first four count, so
    // the W of XYUVW is ignored. A six-point path has a single cut line, at point 3, which makes
    // the expected text short.
    for (const Case& c : {Case{"UVWZ", "G01 U3.0000 V0.0000 W3.0000 Z0.0000 F120.0000 "},
                          Case{"xyaz", "G01 x3.0000 y0.0000 a3.0000 z0.0000 F120.0000 "},
                          Case{"XYUVW", "G01 X3.0000 Y0.0000 U3.0000 V0.0000 F120.0000 "}}) {
        fields.setText("gCodeLetters", c.letters);
        EXPECT_EQ(lineStarting(write(straightPath(6)), "G01"), c.cutLine) << c.letters;
    }
}

TEST_F(GcodeWriter, RefusesAxisLettersThatAreNotFourDistinctAxes)
{
    // In turn: none, too few, a repeated letter, a repeat that differs only in case, a letter that
    // is no axis, a space, a digit and a two-byte UTF-8 character.
    for (const char* letters : {"", "XYA", "XYAX", "XYAx", "XYAQ", "XY Z", "XYA1", "XYA\xc3\xa9"}) {
        fields.setText("gCodeLetters", letters);
        EXPECT_THROW(write(straightPath(6)), CalcError) << letters;
    }
}

TEST_F(GcodeWriter, HeaderTextsCannotBreakTheCommentOrTheStream)
{
    struct Case {
        const char* name;
        const char* written;
    };
    // Parentheses would close or nest the comment, and a line break would turn the rest of a name
    // into a command of its own, as with G01 X500 here. Removed characters leave no substitute, so
    // the spaces around them remain and two may stand side by side. The DEL literal is split in
    // two because a hex escape takes in all hex digits that follow, and d and e are such digits.
    const Case cases[] = {
        {"test(old)/wing(2).txt", "testold/wing2.txt"},
        {"wing\r\nG01 X500", "wingG01 X500"},
        {"stop?here!now~", "stopherenow"},
        {"tab\tbell\a\x7f"
         "del",
         "tabbelldel"},
        {"C1 \xc2\x85 next line", "C1  next line"},
        {"accent \xc3\xa0 Ą", "accent  "},
        {"raw \x84 byte", "raw  byte"},
    };
    for (const Case& c : cases) {
        setHeaderTexts(c.name, c.name, c.name, c.name);
        const std::string text = write(smallPath());
        const std::string clean = c.written;
        EXPECT_EQ(lineStarting(text, "(Project"), "(Project : " + clean + ")") << c.name;
        EXPECT_EQ(lineStarting(text, "(Profiles"), "(Profiles : " + clean + ", " + clean + ")");
        EXPECT_EQ(lineStarting(text, "(Machine"), "(Machine : " + clean + ")");
        EXPECT_EQ(lineStarting(text, "(Hot wire"), "(Hot wire: " + clean + ")");
        EXPECT_EQ(lineStarting(text, "(Foam"), "(Foam : " + clean + ")");
        // Checked on the whole text, because a carriage return left inside a line would not split
        // it.
        EXPECT_EQ(text.find('\r'), std::string::npos);
    }
}

// The controller takes lines of 127 characters at most: a longer one stops
// the cut. A long project path (116 characters make the project line 128)
// or name keeps its end, the file name; nothing else changes.
TEST_F(GcodeWriter, LongHeaderTextsKeepTheirEndWithinTheControllersLineLength)
{
    const std::string folder = "/home/pilot/" + std::string(200, 'f') + "/";
    const std::string file = "wing_root.txt";
    // The folder part is shortened to 103 characters so that with the 13 of the file name the path
    // has exactly 116.
    const std::string path116 = folder.substr(0, 116 - file.size()) + file;
    struct Case {
        const char* name;
        std::string project, root, tip, machine;
        std::string projectLine, profilesLine, machineLine, foamLine;
    };
    const std::string p115 = path116.substr(1);
    // The project line spends 12 characters on its frame, leaving 115 for the text; a cut one is
    // three dots plus the last 112. The profiles line spends 15, leaving 112 for both names: a tip
    // of 9 leaves the root 103 (dots, 97 r, END), and two names of 91 get 56 each. The foam line
    // has a shorter frame of 9, so it keeps 118 characters where the machine line keeps 115. Raw
    // parentheses do not count, because they are removed first.
    const Case cases[] = {
        {"115 characters fit", p115, "NACA 2412", "NACA 0012", "CNC", "(Project : " + p115 + ")",
         "(Profiles : NACA 2412, NACA 0012)", "(Machine : CNC)", "(Foam : CNC)"},
        {"116 characters are cut", path116, "NACA 2412", "NACA 0012", "CNC",
         "(Project : ..." + path116.substr(path116.size() - 112) + ")", "(Profiles : NACA 2412, NACA 0012)",
         "(Machine : CNC)", "(Foam : CNC)"},
        {"parentheses removed before measuring", "(" + p115 + ")", "a", "b", "c", "(Project : " + p115 + ")",
         "(Profiles : a, b)", "(Machine : c)", "(Foam : c)"},
        {"a long root name leaves the tip whole", "w.txt", std::string(150, 'r') + "END", "NACA 0012",
         std::string(300, 'm') + "tail", "(Project : w.txt)",
         "(Profiles : ..." + std::string(97, 'r') + "END, NACA 0012)",
         "(Machine : ..." + std::string(108, 'm') + "tail)", "(Foam : ..." + std::string(111, 'm') + "tail)"},
        {"two long names share the room", "w.txt", std::string(90, 'r') + "R", std::string(90, 't') + "T", "c",
         "(Project : w.txt)", "(Profiles : ..." + std::string(52, 'r') + "R, ..." + std::string(52, 't') + "T)",
         "(Machine : c)", "(Foam : c)"},
    };
    // Written before any header text is set; it is the reference for the lines that must not
    // change.
    const std::string shortProgram = write(smallPath());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setHeaderTexts(c.project, c.root, c.tip, c.machine);
        const std::string text = write(smallPath());
        EXPECT_EQ(lineStarting(text, "(Project"), c.projectLine);
        EXPECT_EQ(lineStarting(text, "(Profiles"), c.profilesLine);
        EXPECT_EQ(lineStarting(text, "(Machine"), c.machineLine);
        // "(Machine :" and "(Hot wire:" have the same length, so the same text is cut at the same
        // place and the expected tail can be reused.
        EXPECT_EQ(lineStarting(text, "(Hot wire"),
                  "(Hot wire:" + c.machineLine.substr(std::string("(Machine :").size()));
        EXPECT_EQ(lineStarting(text, "(Foam"), c.foamLine);
        for (const std::string& line : lines(text))
            EXPECT_LE(line.size(), 127u) << line;
        // Every other line as with short texts.
        const auto keep = [](const std::string& program) {
            std::vector<std::string> out;
            for (const std::string& line : lines(program))
                if (!line.starts_with("(Project") && !line.starts_with("(Profiles") && !line.starts_with("(Machine")
                    && !line.starts_with("(Hot wire") && !line.starts_with("(Foam"))
                    out.push_back(line);
            // Leaves out just the five lines that carry the header texts, so everything else can
            // be compared in order.
            return out;
        };
        EXPECT_EQ(keep(text), keep(shortProgram));
    }
}

TEST_F(GcodeWriter, UserLinesAreWrittenAsTypedOneLineEach)
{
    // A line break inside a field is removed, which joins the two words: one field can never add
    // two lines.
    fields.setText("gCodeStart2", "G21\r\nG17");
    // A field of spaces still counts as filled and is written, while the unset start fields 1 and
    // 3 give no line at all.
    fields.setText("gCodeStart4", "   ");
    fields.setText("gCodeEnd2", "M30");
    fields.setText("gCodeEnd3", "(done!)");
    const std::string text = write(smallPath());
    // Unlike header texts, user lines keep characters such as parentheses and the exclamation
    // mark.
    EXPECT_EQ(text.rfind("G21G17\n   \n(Start of program)\n", 0), 0u);
    EXPECT_TRUE(text.ends_with("\n(End of program)\nM30\n(done!)\n"));
}

TEST_F(GcodeWriter, SparProgramDiffersOnlyInTheMovesAboveTheOrigin)
{
    const Path p = smallPath();
    const std::vector<std::string> wing = lines(write(p, false));
    const std::vector<std::string> spar = lines(write(p, true));
    // At two places the wing has a comment and two moves where the spar has a comment and one
    // move, hence two lines fewer.
    ASSERT_EQ(wing.size(), spar.size() + 2);

    std::vector<std::string> expected = wing;
    const auto replace = [&expected](const std::string& head, const std::vector<std::string>& with) {
        auto at = std::find(expected.begin(), expected.end(), head);
        ASSERT_NE(at, expected.end()) << head;
        // Removes the comment and the two moves after it. The iterator returned by erase is used
        // for the insertion, as the old one is no longer valid.
        at = expected.erase(at, at + 3);
        expected.insert(at, with.begin(), with.end());
    };
    // The height of 5 mm comes from the writer: no point of the path has it.
    const std::string up = "G00 X0.0000 Y5.0000 A0.0000 Z5.0000 ";
    replace("(Go to entry of block and halt 1 mm before)", {"(Go to 5 mm heigth)", up});
    replace("(Return to machine origin)", {"(Return 5 mm above foam)", up});
    EXPECT_EQ(spar, expected);
}

TEST_F(GcodeWriter, CutsFromTheFourthToTheThirdLastPoint)
{
    // In this path X equals the point index, so the X word tells which point a line came from.
    // Points 1 and 2 are the approach, 4 and 5 the return, and the index range 3 to n - 3 leaves
    // just point 3 to cut.
    const std::string six = write(straightPath(6));
    std::vector<std::string> cuts;
    for (const std::string& line : lines(six))
        if (line.rfind("G01", 0) == 0)
            cuts.push_back(line);
    EXPECT_EQ(cuts, std::vector<std::string>{"G01 X3.0000 Y0.0000 A3.0000 Z0.0000 F120.0000 "});
    // Point 0 is never written; the wing returns through the last two points.
    EXPECT_EQ(six.find("X0.0000 Y0.0000 A0.0000 Z0.0000 \n(Wait"), std::string::npos);
    EXPECT_NE(six.find("G00 X4.0000 Y0.0000 A4.0000 Z0.0000 \nG00 X5.0000 Y0.0000 A5.0000 Z0.0000 \n\n"),
              std::string::npos);
}

// Every move word has the text of formatFixed with four decimals, also for
// the numbers that the quick conversion leaves to the full one: exact
// halves of the last decimal, magnitudes beyond its range and the longest
// texts a double has.
TEST_F(GcodeWriter, MoveWordsAreTheFixedTextsOfEveryKindOfNumber)
{
    // 0.03125 is exactly 1/32, halfway between 0.0312 and 0.0313, so it shows the tie rule; the
    // negative zero checks that the sign is treated as formatFixed treats it.
    const double kCases[][5] = {
        {0.03125, -0.03125, 2.5e-5, 7.5e-5, 0.00015},            // halves: to even
        {1e20, -1e20, 1125899906842.624, -112589990684.2623, 3}, // beyond the quick range
        {-1.7976931348623157e308, 1e308, -0.0, 0.0, 1e300},      // the longest texts
        {-0.00004, 12.34565, 99999.99995, -5e-5, 0.06250},
    };
    for (const auto& c : kCases) {
        Path p = straightPath(7);
        // The feed is made positive by fabs and the added 1, because a zero or negative feed would
        // be refused before any word is written.
        p.GX[3] = c[0], p.GY[3] = c[1], p.DX[3] = c[2], p.DY[3] = c[3], p.feed[3] = std::fabs(c[4]) + 1.0;
        // Puts special values into the first rapid move (point 1) and the last one (point 6) too,
        // so that G00 lines are covered as well as the cut.
        p.GX[1] = c[4], p.DY[6] = c[0];
        const std::string program = write(p);
        const auto word = [](char letter, double v) { return std::string(1, letter) + formatFixed(v, 4) + " "; };
        EXPECT_EQ(lineStarting(program, "G01"),
                  "G01 " + word('X', c[0]) + word('Y', c[1]) + word('A', c[2]) + word('Z', c[3])
                      + word('F', std::fabs(c[4]) + 1.0));
        EXPECT_EQ(lineStarting(program, "G00"), "G00 " + word('X', c[4]) + word('Y', 0) + word('A', 1) + word('Z', 0));
        EXPECT_NE(program.find("\nG00 " + word('X', 6) + word('Y', 0) + word('A', 6) + word('Z', c[0]) + "\n"),
                  std::string::npos);
    }
}

TEST_F(GcodeWriter, ShortOrMismatchedPathsGiveNoProgram)
{
    EXPECT_EQ(write(Path{}), "");
    EXPECT_EQ(write(straightPath(1)), "");
    // Nothing to cut (0 or 1 point) is an empty program, but 2 to 5 points are an error: six is
    // the least that holds approach, cut and return. The loop tests both ends of that range.
    for (std::size_t n : {2u, 5u})
        EXPECT_THROW(write(straightPath(n)), CalcError) << n << " points";
    Path p = straightPath(6);
    p.DY.pop_back();
    EXPECT_THROW(write(p), CalcError);
}

TEST_F(GcodeWriter, RefusesNumbersThatAreNotFinite)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        // A pointer to member, so that one table can place a bad value in any of the five lists.
        Coords Path::*list;
        std::size_t at;
        double value;
    };
    // Point 0 is not written, yet its NaN is refused as well. A feed has to be above zero even on
    // rapid moves such as those to points 4 and 5. The last feed is positive and finite, but 1 mm
    // at that rate takes 60 / 1e-308 s, more than a double can hold.
    const Case cases[] = {
        {&Path::GX, 3, nan},   {&Path::DX, 1, inf},    {&Path::GY, 5, -inf},
        {&Path::DY, 0, nan},   {&Path::feed, 3, nan},  {&Path::feed, 1, inf},
        {&Path::feed, 4, 0.0}, {&Path::feed, 5, -120}, {&Path::feed, 3, 1e-308},
    };
    for (const Case& c : cases) {
        Path p = straightPath(6);
        (p.*c.list)[c.at] = c.value;
        EXPECT_THROW(write(p), CalcError) << "point " << c.at << " value " << c.value;
    }
}

TEST_F(GcodeWriter, DateLineShowsTheLocalTimeByDefault)
{
    const Path p = straightPath(6);
    // Called without a clock argument, so the time differs from run to run and only the pattern of
    // the line can be checked.
    const std::string text = generateGcode(w, p.GX, p.DX, p.GY, p.DY, p.feed, false);
    EXPECT_TRUE(
        std::regex_match(lineStarting(text, "(Date"), std::regex(R"(\(Date : \d{4}-\d\d-\d\d \d\d:\d\d:\d\d\))")));
}

} // namespace
} // namespace plumex
