// The offset engine on working paths: parallel curves with corner arcs,
// synchronisation points, self-crossings and the filters of one pass.
#include "toolkit/path_offset.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace ferrovec {
namespace {

struct P {
    double x;
    double y;
    std::int32_t flag = 0;
};

// A measured source path of its own in `store`, numbered 1.
PathRecord& source(PathStore& store, const std::vector<P>& points)
{
    PathRecord& path = store.make();
    for (const P& p : points)
        appendNode(path, p.x, p.y, 1, p.flag);
    MeasurePath(path);
    return path;
}

void chain(PathRecord& a, PathRecord& b)
{
    a.next = &b;
    b.prev = &a;
}

std::vector<P> nodesOf(const PathRecord& path)
{
    std::vector<P> out;
    for (const PathNode* n = path.first; n != nullptr; n = n->next)
        out.push_back({n->x, n->y, n->flag});
    return out;
}

int pieces(const PathRecord* first)
{
    int n = 0;
    for (; first != nullptr; first = first->next)
        ++n;
    return n;
}

bool at(const P& p, double x, double y) { return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9; }

const std::vector<P> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const std::vector<P> kClockwiseSquare = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};

TEST(OffsetPath, OutwardSquareHasAnArcOfTwelvePointsAtEachCorner)
{
    PathStore store;
    const PathRecord& square = source(store, kSquare);
    PathRecord& out = store.make();
    OffsetPath(square, out, 1.0, 0.01, 7);
    const std::vector<P> n = nodesOf(out);
    ASSERT_EQ(n.size(), 57u);
    EXPECT_TRUE(at(n[0], 0, -1));
    EXPECT_TRUE(at(n[1], 10, -1)); // end of the incoming segment
    EXPECT_TRUE(at(n[14], 11, 0)); // 12 arc points later, the outgoing start
    EXPECT_TRUE(at(n[56], 0, -1));
    for (std::size_t i = 2; i < 14; ++i)
        EXPECT_NEAR(std::hypot(n[i].x - 10, n[i].y), 1.0, 1e-12) << i;
    for (const PathNode* node = out.first; node != nullptr; node = node->next)
        EXPECT_EQ(node->pathId, 7);
}

TEST(OffsetPath, InwardSquareMeetsAtItsCornersAndClosesOnItsFirstNode)
{
    PathStore store;
    PathRecord& out = store.make();
    OffsetPath(source(store, kSquare), out, -1.0, 0.01, 1);
    const std::vector<P> n = nodesOf(out);
    ASSERT_EQ(n.size(), 5u);
    EXPECT_TRUE(at(n[0], 1, 1) && at(n[1], 9, 1) && at(n[2], 9, 9) && at(n[3], 1, 9) && at(n[4], 1, 1));
}

TEST(OffsetPath, DegeneratePaths)
{
    PathStore store;
    PathRecord& one = store.make();
    OffsetPath(source(store, {{3, 4}, {3.005, 4.005}, {3.001, 4}}), one, 2.0, 0.01, 1);
    ASSERT_EQ(nodesOf(one).size(), 1u); // every node within the tolerance: not offset
    EXPECT_TRUE(at(nodesOf(one)[0], 3, 4));

    PathRecord& two = store.make();
    OffsetPath(source(store, {{0, 0}, {10, 0}, {10.005, 0.005}}), two, 1.0, 0.01, 1);
    const std::vector<P> n = nodesOf(two);
    ASSERT_EQ(n.size(), 2u); // two vertices: one shifted segment
    EXPECT_TRUE(at(n[0], 0, -1));
    EXPECT_TRUE(at(n[1], 10.005, -1));

    // Closed, and still two vertices at a wide tolerance: no closing join.
    PathRecord& closed = store.make();
    const PathRecord& there = source(store, {{0, 0}, {10, 0}, {5, 0}, {0.0005, 0}});
    ASSERT_EQ(there.closed, 1);
    OffsetPath(there, closed, 1.0, 6.0, 1);
    const std::vector<P> c = nodesOf(closed);
    ASSERT_EQ(c.size(), 2u);
    EXPECT_TRUE(at(c[0], 0, -1));
    EXPECT_TRUE(at(c[1], 0.0005, -1));
}

TEST(OffsetPath, OpenPathIsOffsetOnOneSideWithoutCaps)
{
    PathStore store;
    PathRecord& out = store.make();
    OffsetPath(source(store, {{0, 0}, {10, 0}, {10, 10}}), out, 1.0, 0.01, 1);
    const std::vector<P> n = nodesOf(out);
    ASSERT_EQ(n.size(), 16u);
    EXPECT_TRUE(at(n.front(), 0, -1));
    EXPECT_TRUE(at(n.back(), 11, 10));
}

