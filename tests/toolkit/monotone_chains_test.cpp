// The search through a curve's monotone runs gives exactly what the box
// grid of the segments gives, for every kind of question.
#include "toolkit/monotone_chains.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace ferrovec {
namespace {

using Random = std::mt19937;

// Curves that make many runs and ties: a lattice walk (repeated nodes,
// level and upright stretches, equal coordinates everywhere), a smooth
// wave of many points (long runs), a walk of random steps (short runs)
// a wave with a node that is not finite, an arc with every seventh node
// repeated (a segment of no length between two that touch), and that arc
// mirrored with every seventh node a hair on from the one before (two
// segments that touch only by the hair a question is widened by).
void makeCurve(PathList& list, int kind, Random& random)
{
    std::uniform_int_distribution<int> lattice(-1, 1);
    std::uniform_real_distribution<double> step(-2.0, 2.0);
    list.append(0, 0, 1);
    for (int i = 1; i < 600; ++i) {
        const PathNode* last = list.last();
        double x = 0;
        double y = 0;
        if (kind == 0) {
            x = last->x + lattice(random);
            y = last->y + (i % 5 == 0 ? 0 : lattice(random));
        } else if (kind == 1 || kind == 3) {
            const double t = 0.02 * i;
            x = 30 * std::cos(t) + 3 * std::sin(7 * t);
            y = 20 * std::sin(t);
        } else if (kind == 4) {
            x = i % 7 == 0 ? last->x : 30 * std::cos(0.004 * i);
            y = i % 7 == 0 ? last->y : 30 * std::sin(0.004 * i);
        } else if (kind == 5) {
            x = i % 7 == 0 ? last->x + 1e-11 : -30 * std::cos(0.004 * i);
            y = i % 7 == 0 ? last->y + 1e-11 : 30 * std::sin(0.004 * i);
        } else {
            x = last->x + step(random);
            y = last->y + step(random);
        }
        if (kind == 3 && i == 300)
            x = std::numeric_limits<double>::quiet_NaN();
        if (kind == 3 && i == 450)
            y = std::numeric_limits<double>::infinity();
        list.append(x, y, 1);
    }
}

std::vector<std::size_t> sorted(std::vector<std::size_t> v)
{
    std::sort(v.begin(), v.end());
    return v;
}

TEST(MonotoneChains, FindWhatTheBoxGridOfTheSegmentsFinds)
{
    Random random(41);
    for (const int kind : {0, 1, 2, 3}) {
        PathList list;
        makeCurve(list, kind, random);
        const std::vector<PathNode*> nodes = chainNodes(list.first());
        BoxGrid grid(segmentBoxes(nodes));
        MonotoneChains chains(nodes);
        std::uniform_real_distribution<double> place(-40.0, 40.0);
        std::uniform_real_distribution<double> size(0.0, 3.0);
        std::vector<std::size_t> want;
        std::vector<std::size_t> got;
        for (int question = 0; question < 2000; ++question) {
            const std::string where = "kind " + std::to_string(kind) + ", question " + std::to_string(question);
            // Half the questions walk along the curve from node to node (as
            // the offset engine asks them), half anywhere; some are points.
            const PathNode* n = nodes[static_cast<std::size_t>(question / 2) % (nodes.size() - 1)];
            const PathNode* m = n->next;
            double x0 = std::fmin(n->x, m->x);
            double y0 = std::fmin(n->y, m->y);
            double x1 = std::fmax(n->x, m->x);
            double y1 = std::fmax(n->y, m->y);
            if (question % 2 == 1) {
                x0 = place(random);
                y0 = place(random);
                x1 = question % 6 == 1 ? x0 : x0 + size(random);
                y1 = question % 6 == 1 ? y0 : y0 + size(random);
            }
            const std::size_t from = question % 3 == 0 ? 0 : static_cast<std::size_t>(question / 4) % nodes.size();
            grid.candidates(x0, y0, x1, y1, from, want);
            chains.candidates(x0, y0, x1, y1, from, got);
            ASSERT_EQ(got, want) << where;

            want.clear();
            got.clear();
            grid.anyMeeting(x0, y0, x1, y1, [&](std::size_t i) { return want.push_back(i), false; });
            chains.anyMeeting(x0, y0, x1, y1, [&](std::size_t i) { return got.push_back(i), false; });
            ASSERT_EQ(sorted(got), sorted(want)) << where << " (meeting)";

            const double reach = size(random);
            want.clear();
            got.clear();
            grid.anyNear(x0, y1, reach, [&](std::size_t i) { return want.push_back(i), false; });
            chains.anyNear(x0, y1, reach, [&](std::size_t i) { return got.push_back(i), false; });
            ASSERT_EQ(sorted(got), sorted(want)) << where << " (near)";
        }
        // A question that is no box at all asks for every segment.
        grid.candidates(std::nan(""), 0, 1, 1, 5, want);
        chains.candidates(std::nan(""), 0, 1, 1, 5, got);
        EXPECT_EQ(got, want) << kind;
    }
}

// A segment marked as met only by its neighbours is met by no segment but
// the next one, by the test the crossing search makes; along a smooth curve
// nearly every segment is marked.
TEST(MonotoneChains, MarkOnlySegmentsThatNoLaterSegmentButTheNextMeets)
{
    const auto meets = [](const Box& b, const Box& q) {
        return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1;
    };
    Random random(43);
    for (const int kind : {0, 1, 2, 3, 4, 5}) {
        PathList list;
        makeCurve(list, kind, random);
        const std::vector<PathNode*> nodes = chainNodes(list.first());
        const std::vector<Box> boxes = segmentBoxes(nodes);
        MonotoneChains chains(nodes);
        const std::vector<char> marked = chains.metOnlyByNeighbours();
        ASSERT_EQ(marked.size(), boxes.size());
        std::size_t count = 0;
        std::size_t alone = 0;
        for (std::size_t k = 0; k < boxes.size(); ++k) {
            const Box q = BoxGrid::padded(boxes[k].x0, boxes[k].y0, boxes[k].x1, boxes[k].y1);
            std::size_t j = k + 2;
            while (j < boxes.size() && !meets(boxes[j], q))
                ++j;
            alone += j >= boxes.size() ? 1 : 0;
            if (marked[k] != 0) {
                ++count;
                ASSERT_GE(j, boxes.size()) << "kind " << kind << ": segment " << j << " meets " << k;
            }
        }
        if (kind == 1 || kind == 4) {
            EXPECT_GT(count, alone * 3 / 4) << kind << ": " << alone;
        }
    }
}

} // namespace
} // namespace ferrovec
