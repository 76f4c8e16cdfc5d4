// The organisation pass on working lists: joining, start points and sense
// of travel, nesting, cutting order and simplification, node by node.
#include "toolkit/path_nesting.hpp"
#include "toolkit/path_organisation.hpp"
#include "toolkit/path_record.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ferrovec {
namespace {

struct Node {
    double x;
    double y;
    std::int32_t pathId = 0;
    std::int32_t flag = 0;
};

void fill(PathList& list, const std::vector<Node>& nodes)
{
    for (const Node& n : nodes)
        list.append(n.x, n.y, n.pathId, n.flag);
}

// "(x,y)#id" for every node, in list order; the links both ways checked.
std::string dump(const PathList& list)
{
    std::ostringstream text;
    const PathNode* previous = nullptr;
    for (const PathNode* node = list.first(); node != nullptr; node = node->next) {
        EXPECT_EQ(node->prev, previous);
        text << "(" << node->x << "," << node->y << ")#" << node->pathId << " ";
        previous = node;
    }
    EXPECT_EQ(list.last(), previous);
    return text.str();
}

std::string organised(const std::vector<Node>& nodes)
{
    PathList list;
    fill(list, nodes);
    OrganizePaths(list);
    return dump(list);
}

// A square of side `s` from (x, y), as a closed path traced counter-clockwise
// (or clockwise), starting at its lower-left corner.
std::vector<Node> square(double x, double y, double s, std::int32_t id, bool clockwise = false)
{
    if (clockwise)
        return {{x, y, id}, {x, y + s, id}, {x + s, y + s, id}, {x + s, y, id}, {x, y, id}};
    return {{x, y, id}, {x + s, y, id}, {x + s, y + s, id}, {x, y + s, id}, {x, y, id}};
}

std::vector<Node> operator+(std::vector<Node> a, const std::vector<Node>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(OrganizePaths, ClockwiseSquareRunsCounterClockwiseFromItsGreatestX)
{
    EXPECT_EQ(organised(square(0, 0, 1, 0, true)),
              "(1,0)#0 (1,1)#0 (0,1)#0 (0,0)#0 (0,0)#0 (1,0)#0 ");
}

TEST(OrganizePaths, SinglePathsAndSingleNodes)
{
    const struct {
        const char* what;
        std::vector<Node> nodes;
        const char* expected;
    } cases[] = {
        {"one node", {{3, 4, 7}}, "(3,4)#7 "},
        {"open path ending at the greater x is reversed", {{0, 0}, {1, 5}, {2, 0}}, "(2,0)#0 (1,5)#0 (0,0)#0 "},
        {"equal x at both ends keeps its direction", {{0, 0}, {1, 5}, {0, 1}}, "(0,0)#0 (1,5)#0 (0,1)#0 "},
        {"an empty list stays empty", {}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(organised(c.nodes), c.expected) << c.what;
}

TEST(OrganizePaths, JoinsOpenPathsWhoseEndsMeet)
{
    const struct {
        const char* what;
        std::vector<Node> nodes;
        const char* expected;
    } cases[] = {
        // End to start: one path with the first path's number; of the two
        // meeting nodes the simplification keeps the later one.
        {"end meets start", {{0, 0, 1}, {1, 1, 1}, {1.00005, 1, 2}, {2, 0, 2}},
         "(2,0)#1 (1.00005,1)#1 (0,0)#1 "},
        {"end meets end: the later path is reversed", {{0, 0, 1}, {1, 1, 1}, {2, 0, 2}, {1, 1.00009, 2}},
         "(2,0)#1 (1,1.00009)#1 (0,0)#1 "},
        // Reversed, the later path's end meets the first path's start: it is
        // put in front and takes the first path's number.
        {"start meets start", {{1, 1, 1}, {2, 0, 1}, {1, 1, 2}, {0, 0, 2}}, "(2,0)#1 (1,1)#1 (0,0)#1 "},
        {"0.0001 apart is not a meeting", {{0, 0, 1}, {1, 1, 1}, {1.0001, 1, 2}, {2, 0, 2}},
         "(0,0)#1 (1,1)#1 (1.0001,1)#2 (2,0)#2 "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(organised(c.nodes), c.expected) << c.what;
}

TEST(OrganizePaths, HolesBeforeOutlinesIslandsFirst)
{
    // Outline 0..10 (id 1), hole 2..8 (id 2), island 4..6 (id 3), all traced
    // counter-clockwise; the hole must come back clockwise.
    EXPECT_EQ(organised(square(0, 0, 10, 1) + square(2, 2, 6, 2) + square(4, 4, 2, 3)),
              "(6,4)#3 (6,6)#3 (4,6)#3 (4,4)#3 (4,4)#3 (6,4)#3 "
              "(8,2)#2 (2,2)#2 (2,2)#2 (2,8)#2 (8,8)#2 (8,2)#2 "
              "(10,0)#1 (10,10)#1 (0,10)#1 (0,0)#1 (0,0)#1 (10,0)#1 ");
    // The same when read outline last, hole first, island in the middle.
    EXPECT_EQ(organised(square(2, 2, 6, 2) + square(4, 4, 2, 3) + square(0, 0, 10, 1)),
              "(6,4)#3 (6,6)#3 (4,6)#3 (4,4)#3 (4,4)#3 (6,4)#3 "
              "(8,2)#2 (2,2)#2 (2,2)#2 (2,8)#2 (8,8)#2 (8,2)#2 "
              "(10,0)#1 (10,10)#1 (0,10)#1 (0,0)#1 (0,0)#1 (10,0)#1 ");
}

TEST(OrganizePaths, ChildrenOfTheFirstChildComeBeforeItsSiblings)
{
    // A holds B1, B2, B3 in a row, B3 nearest A's lower-left corner, so that
    // the child chain, built last choice first, runs B1, B2, B3; C1 lies
    // inside B1. The walk goes down through B1 first: C1, B3, B2, B1, A.
    const auto nodes = square(0, 0, 40, 1) + square(26, 2, 10, 2) + square(14, 2, 10, 3)
        + square(2, 2, 10, 4) + square(28, 4, 2, 5);
    std::string ids;
    PathList list;
    fill(list, nodes);
    OrganizePaths(list);
    for (const PathNode* node = list.first(); node != nullptr; node = node->next)
        if (node->prev == nullptr || node->prev->pathId != node->pathId)
            ids += std::to_string(node->pathId);
    EXPECT_EQ(ids, "54321");
}

TEST(OrganizePaths, SeparateShapesFromTheLowerLeftNearestNext)
{
    // Three squares of one size: the one at the drawing's lower-left corner
    // first, then the one whose like corner is nearest, then the last.
    const auto nodes = square(20, 0, 1, 1) + square(0, 0, 1, 2) + square(5, 5, 1, 3);
    std::string ids;
    PathList list;
    fill(list, nodes);
    OrganizePaths(list);
    for (const PathNode* node = list.first(); node != nullptr; node = node->next)
        if (node->prev == nullptr || node->prev->pathId != node->pathId)
            ids += std::to_string(node->pathId);
    EXPECT_EQ(ids, "231");
}

TEST(OrganizePaths, OnePointPathsMakeANearestNeighbourTour)
{
    // Drill holes: the point nearest the lower-left corner first, then each
    // time the nearest; a point 0.00005 from an earlier one is joined to it
    // and dropped as a repeat.
    EXPECT_EQ(organised({{10, 10, 1}, {0, 1, 2}, {10, 0, 3}, {1, 0, 4}, {0, 1.00005, 5}}),
              "(0,1)#2 (1,0)#4 (10,0)#3 (10,10)#1 ");
}

TEST(OrganizePaths, EqualAreasKeepTheirOrder)
{
    // Two equal squares side by side at the same distance from the corner
    // of the drawing (it lies between them): the first read comes first.
    const auto nodes = square(-2, 0, 1, 1) + square(1, 0, 1, 2);
    std::string ids;
    PathList list;
    fill(list, nodes + std::vector<Node>{});
    OrganizePaths(list);
    for (const PathNode* node = list.first(); node != nullptr; node = node->next)
        if (node->prev == nullptr || node->prev->pathId != node->pathId)
            ids += std::to_string(node->pathId);
    EXPECT_EQ(ids, "12");
}

struct Built {
    PathList list;
    PathRecord path;
};

void build(Built& b, const std::vector<Node>& nodes)
{
    fill(b.list, nodes);
    b.path.first = b.list.release();
    PathNode* node = b.path.first;
    while (node != nullptr && node->next != nullptr)
        node = node->next;
    b.path.last = node;
}

std::string dumpPath(const PathRecord& path)
{
    std::ostringstream text;
    for (const PathNode* node = path.first; node != nullptr; node = node->next)
        text << "(" << node->x << "," << node->y << ")" << (node->flag == 4 ? "s" : "") << " ";
    return text.str();
}

void release(PathRecord& path)
{
    for (PathNode* node = path.first; node != nullptr;) {
        PathNode* following = node->next;
        delete node;
        node = following;
    }
}

TEST(SimplifyPath, DropsWhatAddsNothingKeepsSynchronisationPoints)
{
    const struct {
        const char* what;
        std::vector<Node> nodes;
        const char* expected;
    } cases[] = {
        {"0.00005 off the line: dropped", {{0, 0}, {0.5, 0.00005}, {1, 0}}, "(0,0) (1,0) "},
        {"0.001 off the line: kept", {{0, 0}, {0.5, 0.001}, {1, 0}}, "(0,0) (0.5,0.001) (1,0) "},
        {"a straight run collapses to its ends", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}},
         "(0,0) (3,0) (3,1) "},
        {"a synchronisation point stays on a straight run", {{0, 0}, {1, 0, 0, 4}, {2, 0}},
         "(0,0) (1,0)s (2,0) "},
        {"two nodes closer than the tolerance: one", {{0, 0}, {0.00005, 0}}, "(0,0) "},
        {"two close nodes, the second a synchronisation point: both", {{0, 0}, {0.00005, 0, 0, 4}},
         "(0,0) (5e-05,0)s "},
        {"a repeat of the anchor is dropped", {{0, 0}, {0, 0}, {0, 0.00001}, {1, 1}}, "(0,0) (1,1) "},
    };
    for (const auto& c : cases) {
        Built b;
        build(b, c.nodes);
        SimplifyPath(b.path, kJoinTolerance);
        EXPECT_EQ(dumpPath(b.path), c.expected) << c.what;
        release(b.path);
    }
}

TEST(MeasurePath, BoxAreaAndClosedMark)
{
    Built b;
    build(b, {{0, 0}, {2, 0}, {2, 1}, {0, 1.0009}});
    MeasurePath(b.path);
    EXPECT_EQ(b.path.closed, 0); // the ends 1.0009 apart in y
    release(b.path);

    Built c;
    build(c, {{0, 0}, {2, 0}, {2, 1}, {0.0009, 0.0009}});
    MeasurePath(c.path);
    EXPECT_EQ(c.path.closed, 1);
    EXPECT_DOUBLE_EQ(c.path.shoelaceSum, 2.0009); // counter-clockwise, no closing term
    EXPECT_EQ(c.path.minX, 0);
    EXPECT_EQ(c.path.maxX, 2);
    EXPECT_EQ(c.path.maxY, 1);
    release(c.path);

    // An open path's sum takes in the closing edge.
    Built d;
    build(d, {{0, 0}, {0, 1}, {1, 1}});
    MeasurePath(d.path);
    EXPECT_EQ(d.path.closed, 0);
    EXPECT_DOUBLE_EQ(d.path.shoelaceSum, -1.0);
    release(d.path);
}

TEST(OrganizePaths, CoordinatesThatAreNoNumbersStillGiveEveryNode)
{
    const double nan = std::nan("");
    PathList list;
    fill(list, {{nan, 0, 1}, {1, nan, 1}, {0, 0, 2}, {1, 1, 2}, {5, 5, 3}, {nan, nan, 4}});
    OrganizePaths(list);
    int count = 0;
    for (const PathNode* node = list.first(); node != nullptr; node = node->next)
        ++count;
    EXPECT_EQ(count, 6);
}

} // namespace
} // namespace ferrovec
