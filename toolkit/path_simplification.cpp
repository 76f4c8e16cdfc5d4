// SimplifyPath. Along a straight run the window from the anchor keeps
// growing, and every grown window would be scanned again node by node. A
// box around the window's inner nodes, in a frame along the run, settles
// most windows at once: when every corner of the box lies well inside the
// tolerance of the window's segment, so does every inner node (the distance
// to a segment is convex), and the scan could only have found them all
// inside. Whenever the box cannot tell, the window is scanned as always.
#include "toolkit/node_distance.hpp"
#include "toolkit/path_record.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

// The inner nodes of the current window, bounded by a rectangle in a frame
// whose origin is the anchor and whose first axis runs along the window's
// segment when the box was built.
class WindowBox {
public:
    void reset() { valid_ = false; }

    // Bounds every node strictly between `anchor` and `end`, in a frame
    // along anchor -> end.
    void rebuild(const PathNode* anchor, const PathNode* end)
    {
        valid_ = false;
        const double ex = end->x - anchor->x;
        const double ey = end->y - anchor->y;
        const double length = std::sqrt(ex * ex + ey * ey);
        if (!(length > 0.0) || !std::isfinite(length))
            return;
        anchor_ = anchor;
        ux_ = ex / length;
        uy_ = ey / length;
        scale_ = std::max(std::fabs(anchor->x), std::fabs(anchor->y));
        empty_ = true;
        valid_ = true;
        for (const PathNode* p = anchor->next; p != end && valid_; p = p->next)
            add(p);
    }

    void add(const PathNode* p)
    {
        if (!valid_)
            return;
        if (!std::isfinite(p->x) || !std::isfinite(p->y)) {
            valid_ = false;
            return;
        }
        const double px = p->x - anchor_->x;
        const double py = p->y - anchor_->y;
        const double along = px * ux_ + py * uy_;
        const double across = py * ux_ - px * uy_;
        if (empty_) {
            along0_ = along1_ = along;
            across0_ = across1_ = across;
            empty_ = false;
        } else {
            along0_ = std::min(along0_, along);
            along1_ = std::max(along1_, along);
            across0_ = std::min(across0_, across);
            across1_ = std::max(across1_, across);
        }
        scale_ = std::max({scale_, std::fabs(p->x), std::fabs(p->y)});
    }

    // True when every inner node of the window anchor -> end lies within
    // the tolerance of the segment, with room to spare for rounding.
    bool allWithin(const PathNode* anchor, const PathNode* end, double t2) const
    {
        if (!valid_ || empty_ || anchor != anchor_ || !std::isfinite(end->x) || !std::isfinite(end->y))
            return false;
        const double scale = std::max({scale_, std::fabs(end->x), std::fabs(end->y)});
        double farthest = 0.0;
        for (const double along : {along0_, along1_})
            for (const double across : {across0_, across1_}) {
                const double x = anchor->x + (along * ux_ - across * uy_);
                const double y = anchor->y + (along * uy_ + across * ux_);
                farthest = std::max(farthest, squaredPointToSegment(x, y, anchor, end));
            }
        // The rounding of the frame, the corners and the distances stays
        // far below 2^-44 of the largest coordinate.
        const double spare = std::sqrt(farthest) + 0x1p-44 * scale;
        return spare * spare * (1.0 + 0x1p-30) <= t2;
    }

private:
    bool valid_ = false;
    bool empty_ = true;
    const PathNode* anchor_ = nullptr;
    double ux_ = 1.0, uy_ = 0.0;
    double along0_ = 0.0, along1_ = 0.0, across0_ = 0.0, across1_ = 0.0;
    double scale_ = 0.0;
};

} // namespace

void SimplifyPath(PathRecord& path, double tolerance)
{
    const double t2 = tolerance * tolerance;
    PathNode* anchor = path.first;
    if (anchor == nullptr || anchor->next == nullptr)
        return;
    if (anchor->next == path.last) {
        PathNode* b = path.last;
        if (squaredNodeDistance(anchor, b) < t2 && b->flag != 4) {
            anchor->next = nullptr;
            path.last = anchor;
            delete b;
        }
        return;
    }
    PathNode* end = anchor->next->next;
    bool allInside = false;
    WindowBox box;
    while (end != nullptr) {
        const bool shortWindow = squaredNodeDistance(anchor, end) < t2;
        if (!shortWindow && box.allWithin(anchor, end, t2)) {
            allInside = true;
            box.add(end);
            end = end->next;
            continue;
        }
        bool moved = false;
        for (PathNode* p = anchor->next; p != end; p = p->next) {
            if (shortWindow) {
                if (squaredNodeDistance(anchor, p) < t2) {
                    if (p->flag != 4)
                        dropInnerNode(p);
                    allInside = false;
                    box.add(end);
                    end = end->next;
                    moved = true;
                    break;
                }
                if (!allInside)
                    continue;
            } else if (squaredPointToSegment(p->x, p->y, anchor, end) <= t2) {
                allInside = true;
                continue;
            }
            // A cut: the node before the window's end becomes the anchor.
            PathNode* before = end->prev;
            dropNodesBetween(anchor, before);
            anchor = before;
            allInside = false;
            box.reset();
            end = end->next;
            moved = true;
            break;
        }
        if (!moved) {
            // Every inner node was scanned without a cut or removal.
            if (!shortWindow)
                box.rebuild(anchor, end);
            box.add(end);
            end = end->next;
        }
    }
    if (allInside)
        dropNodesBetween(anchor, path.last);
}

} // namespace ferrovec
