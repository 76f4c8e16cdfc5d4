// The plotter, drill and page-description readers on their own: the points
// and path numbers they hand to the path organisation.
#include "tests/toolkit/ferrovec_library.hpp"
#include "toolkit/drill_reader.hpp"
#include "toolkit/eps_reader.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/hpgl_reader.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ferrovec::test {
namespace {

// One point as a reader leaves it in the list, or as a case expects it. Coordinates are in mm; the
// path number must match exactly, while the coordinates have a tolerance.
struct Point {
    double x;
    double y;
    std::int32_t pathId;
};

using Reader = std::int32_t (*)(const char*, PathList&, char*);

// One row of a reader's table: the text to read, and the return value and points it must give. The
// name reaches the failure message through the trace in expectCases.
struct ReaderCase {
    const char* name;
    // A std::string and not a C string, so that a case can hold a zero byte: the HPGL one passes
    // its length, 23, because the text would otherwise end at the 14 characters before that byte.
    std::string content;
    // In the tables below, 1 goes with at least one point and 0 with an empty list.
    std::int32_t result;
    std::vector<Point> points;
};

// Copies the chain in list order, following next from the first node. The order is part of what is
// tested: the drill cases expect the hits in the order they are visited, not the order of the
// file.
std::vector<Point> pointsOf(const PathList& list)
{
    std::vector<Point> out;
    for (const PathNode* n = list.first(); n != nullptr; n = n->next)
        out.push_back({n->x, n->y, n->pathId});
    return out;
}

std::string describe(const std::vector<Point>& points)
{
    std::ostringstream text;
    // The default six digits would print 5.957824 as 5.95782 and hide small differences.
    text.precision(9);
    for (const Point& p : points)
        text << "(" << p.x << ", " << p.y << ") #" << p.pathId << " ";
    return text.str();
}

// Coordinates are compared within `tolerance` mm.
void expectCases(Reader read, const char* fileName, const std::vector<ReaderCase>& cases, double tolerance = 1e-9)
{
    const ScratchDir dir;
    for (const ReaderCase& c : cases) {
        // The cases share the same assertion lines, so without the trace a failure would not tell
        // which row it came from.
        SCOPED_TRACE(c.name);
        const std::string file = dir.path(fileName);
        putFile(file, c.content);
        // A new list for each case, so that no points carry over from the row before.
        PathList list;
        char* noComment = nullptr;
        // ASSERT_EQ returns from this function, so a wrong result here also leaves the later rows
        // of the table untried.
        ASSERT_EQ(read(file.c_str(), list, noComment), c.result);
        const std::vector<Point> got = pointsOf(list);
        // Has to be fatal: the loop below indexes c.points with the positions of `got`, and would
        // read past its end if the reader gave more points than expected.
        ASSERT_EQ(got.size(), c.points.size()) << describe(got);
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(got[i].x, c.points[i].x, tolerance) << i << ": " << describe(got);
            EXPECT_NEAR(got[i].y, c.points[i].y, tolerance) << i << ": " << describe(got);
            EXPECT_EQ(got[i].pathId, c.points[i].pathId) << i << ": " << describe(got);
        }
    }
}

