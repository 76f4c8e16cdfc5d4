// The organisation pass on working lists: joining, start points and sense
// of travel, nesting, cutting order and simplification, node by node.
#include "toolkit/path_organisation.hpp"

#include "toolkit/path_nesting.hpp"
#include "toolkit/path_record.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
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

// The path numbers in the order the paths come back.
std::string pathOrder(const std::vector<Node>& nodes)
{
    PathList list;
    fill(list, nodes);
    OrganizePaths(list);
    std::string ids;
    for (const PathNode* node = list.first(); node != nullptr; node = node->next)
        if (node->prev == nullptr || node->prev->pathId != node->pathId)
            ids += std::to_string(node->pathId);
    return ids;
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
    EXPECT_EQ(organised(square(0, 0, 1, 0, true)), "(1,0)#0 (1,1)#0 (0,1)#0 (0,0)#0 (0,0)#0 (1,0)#0 ");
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
        {"end meets start", {{0, 0, 1}, {1, 1, 1}, {1.00005, 1, 2}, {2, 0, 2}}, "(2,0)#1 (1.00005,1)#1 (0,0)#1 "},
        {"end meets end: the later path is reversed",
         {{0, 0, 1}, {1, 1, 1}, {2, 0, 2}, {1, 1.00009, 2}},
         "(2,0)#1 (1,1.00009)#1 (0,0)#1 "},
        // Reversed, the later path's end meets the first path's start: it is
        // put in front and takes the first path's number.
        {"start meets start", {{1, 1, 1}, {2, 0, 1}, {1, 1, 2}, {0, 0, 2}}, "(2,0)#1 (1,1)#1 (0,0)#1 "},
        {"0.0001 apart is not a meeting",
         {{0, 0, 1}, {1, 1, 1}, {1.0001, 1, 2}, {2, 0, 2}},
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
    const auto nodes =
        square(0, 0, 40, 1) + square(26, 2, 10, 2) + square(14, 2, 10, 3) + square(2, 2, 10, 4) + square(28, 4, 2, 5);
    EXPECT_EQ(pathOrder(nodes), "54321");
}

TEST(OrganizePaths, SeparateShapesFromTheLowerLeftNearestNext)
{
    // Three squares of one size: the one at the drawing's lower-left corner
    // first, then the one whose like corner is nearest, then the last.
    const auto nodes = square(20, 0, 1, 1) + square(0, 0, 1, 2) + square(5, 5, 1, 3);
    EXPECT_EQ(pathOrder(nodes), "231");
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
    EXPECT_EQ(pathOrder(nodes), "12");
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
        {"a straight run collapses to its ends", {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}}, "(0,0) (3,0) (3,1) "},
        {"a synchronisation point stays on a straight run", {{0, 0}, {1, 0, 0, 4}, {2, 0}}, "(0,0) (1,0)s (2,0) "},
        {"two nodes closer than the tolerance: one", {{0, 0}, {0.00005, 0}}, "(0,0) "},
        {"two close nodes, the second a synchronisation point: both",
         {{0, 0}, {0.00005, 0, 0, 4}},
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

TEST(OrganizePaths, APathStartedElsewhereIsBoxedFromItsNewFirstPoint)
{
    // Path 1 is closed, with a point whose y is no number; started again at
    // its greatest x, that point comes first and the box of path 1 has no
    // height (min and max skip nothing now). A box kept from before the new
    // start, 5 by 1 from (10, 10), gives the two paths the other order.
    const double nan = std::nan("");
    const auto nodes = std::vector<Node>{{10, 10, 1}, {11, 10, 1}, {15, nan, 1}, {11, 11, 1}, {10, 10, 1}}
        + square(10.35, 10.45, 0.1, 2);
    EXPECT_EQ(organised(nodes),
              "(10.45,10.45)#2 (10.45,10.55)#2 (10.35,10.55)#2 (10.35,10.45)#2 (10.35,10.45)#2 (10.45,10.45)#2 "
              "(15,nan)#1 (11,11)#1 (10,10)#1 (10,10)#1 (11,10)#1 (15,nan)#1 ");
}

} // namespace
} // namespace ferrovec