TEST(OffsetPass, SynchronisationPointGetsOneNodeOfItsOwn)
{
    const std::vector<P> marked = {{0, 0}, {5, 0, 4}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    PathStore store;
    PathRecord* out = OffsetPass(store, &source(store, marked), 1.0, 0.01, 1);
    ASSERT_EQ(pieces(out), 1);
    std::vector<P> n = nodesOf(*out);
    ASSERT_EQ(n.size(), 58u);
    int flagged = 0;
    for (const P& p : n)
        flagged += p.flag == 4 ? 1 : 0;
    EXPECT_EQ(flagged, 1);
    EXPECT_TRUE(at(n[1], 5, -1) && n[1].flag == 4);

    out = OffsetPass(store, &source(store, marked), -1.0, 0.01, 1);
    ASSERT_EQ(pieces(out), 1);
    n = nodesOf(*out);
    ASSERT_EQ(n.size(), 6u);
    EXPECT_TRUE(at(n[0], 1, 1) && at(n[1], 5, 1) && at(n[2], 9, 1) && at(n[3], 9, 9) && at(n[4], 1, 9)
                && at(n[5], 1, 1));
    EXPECT_EQ(n[1].flag, 4);
    EXPECT_EQ(n[0].flag + n[2].flag + n[3].flag + n[4].flag + n[5].flag, 0);

    // On a corner, the straight segment from its node cuts the corner.
    const std::vector<P> corner = {{0, 0}, {10, 0, 4}, {10, 10}, {0, 10}, {0, 0}};
    EXPECT_EQ(OffsetPass(store, &source(store, corner), 1.0, 0.01, 1), nullptr);
    EXPECT_EQ(OffsetPass(store, &source(store, corner), -1.0, 0.01, 1), nullptr);
}

TEST(RemoveOffsetLoops, FigureEightBecomesThreeNumberedPieces)
{
    PathStore store;
    PathRecord& eight = store.make();
    for (const P& p : std::vector<P>{{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}})
        appendNode(eight, p.x, p.y, 5, 0);
    RemoveOffsetLoops(store, eight);
    ASSERT_EQ(pieces(&eight), 3);
    const PathRecord& loop = *eight.next;
    const PathRecord& tail = *loop.next;
    EXPECT_EQ(eight.first->pathId, 5);
    EXPECT_EQ(eight.last->pathId, 5);
    EXPECT_EQ(loop.first->pathId, 6);
    EXPECT_EQ(tail.first->pathId, 7);
    EXPECT_EQ(eight.last->next, nullptr);
    EXPECT_EQ(loop.first->prev, nullptr);
    const std::vector<P> l = nodesOf(loop);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_TRUE(at(l.front(), 5, 5) && at(l.back(), 5, 5));
    EXPECT_EQ(loop.minX, 5);
    EXPECT_EQ(loop.maxX, 10);
    EXPECT_EQ(loop.minY, 0);
    EXPECT_EQ(loop.maxY, 10);
    EXPECT_EQ(nodesOf(tail).size(), 3u);
    for (const PathNode* n = tail.first; n != nullptr; n = n->next)
        EXPECT_EQ(n->pathId, 7);
}

// A curve that crosses itself nowhere stays one piece: every node gets the
// first node's number, whatever it had, and the piece gets the box of its
// nodes (a spiral of many monotone runs, a zigzag, a box with an edge at
// zero).
TEST(RemoveOffsetLoops, CurveWithoutCrossingsIsOneNumberedPiece)
{
    struct Case {
        const char* name;
        std::vector<P> points;
        double minX, minY, maxX, maxY;
    };
    std::vector<P> spiral;
    for (int i = 0; i <= 300; ++i) {
        const double t = 0.05 * i;
        spiral.push_back({(1 + t) * std::cos(t), (1 + t) * std::sin(t)});
    }
    double x0 = spiral[0].x, y0 = spiral[0].y, x1 = x0, y1 = y0;
    for (const P& p : spiral) {
        x0 = std::fmin(x0, p.x), y0 = std::fmin(y0, p.y), x1 = std::fmax(x1, p.x), y1 = std::fmax(y1, p.y);
    }
    const std::vector<Case> cases = {
        {"spiral", spiral, x0, y0, x1, y1},
        {"zigzag", {{1, 1}, {2, 3}, {3, 1.5}, {4, 3.5}, {5, 2}, {6, 4}}, 1, 1, 6, 4},
        {"an edge at zero", {{0, -1}, {1, 0}, {3, 1}, {4, 5}}, 0, -1, 4, 5},
    };
    for (const Case& c : cases) {
        PathStore store;
        PathRecord& path = store.make();
        std::int32_t id = 7;
        for (const P& p : c.points)
            appendNode(path, p.x, p.y, id++ % 3 == 0 ? 9 : 7, 0);
        RemoveOffsetLoops(store, path);
        ASSERT_EQ(pieces(&path), 1) << c.name;
        for (const PathNode* n = path.first; n != nullptr; n = n->next)
            ASSERT_EQ(n->pathId, 7) << c.name;
        EXPECT_EQ(path.minX, c.minX) << c.name;
        EXPECT_EQ(path.minY, c.minY) << c.name;
        EXPECT_EQ(path.maxX, c.maxX) << c.name;
        EXPECT_EQ(path.maxY, c.maxY) << c.name;
    }
}

// The curve p - t - q crosses the short level segment (4.9, 0)-(5.1, 0)
// within a millionth of p - t from its node t, which lies 0.00001 above it;
// t - q has been split by the first segment just below t, so the part of
// t - q from t lies wholly above the level segment's box. t still counts as
// a crossing of its own: a node on the level segment and the end of a piece.
TEST(RemoveOffsetLoops, ANodeJustOffASegmentSplitsItAlsoWhereItsOwnSegmentWasSplit)
{
    PathStore store;
    PathRecord& path = store.make();
    for (const P& p : std::vector<P>{{6, 5e-6},
                                     {4, 5e-6},
                                     {3, 5e-6},
                                     {3, 0},
                                     {4.8, 0},
                                     {4.9, 0},
                                     {5.1, 0},
                                     {5.1, -0.1},
                                     {4, -100},
                                     {5, 1e-5},
                                     {4.95, -1}})
        appendNode(path, p.x, p.y, 1, 0);
    RemoveOffsetLoops(store, path);
    std::vector<P> ends;
    for (const PathRecord* piece = &path; piece != nullptr; piece = piece->next)
        ends.push_back({piece->last->x, piece->last->y});
    const double split = 5 - 0.05 * 5e-6 / (1 + 1e-5); // t - q across the first segment
    ASSERT_EQ(ends.size(), 5u);
    EXPECT_TRUE(at(ends[0], split, 5e-6));
    EXPECT_TRUE(at(ends[1], 5, 1e-5)) << ends[1].x << " " << ends[1].y;
    EXPECT_TRUE(at(ends[2], 5, 1e-5));
    EXPECT_TRUE(at(ends[3], split, 5e-6));
    EXPECT_TRUE(at(ends[4], 4.95, -1));
}

TEST(SegmentsCross, EndsAndNearEndsDoNotCount)
{
    double x = 0, y = 0;
    EXPECT_TRUE(SegmentsCross(0, 0, 10, 10, 0, 10, 10, 0, x, y));
    EXPECT_DOUBLE_EQ(x, 5);
    EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 10, 0, 10, 10, x, y));              // meet at an end
    EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 5, 0, 5, 10, x, y));                // touch at an end
    EXPECT_FALSE(SegmentsCross(0, 0, 1, 0, 0.0000005, -1, 0.0000005, 1, x, y)); // within a millionth
    EXPECT_FALSE(SegmentsCross(0, 0, 10, 0, 2, 0, 8, 0, x, y));                 // collinear
}

