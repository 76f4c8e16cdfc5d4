#include "toolkit/corridor_scan.hpp"

#include "toolkit/window_frame.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

// What the scan of a growing window needs to know of its inner points
// without looking at each again: the first that stops a short window (a
// synchronisation point, or a point not near the anchor: both tests depend
// on the anchor alone), the first synchronisation point, and a rectangle
// around them in a frame along the window's segment, which settles a long
// window at once when every corner lies well inside the tolerance (the
// distance to a segment is convex). Whatever the rectangle cannot settle is
// scanned point by point.
class Window {
public:
    Window(const std::vector<CorridorPoint>& points, float t2, bool marked)
        : points_(points), t2_(t2), limit_(static_cast<double>(t2)), marked_(marked)
    {
    }

    // A new anchor b; its first window holds the point b + 1.
    void start(std::size_t b)
    {
        b_ = b;
        firstShortStop_ = firstSync_ = kNone;
        frame_.drop();
        add(b + 1);
    }

    // Point k joins the inner points.
    void add(std::size_t k)
    {
        const CorridorPoint& p = points_[k];
        const bool sync = marked_ && p.sync;
        if (sync && firstSync_ == kNone)
            firstSync_ = k;
        if (firstShortStop_ == kNone && (sync || !nearAnchor(points_[b_], p, t2_)))
            firstShortStop_ = k;
        if (frame_.valid())
            enclose(k);
    }

    // Whether the window of size i stops, as the point-by-point scan says.
    bool stops(std::size_t i, bool& byMark)
    {
        const CorridorPoint& a = points_[b_];
        const CorridorPoint& c = points_[b_ + i + 1];
        const float acx = c.x - a.x;
        const float acy = c.y - a.y;
        if (acx * acx + acy * acy < t2_) {
            byMark = firstShortStop_ != kNone && points_[firstShortStop_].sync && marked_;
            return firstShortStop_ != kNone;
        }
        byMark = false;
        if (firstSync_ == kNone && allWithin(acx, acy))
            return false;
        const bool stopped = windowStops(points_, b_, i, t2_, marked_, byMark);
        if (!stopped)
            rebuild(i, acx, acy);
        return stopped;
    }

private:
    // The rectangle around the inner points 1..i of the anchor, in a frame
    // along (sx, sy).
    void rebuild(std::size_t i, float sx, float sy)
    {
        frame_.start(sx, sy, 0.0);
        for (std::size_t k = b_ + 1; k <= b_ + i && frame_.valid(); ++k)
            enclose(k);
    }

    void enclose(std::size_t k)
    {
        const float px = points_[k].x - points_[b_].x;
        const float py = points_[k].y - points_[b_].y;
        frame_.add(px, py, std::max(std::fabs(static_cast<double>(px)), std::fabs(static_cast<double>(py))));
    }

    bool allWithin(float sx, float sy) const
    {
        return frame_.allWithin(
            sx, sy, std::max(std::fabs(static_cast<double>(sx)), std::fabs(static_cast<double>(sy))), limit_);
    }

    const std::vector<CorridorPoint>& points_;
    const float t2_;
    const WindowTolerance limit_;
    const bool marked_;
    std::size_t b_ = 0;
    std::size_t firstShortStop_ = kNone;
    std::size_t firstSync_ = kNone;
    WindowFrame frame_;
};

} // namespace

std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules)
{
    std::vector<Survivor> survivors;
    const std::size_t n = points.size();
    if (n < 3)
        return survivors;
    const float t2 = tolerance * tolerance;
    Window window(points, t2, rules == CorridorRules::Marked);
    std::size_t b = 0;
    std::size_t i = 1;
    window.start(b);
    while (b + 3 <= n) {
        bool byMark = false;
        if (window.stops(i, byMark)) {
            survivors.push_back({b + i, byMark});
            b += i;
            i = 1;
        } else if (b + i + 2 <= n - 1) {
            ++i;
            window.add(b + i);
            continue;
        } else {
            b += i;
            i = 1;
        }
        if (b + 3 <= n)
            window.start(b);
    }
    return survivors;
}

} // namespace ferrovec
