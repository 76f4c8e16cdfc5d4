// The drawing reader on its own, before the organisation pass: which points
// each entity gives, with which path number.
#include "toolkit/dxf_reader.hpp"

#include "tests/toolkit/dxf_text.hpp"
#include "tests/toolkit/ferrovec_library.hpp"
#include "toolkit/ferrovec_abi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace ferrovec {
namespace {

using namespace test::dxf;

struct Read {
    std::int32_t result = 0;
    std::vector<PathNode> nodes;

    // Point count per path number, in order of first appearance.
    std::vector<std::pair<std::int32_t, int>> paths() const
    {
        std::vector<std::pair<std::int32_t, int>> out;
        for (const PathNode& n : nodes) {
            if (out.empty() || out.back().first != n.pathId)
                out.push_back({n.pathId, 0});
            ++out.back().second;
        }
        return out;
    }
};

class DxfReader : public ::testing::Test {
protected:
    Read read(const std::string& content, char* comment = nullptr)
    {
        const std::string name = dir_.path("d.dxf");
        test::putFile(name, content);
        PathList list;
        Read out;
        out.result = ReadDxf(name.c_str(), list, comment);
        for (const PathNode* n = list.first(); n != nullptr; n = n->next)
            out.nodes.push_back(*n);
        return out;
    }

    test::ScratchDir dir_;
};

using Paths = std::vector<std::pair<std::int32_t, int>>;

TEST_F(DxfReader, EachEntityItsOwnPathNumber)
{
    const Read r =
        read(drawing(line(0, 0, 1, 0) + circle(5, 5, 1) + polyline({{0, 2}, {1, 3}, {2, 2}}) + line(9, 9, 8, 9)));
    EXPECT_EQ(r.result, 1);
    EXPECT_EQ(r.paths(), (Paths{{1, 2}, {2, 101}, {3, 3}, {4, 2}}));
    // The closed polyline ends on its first vertex again.
    const Read closed = read(drawing(polyline({{0, 2}, {1, 3}, {2, 2}}, true)));
    ASSERT_EQ(closed.paths(), (Paths{{1, 4}}));
    EXPECT_EQ(closed.nodes[3].x, 0);
    EXPECT_EQ(closed.nodes[3].y, 2);
}

TEST_F(DxfReader, EntitiesThatGiveNoPointStillTakeANumber)
{
    const Read r = read(drawing(text("label") + lwpolyline({{1, 1}}) + insert("nowhere", 0, 0) + line(0, 0, 1, 1)));
    EXPECT_EQ(r.paths(), (Paths{{4, 2}}));
}

TEST_F(DxfReader, LwPolylines)
{
    const Read square = read(drawing(lwpolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)));
    ASSERT_EQ(square.nodes.size(), 5u);
    EXPECT_EQ(square.nodes[4].x, 0);
    EXPECT_EQ(square.nodes[4].y, 0);

    // A bulge on the last vertex of a closed polyline makes the closing
    // segment an arc: 2 vertices, then 101 arc points from the second one.
    const Read rounded = read(drawing(lwpolyline({{0, 0}, {2, 0, 1}}, true)));
    ASSERT_EQ(rounded.nodes.size(), 103u);
    EXPECT_NEAR(rounded.nodes[52].x, 1, 1e-12);
    EXPECT_NEAR(rounded.nodes[52].y, 1, 1e-12); // bulge 1 from (2, 0) to (0, 0): above
    EXPECT_NEAR(rounded.nodes.back().x, 0, 1e-12);

    // Bulge 1 between (0, 0) and (2, 0): the lower half circle.
    // The arc takes the second vertex's place and starts on the first.
    const Read half = read(drawing(lwpolyline({{0, 0, 1}, {2, 0}})));
    ASSERT_EQ(half.nodes.size(), 102u);
    EXPECT_NEAR(half.nodes[51].x, 1, 1e-12);
    EXPECT_NEAR(half.nodes[51].y, -1, 1e-12);
    for (const PathNode& n : half.nodes)
        EXPECT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));

    // A bulge too small for a finite radius stays a straight segment.
    const Read tiny = read(drawing(lwpolyline({{0, 0, 1e-320}, {2, 0}})));
    ASSERT_EQ(tiny.nodes.size(), 2u);
    EXPECT_EQ(tiny.nodes[1].x, 2);
}

