// The segments of one curve found by where they lie, through its monotone
// runs: stretches of consecutive segments along which x only grows (or only
// shrinks) and y only grows (or only shrinks). The boxes of such a run's
// segments follow each other along both axes, so the segments whose boxes
// meet a question's box are one stretch of the run, found by halving; the
// runs themselves are tried one by one when they are few, else found through
// a box grid of their boxes. A smooth curve of many points has few runs, and
// a question costs a few steps however dense the curve.
//
// Every question gives exactly the segments a box grid of the segments'
// own boxes gives (the same widened question, the same test), in the same
// order where the order is given.
#pragma once

#include "toolkit/box_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ferrovec {

// The coordinates of a curve's nodes, read in one pass over them: whether
// every one is a finite number, and the largest size of one.
struct NodeCoordinates {
    std::vector<double> x;
    std::vector<double> y;
    bool allFinite = true;
    double magnitude = 0.0;
};

NodeCoordinates coordinatesOf(const std::vector<PathNode*>& nodes);

class MonotoneChains {
public:
    // Over the segments nodes[i] -> nodes[i + 1].
    explicit MonotoneChains(const std::vector<PathNode*>& nodes);

    // Over the segments (x[i], y[i]) -> (x[i + 1], y[i + 1]), the nodes'
    // coordinates taken as they are.
    explicit MonotoneChains(NodeCoordinates&& coordinates);

    // As BoxGrid::candidates: the segments numbered `from` or above whose
    // boxes meet the box (x0, y0)-(x1, y1) widened a hair, ascending.
    void candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out);

    // The box of segment i, as segmentBoxes gives it.
    Box segmentBox(std::size_t i) const
    {
        return {lesser(x_[i], x_[i + 1]), lesser(y_[i], y_[i + 1]), greater(x_[i], x_[i + 1]),
                greater(y_[i], y_[i + 1])};
    }

    // The box of every node (at least two), the runs' boxes taken together
    // as lesser and greater take them.
    Box extent() const;

    // For each segment k, whether no segment j >= k + 2 has a box that meets
    // k's own box widened as BoxGrid::padded widens it: asked about its own
    // box from k on, the search gives k and at most k + 1. Told a stretch of
    // a run at a time (the stretch's box asked once, each segment of it then
    // measured against the next but one, the only one of its run that can
    // meet it first); a segment it cannot tell about is marked false.
    std::vector<char> metOnlyByNeighbours();

    // As BoxGrid::anyMeeting.
    template <class Test>
    bool anyMeeting(double x0, double y0, double x1, double y1, Test&& test);

    // As BoxGrid::anyNear.
    template <class Test>
    bool anyNear(double x, double y, double reach, Test&& test);

