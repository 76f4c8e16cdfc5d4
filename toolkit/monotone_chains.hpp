// The segments of one curve found by where they lie, through its monotone
// runs: stretches of consecutive segments along which x only grows (or only
// shrinks) and y only grows (or only shrinks). The boxes of such a run's
// segments follow each other along both axes, so the segments whose boxes
// meet a question's box are one stretch of the run, found by halving; the
// runs themselves are found through a box grid of their boxes. A smooth
// curve of many points has few runs, and a question costs a few steps
// however dense the curve.
//
// Every question gives exactly the segments a box grid of the segments'
// own boxes gives (the same widened question, the same test), in the same
// order where the order is given.
#pragma once

#include "toolkit/box_grid.hpp"

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ferrovec {

class MonotoneChains {
public:
    // Over the segments nodes[i] -> nodes[i + 1].
    explicit MonotoneChains(const std::vector<PathNode*>& nodes);

    // As BoxGrid::candidates: the segments numbered `from` or above whose
    // boxes meet the box (x0, y0)-(x1, y1) widened a hair, ascending.
    void candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out);

    // As BoxGrid::anyMeeting.
    template <class Test>
    bool anyMeeting(double x0, double y0, double x1, double y1, Test&& test);

    // As BoxGrid::anyNear.
    template <class Test>
    bool anyNear(double x, double y, double reach, Test&& test);

private:
    MonotoneChains(const std::vector<PathNode*>& nodes, const std::vector<std::pair<std::size_t, std::size_t>>& runs);

    struct Run {
        std::size_t begin; // its first segment
        std::size_t end;   // after its last segment
        bool xDown;        // x shrinks along it
        bool yDown;
        bool alone; // a segment with a node that is not finite
        std::size_t hint; // where the last question found segments
    };

    // The segments of `run` whose boxes meet `q`: [first, second).
    std::pair<std::size_t, std::size_t> meeting(Run& run, const Box& q);

    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<Run> runs_;
    std::vector<std::size_t> runOf_; // the run of each segment
    BoxGrid grid_;                   // the runs' boxes
    std::vector<std::size_t> found_;
};

template <class Test>
bool MonotoneChains::anyMeeting(double x0, double y0, double x1, double y1, Test&& test)
{
    const Box q = BoxGrid::padded(x0, y0, x1, y1);
    if (!(q.x0 <= q.x1 && q.y0 <= q.y1)) { // not finite
        for (std::size_t i = 0; i < runOf_.size(); ++i)
            if (test(i))
                return true;
        return false;
    }
    return grid_.anyMeeting(x0, y0, x1, y1, [&](std::size_t r) {
        Run& run = runs_[r];
        if (run.alone)
            return test(run.begin);
        const auto [first, last] = meeting(run, q);
        for (std::size_t i = first; i < last; ++i)
            if (test(i))
                return true;
        return false;
    });
}

template <class Test>
bool MonotoneChains::anyNear(double x, double y, double reach, Test&& test)
{
    const Box q = BoxGrid::padded(x - reach, y - reach, x + reach, y + reach);
    if (!(q.x0 <= q.x1 && q.y0 <= q.y1)) {
        for (std::size_t i = 0; i < runOf_.size(); ++i)
            if (test(i))
                return true;
        return false;
    }
    const double r = (q.x1 - q.x0) / 2;
    const double limit = r * r;
    return grid_.anyNear(x, y, reach, [&](std::size_t k) {
        Run& run = runs_[k];
        if (run.alone)
            return test(run.begin);
        const auto [first, last] = meeting(run, q);
        for (std::size_t i = first; i < last; ++i) {
            // The segment's box within the reach, as the grid keeps it.
            const double bx0 = x_[i] < x_[i + 1] ? x_[i] : x_[i + 1];
            const double bx1 = x_[i] < x_[i + 1] ? x_[i + 1] : x_[i];
            const double by0 = y_[i] < y_[i + 1] ? y_[i] : y_[i + 1];
            const double by1 = y_[i] < y_[i + 1] ? y_[i + 1] : y_[i];
            const double dx = x < bx0 ? bx0 - x : x > bx1 ? x - bx1 : 0.0;
            const double dy = y < by0 ? by0 - y : y > by1 ? y - by1 : 0.0;
            if (!(dx * dx + dy * dy > limit) && test(i))
                return true;
        }
        return false;
    });
}

} // namespace ferrovec
