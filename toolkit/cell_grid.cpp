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

} // namespace

bool finiteBox(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

GridFrame GridFrame::over(const std::vector<Box>& boxes)
{
    GridFrame frame;
    bool any = false;
    double maxX = 0, maxY = 0;
    for (const Box& b : boxes) {
        if (!finiteBox(b))
            continue;
        if (!any) {
            frame.minX = b.x0, maxX = b.x1, frame.minY = b.y0, maxY = b.y1;
            any = true;
        }
        frame.minX = std::min(frame.minX, b.x0), maxX = std::max(maxX, b.x1);
        frame.minY = std::min(frame.minY, b.y0), maxY = std::max(maxY, b.y1);
    }
    const double width = maxX - frame.minX, height = maxY - frame.minY;
    if (!any || boxes.size() < kMinBoxes || !std::isfinite(width) || !std::isfinite(height))
        return frame;
    const double cells = std::min(4.0 * static_cast<double>(boxes.size()), kMaxGridCells);
    const double extent = std::max(width, height);
    double step = std::sqrt(width * height / cells);
    if (!(step >= extent / cells))
        step = extent / cells; // a flat drawing
    if (!(step > 0))
        step = 1.0; // a single point
    frame.columns = static_cast<std::size_t>(std::clamp(std::ceil(width / step), 1.0, cells));
    frame.rows = static_cast<std::size_t>(std::clamp(std::ceil(height / step), 1.0, cells));
    frame.stepX = width > 0 ? width / static_cast<double>(frame.columns) : 1.0;
    frame.stepY = height > 0 ? height / static_cast<double>(frame.rows) : 1.0;
    return frame;
}

std::size_t GridFrame::column(double x) const
{
    return static_cast<std::size_t>(std::clamp(std::floor((x - minX) / stepX), 0.0, static_cast<double>(columns - 1)));
}

std::size_t GridFrame::row(double y) const
{
    return static_cast<std::size_t>(std::clamp(std::floor((y - minY) / stepY), 0.0, static_cast<double>(rows - 1)));
}

bool GridFrame::tooWide(const Box& b) const
{
    return (column(b.x1) - column(b.x0) + 1) * (row(b.y1) - row(b.y0) + 1) > kMaxCells;
}

CellGrid::CellGrid(const std::vector<Box>& boxes) : count_(boxes.size()), frame_(GridFrame::over(boxes))
{
    // Box numbers, and the cells' lists of at most kMaxCells numbers each,
    // are kept in 32 bits.
    if (frame_.columns == 0 || count_ > UINT32_MAX / kMaxCells)
        return;
    // Each box's cells, counted first, then filled from the last box back
    // into the end of each cell's list, so that every list is ascending and
    // the counts themselves become the lists' starts.
    const auto eachCell = [&](std::size_t i, auto&& visit) {
        const Box& b = boxes[i];
        const std::size_t c0 = frame_.column(b.x0), c1 = frame_.column(b.x1);
        const std::size_t r0 = frame_.row(b.y0), r1 = frame_.row(b.y1);
        for (std::size_t r = r0; r <= r1; ++r)
            for (std::size_t c = c0; c <= c1; ++c)
                visit(r * frame_.columns + c);
    };
    std::vector<std::uint8_t> everywhere(count_, 0);
    starts_.assign(frame_.columns * frame_.rows + 1, 0);
    for (std::size_t i = 0; i < count_; ++i) {
        if (!finiteBox(boxes[i]) || frame_.tooWide(boxes[i])) {
            everywhere[i] = 1;
            always_.push_back(i);
            continue;
        }
        eachCell(i, [&](std::size_t cell) { ++starts_[cell]; });
    }
    for (std::size_t c = 1; c < starts_.size(); ++c)
        starts_[c] += starts_[c - 1];
    boxes_.resize(starts_.back());
    for (std::size_t i = count_; i-- > 0;)
        if (everywhere[i] == 0)
            eachCell(i, [&](std::size_t cell) { boxes_[--starts_[cell]] = static_cast<std::uint32_t>(i); });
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
    const std::size_t cell = frame_.row(y) * frame_.columns + frame_.column(x);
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
