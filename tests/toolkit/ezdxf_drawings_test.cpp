// Drawings written by another program (ezdxf, made at build time by
// make_ezdxf_drawings.py) read through LireFichier and compared with the
// curves ezdxf itself computes for them: every record lies on one of those
// curves, and every curve is covered by the records, within the chord error
// of the fixed sampling.
#include "tests/toolkit/ferrovec_library.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ferrovec::test {
namespace {

struct Pt {
    double x;
    double y;
};
using Polyline = std::vector<Pt>;

// 101 points per circle of radius up to 11.5 and per ellipse of the
// generator: the chords stay within this of the curves.
constexpr double kTolerance = 0.05;

// Projects p onto the line through a and b, then clamps the position to the segment. For p (3, 1)
// and the segment (0, 0) to (2, 0), u is 1.5 and becomes 1, so the distance is measured to (2, 0).
// A segment of no length counts as the point a.
double segmentDistance(Pt p, Pt a, Pt b)
{
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double length = ex * ex + ey * ey;
    double u = length > 0 ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / length : 0;
    u = std::fmax(0, std::fmin(1, u));
    return std::hypot(p.x - (a.x + u * ex), p.y - (a.y + u * ey));
}

// Without any line the result is infinite, which fails every tolerance check.
double distanceTo(Pt p, const std::vector<Polyline>& lines)
{
    double best = INFINITY;
    for (const Polyline& line : lines) {
        // A path of one point has no segment for the loop below, so it is measured on its own.
        if (line.size() == 1)
            best = std::fmin(best, std::hypot(p.x - line[0].x, p.y - line[0].y));
        for (std::size_t i = 0; i + 1 < line.size(); ++i)
            best = std::fmin(best, segmentDistance(p, line[i], line[i + 1]));
    }
    return best;
}

struct Expected {
    std::string comment;
    std::vector<Polyline> curves;
};

// Each line holds one "x y" pair and an empty line ends a curve; several empty lines in a row add
// no empty curves. A file that can't be opened gives no curves, which the test's check on their
// number catches.
Expected readExpected(const std::string& fileName)
{
    Expected out;
    std::ifstream in(fileName);
    std::string line;
    Polyline current;
    while (std::getline(in, line)) {
        if (line.rfind("comment ", 0) == 0) {
            out.comment = line.substr(8);
            continue;
        }
        if (line.empty()) {
            if (!current.empty())
                out.curves.push_back(current);
            current.clear();
            continue;
        }
        std::istringstream text(line);
        text.imbue(std::locale::classic());
        Pt p{};
        text >> p.x >> p.y;
        current.push_back(p);
    }
    // The last curve need not be followed by an empty line.
    if (!current.empty())
        out.curves.push_back(current);
    return out;
}

// Splits the records wherever the two-character number differs from that of the record before. A
// number that returns later starts a new path, so no false segment joins the two.
std::vector<Polyline> recordPaths(const std::vector<PointPLT>& records)
{
    std::vector<Polyline> out;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (i == 0 || records[i].numSequence[0] != records[i - 1].numSequence[0]
            || records[i].numSequence[1] != records[i - 1].numSequence[1])
            out.emplace_back();
        out.back().push_back({records[i].X, records[i].Y});
    }
    return out;
}

// The parameter is the base name shared by a drawing and its .expected file.
class EzdxfDrawings : public ::testing::TestWithParam<const char*> {};

TEST_P(EzdxfDrawings, ReadAsEzdxfDrewThem)
{
#ifndef PLUMEX_EZDXF_DRAWINGS
    GTEST_SKIP() << "python3-ezdxf was not there when the build was configured: no generated drawings";
#else
    const std::string base = std::string(PLUMEX_EZDXF_DRAWINGS) + "/" + GetParam();
    ASSERT_TRUE(std::filesystem::exists(base + ".dxf")) << base;
    const Expected expected = readExpected(base + ".expected");
    ASSERT_GT(expected.curves.size(), 10u);

    const FerrovecLibrary lib(PLUMEX_ROOT_DIR "/Ferrovec64.so");
    ASSERT_TRUE(lib.loaded());
    std::vector<char> comment(1024, '\0');
    // The blanks mark the room for the drawing's text: the reader leaves a buffer of zeros
    // untouched.
    std::fill(comment.begin(), comment.begin() + 255, ' ');
    const ReadOutcome got = readPoints(lib, base + ".dxf", comment.data());
    ASSERT_GT(got.result, 0);
    const std::string text(comment.data());
    // The text comes back with a line end, which the expected comment lacks.
    EXPECT_EQ(text.substr(0, text.find_first_of("\r\n")), expected.comment);
    EXPECT_EQ(got.xMin, 0);
    EXPECT_EQ(got.yMin, 0);

    const std::vector<Polyline> paths = recordPaths(got.records);
    // This direction finds records that belong to no curve; the loop after it finds curves that
    // were lost or cut short. Neither would notice the other's failure.
    for (const PointPLT& r : got.records) {
        const double d = distanceTo({r.X, r.Y}, expected.curves);
        EXPECT_LE(d, kTolerance) << "record (" << r.X << ", " << r.Y << ") lies on no curve of the drawing";
    }
    for (const Polyline& curve : expected.curves)
        for (const Pt& p : curve) {
            // Measured to the segments between records, since a curve's point may fall between two
            // samples.
            const double d = distanceTo(p, paths);
            EXPECT_LE(d, kTolerance) << "(" << p.x << ", " << p.y << ") of the drawing is missing";
        }
#endif
}

INSTANTIATE_TEST_SUITE_P(Generated, EzdxfDrawings, ::testing::Values("ezdxf_r12", "ezdxf_r2000"));

} // namespace
} // namespace ferrovec::test
