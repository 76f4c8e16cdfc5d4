/*
 * Checks the grid's point lookup against a plain scan over all boxes, with a fixed seed so that a
 * failure repeats. Each set of boxes is asked about its own corners, random points and points that
 * are not finite. An answer must be strictly ascending, stay within the asked index range and
 * contain every box that holds the point.
 */
#include "toolkit/cell_grid.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace ferrovec {
namespace {

// Edges count as inside. Any comparison with NaN is false, so a NaN box or point never demands an
// answer.
bool holds(const Box& b, double x, double y) { return b.x0 <= x && x <= b.x1 && b.y0 <= y && y <= b.y1; }

// Boxes as the nesting meets them: many small ones, some large, some flat or
// a single point, some the size of the drawing, and a few that are no finite
// boxes; the questions are the boxes' own corners (what the nesting asks)
// and random points.
TEST(CellGrid, GivesEveryBoxThatHoldsThePointInAscendingOrder)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(-100.0, 100.0);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (const std::size_t count : {3u, 40u, 2000u}) {
        std::vector<Box> boxes;
        for (std::size_t i = 0; i < count; ++i) {
            const double x = coordinate(random), y = coordinate(random);
            const double u = unit(random);
            // About a tenth have no size, most are at most 2 wide, some reach 60, and the rest, at
            // 250, exceed the 200 wide coordinate range.
            const double size = u < 0.1 ? 0.0 : u < 0.8 ? 2 * unit(random) : u < 0.95 ? 60 * unit(random) : 250.0;
            const bool flat = unit(random) < 0.1;
            boxes.push_back({x, y, x + size, flat ? y : y + size});
        }
        boxes[count / 2] = {-inf, -inf, inf, inf};
        // The two special boxes never share an index: with 3 boxes they are 1 and 2, with 40 they
        // are 20 and 14.
        boxes[count / 3 + 1] = {nan, 0, 1, 1};
        const CellGrid grid(boxes);
        std::vector<std::pair<double, double>> points;
        for (const Box& b : boxes)
            points.insert(points.end(), {{b.x0, b.y0}, {b.x1, b.y1}, {b.x0, b.y1}});
        for (int i = 0; i < 500; ++i)
            points.emplace_back(coordinate(random), coordinate(random));
        points.emplace_back(nan, 0.0);
        points.emplace_back(-inf, 5.0);
        std::vector<std::size_t> got;
        for (std::size_t q = 0; q < points.size(); ++q) {
            const auto [x, y] = points[q];
            // Runs through every start from 0 to count; at count itself no index is left, so the
            // answer must be empty.
            const std::size_t from = q % (count + 1);
            grid.boxesAt(x, y, from, got);
            // Searching for a neighbour that is greater or equal also catches an index given
            // twice.
            ASSERT_TRUE(std::adjacent_find(got.begin(), got.end(), std::greater_equal<>()) == got.end())
                << "not strictly ascending at question " << q;
            for (const std::size_t i : got)
                ASSERT_TRUE(i >= from && i < count) << i;
            // Checked in one direction only: the answer may name boxes that do not hold the point,
            // but may not miss one that does.
            for (std::size_t i = from; i < count; ++i) {
                if (holds(boxes[i], x, y)) {
                    ASSERT_TRUE(std::binary_search(got.begin(), got.end(), i))
                        << count << " boxes: misses box " << i << " at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

} // namespace
} // namespace ferrovec
