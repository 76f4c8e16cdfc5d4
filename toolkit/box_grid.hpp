// Boxes found by where they lie: the offset engine asks which segments may
// cross a segment or come near a point, the nesting which paths may enclose
// a point, instead of trying every one.
//
// The boxes are put in the order of a curve that fills the plane (nearby
// boxes stand together), and grouped eight by eight under the box that
// holds them, the groups again eight by eight, up to one box that holds
// all: a question descends only into the groups its box meets. Dense
// curves, long segments and a few large shapes are all found in a few
// steps. Boxes that are no finite boxes are candidates for every question.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovec {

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

private:
    std::size_t count_ = 0;
    std::vector<Box> groups_;          // the boxes in their order, then each level of groups
    std::vector<std::size_t> levels_;  // where each level starts in groups_, and the end
    std::vector<std::uint32_t> order_; // the box number of each place of the first level
    std::vector<std::size_t> always_;
    std::vector<std::pair<std::size_t, std::size_t>> stack_; // level, place
};

// The nodes of a chain from `first` along next.
std::vector<PathNode*> chainNodes(PathNode* first);

// The boxes of the segments nodes[i] -> nodes[i + 1].
std::vector<Box> segmentBoxes(const std::vector<PathNode*>& nodes);

} // namespace ferrovec
