/*
 * Sorts the segments of a node chain into the cells of a uniform grid and answers box questions
 * with segment numbers. The constructor measures the chain, chooses the cell size and enters each
 * segment in the cells its box overlaps, or in one common list when it covers too many. A question
 * then collects the cells under its box, drops duplicates by a stamp per segment and sorts what is
 * left. The grid stores numbers, not positions, so it no longer fits once nodes move. Questions
 * change the stamps, so one grid cannot serve two threads at once.
 */
#include "toolkit/segment_grid.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

// Cells a segment may cover before it is a candidate everywhere.
constexpr std::size_t kMaxCells = 64;
// Cells of a grid at most.
constexpr double kMaxGridCells = 1 << 20;

bool finite(double a, double b, double c, double d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

} // namespace

// The chain must end in a null next; a ring would never finish. A null `first` gives an empty
// vector.
std::vector<PathNode*> chainNodes(PathNode* first)
{
    std::vector<PathNode*> nodes;
    for (PathNode* node = first; node != nullptr; node = node->next)
        nodes.push_back(node);
    return nodes;
}

// seen_ is sized from count_, which works because count_ is declared first and so initialised
// first. No node or a single node gives no segments.
SegmentGrid::SegmentGrid(const std::vector<PathNode*>& nodes)
    : count_(nodes.size() > 1 ? nodes.size() - 1 : 0), seen_(count_, 0)
{
    bool any = false;
    double maxX = 0, maxY = 0;
    for (const PathNode* node : nodes) {
        if (!std::isfinite(node->x) || !std::isfinite(node->y))
            continue;
        if (!any) {
            minX_ = maxX = node->x;
            minY_ = maxY = node->y;
            any = true;
        }
        minX_ = std::min(minX_, node->x), maxX = std::max(maxX, node->x);
        minY_ = std::min(minY_, node->y), maxY = std::max(maxY, node->y);
    }
    const double width = maxX - minX_, height = maxY - minY_;
    if (!any || count_ < 16 || !std::isfinite(width) || !std::isfinite(height))
        return; // no cells: every segment is a candidate
    // Square cells, about four per segment: a long thin drawing (an
    // airfoil) gets many columns and few rows.
    const double cells = std::min(4.0 * static_cast<double>(count_), kMaxGridCells);
    const double extent = std::max(width, height);
    // The side that makes about `cells` squares fill the box: 100 segments ask for 400 cells, and
    // a box of 200 by 50 gives sqrt(10000 / 400) = 5, so 40 columns and 10 rows.
    double step = std::sqrt(width * height / cells);
    // Without this lower bound a box of no height would give a step of 0. A width of 100 with 400
    // cells gives 0.25: 400 columns and, by the clamp below, one row.
    if (!(step >= extent / cells))
        step = extent / cells; // a flat drawing
    if (!(step > 0))
        step = 1.0; // a single point
    columns_ = static_cast<std::size_t>(std::clamp(std::ceil(width / step), 1.0, cells));
    rows_ = static_cast<std::size_t>(std::clamp(std::ceil(height / step), 1.0, cells));
    // Taken anew from the rounded-up counts so that the cells span the box exactly. An extent of 0
    // gets 1, as column() and row() divide by these.
    stepX_ = width > 0 ? width / static_cast<double>(columns_) : 1.0;
    stepY_ = height > 0 ? height / static_cast<double>(rows_) : 1.0;
    cells_.resize(columns_ * rows_);
    for (std::size_t i = 0; i < count_; ++i) {
        const PathNode* a = nodes[i];
        const PathNode* b = nodes[i + 1];
        const double x0 = std::min(a->x, b->x), x1 = std::max(a->x, b->x);
        const double y0 = std::min(a->y, b->y), y1 = std::max(a->y, b->y);
        if (!finite(x0, x1, y0, y1)) {
            always_.push_back(i);
            continue;
        }
        const std::size_t c0 = column(x0), c1 = column(x1), r0 = row(y0), r1 = row(y1);
        // A box over 9 columns and 8 rows would need 72 entries, above the limit of 64, so the
        // segment is noted once for all questions instead.
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) {
            always_.push_back(i);
            continue;
        }
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                cells_[r * columns_ + c].push_back(i);
    }
}

// Clamped before the cast, so a place outside the grid falls into the edge column. The right edge
// itself needs this too: there the quotient reaches columns_, one past the last.
std::size_t SegmentGrid::column(double x) const
{
    return static_cast<std::size_t>(std::clamp(std::floor((x - minX_) / stepX_), 0.0, static_cast<double>(columns_ - 1)));
}

std::size_t SegmentGrid::row(double y) const
{
    return static_cast<std::size_t>(std::clamp(std::floor((y - minY_) / stepY_), 0.0, static_cast<double>(rows_ - 1)));
}

// Expects x0 <= x1 and y0 <= y1, since the cell counts below are unsigned differences. The answer
// may hold segments that do not meet the box; the caller still has to test them.
void SegmentGrid::candidates(double x0, double y0, double x1, double y1, std::size_t from,
                             std::vector<std::size_t>& out)
{
    out.clear();
    const auto everything = [&] {
        for (std::size_t i = from; i < count_; ++i)
            out.push_back(i);
    };
    if (cells_.empty() || !finite(x0, x1, y0, y1)) {
        everything();
        return;
    }
    // A hair wider than asked: a point computed on one segment may lie a
    // rounding step off the other.
    const double pad = 1e-9 * (1.0 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
    const std::size_t c0 = column(x0 - pad), c1 = column(x1 + pad), r0 = row(y0 - pad), r1 = row(y1 + pad);
    // When the box covers more than about a quarter of the grid, plain counting replaces the cell
    // walk: with 400 cells, from 102 on.
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > cells_.size() / 4 + 1) {
        everything();
        return;
    }
    // Raised before use, so the zeros seen_ starts with match no question, and the stamps need no
    // clearing between questions.
    ++question_;
    for (std::size_t r = r0; r <= r1; ++r)
        for (std::size_t c = c0; c <= c1; ++c)
            for (const std::size_t i : cells_[r * columns_ + c])
                if (i >= from && seen_[i] != question_) {
                    // A segment stands in several cells; the stamp lets it into `out` only once.
                    seen_[i] = question_;
                    out.push_back(i);
                }
    // These segments are in no cell, so they cannot have been added already.
    for (const std::size_t i : always_)
        if (i >= from)
            out.push_back(i);
    // The walk goes cell by cell, so the numbers come out of order until here.
    std::sort(out.begin(), out.end());
}

} // namespace ferrovec