private:
    // The nodes' coordinates, their runs and the runs' boxes.
    struct Layout;
    explicit MonotoneChains(Layout&& layout);

    struct Run {
        std::size_t begin; // its first segment
        std::size_t end;   // after its last segment
        bool xDown;        // x shrinks along it
        bool yDown;
        bool alongX;      // it spans more along x than along y
        bool alone;       // a segment with a node that is not finite
        std::size_t hint; // where the last question started in it
        Box box;
        bool boxFinite;
    };

    // Up to this many runs are tried one by one, without the grid.
    static constexpr std::size_t kFewRuns = 16;

    // Calls `visit` on the runs numbered `from` or above whose boxes may
    // meet `q` (ascending; for up to kFewRuns runs), until it returns true;
    // whether it did.
    template <class Visit>
    bool eachFewRun(const Box& q, std::size_t from, Visit&& visit);

    // Calls `visit` on the runs whose boxes may meet `q` (finite; for more
    // than kFewRuns runs), in no particular order, until it returns true;
    // whether it did. Questions come along a curve: the grid is asked for
    // the runs meeting a box nine times as wide as `q`, and the questions
    // that fit in that box pick from those.
    template <class Visit>
    bool eachNearRun(const Box& q, Visit&& visit);

    // Whether the box of a segment alone meets `q`, as the grid decides.
    static bool aloneMeets(const Run& run, const Box& q);

    // Calls `each` on the segments of `run` numbered `from` or above whose
    // boxes meet `q`, in ascending order, until it returns true; whether it
    // did.
    // `blockApart(a, b)` may tell that none of the segments a ... b - 1 is
    // wanted.
    template <class Each, class BlockApart>
    bool eachMeeting(Run& run, const Box& q, std::size_t from, Each&& each, BlockApart&& blockApart);
    template <class Each>
    bool eachMeeting(Run& run, const Box& q, std::size_t from, Each&& each)
    {
        return eachMeeting(run, q, from, each, [](std::size_t, std::size_t) { return false; });
    }

    // The stretch of a run whose box metOnlyByNeighbours asks about at once.
    static constexpr std::size_t kStretch = 32;
    // Whether a segment numbered above `e` meets the stretch's box as the
    // search widens it; `metAtE` tells whether segment e does (told only
    // while none above it is found: the first one found ends the search).
    bool metBeyond(const Box& stretch, std::size_t e, bool& metAtE);

    // Segments tried a block at a time where the question may leave a
    // block out.
    static constexpr std::size_t kBlock = 8;

    // The first place of lo ... hi - 1 where `holds` holds (hi if none),
    // for a `holds` false up to some place and true from there; striding
    // out from `start`.
    template <class Holds>
    static std::size_t firstWhere(std::size_t lo, std::size_t hi, std::size_t start, Holds&& holds);

    std::vector<double> x_;
    std::vector<double> y_;
    std::vector<Run> runs_;
    std::vector<std::size_t> runOf_; // the run of each segment
    std::vector<Box> boxes_;         // the runs' boxes
    BoxGrid grid_;                   // over boxes_
    std::vector<std::size_t> found_;
    std::vector<std::size_t> nearRuns_; // the runs that may meet nearBox_
    Box nearBox_{1.0, 1.0, 0.0, 0.0};   // empty: none asked yet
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
    const auto visit = [&](std::size_t r) {
        Run& run = runs_[r];
        if (run.alone)
            return aloneMeets(run, q) && test(run.begin);
        return eachMeeting(run, q, 0, test);
    };
    if (runs_.size() <= kFewRuns)
        return eachFewRun(q, 0, visit);
    return eachNearRun(q, visit);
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
    // A box within the reach, as the grid keeps it.
    const auto near = [&](double bx0, double by0, double bx1, double by1) {
        const double dx = x < bx0 ? bx0 - x : x > bx1 ? x - bx1 : 0.0;
        const double dy = y < by0 ? by0 - y : y > by1 ? y - by1 : 0.0;
        return !(dx * dx + dy * dy > limit);
    };
    const auto visit = [&](std::size_t k) {
        Run& run = runs_[k];
        if (run.alone)
            return (!run.boxFinite || near(run.box.x0, run.box.y0, run.box.x1, run.box.y1)) && test(run.begin);
        // The nodes at the ends of a stretch of a run span the boxes of its
        // segments.
        const auto spanNear = [&](std::size_t a, std::size_t b) {
            const bool xUp = x_[a] < x_[b];
            const bool yUp = y_[a] < y_[b];
            return near(xUp ? x_[a] : x_[b], yUp ? y_[a] : y_[b], xUp ? x_[b] : x_[a], yUp ? y_[b] : y_[a]);
        };
        return eachMeeting(
            run, q, 0, [&](std::size_t i) { return spanNear(i, i + 1) && test(i); },
            [&](std::size_t a, std::size_t b) { return !spanNear(a, b); });
    };
    if (runs_.size() <= kFewRuns)
        return eachFewRun(q, 0, visit);
    return eachNearRun(q, visit);
}

template <class Visit>
bool MonotoneChains::eachFewRun(const Box& q, std::size_t from, Visit&& visit)
{
    for (std::size_t r = from; r < runs_.size(); ++r) {
        const Box& b = runs_[r].box;
        if ((!runs_[r].boxFinite || (b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1)) && visit(r))
            return true;
    }
    return false;
}

