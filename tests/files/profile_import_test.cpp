#include "files/profile_import.hpp"

#include "files/profile_import_text.hpp"
#include "shaping/numbers.hpp"
#include "tests/files/import_fixtures.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <utility>

namespace plumex {
namespace {

using test::ImportWindow;
using test::MsgBoxCall;
using test::MsgBoxRecorder;
using test::Near;
using test::ScratchFolder;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Pointwise;

const MsgBoxCall kTextFailure{"File error", "Invalid format, empty or corrupted file", 0};
const MsgBoxCall kToolkitFailure{"File error", "Invalid format (use ASCII DXF, not binary), empty or corrupted file",
                                 0};

std::string pointsFile(std::initializer_list<std::pair<double, double>> points)
{
    std::string text = "title line\n";
    for (const auto& [x, y] : points)
        text += formatShortest(x) + " " + formatShortest(y) + "\n";
    return text;
}

class ProfileImportTest : public ::testing::Test {
protected:
    ProfileImport load(const std::string& name, const std::string& bytes)
    {
        return loadDATDXF(window.window, folder.put(name, bytes));
    }
    ScratchFolder folder;
    ImportWindow window;
    MsgBoxRecorder boxes;
};

struct ShapeCase {
    const char* what;
    std::initializer_list<std::pair<double, double>> points;
    std::vector<double> x;
    std::vector<double> y;
    double chord;
};

TEST_F(ProfileImportTest, RollsTheTrailingEdgeFirstClosesAndScales)
{
    const ShapeCase cases[] = {
        {"trailing edge first: no roll, not closed",
         {{1.0, 0.0}, {0.5, 0.1}, {0.0, 0.0}, {0.5, -0.1}, {1.0, 0.0}},
         {1, 0.5, 0, 0.5, 1},
         {0, 0.1, 0, -0.1, 0},
         1},
        {"leading edge first",
         {{0, 0}, {100, 2}, {200, 0}, {100, -2}, {50, -1}},
         {1, 0.5, 0.25, 0, 0.5, 1},
         {0, -0.01, -0.005, 0, 0.01, 0},
         200},
        {"four points, trailing edge in the middle",
         {{0, 0}, {100, 2}, {200, 0}, {100, -2}},
         {1, 0.5, 0, 0.5, 1},
         {0, -0.01, 0, 0.01, 0},
         200},
        {"largest X last", {{0, 0}, {0.5, 0.1}, {1.0, 0.02}}, {1, 0, 0.5, 1}, {0, -0.02, 0.08, 0}, 1},
        {"smallest X not 0: X is not shifted",
         {{10, 1}, {20, 2}, {30, 1}, {20, 0}, {10, 0}, {5, 1}},
         {1.2, 0.8, 0.4, 0.2, 0.4, 0.8, 1.2},
         {0, -0.04, -0.04, 0, 0, 0.04, 0},
         25},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.what);
        const ProfileImport r = load("foil.txt", pointsFile(c.points));
        EXPECT_THAT(r.X, Pointwise(Near(1e-12), c.x));
        EXPECT_THAT(r.Y, Pointwise(Near(1e-12), c.y));
        EXPECT_EQ(r.count, static_cast<int>(c.x.size()));
        EXPECT_DOUBLE_EQ(r.lChord, c.chord);
        EXPECT_EQ(r.name, "foil.txt");
    }
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(window.files.lastProfileFileName, folder.file("foil.txt"));
}

TEST(CoordinatePairTest, LineGrammar)
{
    struct Case {
        const char* line;
        std::optional<std::pair<double, double>> pair;
    };
    const Case cases[] = {
        {"0.5 0.1", std::pair{0.5, 0.1}},
        {"1.0e-3 2.0", std::pair{0.001, 2.0}},
        {"1E+2\t-3e-1", std::pair{100.0, -0.3}},
        {"0.5 0.1 0.0", std::pair{0.5, 0.1}},
        {"12 34abc", std::pair{12.0, 34.0}},
        {"  -.25   +3", std::pair{-0.25, 3.0}},
        {"point 7: 1 2", std::pair{1.0, 2.0}},
        {"1\xA0"
         "2",
         std::pair{1.0, 2.0}}, // no-break space of the code page
        {"1 2.", std::pair{1.0, 2.0}},
        {"1,5 2,5", std::nullopt}, // decimal commas: an error line, not (5, 2)
        {"x1 2", std::nullopt},    // a number starts at a token boundary
        {"61. 61.", std::nullopt}, // a count line
        {"NACA 2412", std::nullopt},
        {"1.5-2.5", std::nullopt},
        {"1e999 2", std::nullopt}, // beyond the range of double
        {"", std::nullopt},
        {"   ", std::nullopt},
    };
    for (const Case& c : cases) {
        const auto pair = findCoordinatePair(c.line);
        ASSERT_EQ(pair.has_value(), c.pair.has_value()) << c.line;
        if (pair) {
            EXPECT_DOUBLE_EQ(pair->x, c.pair->first) << c.line;
            EXPECT_DOUBLE_EQ(pair->y, c.pair->second) << c.line;
        }
    }
}

TEST_F(ProfileImportTest, FirstLineIsSkippedAndTheFirstErrorLineNamesTheProfile)
{
    // Every line end style, a last line without one; the first line holds a
    // point that is lost; an undefined byte of the code page is dropped.
    const ProfileImport r = load("foil.txt", "0 0\r\n1 0\rProfil\xE9 2412 \x81\n0.5 0.1\r\n0 0\n0.5 -0.1\n1 0");
    EXPECT_EQ(r.name, "Profilé 2412 ");
    EXPECT_THAT(r.X, ElementsAre(1, 0.5, 0, 0.5, 1));
    EXPECT_THAT(r.Y, ElementsAre(0, 0.1, 0, -0.1, 0));
    EXPECT_EQ(r.count, 5);

    const ProfileImport blank = load("blank.txt", "title\n\n1 0\n0 0.1\n0 -0.1\n");
    EXPECT_EQ(blank.name, "");
    EXPECT_EQ(blank.count, 3);
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(ProfileImportTest, FailuresGiveNoFoilAndTheFileErrorBox)
{
    struct Case {
        const char* what;
        std::string name;
        std::optional<std::string> bytes; // nothing: the file does not exist
        int count;
    };
    const Case cases[] = {
        {"one pair", "one.txt", std::string("t\n1 2\nword\n"), 1},
        {"no pair", "none.txt", std::string("t\n1,5 2,5\n"), 0},
        {"empty file", "empty.txt", std::string(), 0},
        {"missing file", "missing.txt", std::nullopt, 0},
        {"every X equal: no chord", "flat.txt", std::string("t\n3 0\n3 1\n3 2\n"), 0},
        {"scaled values overflow", "huge.txt", std::string("t\n1 1e300\n1.0000000000000002 0\n"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.calls.clear();
        const std::string path = c.bytes ? folder.put(c.name, *c.bytes) : folder.file(c.name);
        const ProfileImport r = loadDATDXF(window.window, path);
        EXPECT_EQ(r.name, "No foil");
        EXPECT_EQ(r.count, c.count);
        EXPECT_EQ(r.lChord, 0.0);
        EXPECT_THAT(boxes.calls, ElementsAre(kTextFailure));
        EXPECT_EQ(window.files.lastProfileFileName, path);
        for (double v : r.Y)
            EXPECT_TRUE(std::isfinite(v));
    }
}

TEST_F(ProfileImportTest, CancelledDialogDoesNothing)
{
    window.files.lastProfileFileName = "/before/foil.dat";
    const ProfileImport r = loadDATDXF(window.window, "");
    EXPECT_TRUE(r.X.empty() && r.Y.empty());
    EXPECT_EQ(r.name, "");
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(window.files.lastProfileFileName, "/before/foil.dat");
    EXPECT_TRUE(boxes.calls.empty());
}

TEST(ProfileRouting, ToolkitFormatsAnywhereInThePathInAnyCase)
{
    const std::pair<const char*, bool> cases[] = {
        {"/p/foil.DAT", true},
        {"/p/foil.Dxf", true},
        {"/p/foil.plt", true},
        {"/p/foil.PRN", true},
        {"/p/foil.hpgl", true},
        {"/p/old.eps.files/foil.txt", true},
        {"C:/work/data.dxf.old/foil.txt", true},
        {"/p/foil.drl", false},
        {"/p/foil.svg", false},
        {"/p/foil.txt", false},
        {"/p/dat/foil", false},
    };
    for (const auto& [path, toolkit] : cases)
        EXPECT_EQ(usesToolkit(path), toolkit) << path;
}

TEST_F(ProfileImportTest, ToolkitRouteFailuresShowTheToolkitText)
{
    // A text file whose folder names a toolkit format goes to the library,
    // which knows no ".txt".
    const ProfileImport r = load("old.eps.d/foil.txt", pointsFile({{1, 0}, {0, 0}, {1, 0.1}}));
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.name, "No foil");
    EXPECT_THAT(boxes.calls, ElementsAre(kToolkitFailure));

    // Without the library: its own box first.
    boxes.calls.clear();
    ScratchFolder emptyRoot;
    ImportWindow bare{emptyRoot.path()};
    const ProfileImport none = loadDATDXF(bare.window, folder.put("foil.dat", "t\n1 0\n0 0\n"));
    EXPECT_TRUE(none.X.empty());
    EXPECT_EQ(none.name, "No foil");
    EXPECT_THAT(boxes.calls, ElementsAre(MsgBoxCall{"DLL error", "Ferrovec64.so not found", 0}, kToolkitFailure));
    EXPECT_EQ(bare.files.lastProfileFileName, folder.file("foil.dat"));
}

// A NACA 2412 with 61 points, written in both of the usual layouts.
class NacaFiles : public ProfileImportTest {
protected:
    static std::string line(double x, double y) { return " " + formatFixed(x, 7) + "  " + formatFixed(y, 7) + "\n"; }
    std::string selig() const
    {
        std::string text = "NACA 2412\n";
        for (std::size_t i = 0; i < foil.x.size(); ++i)
            text += line(foil.x[i], foil.y[i]);
        return text;
    }
    // Two blocks from the leading edge to the trailing edge, upper first,
    // after a line with the number of points of each.
    std::string lednicer() const
    {
        std::string text = "NACA 2412\n       31.       31.\n\n";
        for (std::size_t i = 31; i-- > 0;)
            text += line(foil.x[i], foil.y[i]);
        text += "\n";
        for (std::size_t i = 30; i < 61; ++i)
            text += line(foil.x[i], foil.y[i]);
        return text;
    }
    // The generator's trailing edges stand slightly apart: the upper one,
    // first in the list, is the largest X.
    double chord() const { return *std::max_element(foil.x.begin(), foil.x.end()); }
    std::vector<double> scaled(std::vector<double> values, double shift) const
    {
        for (double& v : values)
            v = (v - shift) / chord();
        return values;
    }
    const test::Airfoil foil = test::naca4("2412", 61);
};

TEST_F(NacaFiles, SeligOrderThroughBothRoutes)
{
    for (const char* name : {"naca2412.txt", "naca2412.dat"}) {
        SCOPED_TRACE(name);
        const ProfileImport r = load(name, selig());
        // Already trailing edge first: not rolled, only scaled (to the
        // 32-bit floats of the library's records on its route).
        EXPECT_EQ(r.name, name);
        EXPECT_EQ(r.count, 61);
        EXPECT_NEAR(r.lChord, chord(), 1e-6);
        EXPECT_THAT(r.X, Pointwise(Near(5e-7), scaled(foil.x, 0.0)));
        EXPECT_THAT(r.Y, Pointwise(Near(5e-7), scaled(foil.y, (foil.y.front() + foil.y.back()) / 2)));
    }
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(NacaFiles, LednicerOrderThroughBothRoutes)
{
    // The upper block's trailing edge comes first; the leading edge of each
    // block follows the other block's trailing edge.
    std::vector<double> x = {foil.x[0]};
    for (std::size_t i = 30; i < 61; ++i)
        x.push_back(foil.x[i]);
    for (std::size_t i = 30; i > 0; --i)
        x.push_back(foil.x[i]);
    x.push_back(foil.x[0]);

    const ProfileImport text = load("naca2412.txt", lednicer());
    EXPECT_EQ(text.name, "       31.       31."); // the first line without a pair
    EXPECT_EQ(text.count, 63);
    EXPECT_NEAR(text.lChord, chord(), 1e-6);
    EXPECT_THAT(text.X, Pointwise(Near(5e-7), scaled(x, 0.0)));
    EXPECT_DOUBLE_EQ(text.Y.front(), 0.0);
    EXPECT_DOUBLE_EQ(text.Y.back(), 0.0);

    // The library reads the count line as the point (31, 31), the largest
    // X: the profile keeps the file's order and its chord becomes 31.
    const ProfileImport library = load("naca2412.dat", lednicer());
    EXPECT_EQ(library.name, "naca2412.dat");
    EXPECT_EQ(library.count, 63);
    EXPECT_NEAR(library.lChord, 31.0, 1e-5);
    EXPECT_DOUBLE_EQ(library.X.front(), 1.0);
    EXPECT_TRUE(boxes.calls.empty());
}

} // namespace
} // namespace plumex