namespace ferrovec {
namespace {

// The join and the nesting as plain scans of the chain, path after path:
// the references for the library's grid searches, which must find the very
// same paths.
bool meetsRef(const PathNode* a, const PathNode* b)
{
    return std::fabs(a->x - b->x) < kJoinTolerance && std::fabs(a->y - b->y) < kJoinTolerance;
}

void joinByScan(PathRecord* first)
{
    for (PathRecord* p = first; p != nullptr; p = p->next) {
        PathRecord* q = p->next;
        while (q != nullptr) {
            const std::int32_t id = p->first->pathId;
            if (meetsRef(p->last, q->first)) {
                for (PathNode* n = q->first; n != nullptr; n = n->next)
                    n->pathId = id;
                p->last->next = q->first;
                q->first->prev = p->last;
                p->last = q->last;
            } else if (meetsRef(p->first, q->last)) {
                for (PathNode* n = q->first; n != nullptr; n = n->next)
                    n->pathId = id;
                q->last->next = p->first;
                p->first->prev = q->last;
                p->first = q->first;
            } else if (meetsRef(p->last, q->last) || meetsRef(p->first, q->first)) {
                ReversePath(*q);
                continue;
            } else {
                q = q->next;
                continue;
            }
            q->first = q->last = nullptr;
            UnlinkPath(*q);
            q = p->next;
        }
    }
}

// Random short paths on a coarse lattice, so that many ends meet, some
// within the tolerance and some just outside it; the lattice's points lie
// `spacing` apart from `origin` on both axes.
struct Chain {
    PathList list;
    std::vector<PathRecord> records;
    PathRecord* first = nullptr;

    explicit Chain(unsigned seed, int paths, double origin = 0.0, double spacing = 1.0)
    {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> lattice(0, 6);
        std::uniform_int_distribution<int> jitter(-3, 3);
        std::uniform_int_distribution<int> length(1, 4);
        records.reserve(static_cast<std::size_t>(paths));
        for (int id = 0; id < paths; ++id) {
            PathRecord& r = records.emplace_back();
            const int nodes = length(random);
            for (int k = 0; k < nodes; ++k) {
                const double x = origin + lattice(random) * spacing + jitter(random) * 0.00004;
                list.append(x, origin + lattice(random) * spacing + jitter(random) * 0.00004, id);
                if (r.first == nullptr)
                    r.first = list.last();
                r.last = list.last();
            }
        }
        // Cut the list into the records' own chains.
        list.release();
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].first->prev = nullptr;
            records[i].last->next = nullptr;
            records[i].prev = i > 0 ? &records[i - 1] : nullptr;
            records[i].next = i + 1 < records.size() ? &records[i + 1] : nullptr;
        }
        first = &records.front();
    }
    Chain(const Chain&) = delete;
    ~Chain()
    {
        for (PathRecord& r : records)
            release(r);
    }

    std::string text() const
    {
        std::ostringstream out;
        for (const PathRecord* p = first; p != nullptr; p = p->next)
            out << dumpPath(*p) << "#" << p->first->pathId << " | ";
        return out.str();
    }
};

TEST(JoinPaths, FindsTheSamePathsAsAScanOfTheChain)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Chain grid(seed, 60), scan(seed, 60);
        JoinPaths(grid.first);
        joinByScan(scan.first);
        ASSERT_EQ(grid.text(), scan.text()) << "seed " << seed;
    }
}

TEST(JoinPaths, FindsTheSamePathsAsAScanOfTheChainFarAndWideApart)
{
    // The ends' grid cells below zero, and spread over fewer, just as many
    // (32 bits on each axis) or more than 64 bits of cell numbers together.
    const struct {
        double origin;
        double spacing;
    } layouts[] = {{-5, 1}, {-1.0e4, 16000}, {-1.0e5, 1.4e5}, {3.0e5, 2.0e5}, {3.0e5, 1.0e12}, {-2.0e15, 1.0e14}};
    for (const auto& layout : layouts)
        for (unsigned seed = 1; seed <= 60; ++seed) {
            Chain grid(seed, 60, layout.origin, layout.spacing), scan(seed, 60, layout.origin, layout.spacing);
            JoinPaths(grid.first);
            joinByScan(scan.first);
            ASSERT_EQ(grid.text(), scan.text()) << "seed " << seed << ", spacing " << layout.spacing;
        }
}

