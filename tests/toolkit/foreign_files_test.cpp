// Plotter, page-description and drill files written by other programs of
// the system (plotutils, pstoedit, gerbv's examples), read through the
// native library and checked against what those programs say they drew.
// A test whose program is not installed reports itself skipped.
#include "tests/toolkit/loaded_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace ferrovec::test {
namespace {

const std::string kGerbvExamples = "/usr/share/doc/gerbv/examples";

bool installed(const std::string& program)
{
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Runs a shell command line; its own redirections decide where output goes.
bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

std::string quiet(const std::string& command) { return command + " >/dev/null 2>&1"; }

std::string textOf(const std::string& fileName)
{
    std::string bytes;
    fileBytes(fileName, bytes);
    return bytes;
}

// The number of paths: runs of one label.
std::size_t pathCount(const std::vector<PointPLT>& records)
{
    std::size_t paths = 0;
    for (std::size_t i = 0; i < records.size(); ++i)
        if (i == 0 || records[i].numSequence[0] != records[i - 1].numSequence[0]
            || records[i].numSequence[1] != records[i - 1].numSequence[1])
            ++paths;
    return paths;
}

constexpr double kPoint = 25.4 / 72; // mm

class ForeignFiles : public LoadedLibrary {
protected:
    // A rectangle of 200 by 150 points with a triangle inside, stroked
    // 2 points wide.
    std::string writeShape()
    {
        const std::string name = dir_.path("shape.ps");
        putFile(name,
                "%!PS\n2 setlinewidth\n"
                "newpath 100 100 moveto 300 100 lineto 300 250 lineto 100 250 lineto closepath stroke\n"
                "newpath 150 150 moveto 250 150 lineto 200 200 lineto closepath stroke\nshowpage\n");
        return name;
    }
};

TEST_F(ForeignFiles, PlotterFileByPstoedit)
{
    if (!installed("pstoedit") || !installed("gs"))
        GTEST_SKIP() << "pstoedit or ghostscript is not installed";
    const std::string shape = writeShape();
    const std::string plot = dir_.path("shape.hpgl");
    ASSERT_TRUE(run(quiet("pstoedit -f hpgl " + shape + " " + plot)));
    // Ghostscript's own box of the drawing, the stroke's half width on each side.
    const std::string box = dir_.path("box.txt");
    ASSERT_TRUE(run("gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=bbox " + shape + " >/dev/null 2>" + box));
    std::smatch m;
    const std::string boxText = textOf(box);
    ASSERT_TRUE(std::regex_search(boxText, m, std::regex(R"(%%HiResBoundingBox: (\S+) (\S+) (\S+) (\S+))")));
    const double width = (std::stod(m[3]) - std::stod(m[1]) - 2) * kPoint;
    const double height = (std::stod(m[4]) - std::stod(m[2]) - 2) * kPoint;

    const ReadOutcome got = readPoints(*lib_, plot, nullptr);
    ASSERT_EQ(got.result, 9) << "a closed rectangle and a closed triangle";
    EXPECT_EQ(pathCount(got.records), 2u);
    // pstoedit rounds to whole plotter units (0.025 mm).
    EXPECT_NEAR(got.xMax, width, 0.05);
    EXPECT_NEAR(got.yMax, height, 0.05);
}

TEST_F(ForeignFiles, PlotterFileByPlotutils)
{
    if (!installed("graph"))
        GTEST_SKIP() << "plotutils is not installed";
    const std::string data = dir_.path("triangle.txt");
    putFile(data, "0 0\n100 0\n100 50\n0 0\n");
    const std::string plot = dir_.path("triangle.plt");
    ASSERT_TRUE(run("graph -T hpgl -g 0 -x 0 100 -y 0 100 < " + data + " > " + plot + " 2>/dev/null"));
    const std::string text = textOf(plot);
    ASSERT_NE(text.find("IN;"), std::string::npos) << "graph starts by initialising the plotter";

    const ReadOutcome got = readPoints(*lib_, plot, nullptr);
    ASSERT_EQ(got.result, 4) << "one closed triangle, and no stroke from the origin";
    EXPECT_EQ(pathCount(got.records), 1u);
    // graph maps the data range 0..100 onto its plotting box, 0.6 of its
    // page of 10000 units wide and high: 6000 units, 150 mm at 40 a mm.
    EXPECT_FLOAT_EQ(got.xMax, 150.0f);
    EXPECT_FLOAT_EQ(got.yMax, 75.0f);
}

TEST_F(ForeignFiles, PageFileByPstoedit)
{
    if (!installed("pstoedit"))
        GTEST_SKIP() << "pstoedit is not installed";
    const std::string shape = writeShape();
    const std::string page = dir_.path("shape.eps");
    ASSERT_TRUE(run(quiet("pstoedit -f ps " + shape + " " + page)));
    const std::string text = textOf(page);
    ASSERT_EQ(text.rfind("%!PS-Adobe-", 0), 0u);
    // pstoedit's own box, given at the end of the file.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(text, m, std::regex(R"(%%BoundingBox: (\d+) (\d+) (\d+) (\d+))")));

    const ReadOutcome got = readPoints(*lib_, page, nullptr);
    ASSERT_EQ(got.result, 9) << "a closed rectangle and a closed triangle";
    EXPECT_EQ(pathCount(got.records), 2u);
    EXPECT_NEAR(got.xMax, (std::stod(m[3]) - std::stod(m[1])) * kPoint, 1e-4);
    EXPECT_NEAR(got.yMax, (std::stod(m[4]) - std::stod(m[2])) * kPoint, 1e-4);
}

struct Holes {
    std::vector<std::pair<double, double>> at; // mm
    double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
};

// The hits of a drill file as gerbv writes it (inch, four implied decimals).
Holes holesOf(const std::string& text, double mmPerUnit)
{
    Holes holes;
    const std::regex hit(R"(^X(-?\d+)Y(-?\d+)\r?$)", std::regex::multiline);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hit); it != std::sregex_iterator(); ++it) {
        const double x = std::stod((*it)[1]) * mmPerUnit;
        const double y = std::stod((*it)[2]) * mmPerUnit;
        holes.at.emplace_back(x, y);
        holes.minX = std::min(holes.minX, x);
        holes.minY = std::min(holes.minY, y);
        holes.maxX = std::max(holes.maxX, x);
        holes.maxY = std::max(holes.maxY, y);
    }
    return holes;
}