// A stroke adds its start point only where it does not continue the last one, and pen-up moves add
// no points themselves. Each pen-up move with coordinates raises the path number: PU400,400 and
// then PR400,0 make the next stroke path 2. A bare PU leaves the number alone, and drawing before
// any such move stays on path 0.
TEST(HpglReader, PenCommandsAndNumbers)
{
    // 40 plotter units make 1 mm, so 400 is expected as 10. Values out of range are held at
    // 2147483647 and -2147483647; the lower end is not -2147483648, which would be 0.025 mm
    // further out and fail the tolerance.
    const std::vector<ReaderCase> cases = {
        {"two paths split by pen-up moves",
         "IN;SP1;PU0,0;PD400,0,400,400;PU800,800;PD1200,800;",
         1,
         {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}, {20, 20, 2}, {30, 20, 2}}},
        {"the pen starts down", "PA400,400;PA800,0;", 1, {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}},
        {"relative values add to the pen position", "PU;PD;PR400,0,0,400;", 1, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}},
        {"relative moves with the pen up", "PU400,400;PR400,0;PD0,400;", 1, {{20, 10, 2}, {20, 20, 2}}},
        {"lower case is no command", "pu0,0;pd400,400;", 0, {}},
        {"a decimal point ends the numbers", "PU0,0;PD100.5,200;", 0, {}},
        {"negative values", "PU0,0;PD-400,-400;", 1, {{0, 0, 1}, {-10, -10, 1}}},
        {"a line end after a number ends the list", "PU0,0;PD400,0\n400,400;", 1, {{0, 0, 1}, {10, 0, 1}}},
        {"a line end after a separator is skipped", "PU0,0;PD400,\n400;", 1, {{0, 0, 1}, {10, 10, 1}}},
        {"an empty file", "", 0, {}},
        {"a stroke that continues the last adds its end only",
         "PU0,0;PD400,0;PU400,0;PD400,400;",
         1,
         {{0, 0, 1}, {10, 0, 1}, {10, 10, 2}}},
        {"PU and PD without numbers change the pen only", "PU;PA40,40;PD;PA80,40;", 1, {{1, 1, 1}, {2, 1, 1}}},
        {"IN lifts the pen: no stroke from the origin",
         "IN;PA2000,2000;PD;PA8000,2000;",
         1,
         {{50, 50, 1}, {200, 50, 1}}},
        {"IN inside a label's text lifts no pen",
         "PA400,400;LBMAIN\x03;PA800,0;",
         1,
         {{0, 0, 0}, {10, 10, 0}, {20, 0, 0}}},
        {"numbers beyond the 32-bit range are held at its ends",
         "PU0,0;PD99999999999,-99999999999;",
         1,
         {{0, 0, 1}, {2147483647 / 40.0, -2147483647 / 40.0, 1}}},
        {"a zero byte ends the text", std::string("PU0,0;PD400,0;\0PD800,0;", 23), 1, {{0, 0, 1}, {10, 0, 1}}},
        {"CR-only line ends", "PU0,0;\rPD400,0,\r400,400;\r", 1, {{0, 0, 1}, {10, 0, 1}, {10, 10, 1}}},
    };
    expectCases(&ReadHpgl, "plot.plt", cases);
}

TEST(HpglReader, FilesThatCannotBeRead)
{
    // Shared by both calls, so the check for an empty list at the end covers both failures.
    PathList list;
    EXPECT_EQ(ReadHpgl("/nonexistent/plot.plt", list, nullptr), FERROVEC_E_OPEN);
    const ScratchDir dir;
    // The empty name makes this the path of the folder itself. On Linux a folder can be opened for
    // reading and fails only once it is read, so it is a case apart from a missing file.
    EXPECT_EQ(ReadHpgl(dir.path("").c_str(), list, nullptr), FERROVEC_E_OPEN) << "a folder";
    EXPECT_TRUE(list.empty());
}

