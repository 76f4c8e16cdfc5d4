/*
 * The constructor closes the outline into edges and sorts them by height into bands; a query then
 * flips a parity bit for each crossing to the right of the point. An edge sits either in the
 * always-tried list or in the bands it spans, and a query reads one band, so no edge flips the
 * parity twice.
 */
#include "toolkit/outline_bands.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

// A band holds at most this many of a quarter of all bands' heights for an
// edge; a taller edge is tried for every point.
constexpr std::size_t kTallestShare = 4;

} // namespace

// The half-open range counts a vertex shared by two rising edges once: with y from 0 to 10 and 10
// to 20, py = 10 matches only the second. Horizontal edges never match, so the division is never
// by zero.
bool OutlineBands::crossesRight(const Edge& e, double px, double py)
{
    // InsideOutline's rule, word for word: c is the edge's end, a its start.
    if ((e.cy <= py && py < e.ay) || (e.ay <= py && py < e.cy)) {
        const double crossing = e.cx + (py - e.cy) * (e.ax - e.cx) / (e.ay - e.cy);
        return crossing > px;
    }
    return false;
}

OutlineBands::OutlineBands(const PathRecord& outline)
{
    std::vector<Edge> all;
    const PathNode* a = outline.last;
    for (const PathNode* c = outline.first; c != nullptr; a = c, c = c->next)
        all.push_back({a->x, a->y, c->x, c->y});
    bool first = true;
    double high = 0.0;
    for (const Edge& e : all) {
        if (!std::isfinite(e.ay) || !std::isfinite(e.cy))
            continue;
        low_ = first ? std::min(e.ay, e.cy) : std::min({low_, e.ay, e.cy});
        high = first ? std::max(e.ay, e.cy) : std::max({high, e.ay, e.cy});
        first = false;
    }
    const std::size_t bands = std::max<std::size_t>(1, all.size() / 2);
    perBand_ = high > low_ ? static_cast<double>(bands) / (high - low_) : 0.0;
    // The top edge of the range falls one past the end and is clamped: with 2 bands over 0 to 10,
    // y = 10 gives 2, stored as band 1.
    const auto band = [&](double y) {
        const double b = (y - low_) * perBand_;
        return b > 0.0 ? std::min(static_cast<std::size_t>(b), bands - 1) : std::size_t{0};
    };
    // Counted, then placed.
    std::vector<std::size_t> count(bands + 1, 0);
    std::vector<bool> alone(all.size(), false);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Edge& e = all[i];
        if (!std::isfinite(e.ay) || !std::isfinite(e.cy) || !(perBand_ > 0.0)
            || band(std::max(e.ay, e.cy)) - band(std::min(e.ay, e.cy)) > bands / kTallestShare) {
            alone[i] = true;
            always_.push_back(e);
            continue;
        }
        for (std::size_t b = band(std::min(e.ay, e.cy)); b <= band(std::max(e.ay, e.cy)); ++b)
            ++count[b + 1];
    }
    for (std::size_t b = 0; b < bands; ++b)
        count[b + 1] += count[b];
    // Copied before placing, because the placing loop advances count as its write cursors.
    start_ = count;
    edges_.resize(count[bands]);
    for (std::size_t i = 0; i < all.size(); ++i) {
        if (alone[i])
            continue;
        const Edge& e = all[i];
        for (std::size_t b = band(std::min(e.ay, e.cy)); b <= band(std::max(e.ay, e.cy)); ++b)
            edges_[count[b]++] = e;
    }
}

bool OutlineBands::inside(double px, double py) const
{
    bool inside = false;
    for (const Edge& e : always_)
        inside ^= crossesRight(e, px, py);
    // An edge that counts spans py: it lies in py's band.
    if (!start_.empty() && std::isfinite(py) && perBand_ > 0.0) {
        const std::size_t bands = start_.size() - 1;
        // This must stay the constructor's formula, so that a py between an edge's ends lands
        // between their bands.
        const double b = (py - low_) * perBand_;
        if (b >= 0.0 && b < static_cast<double>(bands) + 1.0) {
            const std::size_t k = b > 0.0 ? std::min(static_cast<std::size_t>(b), bands - 1) : 0;
            for (std::size_t i = start_[k]; i < start_[k + 1]; ++i)
                inside ^= crossesRight(edges_[i], px, py);
        }
    }
    return inside;
}

} // namespace ferrovec