class ForeignDrillFiles : public ForeignFiles {
protected:
    // The example copied under a name the library reads, and gerbv's
    // export of what it drew from it.
    void prepare(const std::string& example)
    {
        const std::string source = kGerbvExamples + "/" + example;
        if (!installed("gerbv") || !std::filesystem::exists(source))
            GTEST_SKIP() << "gerbv or its example " << example << " is not installed";
        drill_ = dir_.path("board.drl");
        std::filesystem::copy_file(source, drill_);
        const std::string drawn = dir_.path("drawn.drl");
        ASSERT_TRUE(run(quiet("gerbv -x drill -o " + drawn + " " + source)));
        const std::string exported = textOf(drawn);
        ASSERT_NE(exported.find("INCH"), std::string::npos);
        gerbv_ = holesOf(exported, 0.00254);
        ASSERT_FALSE(gerbv_.at.empty());
    }

    std::string drill_;
    Holes gerbv_;
};

TEST_F(ForeignDrillFiles, EveryHoleReadIsOneGerbvDrew)
{
    prepare("ekf2/drill0.exc");
    const ReadOutcome got = readPoints(*lib_, drill_, nullptr);
    ASSERT_GT(got.result, 0);
    EXPECT_NEAR(got.xMax, gerbv_.maxX - gerbv_.minX, 1e-3);
    EXPECT_NEAR(got.yMax, gerbv_.maxY - gerbv_.minY, 1e-3);

    std::set<std::pair<long, long>> drawn; // in micrometres
    for (const auto& [x, y] : gerbv_.at)
        drawn.emplace(std::lround((x - gerbv_.minX) * 1000), std::lround((y - gerbv_.minY) * 1000));
    ASSERT_EQ(got.records.size() % 2, 0u) << "every hole a pen-down and a pen-up record";
    std::set<std::pair<long, long>> read;
    for (std::size_t i = 0; i < got.records.size(); i += 2) {
        const PointPLT& r = got.records[i];
        const std::pair<long, long> at{std::lround(r.X * 1000), std::lround(r.Y * 1000)};
        bool found = false;
        for (long dx = -1; dx <= 1 && !found; ++dx)
            for (long dy = -1; dy <= 1 && !found; ++dy)
                found = drawn.count({at.first + dx, at.second + dy}) != 0;
        EXPECT_TRUE(found) << "a hole gerbv did not draw at (" << r.X << ", " << r.Y << ")";
        read.insert(at);
    }
    // The file gives 2038 places with both coordinates on the line; the
    // other hits repeat one coordinate of the hit before, which the reader
    // does not take (gerbv draws 2704 hits).
    EXPECT_EQ(read.size(), 2038u);
    EXPECT_EQ(got.records.size(), 2 * 2038u);
    EXPECT_EQ(gerbv_.at.size(), 2704u);
}

TEST_F(ForeignDrillFiles, SixDigitNumbersAreReadWithFiveDecimals)
{
    // gEDA pcb writes six digits with four implied decimals; the reader
    // takes six digits between X and Y as five decimals, so the board comes
    // in ten times smaller than gerbv draws it (the README says so).
    prepare("hellboard/hellboard.plated-drill.cnc");
    const ReadOutcome got = readPoints(*lib_, drill_, nullptr);
    ASSERT_EQ(got.result, 2 * 360);
    EXPECT_NEAR(got.xMax * 10, gerbv_.maxX - gerbv_.minX, 1e-3);
    EXPECT_NEAR(got.yMax * 10, gerbv_.maxY - gerbv_.minY, 1e-3);
}

} // namespace
} // namespace ferrovec::test