TEST(DrillReader, UnitsAndNumberFormats)
{
    // Path numbers follow the file and the list follows the visiting order, so nearest first gives
    // 1, 3, 2. Without a decimal point, X15000 in inches is 1.5 in, or 38.1 mm; with six
    // characters between X and Y, 012345 counts as 0.12345 in, or 3.13563 mm. In the two cases
    // with hits 5 and 5.05 mm away, the later hit in the file comes first. In the CR-only case 9 +
    // 9 + 236 bytes fill the first 254, so X3.0 opens the second piece and X2.0 and X4.0 are
    // passed over.
    const std::vector<ReaderCase> cases = {
        {"metric with a decimal point", "M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX12.5Y3.25\nM30\n", 1, {{12.5, 3.25, 1}}},
        {"inch with a decimal point", "INCH\nX1.5Y0.25\n", 1, {{38.1, 6.35, 1}}},
        {"inch, four implied decimals", "INCH,LZ\nX15000Y20000\n", 1, {{38.1, 50.8, 1}}},
        {"inch, six characters between X and Y", "INCH,LZ\nX012345Y023456\n", 1, {{3.13563, 5.957824, 1}}},
        {"metric, six characters between X and Y", "METRIC\nX012345Y023456\n", 1, {{1.2345, 2.3456, 1}}},
        {"no unit line: inch", "X100Y100\nX100Y140\n", 1, {{0.254, 0.254, 1}, {0.254, 0.3556, 2}}},
        {"the same hit twice", "X100Y100\nX100Y100\n", 1, {{0.254, 0.254, 1}}},
        {"one coordinate only", "X5000\nY5000\n", 0, {}},
        {"lower case", "METRIC\nx12.5y3.25\n", 0, {}},
        {"M72 later sets the base factor, without the adjustment",
         "M71\nX1.0Y2.0\nM72\nX1.0Y2.0\n",
         1,
         {{1, 2, 1}, {0.00254, 0.00508, 2}}},
        {"a slot adds its first pair", "METRIC\nX1.0Y2.0G85X5.0Y2.0\n", 1, {{1, 2, 1}}},
        {"a sign after X is not counted", "INCH\nX-012345Y023456\nX0Y0\n", 1, {{-3.13563, 5.957824, 1}, {0, 0, 2}}},
        {"nearest first", "METRIC\nX0.0Y0.0\nX10.0Y0.0\nX5.0Y0.0\n", 1, {{0, 0, 1}, {5, 0, 3}, {10, 0, 2}}},
        {"across wins within 0.1 mm",
         "METRIC\nX0.0Y0.0\nX0.0Y5.0\nX5.05Y0.0\n",
         1,
         {{0, 0, 1}, {5.05, 0, 3}, {0, 5, 2}}},
        {"the nearer one when it lies across",
         "METRIC\nX0.0Y0.0\nX5.05Y0.0\nX0.0Y5.0\n",
         1,
         {{0, 0, 1}, {0, 5, 3}, {5.05, 0, 2}}},
        {"a hit the records cannot carry is left out",
         "METRIC\nX1.0Y1.0\nX1e300Y1.0\nX2.0Y1.0\n",
         1,
         {{1, 1, 1}, {2, 1, 2}}},
        {"CR-only line ends: one hit per piece of 254 bytes",
         "X1.0Y1.0\rX2.0Y2.0\r" + std::string(236, ' ') + "X3.0Y3.0\rX4.0Y4.0\r",
         1,
         {{25.4, 25.4, 1}, {76.2, 76.2, 2}}},
    };
    // The unit factors are single-precision values: equal to a few parts in 1e8.
    expectCases(&ReadDrill, "holes.drl", cases, 1e-6);
}

// The first line that the reader needs to take a file as EPS; the case with plain %!PS gives
// nothing. Being a pointer, it must be wrapped in std::string before a literal can be added to it.
const char* const kEps = "%!PS-Adobe-3.0 EPSF-3.0\n";

