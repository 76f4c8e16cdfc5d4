// Boxes found by where they lie: the offset engine asks which runs of a
// curve (monotone_chains.hpp) or which segments of its pieces may cross a
// segment or come near a point, the nesting which paths may enclose a
// point, instead of trying every one.
//
// The boxes are put in the order of a curve that fills the plane (nearby
// boxes stand together), and grouped eight by eight under the box that
// holds them, the groups again eight by eight, up to one box that holds
// all: a question descends only into the groups its box meets. Dense
// curves, long segments and a few large shapes are all found in a few
// steps. Boxes that are no finite boxes are candidates for every question.
#pragma once

#include "toolkit/path_list.hpp"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovec {

// std::fmin and std::fmax (a number beats a not-a-number), inline.
inline double lesser(double a, double b) { return b < a || a != a ? b : a; }
inline double greater(double a, double b) { return b > a || a != a ? b : a; }

struct Box {
    double x0;
    double y0;
    double x1;
    double y1;
};

class BoxGrid {
public:
    explicit BoxGrid(const std::vector<Box>& boxes);

    // The boxes numbered `from` or above that may meet the box (x0, y0)-(x1,
    // y1), in ascending order, into `out`; a superset of those that do.
    void candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out);

    // Whether `test` holds for one of the boxes that may meet the box (x0,
    // y0)-(x1, y1), tried in no particular order until it does.
    template <class Test>
    bool anyMeeting(double x0, double y0, double x1, double y1, Test&& test);

    // Whether `test` holds for one of the boxes that may come closer to the
    // point than `reach`, tried in no particular order until it does.
    template <class Test>
    bool anyNear(double x, double y, double reach, Test&& test);

    // The question's box a hair wider: a point computed on one segment may
    // lie a rounding step off the other. Not finite: an empty box.
    static Box padded(double x0, double y0, double x1, double y1);

private:
    // Tries `test` on the boxes under every group that `keep` keeps.
    template <class Keep, class Test>
    bool visit(Keep&& keep, Test&& test);

    static constexpr std::size_t kGroupSize = 8;

    std::size_t count_ = 0;
    std::vector<Box> groups_;          // the boxes in their order, then each level of groups
    std::vector<std::size_t> levels_;  // where each level starts in groups_, and the end
    std::vector<std::uint32_t> order_; // the box number of each place of the first level
    std::vector<std::size_t> always_;

    struct Place {
        std::size_t level;
        std::size_t place;
    };
    // Room for every level of a grid of up to 2^32 boxes (order_'s numbers).
    static constexpr std::size_t kStackSize = kGroupSize * 16;
};

inline Box BoxGrid::padded(double x0, double y0, double x1, double y1)
{
    if (!(std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1)))
        return {1.0, 1.0, 0.0, 0.0};
    const double pad =
        1e-9 * (1.0 + std::max(std::max(std::fabs(x0), std::fabs(x1)), std::max(std::fabs(y0), std::fabs(y1))));
    return {x0 - pad, y0 - pad, x1 + pad, y1 + pad};
}

template <class Keep, class Test>
bool BoxGrid::visit(Keep&& keep, Test&& test)
{
    for (const std::size_t i : always_)
        if (test(i))
            return true;
    if (groups_.empty())
        return false;
    // Each level holds at most a group's worth of places waiting.
    Place stack[kStackSize];
    std::size_t size = 0;
    stack[size++] = {levels_.size() - 2, 0};
    while (size != 0) {
        const auto [level, place] = stack[--size];
        if (!keep(groups_[levels_[level] + place]))
            continue;
        if (level == 0) { // a grid of one box
            if (test(static_cast<std::size_t>(order_[place])))
                return true;
            continue;
        }
        const std::size_t below = levels_[level] - levels_[level - 1];
        const std::size_t end = place * kGroupSize + kGroupSize < below ? place * kGroupSize + kGroupSize : below;
        if (level == 1) {
            // The boxes of the group straight away, in the order the
            // places would leave the stack.
            for (std::size_t k = end; k-- > place * kGroupSize;)
                if (keep(groups_[k]) && test(static_cast<std::size_t>(order_[k])))
                    return true;
        } else {
            for (std::size_t k = place * kGroupSize; k < end; ++k)
                stack[size++] = {level - 1, k};
        }
    }
    return false;
}

template <class Test>
bool BoxGrid::anyMeeting(double x0, double y0, double x1, double y1, Test&& test)
{
    const Box q = padded(x0, y0, x1, y1);
    if (!(q.x0 <= q.x1 && q.y0 <= q.y1)) { // not finite
        for (std::size_t i = 0; i < count_; ++i)
            if (test(i))
                return true;
        return false;
    }
    return visit([&](const Box& b) { return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1; }, test);
}

template <class Test>
bool BoxGrid::anyNear(double x, double y, double reach, Test&& test)
{
    const Box q = padded(x - reach, y - reach, x + reach, y + reach);
    if (!(q.x0 <= q.x1 && q.y0 <= q.y1)) {
        for (std::size_t i = 0; i < count_; ++i)
            if (test(i))
                return true;
        return false;
    }
    // The reach a hair wider: no box at the limit is missed.
    const double r = (q.x1 - q.x0) / 2;
    const double limit = r * r;
    return visit(
        [&](const Box& b) {
            const double dx = x < b.x0 ? b.x0 - x : x > b.x1 ? x - b.x1 : 0.0;
            const double dy = y < b.y0 ? b.y0 - y : y > b.y1 ? y - b.y1 : 0.0;
            return !(dx * dx + dy * dy > limit);
        },
        test);
}

// The nodes of a chain from `first` along next.
std::vector<PathNode*> chainNodes(PathNode* first);

// The boxes of the segments nodes[i] -> nodes[i + 1].
std::vector<Box> segmentBoxes(const std::vector<PathNode*>& nodes);

} // namespace ferrovec
