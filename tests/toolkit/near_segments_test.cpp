// The sweep finds exactly the pairs of segments that trying every pair
// finds, on tangled curves full of ties; the distance test never calls
// segments apart that come within the reach.
#include "toolkit/near_segments.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace ferrovec {
namespace {

using Random = std::mt19937;
using Pairs = std::vector<std::pair<std::size_t, std::size_t>>;

// Tangled curves: a lattice walk of long jumps (shared nodes, collinear
// overlaps, crossings at nodes, equal coordinates everywhere), a star of
// long chords through one centre, a dense spiral of short segments, and
// the inner offset of a wave at a distance beyond its crests (loops inside
// loops).
void makeCurve(PathList& list, int kind, Random& random)
{
    std::uniform_int_distribution<int> lattice(-4, 4);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    const int count = 400;
    for (int i = 0; i < count; ++i) {
        double x = 0;
        double y = 0;
        const double t = 2 * 3.141592653589793 * i / count;
        if (kind == 0) {
            const PathNode* last = list.last();
            x = last == nullptr ? 0 : std::clamp(last->x + lattice(random), -6.0, 6.0);
            y = last == nullptr ? 0 : std::clamp(last->y + (i % 7 == 0 ? 0 : lattice(random)), -6.0, 6.0);
        } else if (kind == 1) {
            const double r = i % 2 == 0 ? 10.0 : 0.5 * unit(random);
            x = r * std::cos(37 * t);
            y = r * std::sin(37 * t);
        } else if (kind == 2) {
            x = (1 + 10 * t) * std::cos(9 * t);
            y = (1 + 10 * t) * std::sin(9 * t);
        } else {
            // The wave r = 20 + 3 sin 12t moved 12 inwards along its normal.
            const double r = 20 + 3 * std::sin(12 * t);
            const double dr = 36 * std::cos(12 * t);
            const double px = r * std::cos(t);
            const double py = r * std::sin(t);
            const double tx = dr * std::cos(t) - r * std::sin(t);
            const double ty = dr * std::sin(t) + r * std::cos(t);
            const double length = std::hypot(tx, ty);
            x = px - 12 * ty / length;
            y = py + 12 * tx / length;
        }
        list.append(x, y, 1);
    }
}

Pairs plainPairs(const std::vector<PathNode*>& nodes, const std::vector<bool>& skip, double reach, std::size_t from)
{
    Pairs pairs;
    for (std::size_t i = from; i + 1 < nodes.size(); ++i)
        for (std::size_t j = i + 1; j + 1 < nodes.size(); ++j)
            if (!skip[i] && !skip[j]
                && SegmentsWithin(nodes[i]->x, nodes[i]->y, nodes[i + 1]->x, nodes[i + 1]->y, nodes[j]->x, nodes[j]->y,
                                  nodes[j + 1]->x, nodes[j + 1]->y, reach))
                pairs.emplace_back(i, j);
    return pairs;
}

TEST(NearSegments, FindWhatTryingEveryPairFinds)
{
    Random random(73);
    // From the first segment on, and from one in the middle (the segments
    // before it left out).
    for (const int kind : {0, 1, 2, 3})
        for (const double reach : {0.0, 1e-6, 0.3})
            for (const std::size_t from : {0, 150}) {
                PathList list;
                makeCurve(list, kind, random);
                const std::vector<PathNode*> nodes = chainNodes(list.first());
                std::vector<bool> skip(nodes.size(), false);
                for (std::size_t i = 0; i < skip.size(); i += 37)
                    skip[i] = true;
                const NearSegments near(nodes, skip, reach, from);
                Pairs got;
                for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
                    for (const NearSegments::Later* j = near.begin(i); j != near.end(i); ++j) {
                        got.emplace_back(i, j->segment);
                        const PathNode* a = nodes[j->segment];
                        const PathNode* b = nodes[j->segment + 1];
                        ASSERT_TRUE(j->x == a->x && j->y == a->y && j->dx == b->x - a->x && j->dy == b->y - a->y);
                    }
                }
                const Pairs want = plainPairs(nodes, skip, reach, from);
                EXPECT_GT(want.size(), (nodes.size() - from) / 4) << kind; // tangled indeed
                EXPECT_EQ(got, want) << "kind " << kind << ", reach " << reach << ", from " << from;
            }
}

