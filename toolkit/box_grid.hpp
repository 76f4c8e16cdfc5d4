// Boxes by the cells of a grid over them that they overlap: the offset
// engine asks it which segments may cross a segment or come near a point,
// the nesting which paths may enclose a point, instead of trying every one.
// Boxes that are no finite boxes, or cover many cells, are candidates for
// every question.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstddef>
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
    std::size_t column(double x) const;
    std::size_t row(double y) const;

    std::size_t count_ = 0;
    std::size_t columns_ = 0; // no cells: every box is a candidate
    std::size_t rows_ = 0;
    double minX_ = 0, minY_ = 0, stepX_ = 1, stepY_ = 1;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<std::size_t> always_;
    std::vector<std::size_t> seen_; // per box: the question that last found it
    std::size_t question_ = 0;
};

// The nodes of a chain from `first` along next.
std::vector<PathNode*> chainNodes(PathNode* first);

// The boxes of the segments nodes[i] -> nodes[i + 1].
std::vector<Box> segmentBoxes(const std::vector<PathNode*>& nodes);

} // namespace ferrovec
