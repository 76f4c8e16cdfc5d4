#include "toolkit/box_grid.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

// Cells a box may cover before it is a candidate everywhere.
constexpr std::size_t kMaxCells = 64;
// Cells of a grid at most.
constexpr double kMaxGridCells = 1 << 20;
// Fewer boxes than this are all tried.
constexpr std::size_t kMinBoxes = 16;

bool finite(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

} // namespace

std::vector<PathNode*> chainNodes(PathNode* first)
{
    std::vector<PathNode*> nodes;
    for (PathNode* node = first; node != nullptr; node = node->next)
        nodes.push_back(node);
    return nodes;
}

std::vector<Box> segmentBoxes(const std::vector<PathNode*>& nodes)
{
    std::vector<Box> boxes;
    for (std::size_t i = 0; i + 1 < nodes.size(); ++i) {
        const PathNode* a = nodes[i];
        const PathNode* b = nodes[i + 1];
        boxes.push_back({std::fmin(a->x, b->x), std::fmin(a->y, b->y), std::fmax(a->x, b->x), std::fmax(a->y, b->y)});
    }
    return boxes;
}

BoxGrid::BoxGrid(const std::vector<Box>& boxes) : count_(boxes.size()), seen_(count_, 0)
{
    bool any = false;
    double maxX = 0, maxY = 0;
    for (const Box& b : boxes) {
        if (!finite(b))
            continue;
        if (!any) {
            minX_ = b.x0, maxX = b.x1, minY_ = b.y0, maxY = b.y1;
            any = true;
        }
        minX_ = std::min(minX_, b.x0), maxX = std::max(maxX, b.x1);
        minY_ = std::min(minY_, b.y0), maxY = std::max(maxY, b.y1);
    }
    const double width = maxX - minX_, height = maxY - minY_;
    if (!any || count_ < kMinBoxes || !std::isfinite(width) || !std::isfinite(height))
        return;
    // Square cells, about four per box: a long thin drawing (an airfoil)
    // gets many columns and few rows.
    const double cells = std::min(4.0 * static_cast<double>(count_), kMaxGridCells);
    const double extent = std::max(width, height);
    double step = std::sqrt(width * height / cells);
    if (!(step >= extent / cells))
        step = extent / cells; // a flat drawing
    if (!(step > 0))
        step = 1.0; // a single point
    columns_ = static_cast<std::size_t>(std::clamp(std::ceil(width / step), 1.0, cells));
    rows_ = static_cast<std::size_t>(std::clamp(std::ceil(height / step), 1.0, cells));
    stepX_ = width > 0 ? width / static_cast<double>(columns_) : 1.0;
    stepY_ = height > 0 ? height / static_cast<double>(rows_) : 1.0;
    cells_.resize(columns_ * rows_);
    for (std::size_t i = 0; i < count_; ++i) {
        const Box& b = boxes[i];
        if (!finite(b)) {
            always_.push_back(i);
            continue;
        }
        const std::size_t c0 = column(b.x0), c1 = column(b.x1), r0 = row(b.y0), r1 = row(b.y1);
        if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) {
            always_.push_back(i);
            continue;
        }
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                cells_[r * columns_ + c].push_back(i);
    }
}

std::size_t BoxGrid::column(double x) const
{
    return static_cast<std::size_t>(
        std::clamp(std::floor((x - minX_) / stepX_), 0.0, static_cast<double>(columns_ - 1)));
}

std::size_t BoxGrid::row(double y) const
{
    return static_cast<std::size_t>(std::clamp(std::floor((y - minY_) / stepY_), 0.0, static_cast<double>(rows_ - 1)));
}

void BoxGrid::candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out)
{
    out.clear();
    const auto everything = [&] {
        for (std::size_t i = from; i < count_; ++i)
            out.push_back(i);
    };
    if (cells_.empty() || !finite({x0, y0, x1, y1})) {
        everything();
        return;
    }
    // A hair wider than asked: a point computed on one segment may lie a
    // rounding step off the other.
    const double pad = 1e-9 * (1.0 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
    const std::size_t c0 = column(x0 - pad), c1 = column(x1 + pad), r0 = row(y0 - pad), r1 = row(y1 + pad);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > cells_.size() / 4 + 1) {
        everything();
        return;
    }
    ++question_;
    for (std::size_t r = r0; r <= r1; ++r)
        for (std::size_t c = c0; c <= c1; ++c)
            for (const std::size_t i : cells_[r * columns_ + c])
                if (i >= from && seen_[i] != question_) {
                    seen_[i] = question_;
                    out.push_back(i);
                }
    for (const std::size_t i : always_)
        if (i >= from)
            out.push_back(i);
    std::sort(out.begin(), out.end());
}

} // namespace ferrovec
