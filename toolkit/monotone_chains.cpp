#include "toolkit/monotone_chains.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

// The runs [begin, end) of segments along which neither coordinate turns
// back; a segment with a node that is not finite is a run of its own.
std::vector<std::pair<std::size_t, std::size_t>> monotoneRuns(const std::vector<double>& x,
                                                              const std::vector<double>& y, bool allFinite)
{
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    const std::size_t segments = x.size() < 2 ? 0 : x.size() - 1;
    const auto finite = [&](std::size_t k) { return allFinite || (std::isfinite(x[k]) && std::isfinite(y[k])); };
    std::size_t i = 0;
    while (i < segments) {
        const std::size_t begin = i;
        if (!finite(i) || !finite(i + 1)) {
            runs.emplace_back(begin, ++i);
            continue;
        }
        // The senses so far: -1, 0 (none yet) or 1. A step turns back where
        // its difference (of the sign of its direction: never 0 between
        // two finite numbers that differ) times the run's sense is
        // negative; the first step that moves along an axis sets its sense.
        double sx = 0.0;
        double sy = 0.0;
        const auto turnsBack = [&](std::size_t k) {
            return sx * (x[k + 1] - x[k]) < 0.0 || sy * (y[k + 1] - y[k]) < 0.0;
        };
        for (; i < segments && finite(i + 1) && (sx == 0.0 || sy == 0.0); ++i) {
            if (turnsBack(i))
                break;
            if (sx == 0.0)
                sx = static_cast<double>((x[i + 1] > x[i]) - (x[i + 1] < x[i]));
            if (sy == 0.0)
                sy = static_cast<double>((y[i + 1] > y[i]) - (y[i + 1] < y[i]));
        }
        // Both senses set: they stay.
        if (sx != 0.0 && sy != 0.0) {
            if (allFinite)
                while (i < segments && !turnsBack(i))
                    ++i;
            else
                while (i < segments && finite(i + 1) && !turnsBack(i))
                    ++i;
        }
        runs.emplace_back(begin, i);
    }
    return runs;
}

} // namespace

struct MonotoneChains::Layout {
    Layout(std::vector<double>&& xs, std::vector<double>&& ys, bool allFinite) : x(std::move(xs)), y(std::move(ys))
    {
        runs = monotoneRuns(x, y, allFinite);
        boxes.reserve(runs.size());
        // A run's ends span its box; a segment alone as segmentBoxes gives it.
        for (const auto& [begin, end] : runs)
            boxes.push_back({lesser(x[begin], x[end]), lesser(y[begin], y[end]), greater(x[begin], x[end]),
                             greater(y[begin], y[end])});
    }
    std::vector<double> x;
    std::vector<double> y;
    std::vector<std::pair<std::size_t, std::size_t>> runs;
    std::vector<Box> boxes;
};

NodeCoordinates coordinatesOf(const std::vector<PathNode*>& nodes)
{
    NodeCoordinates c;
    c.x.resize(nodes.size());
    c.y.resize(nodes.size());
    bool allFinite = true;
    double largest = 0.0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const double nx = nodes[i]->x;
        const double ny = nodes[i]->y;
        c.x[i] = nx;
        c.y[i] = ny;
        allFinite &= std::isfinite(nx) & std::isfinite(ny);
        largest = std::max(largest, std::max(std::fabs(nx), std::fabs(ny)));
    }
    c.allFinite = allFinite;
    c.magnitude = largest;
    return c;
}

MonotoneChains::MonotoneChains(const std::vector<PathNode*>& nodes) : MonotoneChains(coordinatesOf(nodes)) {}

MonotoneChains::MonotoneChains(NodeCoordinates&& coordinates)
    : MonotoneChains(Layout(std::move(coordinates.x), std::move(coordinates.y), coordinates.allFinite))
{
}

MonotoneChains::MonotoneChains(Layout&& layout)
    : x_(std::move(layout.x)), y_(std::move(layout.y)), boxes_(std::move(layout.boxes)), grid_(boxes_)
{
    runs_.reserve(layout.runs.size());
    runOf_.reserve(x_.size());
    for (const auto& [begin, end] : layout.runs) {
        const bool alone =
            !(std::isfinite(x_[begin]) && std::isfinite(y_[begin]) && std::isfinite(x_[end]) && std::isfinite(y_[end]));
        const bool alongX = std::fabs(x_[end] - x_[begin]) >= std::fabs(y_[end] - y_[begin]);
        const Box& b = boxes_[runs_.size()];
        const bool boxFinite = std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
        runOf_.insert(runOf_.end(), end - begin, runs_.size());
        runs_.push_back({begin, end, x_[end] < x_[begin], y_[end] < y_[begin], alongX, alone, begin, b, boxFinite});
    }
}