template <class Visit>
bool MonotoneChains::eachNearRun(const Box& q, Visit&& visit)
{
    if (!(nearBox_.x0 <= q.x0 && q.x1 <= nearBox_.x1 && nearBox_.y0 <= q.y0 && q.y1 <= nearBox_.y1)) {
        const double wide = 4.0 * std::max(q.x1 - q.x0, q.y1 - q.y0);
        const Box b{q.x0 - wide, q.y0 - wide, q.x1 + wide, q.y1 + wide};
        if (!(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1))) {
            nearBox_ = {1.0, 1.0, 0.0, 0.0};
            grid_.candidates(q.x0, q.y0, q.x1, q.y1, 0, nearRuns_);
        } else {
            nearBox_ = b;
            grid_.candidates(b.x0, b.y0, b.x1, b.y1, 0, nearRuns_);
        }
    }
    for (const std::size_t r : nearRuns_) {
        const Box& b = runs_[r].box;
        if ((!runs_[r].boxFinite || (b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1)) && visit(r))
            return true;
    }
    return false;
}

inline bool MonotoneChains::aloneMeets(const Run& run, const Box& q)
{
    const Box& b = run.box;
    return !run.boxFinite || (b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1);
}

template <class Holds>
std::size_t MonotoneChains::firstWhere(std::size_t lo, std::size_t hi, std::size_t start, Holds&& holds)
{
    start = std::clamp(start, lo, hi - 1);
    if (holds(start)) {
        hi = start;
        std::size_t step = 1;
        while (hi - lo >= step && holds(hi - step)) {
            hi -= step;
            step *= 2;
        }
        // holds(hi), and not at hi - step unless that lies below lo.
        if (hi - lo >= step)
            lo = hi - step + 1;
    } else {
        lo = start + 1;
        std::size_t step = 1;
        while (lo + step - 1 < hi && !holds(lo + step - 1)) {
            lo += step;
            step *= 2;
        }
        hi = std::min(hi, lo + step - 1);
    }
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (holds(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    return lo;
}

template <class Each, class BlockApart>
bool MonotoneChains::eachMeeting(Run& run, const Box& q, std::size_t from, Each&& each, BlockApart&& blockApart)
{
    // Segment i spans u[i] .. u[i + 1] along the axis the run spans most
    // (u), w[i] .. w[i + 1] along the other: both ends move one way along
    // the run. The segments that reach the question's near side along u
    // come after the first one that does, found by halving (questions come
    // along the curve: from where the run's last one started); from there
    // on they are tried in turn until one lies beyond its far side along u
    // or along w, as every later one then does.
    const std::vector<double>& u = run.alongX ? x_ : y_;
    const std::vector<double>& w = run.alongX ? y_ : x_;
    const bool uDown = run.alongX ? run.xDown : run.yDown;
    const bool wDown = run.alongX ? run.yDown : run.xDown;
    const double u0 = run.alongX ? q.x0 : q.y0;
    const double u1 = run.alongX ? q.x1 : q.y1;
    const double w0 = run.alongX ? q.y0 : q.x0;
    const double w1 = run.alongX ? q.y1 : q.x1;
    std::size_t i = std::max(run.begin, from);
    if (i >= run.end)
        return false;
    i = uDown ? firstWhere(i, run.end, run.hint, [&](std::size_t k) { return u[k + 1] <= u1; })
              : firstWhere(i, run.end, run.hint, [&](std::size_t k) { return u0 <= u[k + 1]; });
    run.hint = i;
    if (i >= run.end)
        return false;
    // Nor does a segment before the first one that reaches the near side
    // along w meet the question: none of them ends the walk either (a
    // segment beyond the far side along u is followed only by such ones,
    // and one below the near side along w lies below the far side).
    i = wDown ? firstWhere(i, run.end, i, [&](std::size_t k) { return w[k + 1] <= w1; })
              : firstWhere(i, run.end, i, [&](std::size_t k) { return w0 <= w[k + 1]; });
    while (i < run.end) {
        const std::size_t stop = std::min(i + kBlock, run.end);
        for (; i < stop; ++i) {
            if (uDown ? !(u0 <= u[i]) : !(u[i] <= u1))
                return false;
            const double a = w[i];
            const double b = w[i + 1];
            if (wDown ? !(w0 <= a) : !(a <= w1))
                return false;
            // A whole block of segments the question may leave out.
            if (i + kBlock <= stop && blockApart(i, stop)) {
                i = stop;
                break;
            }
            if ((wDown ? b <= w1 : w0 <= b) && each(i))
                return true;
        }
    }
    return false;
}

} // namespace ferrovec