TEST(OffsetPass, InwardOffsetKeepsOnePieceUntilTheSquareIsUsedUp)
{
    for (const double a : {1.0, 2.0, 3.0, 4.0, 5.0}) {
        PathStore store;
        const PathRecord* out = OffsetPass(store, &source(store, kClockwiseSquare), a, 0.01, 1);
        ASSERT_EQ(pieces(out), 1) << a;
        if (a == 5.0) {
            const std::vector<P> n = nodesOf(*out);
            ASSERT_EQ(n.size(), 5u);
            for (const P& p : n)
                EXPECT_TRUE(at(p, 5, 5));
        }
    }
    for (const double a : {5.5, 6.0}) {
        PathStore store;
        EXPECT_EQ(OffsetPass(store, &source(store, kClockwiseSquare), a, 0.01, 1), nullptr) << a;
    }
}

TEST(OffsetPass, OutlineAndIslandJoinIntoOnePiece)
{
    PathStore store;
    PathRecord& outline = source(store, {{0, 0}, {0, 30}, {30, 30}, {30, 0}, {0, 0}});
    PathRecord& island = source(store, {{12, 12}, {18, 12}, {18, 18}, {12, 18}, {12, 12}});
    chain(outline, island);
    const PathRecord* out = OffsetPass(store, &outline, 1.0, 0.01, 1);
    ASSERT_EQ(pieces(out), 1);
    const std::vector<P> n = nodesOf(*out);
    ASSERT_EQ(n.size(), 62u);
    EXPECT_TRUE(at(n[0], 1, 1) && at(n[1], 1, 29) && at(n[2], 29, 29) && at(n[3], 29, 1) && at(n[4], 1, 1));
    EXPECT_TRUE(at(n[5], 12, 11) && at(n[61], 12, 11));
}

TEST(OffsetPass, OpenPathNeverVanishes)
{
    for (const double a : {1.0, -1.0, 50.0, -500.0}) {
        PathStore store;
        const PathRecord* out = OffsetPass(store, &source(store, {{0, 0}, {10, 0}, {10, 10}}), a, 0.01, 1);
        ASSERT_EQ(pieces(out), 1) << a;
    }
}

} // namespace
} // namespace ferrovec

namespace ferrovec {
namespace {

TEST(OffsetPath, ArcsOfAHugeDistanceStayBounded)
{
    PathStore store;
    PathRecord& out = store.make();
    OffsetPath(source(store, kSquare), out, 1.0e7, 0.01, 1);
    const std::size_t nodes = nodesOf(out).size();
    EXPECT_EQ(nodes, 1u + 4u * (4096u + 2u)); // 4,096 arc points at each corner, no more
}

} // namespace
} // namespace ferrovec

