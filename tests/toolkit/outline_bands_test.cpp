// The banded even-odd test answers as InsideOutline does, also on vertices,
// level edges, repeated nodes and outlines of one height.
#include "toolkit/outline_bands.hpp"

#include "toolkit/path_nesting.hpp"
#include "toolkit/path_store.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace ferrovec {
namespace {

using Random = std::mt19937;

TEST(OutlineBands, AnswerAsInsideOutlineDoes)
{
    Random random(11);
    std::uniform_int_distribution<int> lattice(-8, 8);
    std::uniform_real_distribution<double> anywhere(-10.0, 10.0);
    for (int kind = 0; kind < 6; ++kind) {
        PathStore store;
        PathRecord& outline = store.make();
        const int count = kind == 4 ? 3 : 300;
        for (int i = 0; i < count; ++i) {
            const double t = 2 * 3.141592653589793 * i / count;
            double x = 0;
            double y = 0;
            if (kind == 0 || kind == 4) { // lattice points: level edges, ties
                x = lattice(random);
                y = lattice(random);
            } else if (kind == 1) { // a wave
                x = (6 + 2 * std::sin(9 * t)) * std::cos(t);
                y = (6 + 2 * std::sin(9 * t)) * std::sin(t);
            } else if (kind == 2) { // all at one height
                x = anywhere(random);
                y = 2;
            } else if (kind == 3) { // a tall comb: edges over every band
                x = i % 2 == 0 ? -9 + 0.05 * i : -9 + 0.05 * i + 0.01;
                y = i % 2 == 0 ? -9 : 9;
            } else { // a wave with a node that is not finite
                x = 5 * std::cos(t);
                y = i == 100 ? std::numeric_limits<double>::infinity() : 5 * std::sin(3 * t);
            }
            appendNode(outline, x, y, 1, 0);
        }
        const OutlineBands bands(outline);
        for (int question = 0; question < 4000; ++question) {
            double x = question % 2 == 0 ? anywhere(random) : lattice(random);
            double y = question % 3 == 0 ? anywhere(random) : lattice(random);
            if (question % 5 == 0) { // a node of the outline itself
                const PathNode* n = outline.first;
                for (int k = question % count; k > 0; --k)
                    n = n->next;
                x = n->x;
                y = n->y;
            }
            ASSERT_EQ(bands.inside(x, y), InsideOutline(x, y, outline)) << "kind " << kind << " at " << x << ", " << y;
        }
        EXPECT_EQ(bands.inside(0, std::nan("")), InsideOutline(0, std::nan(""), outline));
    }
    PathStore store;
    EXPECT_FALSE(OutlineBands(store.make()).inside(0, 0)); // no nodes
}

} // namespace
} // namespace ferrovec
