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

// Whether the four numbers of the box are finite.
bool finiteBox(const Box& b);

// Square cells over boxes, about four per box up to a million in all: a long
// thin drawing (an airfoil) gets many columns and few rows. No cells (columns
// 0) for fewer than 16 boxes or none with finite numbers: every box is then a
// candidate for every question.
struct GridFrame {
    static GridFrame over(const std::vector<Box>& boxes);

    // The cell column and row of a coordinate, clamped to the grid; neither
    // ever decreases as the coordinate grows.
    std::size_t column(double x) const;
    std::size_t row(double y) const;
    // Whether the box covers so many cells that it is asked everywhere instead.
    bool tooWide(const Box& b) const;

    std::size_t columns = 0;
    std::size_t rows = 0;
    double minX = 0, minY = 0, stepX = 1, stepY = 1;
};

class CellGrid {
public:
    explicit CellGrid(const std::vector<Box>& boxes);

    // The boxes numbered `from` or above that may hold the point (x, y), in
    // ascending order, into `out`; a superset of those that do.
    void boxesAt(double x, double y, std::size_t from, std::vector<std::size_t>& out) const;

private:
    std::size_t count_ = 0;
    GridFrame frame_;
    std::vector<std::uint32_t> starts_; // where each cell's boxes start in boxes_, and the end
    std::vector<std::uint32_t> boxes_;  // each cell's boxes, ascending
    std::vector<std::size_t> always_;   // boxes that are no finite boxes, or cover many cells
};

} // namespace ferrovec