#include "toolkit/box_grid.hpp"

#include <algorithm>
#include <random>

namespace ferrovec {
namespace {

// The crossing search as a plain double loop over every pair of segments,
// the reference for the library's search through its grid.
std::vector<P> crossingsByEveryPair(const std::vector<P>& chain)
{
    PathStore store;
    PathRecord& path = store.make();
    for (const P& p : chain)
        appendNode(path, p.x, p.y, 1, 0);
    for (PathNode* s = path.first; s->next != nullptr && s->next->next != nullptr; s = s->next) {
        for (PathNode* t = s->next->next; t->next != nullptr;) {
            double x = 0, y = 0;
            if (!SegmentsCross(s->x, s->y, s->next->x, s->next->y, t->x, t->y, t->next->x, t->next->y, x, y)) {
                t = t->next;
                continue;
            }
            PathNode* following = t->next;
            for (PathNode* at : {s, t}) {
                auto* added = new PathNode{x, y, -1, 0, at->next, at};
                at->next->prev = added;
                at->next = added;
            }
            t = following;
        }
    }
    std::vector<P> out;
    for (const PathNode* n = path.first; n != nullptr; n = n->next)
        out.push_back({n->x, n->y, n->pathId < 0 ? 1 : 0});
    return out;
}

TEST(RemoveOffsetLoops, FindsTheCrossingsEveryPairWouldFind)
{
    std::mt19937 random(2024);
    std::uniform_real_distribution<double> step(-3.0, 3.0);
    for (int round = 0; round < 40; ++round) {
        // A random walk that crosses itself many times, some steps along
        // the axes and some back over earlier ones.
        std::vector<P> chain = {{0, 0}};
        for (int i = 0; i < 150; ++i) {
            P next{chain.back().x + step(random), chain.back().y + step(random)};
            if (i % 7 == 3)
                next.y = chain.back().y;
            if (i % 11 == 5)
                next = chain[chain.size() / 2];
            chain.push_back(next);
        }
        const std::vector<P> want = crossingsByEveryPair(chain);

        PathStore store;
        PathRecord& path = store.make();
        for (const P& p : chain)
            appendNode(path, p.x, p.y, 1, 0);
        RemoveOffsetLoops(store, path);
        std::vector<P> got;
        int count = 0;
        for (const PathRecord* piece = &path; piece != nullptr; piece = piece->next, ++count) {
            const PathNode* n = piece->first;
            if (piece != &path)
                n = n->next; // the copy that starts each further piece
            for (; n != nullptr; n = n->next)
                got.push_back({n->x, n->y, n->next == nullptr && piece->next != nullptr ? 1 : 0});
        }
        ASSERT_EQ(got.size(), want.size()) << round;
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(got[i].x, want[i].x) << round << " node " << i;
            ASSERT_EQ(got[i].y, want[i].y) << round << " node " << i;
            ASSERT_EQ(got[i].flag, want[i].flag) << round << " node " << i; // crossing nodes end pieces
        }
        EXPECT_GT(count, 10) << "the walk should cross itself";
    }
}

TEST(BoxGrid, GivesEverySegmentWhoseBoxMeetsTheQuestion)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coordinate(-50.0, 50.0);
    std::uniform_real_distribution<double> step(-4.0, 4.0);
    // A random walk with a few jumps across the whole drawing, a flat one
    // (every y 0) and one that stays on one point.
    for (const int kind : {0, 1, 2}) {
        PathList list;
        list.append(0, 0, 1);
        for (int i = 0; i < 400; ++i) {
            const bool jump = i % 50 == 0;
            double x = jump ? coordinate(random) : list.last()->x + step(random);
            double y = jump ? coordinate(random) : list.last()->y + step(random);
            if (kind == 1)
                y = 0;
            if (kind == 2)
                x = y = 3;
            list.append(x, y, 1);
        }
        const std::vector<PathNode*> nodes = chainNodes(list.first());
        BoxGrid grid(segmentBoxes(nodes));
        std::vector<std::size_t> got;
        for (int question = 0; question < 300; ++question) {
            const double x0 = coordinate(random), y0 = kind == 0 ? coordinate(random) : -step(random) - 1;
            const double x1 = x0 + std::fabs(step(random)), y1 = y0 + std::fabs(step(random));
            const std::size_t from = static_cast<std::size_t>(question);
            grid.candidates(x0, y0, x1, y1, from, got);
            ASSERT_TRUE(std::is_sorted(got.begin(), got.end()));
            for (std::size_t i = from; i + 1 < nodes.size(); ++i) {
                const PathNode* a = nodes[i];
                const PathNode* b = nodes[i + 1];
                const bool meets = std::fmin(a->x, b->x) <= x1 && x0 <= std::fmax(a->x, b->x)
                    && std::fmin(a->y, b->y) <= y1 && y0 <= std::fmax(a->y, b->y);
                if (meets) {
                    EXPECT_TRUE(std::binary_search(got.begin(), got.end(), i)) << kind << " misses " << i;
                }
            }
            for (const std::size_t i : got)
                EXPECT_GE(i, from);
        }
    }
}

} // namespace
} // namespace ferrovec

