// Boxes by the cells of a grid they overlap, for questions about a point:
// the nesting asks which paths' boxes may hold the corner of another path's
// box. The cells' lists lie one after another in one array, and a point
// reads a single cell, so a question costs a few steps whatever the number
// of boxes.
#pragma once

#include "toolkit/box_grid.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovec {

class CellGrid {
public:
    explicit CellGrid(const std::vector<Box>& boxes);

    // The boxes numbered `from` or above that may hold the point (x, y), in
    // ascending order, into `out`; a superset of those that do.
    void boxesAt(double x, double y, std::size_t from, std::vector<std::size_t>& out) const;

private:
    std::size_t column(double x) const;
    std::size_t row(double y) const;

    std::size_t count_ = 0;
    std::size_t columns_ = 0; // no cells: every box is a candidate
    std::size_t rows_ = 0;
    double minX_ = 0, minY_ = 0, stepX_ = 1, stepY_ = 1;
    std::vector<std::size_t> starts_;   // where each cell's boxes start in boxes_, and the end
    std::vector<std::uint32_t> boxes_;  // each cell's boxes, ascending
    std::vector<std::size_t> always_;   // boxes that are no finite boxes, or cover many cells
};

} // namespace ferrovec