// newpath and moveto each raise the path number, which is why the square, with both, is path 2 and
// the drawings with moveto alone start at 1. closepath adds the start point again.
TEST(EpsReader, PathsPlacementAndSlicerRules)
{
    // Millimetres in one point, 1/72 inch: 72 in a drawing is expected as 25.4.
    const double pt = 25.4 / 72;
    // scale and translate set their values and do not build on the earlier ones: after 1e300 1e300
    // scale, 1 1 scale brings 72 back to 25.4 mm. With the word slicer in the file, the red path
    // is left out but keeps its number, so the next one is still path 2, and the last path is
    // dropped. A slicer file of one subpath therefore has nothing left and gives 0.
    const std::vector<ReaderCase> cases = {
        {"a square",
         std::string(kEps) + "newpath 0 0 moveto 72 0 lineto 72 72 lineto closepath stroke\n",
         1,
         {{0, 0, 2}, {25.4, 0, 2}, {25.4, 25.4, 2}, {0, 0, 2}}},
        {"not EPS", "%!PS\nnewpath 0 0 moveto 72 0 lineto\n", 0, {}},
        {"an empty file", "", 0, {}},
        {"scale", std::string(kEps) + "2 2 scale 0 0 moveto 36 0 lineto\n", 1, {{0, 0, 1}, {25.4, 0, 1}}},
        {"translate and rlineto",
         std::string(kEps) + "72 72 translate 0 0 moveto 72 0 rlineto 0 72 rlineto\n",
         1,
         {{25.4, 25.4, 1}, {50.8, 25.4, 1}, {50.8, 50.8, 1}}},
        {"translations replace each other",
         std::string(kEps) + "72 72 translate 72 72 translate 0 0 moveto\n",
         1,
         {{25.4, 25.4, 1}}},
        {"gsave and grestore",
         std::string(kEps) + "gsave 2 2 scale grestore 0 0 moveto 72 0 lineto\n",
         1,
         {{0, 0, 1}, {25.4, 0, 1}}},
        {"the first numbers count", std::string(kEps) + "10 20 30 40 moveto\n", 1, {{10 * pt, 20 * pt, 1}}},
        {"any letter case", std::string(kEps) + "0 0 MoveTo 72 0 LINETO\n", 1, {{0, 0, 1}, {25.4, 0, 1}}},
        {"words across lines",
         std::string(kEps) + "0 0 moveto 72 0\nlineto 1\n44 lineto\n",
         1,
         {{0, 0, 1}, {25.4, 0, 1}, {pt, 44 * pt, 1}}},
        {"lineto after closepath adds nothing",
         std::string(kEps) + "0 0 moveto 72 0 lineto closepath 72 72 lineto\n",
         1,
         {{0, 0, 1}, {25.4, 0, 1}, {0, 0, 1}}},
        {"a comment line's point", std::string(kEps) + "% 1 1 moveto\n", 1, {{pt, pt, 1}}},
        {"slicer: red hidden, last path dropped",
         std::string(kEps)
             + "%%Creator: slicer\n1 0 0 setrgbcolor 0 0 moveto 72 72 lineto 0 0 0 setrgbcolor "
               "72 0 moveto 144 0 lineto 144 72 moveto 216 72 lineto\n",
         1,
         {{25.4, 0, 2}, {50.8, 0, 2}}},
        {"without slicer every path stays",
         std::string(kEps)
             + "1 0 0 setrgbcolor 0 0 moveto 72 72 lineto 0 0 0 setrgbcolor "
               "72 0 moveto 144 0 lineto 144 72 moveto 216 72 lineto\n",
         1,
         {{0, 0, 1}, {25.4, 25.4, 1}, {25.4, 0, 2}, {50.8, 0, 2}, {50.8, 25.4, 3}, {76.2, 25.4, 3}}},
        {"a slicer file of one subpath", std::string(kEps) + "% slicer\n0 0 moveto 72 72 lineto\n", 0, {}},
        {"more than ten numbers are dropped",
         std::string(kEps) + "1 2 3 4 5 6 7 8 9 10 11 12 moveto\n",
         1,
         {{pt, 2 * pt, 1}}},
        {"a point the records cannot carry is left out",
         std::string(kEps) + "0 0 moveto 1e300 1e300 scale 72 0 lineto 1 1 scale 72 0 lineto\n",
         1,
         {{0, 0, 1}, {25.4, 0, 1}}},
        {"CR-only line ends part words like line ends",
         std::string(kEps) + "0 0 moveto\r72 0 lineto\r72 72 lineto\r",
         1,
         {{0, 0, 1}, {25.4, 0, 1}, {25.4, 25.4, 1}}},
    };
    // Keeps the default tolerance of 1e-9 mm, a thousand times tighter than the drill table's.
    expectCases(&ReadEps, "drawing.eps", cases);
}

// Covers the drill reader too: both must report the open error for a missing file, not the 0 that
// an empty drawing gives.
TEST(EpsReader, AFileThatCannotBeOpened)
{
    PathList list;
    EXPECT_EQ(ReadEps("/nonexistent/drawing.eps", list, nullptr), FERROVEC_E_OPEN);
    EXPECT_EQ(ReadDrill("/nonexistent/holes.drl", list, nullptr), FERROVEC_E_OPEN);
}

} // namespace
} // namespace ferrovec::test
