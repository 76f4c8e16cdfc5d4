#include "toolkit/monotone_chains.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

int direction(double from, double to) { return static_cast<int>(to > from) - static_cast<int>(to < from); }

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
        // The senses so far: -1, 0 (none yet) or 1; a step turns back
        // where its sense times the run's is negative.
        int sx = 0;
        int sy = 0;
        while (i < segments && finite(i + 1)) {
            const int dx = direction(x[i], x[i + 1]);
            const int dy = direction(y[i], y[i + 1]);
            if (sx * dx < 0 || sy * dy < 0)
                break;
            sx |= dx;
            sy |= dy;
            ++i;
        }
        runs.emplace_back(begin, i);
    }
    return runs;
}

} // namespace

struct MonotoneChains::Layout {
    explicit Layout(const std::vector<PathNode*>& nodes)
    {
        x.reserve(nodes.size());
        y.reserve(nodes.size());
        bool allFinite = true;
        for (const PathNode* node : nodes) {
            x.push_back(node->x);
            y.push_back(node->y);
            allFinite &= std::isfinite(node->x) && std::isfinite(node->y);
        }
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

MonotoneChains::MonotoneChains(const std::vector<PathNode*>& nodes) : MonotoneChains(Layout(nodes)) {}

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
            for (std::size_t k = b; k < e; ++k) {
                // Along a run the segments after k meet its box up to some
                // point and none after: the next but one tells for the run.
                // Its box meets k's box widened as BoxGrid::padded widens it
                // (every node finite) unless its start lies beyond that box
                // where k ends: it cannot lie behind k's start.
                const double m = std::max(std::max(std::fabs(x_[k]), std::fabs(x_[k + 1])),
                                          std::max(std::fabs(y_[k]), std::fabs(y_[k + 1])));
                const double pad = 1e-9 * (1.0 + m);
                if (k + 2 < run.end && (run.xDown ? x_[k + 1] - pad <= x_[k + 2] : x_[k + 2] <= x_[k + 1] + pad)
                    && (run.yDown ? y_[k + 1] - pad <= y_[k + 2] : y_[k + 2] <= y_[k + 1] + pad))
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