TEST_F(DxfReader, ShortLineIsOnePoint)
{
    const Read r = read(drawing(line(1, 1, 1.00005, 1) + line(1, 1, 1.0001, 1)));
    EXPECT_EQ(r.paths(), (Paths{{1, 1}, {2, 2}}));
}

// A point beyond the range of the records leaves its entity out whole,
// wherever it was made: by the drawing's own entity, by an insert that
// moves a block, by the closing vertex that the section's end completes.
// Each drawing has that one entity beside a line that stays.
TEST_F(DxfReader, EntitiesBeyondTheRecordsAreLeftOutWherever)
{
    const std::string blocks = block("PIN", 0, 0, line(1, 1, 2, 2)) + block("NEST", 0, 0, insert("PIN", 0, 0, 1e30));
    // Its vertices run up to the section's end, which completes it.
    std::string unended = polyline({{0, 0}, {1e38, 0, 10}}, true);
    unended.resize(unended.size() - (group(0, "SEQEND") + group(8, "0")).size());
    const struct {
        const char* name;
        std::string entities;
        std::int32_t leftOut; // its path number
    } cases[] = {
        {"a circle last in the section", line(0, 0, 1, 0) + circle(0, 0, 1e39), 2},
        {"an arc first", arc(0, 0, 1e39, 0, 90) + line(0, 0, 1, 0), 1},
        {"a block scaled beyond", line(0, 0, 1, 0) + insert("PIN", 0, 0, 1e39), 2},
        {"a block scaled beyond inside a block", insert("NEST", 0, 0, 1e10) + line(0, 0, 1, 0), 1},
        {"a closing bulge that swings beyond at the section's end", line(0, 0, 1, 0) + unended, 2},
        {"a closing bulge that swings beyond", lwpolyline({{0, 0}, {1e38, 0, 10}}, true) + line(0, 0, 1, 0), 1},
    };
    for (const auto& c : cases) {
        const Read r = read(drawing(c.entities, "", blocks));
        EXPECT_EQ(r.result, 1) << c.name;
        ASSERT_EQ(r.nodes.size(), 2u) << c.name;
        for (const PathNode& n : r.nodes)
            EXPECT_NE(n.pathId, c.leftOut) << c.name;
    }
}

TEST_F(DxfReader, HiddenLayers)
{
    const std::string tables = layerTable({{"OFF", -7}, {"ON", 7}});
    const Read r = read(drawing(line(0, 0, 1, 0, "OFF") + line(0, 1, 1, 1, "ON") + circle(0, 0, 1, "OFF")
                                    + polyline({{0, 0}, {1, 1}, {2, 0}}, true, "OFF") + line(5, 5, 6, 6),
                                tables));
    // The polyline on the hidden layer adds nothing, not even its closing
    // point, and its vertices take no numbers.
    EXPECT_EQ(r.paths(), (Paths{{2, 2}, {5, 2}}));

    // A frozen layer (flag 1) with a positive colour stays visible.
    const Read frozen = read(drawing(line(0, 0, 1, 0, "F"), layerTable({{"F", 7}}, 1)));
    EXPECT_EQ(frozen.paths(), (Paths{{1, 2}}));
}

TEST_F(DxfReader, VertexOfASplineFrameIsLeftOut)
{
    std::string poly = group(0, "POLYLINE") + group(8, "0") + group(66, 1.0) + group(70, 0.0);
    const double xs[] = {0, 5, 10};
    const int flags[] = {0, 16, 0};
    for (int i = 0; i < 3; ++i)
        poly += group(0, "VERTEX") + group(8, "0") + group(10, xs[i]) + group(20, 0.0)
            + group(70, static_cast<double>(flags[i]));
    poly += group(0, "SEQEND");
    const Read r = read(drawing(poly));
    ASSERT_EQ(r.nodes.size(), 2u);
    EXPECT_EQ(r.nodes[1].x, 10);
}

TEST_F(DxfReader, InsertMovesScalesAndTurnsTheBlock)
{
    const std::string blocks = block("B", 1, 1, line(1, 1, 2, 1));
    const Read r = read(drawing(insert("B", 10, 0, 2, 90), "", blocks));
    ASSERT_EQ(r.nodes.size(), 2u);
    EXPECT_EQ(r.nodes[0].x, 10);
    EXPECT_EQ(r.nodes[0].y, 0);
    EXPECT_NEAR(r.nodes[1].x, 10, 1e-12);
    EXPECT_NEAR(r.nodes[1].y, 2, 1e-12);
    // The INSERT's own number carries no point; the block's line takes the next.
    EXPECT_EQ(r.nodes[0].pathId, 2);
}

