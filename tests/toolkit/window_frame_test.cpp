#include "toolkit/window_frame.hpp"

#include "toolkit/node_distance.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace ferrovec {
namespace {

// Windows whose inner points lie at the edge of the tolerance (a hair inside
// or outside), some projecting past the segment's ends, in frames along the
// segment or turned away from it, near the origin and far from it. Whenever
// the rectangle settles a window, every point must lie within the tolerance
// as the point-by-point scan measures it (a settled window drops its
// points); and a window well inside is settled.
TEST(WindowFrame, SettlesOnlyWindowsWhosePointsAllLieWithinTheTolerance)
{
    const struct {
        double origin;
        double tolerance;
        double turn; // of the frame against the segment, radians
    } cases[] = {
        {0.0, 1e-5, 0.0}, {0.0, 0.01, 1e-3}, {0.0, 0.5, 0.3},   {1e3, 1e-5, 1e-4},  {1e3, 0.01, 0.0},
        {1e6, 1e-5, 0.0}, {1e6, 0.01, 2e-3}, {-1e6, 1e-3, 3.0}, {123.456, 1e-4, 0}, {0.0, 1e-5, -1.5},
    };
    const double shares[] = {0.5, 0.9, 0.999, 0.999999, 1.0, 1.000001, 1.001};
    std::mt19937 random(4112);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    int settledWellInside = 0;
    for (const auto& c : cases) {
        int wrong = 0;
        for (int trial = 0; trial < 4000; ++trial) {
            const double angle = 6.283185307179586 * unit(random);
            const double length = c.tolerance * (3.0 + 1000.0 * unit(random));
            const PathNode anchor{c.origin + 10 * unit(random), c.origin - 10 * unit(random)};
            const PathNode end{anchor.x + length * std::cos(angle), anchor.y + length * std::sin(angle)};
            const double share = shares[trial % 7];
            const bool pastEnds = trial % 5 == 0;
            std::vector<PathNode> inner;
            for (int k = 0, count = 1 + trial % 9; k < count; ++k) {
                const double along = pastEnds ? -0.5 + 2.0 * unit(random) : unit(random);
                const double across = (unit(random) < 0.5 ? -1.0 : 1.0) * share * c.tolerance;
                inner.push_back({anchor.x + along * (end.x - anchor.x) - across * std::sin(angle),
                                 anchor.y + along * (end.y - anchor.y) + across * std::cos(angle)});
            }
            const auto magnitude = [](const PathNode& p) { return std::max(std::fabs(p.x), std::fabs(p.y)); };
            WindowFrame frame;
            frame.start(std::cos(angle + c.turn), std::sin(angle + c.turn), magnitude(anchor));
            for (const PathNode& p : inner)
                frame.add(p.x - anchor.x, p.y - anchor.y, magnitude(p));
            const WindowTolerance tolerance(c.tolerance * c.tolerance);
            if (!frame.allWithin(end.x - anchor.x, end.y - anchor.y, magnitude(end), tolerance))
                continue;
            settledWellInside += share == 0.5 && !pastEnds ? 1 : 0;
            for (const PathNode& p : inner)
                if (!(squaredPointToSegment(p.x, p.y, &anchor, &end) < tolerance.squared))
                    ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "origin " << c.origin << ", tolerance " << c.tolerance << ", turn " << c.turn;
    }
    EXPECT_GT(settledWellInside, 1000);
}

} // namespace
} // namespace ferrovec
