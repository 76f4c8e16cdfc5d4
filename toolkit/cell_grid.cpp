#include "toolkit/cell_grid.hpp"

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

CellGrid::CellGrid(const std::vector<Box>& boxes) : count_(boxes.size())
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
    // Box numbers are kept in 32 bits.
    if (!any || count_ < kMinBoxes || count_ > UINT32_MAX || !std::isfinite(width) || !std::isfinite(height))
        return;
    // Square cells, about four per box: a long thin drawing gets many
    // columns and few rows.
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

    // Each box's cells, counted first, then filled in box order, so that
    // every cell's list is ascending.
    const auto eachCell = [&](auto&& visit) {
        for (std::size_t i = 0; i < count_; ++i) {
            const Box& b = boxes[i];
            if (!finite(b)) {
                visit(std::size_t{0}, i, true);
                continue;
            }
            const std::size_t c0 = column(b.x0), c1 = column(b.x1), r0 = row(b.y0), r1 = row(b.y1);
            if ((c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCells) {
                visit(std::size_t{0}, i, true);
                continue;
            }
            for (std::size_t r = r0; r <= r1; ++r)
                for (std::size_t c = c0; c <= c1; ++c)
                    visit(r * columns_ + c, i, false);
        }
    };
    starts_.assign(columns_ * rows_ + 1, 0);
    eachCell([&](std::size_t cell, std::size_t i, bool everywhere) {
        if (everywhere)
            always_.push_back(i);
        else
            ++starts_[cell + 1];
    });
    for (std::size_t c = 1; c < starts_.size(); ++c)
        starts_[c] += starts_[c - 1];
    boxes_.resize(starts_.back());
    std::vector<std::size_t> filled(starts_.begin(), starts_.end() - 1);
    eachCell([&](std::size_t cell, std::size_t i, bool everywhere) {
        if (!everywhere)
            boxes_[filled[cell]++] = static_cast<std::uint32_t>(i);
    });
}

std::size_t CellGrid::column(double x) const
{
    return static_cast<std::size_t>(
        std::clamp(std::floor((x - minX_) / stepX_), 0.0, static_cast<double>(columns_ - 1)));
}

std::size_t CellGrid::row(double y) const
{
    return static_cast<std::size_t>(std::clamp(std::floor((y - minY_) / stepY_), 0.0, static_cast<double>(rows_ - 1)));
}

void CellGrid::boxesAt(double x, double y, std::size_t from, std::vector<std::size_t>& out) const
{
    out.clear();
    if (starts_.empty() || !std::isfinite(x) || !std::isfinite(y)) {
        for (std::size_t i = from; i < count_; ++i)
            out.push_back(i);
        return;
    }
    // A box holding the point covers its cell: the cell of a coordinate
    // never decreases as the coordinate grows. The cell's boxes and the
    // boxes asked everywhere are each ascending and share none: merged.
    const std::size_t cell = row(y) * columns_ + column(x);
    auto box = boxes_.begin() + starts_[cell];
    const auto end = boxes_.begin() + starts_[cell + 1];
    box = std::lower_bound(box, end, from);
    auto other = std::lower_bound(always_.begin(), always_.end(), from);
    while (box != end || other != always_.end()) {
        if (other == always_.end() || (box != end && *box < *other))
            out.push_back(*box++);
        else
            out.push_back(*other++);
    }
}

} // namespace ferrovec