// Even-odd test and the enclosing scan as written out plainly.
bool insideRef(double px, double py, const PathRecord& s)
{
    bool inside = false;
    const PathNode* a = s.last;
    for (const PathNode* c = s.first; c != nullptr; a = c, c = c->next)
        if ((c->y <= py && py < a->y) || (a->y <= py && py < c->y))
            if (c->x + (py - c->y) * (a->x - c->x) / (a->y - c->y) > px)
                inside = !inside;
    return inside;
}

void nestByScan(PathRecord** chain)
{
    PathRecord* r = *chain;
    while (r != nullptr && r->next != nullptr) {
        PathRecord* following = r->next;
        for (PathRecord* s = r->next; s != nullptr; s = s->next) {
            if (s->first == s->last || s->minX > r->minX || r->maxX > s->maxX || s->minY > r->minY || r->maxY > s->maxY
                || !insideRef(r->first->x, r->first->y, *s))
                continue;
            NestInto(chain, *r, *s);
            break;
        }
        r = following;
    }
}

std::string tree(const PathRecord* p)
{
    std::string out;
    for (; p != nullptr; p = p->next) {
        out += std::to_string(p->first->pathId);
        if (p->child != nullptr)
            out += "(" + tree(p->child) + ")";
        out += " ";
    }
    return out;
}

struct Shapes {
    std::vector<PathRecord> records;
    PathRecord* first = nullptr;

    explicit Shapes(const std::vector<std::vector<Node>>& shapes)
    {
        records.reserve(shapes.size());
        for (const auto& shape : shapes) {
            PathRecord& r = records.emplace_back();
            for (const Node& n : shape) {
                auto* node = new PathNode{n.x, n.y, n.pathId, 0, nullptr, r.last};
                if (r.last != nullptr)
                    r.last->next = node;
                else
                    r.first = node;
                r.last = node;
            }
            MeasurePath(r);
        }
        // The area order the nesting expects.
        std::stable_sort(records.begin(), records.end(), [](const PathRecord& a, const PathRecord& b) {
            return (a.maxX - a.minX) * (a.maxY - a.minY) < (b.maxX - b.minX) * (b.maxY - b.minY);
        });
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].prev = i > 0 ? &records[i - 1] : nullptr;
            records[i].next = i + 1 < records.size() ? &records[i + 1] : nullptr;
        }
        first = &records.front();
    }
    Shapes(const Shapes&) = delete;
    ~Shapes()
    {
        for (PathRecord& r : records)
            release(r);
    }
};

TEST(NestPaths, FindsTheSameEnclosingPathsAsAScanOfTheChain)
{
    // Squares and triangles of many sizes and places, some sharing edges,
    // so that boxes hold boxes without the shapes holding each other.
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::mt19937 random(seed);
        std::uniform_int_distribution<int> corner(0, 40), side(1, 25);
        std::vector<std::vector<Node>> shapes;
        for (int id = 0; id < 120; ++id) {
            const double x = corner(random), y = corner(random), s = side(random);
            if (id % 3 == 0)
                shapes.push_back({{x + s, y, id}, {x, y + s, id}, {x, y, id}, {x + s, y, id}});
            else
                shapes.push_back(square(x, y, s, id, id % 2 == 0));
        }
        shapes.push_back({{7, 7, 500}});           // a single node encloses nothing
        shapes.push_back(square(-5, -5, 80, 501)); // a frame around all, over many cells
        shapes.push_back(square(-2, -2, 20, 502));
        Shapes grid(shapes), scan(shapes);
        NestPaths(&grid.first);
        nestByScan(&scan.first);
        ASSERT_EQ(tree(grid.first), tree(scan.first)) << "seed " << seed;
    }
}

} // namespace
} // namespace ferrovec