namespace ferrovec {
namespace {

TEST(OffsetPath, RepeatedNodesMakeNoSegmentEvenWithoutTolerance)
{
    PathStore store;
    PathRecord& out = store.make();
    OffsetPath(source(store, {{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 10}, {0, 0}}), out, -1.0, 0.0, 1);
    const std::vector<P> n = nodesOf(out);
    ASSERT_EQ(n.size(), 5u);
    EXPECT_TRUE(at(n[0], 1, 1) && at(n[1], 9, 1) && at(n[2], 9, 9) && at(n[3], 1, 9) && at(n[4], 1, 1));
}

} // namespace
} // namespace ferrovec

namespace ferrovec {
namespace {

// The clearance of a source from a piece as a plain double loop, the
// reference for the library's search through its grids.
// With `lastNodeToo`, the last node of `source` counts as well.
bool sourceNodeNearByEveryPair(const PathRecord& source, const PathRecord& piece, double limit,
                               bool lastNodeToo = false)
{
    for (const PathNode* p = source.first; p != nullptr && (lastNodeToo || p->next != nullptr); p = p->next)
        for (const PathNode* s = piece.first; s != nullptr && s->next != nullptr; s = s->next) {
            const double ex = s->next->x - s->x;
            const double ey = s->next->y - s->y;
            const double length2 = ex * ex + ey * ey;
            double fx = s->x;
            double fy = s->y;
            if (!(length2 < static_cast<double>(0.1f))) {
                const double u = std::fmin(1.0, std::fmax(0.0, ((p->x - s->x) * ex + (p->y - s->y) * ey) / length2));
                fx += u * ex;
                fy += u * ey;
            }
            if ((p->x - fx) * (p->x - fx) + (p->y - fy) * (p->y - fy) < limit)
                return true;
        }
    return false;
}

// Appends `count` points, two in three on a grid of whole numbers (so that
// distances and crossings fall exactly on the limits: ties), the rest
// anywhere.
void appendScattered(PathRecord& path, int count, std::mt19937& random,
                     std::uniform_real_distribution<double>& coordinate)
{
    for (int i = 0; i < count; ++i) {
        const bool whole = i % 3 != 0;
        appendNode(path, whole ? std::round(coordinate(random)) : coordinate(random),
                   whole ? std::round(coordinate(random)) : coordinate(random), 1, 0);
    }
}

TEST(OffsetPass, SourceClearanceFindsWhatEveryPairWouldFind)
{
    std::mt19937 random(34);
    std::uniform_real_distribution<double> coordinate(-20.0, 20.0);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    int near = 0;
    for (int round = 0; round < 400; ++round) {
        PathStore store;
        PathRecord& src = store.make();
        appendScattered(src, 60, random, coordinate);
        PathRecord& piece = store.make();
        double x = std::round(coordinate(random));
        double y = std::round(coordinate(random));
        const int length = 1 + round % 40;
        for (int i = 0; i < length; ++i) {
            appendNode(piece, x, y, 2, 0);
            x += round % 2 == 0 ? std::round(step(random)) : step(random);
            y += round % 2 == 0 ? std::round(step(random)) : step(random);
        }
        MeasurePath(piece);
        for (const double limit : {1.0, 4.0, 0.96, 2.0}) {
            const bool want = sourceNodeNearByEveryPair(src, piece, limit);
            ASSERT_EQ(SourceNodeNear(src, piece, limit), want) << round << " at " << limit;
            ASSERT_EQ(SourceNodeNear(src, piece, limit, true), want)
                << round << " at " << limit << " through the piece";
            near += want ? 1 : 0;
        }
    }
    EXPECT_GT(near, 100);
    EXPECT_LT(near, 1500);
}

// A piece of short steps (arcs' points, asked about a few at a time) and
// long ones against a source of many segments, on whole numbers and
// halves (crossings at nodes, level and upright segments) and anywhere:
// the search finds a crossing exactly when trying every pair does.
TEST(OffsetPass, SourceCrossingFoundWhereEveryPairWouldFindOne)
{
    std::mt19937 random(35);
    std::uniform_real_distribution<double> coordinate(-10.0, 10.0);
    std::uniform_real_distribution<double> step(-0.6, 0.6);
    int crossed = 0;
    for (int round = 0; round < 600; ++round) {
        PathStore store;
        PathRecord& src = store.make();
        appendScattered(src, 1 + round % 30, random, coordinate);
        PathRecord& piece = store.make();
        double x = std::round(coordinate(random));
        double y = std::round(coordinate(random));
        for (int i = 0; i < 1 + round % 50; ++i) {
            appendNode(piece, x, y, 2, 0);
            const double scale = i % 9 == 8 ? 8.0 : 1.0; // now and then a long step
            x += round % 2 == 0 ? std::round(2 * scale * step(random)) / 2 : scale * step(random);
            y += round % 2 == 0 ? std::round(2 * scale * step(random)) / 2 : scale * step(random);
        }
        bool want = false;
        for (const PathNode* f = piece.first; f != nullptr && f->next != nullptr; f = f->next)
            for (const PathNode* e = src.first; e != nullptr && e->next != nullptr; e = e->next) {
                double cx = 0;
                double cy = 0;
                want = want
                    || SegmentsCross(f->x, f->y, f->next->x, f->next->y, e->x, e->y, e->next->x, e->next->y, cx, cy);
            }
        for (const double small : {0.0, 1.0, 4.0})
            ASSERT_EQ(SourceCrossed(src, piece, small), want) << round << " with " << small;
        ASSERT_EQ(SourceCrossed(src, piece, 0.0, true), want) << round << " through the piece";
        crossed += want ? 1 : 0;
    }
    EXPECT_GT(crossed, 100);
    EXPECT_LT(crossed, 550);
}

// Appends the points of an arc of radius `radius` about (x, y) from angle
// `from` by `turn` in `count` steps, its first point included.
void appendArcPoints(PathRecord& path, double x, double y, double radius, double from, double turn, int count)
{
    for (int k = 0; k <= count; ++k) {
        const double t = from + turn * k / count;
        appendNode(path, x + radius * std::cos(t), y + radius * std::sin(t), 2, 0);
    }
}

// A piece of corner arcs (points a hair apart, asked about a few at a
// time) about the nodes of a source, at distances round the reach, with
// steps between them; and whole-number nodes (distances exactly at the
// limit): a node too near is found exactly when measuring every node from
// every segment finds one.
TEST(OffsetPass, PieceClearanceFindsWhatEveryPairWouldFind)
{
    {
        // Two nodes a hair apart (asked about together) whose middle lies
        // just beyond the reach of 1 from the level segment, the lower one
        // just within it.
        PathStore store;
        PathRecord& src = source(store, {{-5.0, 0.0}, {5.0, 0.0}});
        PathRecord& piece = source(store, {{0.0, 1.012}, {0.01, 0.998}});
        EXPECT_TRUE(PieceNodeNear(src, piece, 1.0));
    }
    std::mt19937 random(37);
    std::uniform_real_distribution<double> coordinate(-12.0, 12.0);
    std::uniform_real_distribution<double> share(0.999, 1.1);
    std::uniform_real_distribution<double> angle(-3.2, 3.2);
    std::uniform_real_distribution<double> turn(0.001, 0.3);
    int near = 0;
    int asked = 0;
    for (int round = 0; round < 800; ++round) {
        PathStore store;
        PathRecord& src = store.make();
        appendScattered(src, 2 + round % 8, random, coordinate);
        MeasurePath(src);
        PathRecord& piece = store.make();
        const double limit = round % 3 == 0 ? 1.0 : round % 3 == 1 ? 0.96 : 0.25;
        const double reach = std::sqrt(limit);
        int arcs = 0;
        for (const PathNode* v = src.first; v != nullptr && arcs < 4; v = v->next, ++arcs) {
            // Facing away from the segments at v, as at a corner.
            double ax = 0;
            double ay = 0;
            for (const PathNode* w : {v->prev, v->next})
                if (w != nullptr && (w->x != v->x || w->y != v->y)) {
                    const double length = std::hypot(w->x - v->x, w->y - v->y);
                    ax -= (w->x - v->x) / length;
                    ay -= (w->y - v->y) / length;
                }
            const double bend = turn(random);
            const double away = ax == 0 && ay == 0 ? angle(random) : std::atan2(ay, ax);
            // Some of them at the reach itself.
            const double radius = random() % 10 == 0 ? reach : reach * share(random);
            appendArcPoints(piece, v->x, v->y, radius, away - bend / 2, bend, 2 + static_cast<int>(random() % 12));
            if (round % 4 == 0)
                appendNode(piece, std::round(coordinate(random)), std::round(coordinate(random)), 2, 0);
        }
        const bool want = sourceNodeNearByEveryPair(piece, src, limit, true);
        ASSERT_EQ(PieceNodeNear(src, piece, limit), want) << round;
        near += want ? 1 : 0;
        ++asked;
    }
    EXPECT_GT(near, asked / 5);
    EXPECT_LT(near, asked * 4 / 5);
}

// Appends a walk of `count` points from a point on the grid of halves:
// steps of up to 0.6 along each axis, every `longEvery`-th eight times as
// long, on halves or anywhere.
void appendWalk(PathRecord& path, int count, int longEvery, bool halves, std::mt19937& random)
{
    std::uniform_real_distribution<double> coordinate(-6.0, 6.0);
    std::uniform_real_distribution<double> step(-0.6, 0.6);
    double x = std::round(2 * coordinate(random)) / 2;
    double y = std::round(2 * coordinate(random)) / 2;
    for (int i = 0; i < count; ++i) {
        appendNode(path, x, y, 1, 0);
        const double scale = i % longEvery == longEvery - 1 ? 8.0 : 1.0;
        x += halves ? std::round(2 * scale * step(random)) / 2 : scale * step(random);
        y += halves ? std::round(2 * scale * step(random)) / 2 : scale * step(random);
    }
}

// Whether some segment of `piece` crosses some segment of `src`.
bool crossedByEveryPair(const PathRecord& piece, const PathRecord& src)
{
    for (const PathNode* f = piece.first; f->next != nullptr; f = f->next)
        for (const PathNode* e = src.first; e->next != nullptr; e = e->next) {
            double cx = 0;
            double cy = 0;
            if (SegmentsCross(f->x, f->y, f->next->x, f->next->y, e->x, e->y, e->next->x, e->next->y, cx, cy))
                return true;
        }
    return false;
}

// A source of short steps (whose crossing questions come along with the
// clearance questions of their start nodes) and long ones (asked on their
// own) against a piece of short and long steps, on halves (crossings at
// nodes, distances at the limit) and anywhere: a crossing or a source node
// too near is found exactly when trying every pair finds one, also where
// only the crossing tells (a source segment crossing a piece segment too
// short to be measured along, far from its start node).
TEST(OffsetPass, SourceCrossingAndClearanceAskedTogetherFindWhatEveryPairFinds)
{
    {
        // The short source segment (0, 0)-(0.9, 0) crosses the piece's one
        // segment, too short to be measured along, whose start node lies
        // just beyond the reach of 1 from (0, 0): only the crossing tells.
        PathStore store;
        PathRecord& src = source(store, {{0.0, 0.0}, {0.9, 0.0}});
        PathRecord& piece = source(store, {{0.99, 0.2}, {0.85, -0.05}});
        ASSERT_FALSE(sourceNodeNearByEveryPair(src, piece, 1.0));
        EXPECT_TRUE(SourceCrossedOrNodeNear(src, piece, 1.0));
    }
    std::mt19937 random(36);
    int crossedOnly = 0;
    int found = 0;
    int asked = 0;
    for (int round = 0; round < 1500; ++round) {
        PathStore store;
        PathRecord& src = store.make();
        appendWalk(src, 2 + round % 30, 5, round % 2 == 0, random);
        MeasurePath(src);
        PathRecord& piece = store.make();
        appendWalk(piece, 2 + round % 40, 9, round % 4 < 2, random);
        MeasurePath(piece);
        const bool crossing = crossedByEveryPair(piece, src);
        for (const double limit : {0.25, 1.0, 2.25}) {
            const bool near = sourceNodeNearByEveryPair(src, piece, limit);
            ASSERT_EQ(SourceCrossedOrNodeNear(src, piece, limit), crossing || near) << round << " at " << limit;
            crossedOnly += crossing && !near ? 1 : 0;
            found += crossing || near ? 1 : 0;
            ++asked;
        }
    }
    EXPECT_GT(crossedOnly, 20);
    EXPECT_GT(found, asked / 5);
    EXPECT_LT(found, asked * 4 / 5);
}

// Curves made as offsets are made, outside a ring of nodes (round ones
// on halves, and others anywhere) or beside a walk: an arc of points round
// each source vertex (at the reach itself, a hair within it, or a little
// beyond it), the arcs joined by straight steps, with whole-number nodes
// and walks on halves among them (distances exactly at the limit,
// crossings at nodes). Asking the curve's clearance and its source nodes'
// clearance in one walk finds exactly what the two questions asked on
// their own find, and what trying every pair finds.
TEST(OffsetPass, CurveClearanceInOneWalkFindsWhatBothQuestionsFind)
{
    {
        // Two points of an arc a hair beyond the reach of 3 from the source
        // node (0, 0), asked about together: their chord, long enough to be
        // measured along, comes within the reach.
        PathStore store;
        PathRecord& src = source(store, {{0.0, 0.0}, {0.0, -10.0}});
        const double t = 3.3 * std::numbers::pi / 180;
        const double r = 3.0005;
        PathRecord& piece = source(store, {{-r * std::sin(t), r * std::cos(t)}, {r * std::sin(t), r * std::cos(t)}});
        ASSERT_TRUE(sourceNodeNearByEveryPair(src, piece, 9.0));
        EXPECT_TRUE(CurveNearSource(src, piece, 9.0));
    }
    std::mt19937 random(38);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::uniform_real_distribution<double> share(1.0, 1.05);
    std::uniform_real_distribution<double> turn(0.001, 1.5);
    int found = 0;
    int asked = 0;
    for (int round = 0; round < 1200; ++round) {
        PathStore store;
        PathRecord& src = store.make();
        if (round % 4 == 3) {
            appendWalk(src, 3 + round % 20, 4, round % 2 == 0, random);
        } else {
            std::vector<double> angles(3 + round % 12);
            for (double& t : angles)
                t = 5.5 * unit(random);
            std::sort(angles.begin(), angles.end());
            for (const double t : angles) {
                const double r = 8.0 + 0.1 * unit(random);
                const double x = r * std::cos(t);
                const double y = r * std::sin(t);
                appendNode(src, round % 2 == 0 ? std::round(2 * x) / 2 : x, round % 2 == 0 ? std::round(2 * y) / 2 : y,
                           1, 0);
            }
        }
        MeasurePath(src);
        const double limits[] = {1.0, 0.96, 0.25, 2.25, 9.0};
        const double limit = limits[round % 5];
        const double reach = std::sqrt(limit);
        PathRecord& piece = store.make();
        // Right of the source (outside the ring): the arc at a vertex turns
        // from the normal of the segment before it to that of the one after.
        const auto normal = [](const PathNode* s) {
            return s == nullptr || s->next == nullptr ? 0.0
                                                      : std::atan2(s->next->y - s->y, s->next->x - s->x) - 1.5707963;
        };
        for (const PathNode* v = src.first; v != nullptr; v = v->next) {
            const int kind = static_cast<int>(random() % 100);
            // Arcs a hair beyond the reach, whose chords come within it.
            const double beyond = kind < 10 ? 1.0005 : share(random);
            const double radius = kind == 0 ? reach : kind == 1 ? reach * (1.0 - 1e-12) : reach * beyond;
            const double from = v->prev != nullptr ? normal(v->prev) : normal(v) - turn(random);
            const double to = v->next != nullptr ? normal(v) : from + turn(random);
            const double bend = std::remainder(to - from, 2 * std::numbers::pi);
            appendArcPoints(piece, v->x, v->y, radius, from, bend, 1 + static_cast<int>(random() % 14));
            if (kind == 2)
                appendNode(piece, std::round(v->x) + 1, std::round(v->y), 2, 0);
            if (kind == 3)
                appendWalk(piece, 4, 3, true, random);
        }
        MeasurePath(piece);
        const bool crossing = crossedByEveryPair(piece, src);
        const bool everyPair = crossing || sourceNodeNearByEveryPair(src, piece, limit)
            || sourceNodeNearByEveryPair(piece, src, limit, true);
        const bool apart = PieceNodeNear(src, piece, limit) || SourceCrossedOrNodeNear(src, piece, limit);
        ASSERT_EQ(apart, everyPair) << round;
        ASSERT_EQ(CurveNearSource(src, piece, limit), apart) << round;
        found += apart ? 1 : 0;
        ++asked;
    }
    EXPECT_GT(found, asked / 5);
    EXPECT_LT(found, asked * 4 / 5);
}

// A corner's arc beside the middle of a long source segment, far from its
// nodes, its nearest node at a share of the reach just within or just
// beyond it: only the arc's own nodes can tell, measured along the
// segment. The segment lies level, upright or slanted, the arc on either
// side of it; the walk along the curve finds exactly what every pair finds.
TEST(OffsetPass, CurveClearanceBesideALongSegmentFoundAtTheReach)
{
    const double shares[] = {0.9, 1.0 - 1e-7, 1.0 - 1e-10, 1.0, 1.0 + 1e-10, 1.0 + 1e-7, 1.1};
    const double limits[] = {1.0, 0.96, 2.25};
    int found = 0;
    int asked = 0;
    for (const double limit : limits)
        for (const double share : shares)
            for (int turn = 0; turn < 8; ++turn) {
                // Level, upright or slanted; the arc above or below.
                const double angle = turn * std::numbers::pi / 4 + (turn % 2 == 1 ? 0.1 : 0.0);
                const double c = turn % 2 == 0 ? std::round(std::cos(angle)) : std::cos(angle);
                const double s = turn % 2 == 0 ? std::round(std::sin(angle)) : std::sin(angle);
                const auto place = [&](double u, double v) { return P{3.0 + c * u - s * v, -2.0 + s * u + c * v}; };
                PathStore store;
                PathRecord& src = source(store, {place(-20, 0), place(20, 0), place(20, -30)});
                const double h = share * std::sqrt(limit);
                const double r = 0.01;
                PathRecord& piece = store.make();
                for (int k = 0; k <= 6; ++k) {
                    const double t = -std::numbers::pi / 2 + (k - 3) * 0.2;
                    const P q = place(0.3 + r * std::cos(t), h + r + r * std::sin(t));
                    appendNode(piece, q.x, q.y, 2, 0);
                }
                MeasurePath(piece);
                const bool everyPair = crossedByEveryPair(piece, src) || sourceNodeNearByEveryPair(src, piece, limit)
                    || sourceNodeNearByEveryPair(piece, src, limit, true);
                ASSERT_EQ(CurveNearSource(src, piece, limit), everyPair)
                    << "share " << share << " of the reach at " << limit << ", turn " << turn;
                found += everyPair ? 1 : 0;
                ++asked;
            }
    EXPECT_GT(found, asked / 3);
    EXPECT_LT(found, asked * 2 / 3);
}

} // namespace
} // namespace ferrovec