TEST_F(DxfReader, NestedBlocksComposeTheirTransforms)
{
    const std::string blocks = block("INNER", 0, 0, line(0, 0, 1, 0))
        + block("OUTER", 0, 0, insert("INNER", 5, 0, 2) + insert("INNER", 0, 5, 1, 90));
    const Read r = read(drawing(insert("OUTER", 100, 100, 1, 0) + insert("OUTER", 0, 0, 10, 0), "", blocks));
    ASSERT_EQ(r.nodes.size(), 8u);
    const double expected[8][2] = {{105, 100}, {107, 100}, {100, 105}, {100, 106}, {50, 0}, {70, 0}, {0, 50}, {0, 60}};
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(r.nodes[i].x, expected[i][0], 1e-12) << i;
        EXPECT_NEAR(r.nodes[i].y, expected[i][1], 1e-12) << i;
    }
}

TEST_F(DxfReader, BlocksThatAreNeverExpanded)
{
    const std::string hidden = layerTable({{"OFF", -1}});
    const std::string blocks = block("$MODEL", 0, 0, line(0, 0, 1, 0)) + block("OFFB", 0, 0, line(0, 0, 1, 0));
    std::string offBlock = blocks;
    // Put the second block on the hidden layer.
    offBlock.replace(offBlock.rfind("BLOCK\n  8\n0\n"), 12, "BLOCK\n  8\nOFF\n");
    std::string withAttributes = insert("OFFB", 0, 0);
    withAttributes.insert(withAttributes.find(" 10\n"), group(66, 1.0));
    const Read r = read(drawing(insert("$MODEL", 0, 0) + insert("OFFB", 0, 0) + line(3, 3, 4, 4), hidden, offBlock));
    EXPECT_EQ(r.paths(), (Paths{{3, 2}}));
    const Read attributes = read(drawing(withAttributes, "", block("OFFB", 0, 0, line(0, 0, 1, 0))));
    EXPECT_EQ(attributes.result, 0);

    // A block defined after the entities is not known yet.
    const std::string late =
        drawing(insert("LATE", 0, 0) + line(0, 0, 1, 1)) + section("BLOCKS", block("LATE", 0, 0, line(5, 5, 6, 6)));
    EXPECT_EQ(read(late).paths(), (Paths{{2, 2}}));
}

TEST_F(DxfReader, ABlockThatInsertsItselfIsNotExpandedAgain)
{
    const std::string blocks = block("SELF", 0, 0, line(0, 0, 1, 0) + insert("SELF", 10, 0))
        + block("A", 0, 0, line(0, 1, 1, 1) + insert("C", 0, 0)) + block("C", 0, 0, insert("A", 0, 0));
    const Read r = read(drawing(insert("SELF", 0, 0) + insert("A", 0, 0), "", blocks));
    EXPECT_EQ(r.result, 1);
    // SELF once, its inner insert of itself refused; A once through the top
    // level (C refuses to go back into A).
    EXPECT_EQ(r.nodes.size(), 4u);
}

TEST_F(DxfReader, InsertNestingStopsAtSixteenLevels)
{
    // L0 inserts L1 ... L18 holds a line; every level also draws a line.
    std::string blocks;
    const int levels = 20;
    std::vector<std::string> names;
    for (int i = 0; i < levels; ++i)
        names.push_back("L" + std::to_string(i));
    for (int i = levels - 1; i >= 0; --i) {
        std::string body = line(0, i, 1, i);
        if (i + 1 < levels)
            body += insert(names[i + 1].c_str(), 0, 0);
        blocks += block(names[i].c_str(), 0, 0, body);
    }
    const Read r = read(drawing(insert("L0", 0, 0), "", blocks));
    // Sixteen blocks expanded (L0 .. L15), one line each.
    EXPECT_EQ(r.nodes.size(), 32u);
}

