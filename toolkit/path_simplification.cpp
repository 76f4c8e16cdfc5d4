// SimplifyPath. Along a straight run the window from the anchor keeps
// growing, and every grown window would be scanned again node by node. A
// box around the window's inner nodes, in a frame along the run, settles
// most windows at once: when every corner of the box lies well inside the
// tolerance of the window's segment, so does every inner node (the distance
// to a segment is convex), and the scan could only have found them all
// inside. Whenever the box cannot tell, the window is scanned as always.
#include "toolkit/node_distance.hpp"
#include "toolkit/path_record.hpp"
#include "toolkit/window_frame.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

namespace {

double magnitude(const PathNode* p) { return std::max(std::fabs(p->x), std::fabs(p->y)); }

// The inner nodes of the current window in a frame along the segment the
// window had when it was last scanned in full.
class WindowBox {
public:
    void reset() { frame_.drop(); }

    // Bounds every node strictly between `anchor` and `end`, in a frame
    // along anchor -> end.
    void rebuild(const PathNode* anchor, const PathNode* end)
    {
        anchor_ = anchor;
        frame_.start(end->x - anchor->x, end->y - anchor->y, magnitude(anchor));
        for (const PathNode* p = anchor->next; p != end && frame_.valid(); p = p->next)
            add(p);
    }

    void add(const PathNode* p)
    {
        if (frame_.valid())
            frame_.add(p->x - anchor_->x, p->y - anchor_->y, magnitude(p));
    }

    // Moves `end` on along the path while the window anchor -> end is no
    // short one and the box tells that every inner node lies within the
    // tolerance of its segment, each such end added as an inner node of the
    // next window; `allInside` is set once one is. Gives the first end the
    // box did not settle (null past the path's last node). The frame is
    // worked on in a copy, which the loop keeps in registers.
    // With kArea, the signed area's term of each end settled is added to
    // `area`.
    template <bool kArea>
    PathNode* settle(const PathNode* anchor, PathNode* end, double t2, const WindowTolerance& tolerance,
                     bool& allInside, double& area)
    {
        if (anchor != anchor_)
            return end;
        WindowFrame frame = frame_;
        const double ax = anchor->x;
        const double ay = anchor->y;
        for (; end != nullptr; end = end->next) {
            const double sx = end->x - ax;
            const double sy = end->y - ay;
            if (sx * sx + sy * sy < t2 || !frame.allWithinThenAdd(sx, sy, magnitude(end), tolerance))
                break;
            allInside = true;
            if constexpr (kArea)
                area += shoelaceTerm(end);
        }
        frame_ = frame;
        return end;
    }

private:
    const PathNode* anchor_ = nullptr;
    WindowFrame frame_;
};

} // namespace

namespace {

// SimplifyPath; the nodes dropped are released only with `release`. With
// kArea, the path's closed mark and signed area are set first, as
// MeasurePath sets them: the terms are added in the order of the nodes, each
// as its node is first reached as a window's end, whose node before it is
// still the one before it in the path (only nodes before that one are
// dropped by then).
template <bool kArea>
void simplify(PathRecord& path, double tolerance, bool release)
{
    const double t2 = tolerance * tolerance;
    PathNode* anchor = path.first;
    if (anchor == nullptr)
        return;
    double area = 0.0;
    if (anchor->next == nullptr) {
        if constexpr (kArea)
            closeShoelace(path, area);
        return;
    }
    if constexpr (kArea)
        area += shoelaceTerm(anchor->next);
    if (anchor->next == path.last) {
        if constexpr (kArea)
            closeShoelace(path, area);
        PathNode* b = path.last;
        if (squaredNodeDistance(anchor, b) < t2 && b->flag != 4) {
            anchor->next = nullptr;
            path.last = anchor;
            if (release)
                delete b;
        }
        return;
    }
    PathNode* end = anchor->next->next;
    bool allInside = false;
    const WindowTolerance limit(t2);
    WindowBox box;
    for (;;) {
        end = box.settle<kArea>(anchor, end, t2, limit, allInside, area);
        if (end == nullptr)
            break;
        if constexpr (kArea)
            area += shoelaceTerm(end);
        const bool shortWindow = squaredNodeDistance(anchor, end) < t2;
        bool moved = false;
        for (PathNode* p = anchor->next; p != end; p = p->next) {
            if (shortWindow) {
                if (squaredNodeDistance(anchor, p) < t2) {
                    if (p->flag != 4)
                        dropInnerNode(p, release);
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
            dropNodesBetween(anchor, before, release);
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
    if constexpr (kArea)
        closeShoelace(path, area);
    if (allInside)
        dropNodesBetween(anchor, path.last, release);
}

bool releasesDropped(const PathRecord& path) { return path.first == nullptr || !PassNodes::madeInOpenPass(path.first); }

} // namespace

void SimplifyPath(PathRecord& path, double tolerance) { simplify<false>(path, tolerance, true); }

void SimplifyPassPath(PathRecord& path, double tolerance) { simplify<false>(path, tolerance, releasesDropped(path)); }

void MeasureAndSimplifyPassPath(PathRecord& path, double tolerance)
{
    simplify<true>(path, tolerance, releasesDropped(path));
}

} // namespace ferrovec