TEST(SegmentsWithin, NeverCallsSegmentsApartThatComeWithinTheReach)
{
    struct Case {
        double a[4];
        double b[4];
        double reach;
        bool within;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {0, 10, 10, 0}, 0.0, true},          // crossing
        {{0, 0, 10, 0}, {10, 0, 10, 5}, 0.0, true},           // sharing a node
        {{0, 0, 10, 0}, {5, 0, 5, 5}, 0.0, true},             // one ends on the other
        {{0, 0, 10, 0}, {4, 0, 20, 0}, 0.0, true},            // collinear, overlapping
        {{0, 0, 10, 0}, {11, 0, 20, 0}, 0.999, false},        // collinear, a gap of 1
        {{0, 0, 10, 0}, {0, 1, 10, 1}, 1.0, true},            // parallel at the reach
        {{0, 0, 10, 0}, {0, 1, 10, 1}, 0.999, false},         // parallel beyond it
        {{0, 0, 10, 0}, {3, 0.5, 7, 9}, 0.5, true},           // an end at the reach
        {{0, 0, 10, 0}, {3, 0.5, 7, 9}, 0.49, false},         //   and beyond it
        {{5, 5, 5, 5}, {0, 0, 10, 0}, 5.0, true},             // a point above a segment
        {{5, 5, 5, 5}, {0, 0, 10, 0}, 4.9, false},            //
        {{0, 0, 1e-9, 0}, {2e-9, -1, 2e-9, 1}, 1.1e-9, true}, // tiny
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SegmentsWithin(c.a[0], c.a[1], c.a[2], c.a[3], c.b[0], c.b[1], c.b[2], c.b[3], c.reach), c.within)
            << c.a[0] << "," << c.a[1] << " " << c.b[0] << "," << c.b[1] << " reach " << c.reach;
        EXPECT_EQ(SegmentsWithin(c.b[2], c.b[3], c.b[0], c.b[1], c.a[0], c.a[1], c.a[2], c.a[3], c.reach), c.within);
    }
    EXPECT_TRUE(SegmentsWithin(0, 0, std::nan(""), 0, 5, 5, 6, 6, 0.1)); // no number: within
}

// A node's distance to its segment is asked through the point form: it must
// answer as the segment form does for every input, the reach set right at
// the distance (each way by a rounding step), nodes at the ends and on the
// line, segments of no length, and values that are not numbers or endless.
TEST(PointWithin, AnswersAsTheSegmentFormForEveryInput)
{
    Random random(17);
    std::uniform_int_distribution<int> lattice(-3, 3);
    std::uniform_real_distribution<double> real(-1.0, 1.0);
    std::uniform_int_distribution<int> pick(0, 9);
    const double odd[] = {0.0, -0.0, 1e-300, 1e300, std::nan(""), INFINITY, -INFINITY};
    auto value = [&](double scale) {
        const int k = pick(random);
        if (k < 5)
            return lattice(random) * scale;
        if (k < 9)
            return real(random) * scale;
        return odd[static_cast<std::size_t>(lattice(random) + 3)];
    };
    long disagreements = 0;
    long near = 0;
    for (int i = 0; i < 200000; ++i) {
        const double scale = i % 3 == 0 ? 1e-6 : (i % 3 == 1 ? 1.0 : 1e6);
        double s[4] = {value(scale), value(scale), value(scale), value(scale)};
        if (pick(random) == 0) { // no length
            s[2] = s[0];
            s[3] = s[1];
        }
        double p[2] = {value(scale), value(scale)};
        if (pick(random) < 2) { // on the segment, or at one end
            const double u = pick(random) < 3 ? std::round(real(random)) : real(random);
            p[0] = s[0] + u * (s[2] - s[0]);
            p[1] = s[1] + u * (s[3] - s[1]);
        }
        double reach = std::fabs(value(scale));
        if (pick(random) < 4) { // right at the distance to an end or the line
            const double ex = s[2] - s[0];
            const double ey = s[3] - s[1];
            const double line = std::fabs(ex * (p[1] - s[1]) - ey * (p[0] - s[0])) / std::hypot(ex, ey);
            const double end = std::hypot(p[0] - s[0], p[1] - s[1]);
            reach = pick(random) < 5 ? line : end;
            const int step = lattice(random) % 2;
            if (step != 0)
                reach = std::nextafter(reach, step * INFINITY);
            ++near;
        }
        const bool want = SegmentsWithin(p[0], p[1], p[0], p[1], s[0], s[1], s[2], s[3], reach);
        const bool got = PointWithin(p[0], p[1], s[0], s[1], s[2], s[3], reach);
        if (got != want && ++disagreements <= 5)
            ADD_FAILURE() << "point " << p[0] << "," << p[1] << " segment " << s[0] << "," << s[1] << " " << s[2] << ","
                          << s[3] << " reach " << reach << ": " << got << " for " << want;
    }
    EXPECT_EQ(disagreements, 0);
    EXPECT_GT(near, 50000);
}

} // namespace
} // namespace ferrovec