TEST_F(DxfReader, ExpansionsAreLimitedPerRead)
{
    // Ten inserts per level over six levels would be a million expansions.
    std::string blocks = block("B0", 0, 0, point(0, 0));
    for (int level = 1; level <= 6; ++level) {
        std::string body;
        const std::string inner = "B" + std::to_string(level - 1);
        for (int i = 0; i < 10; ++i)
            body += insert(inner.c_str(), i, 0);
        blocks += block(("B" + std::to_string(level)).c_str(), 0, 0, body);
    }
    const Read r = read(drawing(insert("B6", 0, 0), "", blocks));
    EXPECT_EQ(r.result, 1);
    EXPECT_LT(r.nodes.size(), 100'001u);
}

TEST_F(DxfReader, Splines)
{
    // Clamped cubic B-spline: 401 points, first and last the end points.
    const Read clamped = read(drawing(spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}})));
    ASSERT_EQ(clamped.nodes.size(), 401u);
    EXPECT_EQ(clamped.nodes[0].x, 0);
    EXPECT_EQ(clamped.nodes[400].x, 4);

    // Bezier segments (flag 8 clear), cubic, sharing end points (flag 4).
    const Read bezier = read(drawing(spline(3, {}, {{0, 0}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {2, -1}, {2, 0}}, 4)));
    EXPECT_EQ(bezier.nodes.size(), 202u);

    // Closed (flag 1): the first point again at the end.
    const Read closed = read(drawing(spline(1, {}, {{0, 0}, {1, 0}, {1, 1}}, 1)));
    ASSERT_EQ(closed.nodes.size(), 4u);
    EXPECT_EQ(closed.nodes[3].x, 0);
}

// A cubic B-spline of n control points whose knots go down once.
std::string unorderedSpline(int n)
{
    std::vector<double> knots;
    std::vector<Vertex> controls;
    for (int i = 0; i < n + 4; ++i)
        knots.push_back(i);
    std::swap(knots[5], knots[6]);
    for (int i = 0; i < n; ++i)
        controls.push_back({static_cast<double>(i), static_cast<double>(i % 2)});
    return spline(3, knots, controls);
}

TEST_F(DxfReader, SplinesWhoseKnotsGoDown)
{
    // Sampled like any other: 100 points per control point and the last.
    const Read r = read(drawing(spline(3, {0, 0, 0, 0, 1, 0.5, 1, 1}, {{0, 0}, {1, 2}, {3, 2}, {4, 0}})));
    ASSERT_EQ(r.nodes.size(), 401u);
    for (const PathNode& n : r.nodes)
        ASSERT_TRUE(std::isfinite(n.x) && std::isfinite(n.y));
    EXPECT_EQ(r.nodes[400].x, 4);
    // 220 control points stay within the evaluation's reach (230 do not,
    // below).
    EXPECT_EQ(read(drawing(unorderedSpline(220))).nodes.size(), 22001u);
}

TEST_F(DxfReader, MalformedSplinesGiveNothingAndReadNoFurther)
{
    const std::vector<double> knots{0, 0, 0, 0, 1, 1, 1, 1};
    const std::vector<Vertex> four{{0, 0}, {1, 2}, {3, 2}, {4, 0}};
    const struct {
        const char* what;
        std::string entity;
    } cases[] = {
        {"knot count does not fit", spline(3, {0, 0, 0, 1, 1, 1}, four)},
        {"more control points than announced",
         [&] {
             std::string s = spline(3, knots, four);
             return s.replace(s.find(" 73\n4\n"), 6, " 73\n2\n");
         }()},
        {"more knots than announced",
         [&] {
             std::string s = spline(3, knots, four);
             return s.replace(s.find(" 72\n8\n"), 6, " 72\n3\n");
         }()},
        {"huge counts",
         [&] {
             std::string s = spline(3, knots, four);
             s.replace(s.find(" 72\n8\n"), 6, " 72\n2000000000\n");
             return s.replace(s.find(" 73\n4\n"), 6, " 73\n1999999996\n");
         }()},
        {"negative counts",
         [&] {
             std::string s = spline(3, knots, four);
             return s.replace(s.find(" 72\n8\n"), 6, " 72\n-8\n");
         }()},
        {"degree beyond the limit",
         [&] {
             std::string s = spline(3, knots, four);
             return s.replace(s.find(" 71\n3\n"), 6, " 71\n99\n");
         }()},
        {"knots going down, too many to evaluate over the whole knot vector", unorderedSpline(230)},
    };
    for (const auto& c : cases) {
        const Read r = read(drawing(c.entity + line(0, 0, 1, 1)));
        EXPECT_EQ(r.paths(), (Paths{{2, 2}})) << c.what;
    }
}