void MonotoneChains::candidates(double x0, double y0, double x1, double y1, std::size_t from,
                                std::vector<std::size_t>& out)
{
    out.clear();
    const Box q = BoxGrid::padded(x0, y0, x1, y1);
    if (!(q.x0 <= q.x1 && q.y0 <= q.y1)) {
        for (std::size_t i = from; i < runOf_.size(); ++i)
            out.push_back(i);
        return;
    }
    if (from >= runOf_.size())
        return;
    const auto visit = [&](std::size_t r) {
        Run& run = runs_[r];
        if (run.alone) {
            if (run.begin >= from && aloneMeets(run, q))
                out.push_back(run.begin);
            return false;
        }
        return eachMeeting(run, q, from, [&](std::size_t i) {
            out.push_back(i);
            return false;
        });
    };
    if (runs_.size() <= kFewRuns) {
        eachFewRun(q, runOf_[from], visit);
        return;
    }
    grid_.candidates(x0, y0, x1, y1, runOf_[from], found_);
    for (const std::size_t r : found_)
        visit(r);
}

Box MonotoneChains::extent() const
{
    Box all = boxes_.front();
    for (const Box& b : boxes_)
        all = {lesser(all.x0, b.x0), lesser(all.y0, b.y0), greater(all.x1, b.x1), greater(all.y1, b.y1)};
    return all;
}

bool MonotoneChains::metBeyond(const Box& stretch, std::size_t e, bool& metAtE)
{
    metAtE = false;
    const Box q = BoxGrid::padded(stretch.x0, stretch.y0, stretch.x1, stretch.y1);
    if (!(q.x0 <= q.x1 && q.y0 <= q.y1)) { // every segment is a candidate
        metAtE = e < runOf_.size();
        return e + 1 < runOf_.size();
    }
    if (e >= runOf_.size())
        return false;
    const auto each = [&](std::size_t i) {
        if (i > e)
            return true;
        metAtE = metAtE || i == e;
        return false;
    };
    const auto visit = [&](std::size_t r) {
        Run& run = runs_[r];
        if (run.end <= e)
            return false;
        if (run.alone)
            return aloneMeets(run, q) && each(run.begin);
        return eachMeeting(run, q, e, each);
    };
    if (runs_.size() <= kFewRuns)
        return eachFewRun(q, runOf_[e], visit);
    return grid_.anyMeeting(stretch.x0, stretch.y0, stretch.x1, stretch.y1, visit);
}

std::vector<char> MonotoneChains::metOnlyByNeighbours()
{
    std::vector<char> alone(runOf_.size(), 0);
    const auto meets = [](const Box& b, const Box& q) {
        return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1;
    };
    for (const Run& run : runs_) {
        if (run.alone)
            continue;
        for (std::size_t b = run.begin; b < run.end; b += kStretch) {
            const std::size_t e = std::min(b + kStretch, run.end);
            // The stretch's ends span its box, which holds every segment's
            // box widened: the search gives every segment that may meet one.
            bool metAtE = false;
            if (metBeyond({lesser(x_[b], x_[e]), lesser(y_[b], y_[e]), greater(x_[b], x_[e]), greater(y_[b], y_[e])}, e,
                          metAtE))
                continue; // met by a segment beyond the next: asked one by one
            // Along a run the segments after k meet its box up to some point
            // and none after: the next but one tells for the run. Its box
            // meets k's box widened as BoxGrid::padded widens it (every node
            // finite) unless its start lies beyond that box where k ends: it
            // cannot lie behind k's start. The stretch's nodes lie in the box
            // its ends span, so the widening of that box is no less than
            // any of its segments' own (a segment told as met is only asked
            // one by one).
            const double m =
                std::max(std::max(std::fabs(x_[b]), std::fabs(x_[e])), std::max(std::fabs(y_[b]), std::fabs(y_[e])));
            const double pad = 1e-9 * (1.0 + m);
            // The run's senses as factors, so that "beyond" is "above".
            const double sx = run.xDown ? -1.0 : 1.0;
            const double sy = run.yDown ? -1.0 : 1.0;
            const std::size_t nextButOne = run.end - run.begin >= 2 ? std::min(e, run.end - 2) : b;
            for (std::size_t k = b; k < e; ++k) {
                if (k < nextButOne && sx * x_[k + 2] <= sx * x_[k + 1] + pad && sy * y_[k + 2] <= sy * y_[k + 1] + pad)
                    continue;
                // The segment after the stretch, of the next run.
                if (e == run.end && e >= k + 2 && metAtE) {
                    const Box own = segmentBox(k);
                    if (meets(segmentBox(e), BoxGrid::padded(own.x0, own.y0, own.x1, own.y1)))
                        continue;
                }
                alone[k] = 1;
            }
        }
    }
    return alone;
}

} // namespace ferrovec
