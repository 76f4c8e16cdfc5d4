// The segments of a node chain by the cells of a grid over the chain that
// their boxes overlap: the offset engine asks it which segments may cross a
// segment or come near a point, instead of trying every one. Segments whose
// box is no finite box, or covers many cells, are candidates for every
// question.
#pragma once

#include "toolkit/path_list.hpp"

#include <cstddef>
#include <vector>

namespace ferrovec {

class SegmentGrid {
public:
    // Segment i runs from nodes[i] to nodes[i + 1], as the nodes stand now.
    explicit SegmentGrid(const std::vector<PathNode*>& nodes);

    // The segments numbered `from` or above whose box may meet the box
    // (x0, y0)-(x1, y1), in ascending order, into `out`.
    void candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out);

    std::size_t size() const { return count_; }

private:
    std::size_t column(double x) const;
    std::size_t row(double y) const;

    std::size_t count_ = 0;
    std::size_t columns_ = 0;
    std::size_t rows_ = 0;
    double minX_ = 0, minY_ = 0, stepX_ = 1, stepY_ = 1;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<std::size_t> always_;
    std::vector<std::size_t> seen_; // per segment: the question that last found it, plus one
    std::size_t question_ = 0;
};

// The nodes of a chain from `first` along next.
std::vector<PathNode*> chainNodes(PathNode* first);

} // namespace ferrovec