TEST_F(DxfReader, CurvesNeedEveryField)
{
    const std::string noRadius = group(0, "CIRCLE") + group(10, 1.0) + group(20, 1.0);
    const Read r = read(drawing(noRadius + arc(0, 0, 1, 350, 10) + circle(0, 0, 2)));
    EXPECT_EQ(r.paths(), (Paths{{2, 101}, {3, 101}}));
    // The arc runs counter-clockwise through 0 degrees.
    EXPECT_NEAR(r.nodes[50].x, 1, 1e-12);
    EXPECT_NEAR(r.nodes[50].y, 0, 1e-12);
    // The circle's radius was its last group: sampled at the group-0 line.
    EXPECT_NEAR(r.nodes[101].x, 2, 1e-12);
}

TEST_F(DxfReader, TypeLinesAndLineEnds)
{
    std::string lower = line(0, 0, 1, 0);
    lower.replace(lower.find("LINE"), 4, "line");
    std::string blank = line(5, 5, 6, 6);
    blank.replace(blank.find("LINE"), 4, " LINE");
    const Read r = read(drawing(lower + blank));
    EXPECT_EQ(r.paths(), (Paths{{1, 2}}));

    const std::string entities =
        lwpolyline({{0, 0, 0.5}, {2, 0}, {2, 2}}) + circle(5, 5, 1) + polyline({{0, 0}, {1, 1}}, true);
    const Read lf = read(drawing(entities));
    const Read crlf = read(drawing(entities, "", "", true));
    ASSERT_EQ(lf.nodes.size(), crlf.nodes.size());
    for (std::size_t i = 0; i < lf.nodes.size(); ++i) {
        EXPECT_EQ(lf.nodes[i].x, crlf.nodes[i].x);
        EXPECT_EQ(lf.nodes[i].y, crlf.nodes[i].y);
        EXPECT_EQ(lf.nodes[i].pathId, crlf.nodes[i].pathId);
    }
}

TEST_F(DxfReader, MirroredEntities)
{
    // Extrusion Z of -1 before the coordinates mirrors X.
    const std::string mirrored =
        group(0, "LINE") + group(230, -1.0) + group(10, 2.0) + group(20, 1.0) + group(11, 3.0) + group(21, 1.0);
    const Read r = read(drawing(mirrored));
    ASSERT_EQ(r.nodes.size(), 2u);
    EXPECT_EQ(r.nodes[0].x, -2);
    EXPECT_EQ(r.nodes[1].x, -3);
    EXPECT_EQ(r.nodes[1].y, 1);
}

TEST_F(DxfReader, CommentFromTheFirstText)
{
    std::vector<char> blanks(1024, '\0');
    std::fill(blanks.begin(), blanks.begin() + 255, ' ');
    const Read r = read(drawing(text("Root rib") + text("Tip rib") + line(0, 0, 1, 1), "", "", true), blanks.data());
    EXPECT_EQ(std::string(blanks.data()), "Root rib\r\n");

    std::vector<char> zeros(1024, '\0');
    read(drawing(text("Root rib") + line(0, 0, 1, 1)), zeros.data());
    EXPECT_EQ(std::count(zeros.begin(), zeros.end(), '\0'), 1024);

    // A text longer than the buffer's room: 254 characters and the zero.
    std::vector<char> room(255, ' ');
    const std::string longText(400, 'x');
    read(drawing(text(longText.c_str()) + line(0, 0, 1, 1)), room.data());
    EXPECT_EQ(room[254], '\0');
    EXPECT_EQ(std::string(room.data()), std::string(254, 'x'));
}

TEST_F(DxfReader, FilesWithoutDrawing)
{
    EXPECT_EQ(read("").result, 0);
    EXPECT_EQ(read(section("HEADER", group(9, "$ACADVER") + group(1, "AC1009")) + group(0, "EOF")).result, 0);
    // A binary drawing: the sentinel, then binary groups.
    std::string binary("AutoCAD Binary DXF\r\n\x1a\0", 22);
    binary += std::string("\0SECTION\0\x02"
                          "ENTITIES\0\0LINE\0",
                          26);
    EXPECT_EQ(read(binary).result, 0);
    PathList list;
    EXPECT_EQ(ReadDxf(dir_.path("absent.dxf").c_str(), list, nullptr), FERROVEC_E_OPEN);
}

} // namespace
} // namespace ferrovec
