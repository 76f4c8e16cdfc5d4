#include "toolkit/path_offset.hpp"

#include "toolkit/box_grid.hpp"
#include "toolkit/monotone_chains.hpp"
#include "toolkit/near_segments.hpp"
#include "toolkit/outline_bands.hpp"
#include "toolkit/path_nesting.hpp"
#include "toolkit/plain_min_max.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

namespace ferrovec {

namespace {

// Crossings closer than this share of a segment's length to one of its
// ends do not count.
constexpr double kCrossLow = 0.000001;
constexpr double kCrossHigh = 0.999999;
// Below this squared length (0.1 in single precision) a segment counts as
// its start point in the clearance test.
constexpr double kShortSegment = static_cast<double>(0.1f);
// The pieces keep at least sqrt(0.96) of the distance from every source.
constexpr double kClearanceShare = 0.96;
// Below this turn (in radians) two segments continue each other.
constexpr double kStraightTurn = 0.000001;
// An arc never holds more points than this, however large the corner: a
// distance of millions of units must not ask for millions of points.
constexpr int kMaxArcPoints = 4096;

struct Point {
    double x;
    double y;
};

struct Segment {
    Point start;
    Point end;
};

// A x + B y + C = 0.
struct Line {
    double a;
    double b;
    double c;
};

// Nodes at one place always belong to one vertex, also with a tolerance of
// 0, so that no segment has length 0.
bool withinTolerance(const PathNode* p, const PathNode* q, double tolerance)
{
    return (std::fabs(p->x - q->x) < tolerance && std::fabs(p->y - q->y) < tolerance) || (p->x == q->x && p->y == q->y);
}

// The line through p0 and p1, moved by `distance` to the right of p0 -> p1.
Line offsetLine(const PathNode* p0, const PathNode* p1, double distance)
{
    const double a = p1->y - p0->y;
    const double b = p0->x - p1->x;
    const double c = p0->y * p1->x - p0->x * p1->y;
    return {a, b, c - distance * std::sqrt(a * a + b * b)};
}

// The foot of `p` on the line. Two nodes at one place give no line: the
// node itself stands for its foot.
Point foot(const Line& line, const PathNode* p)
{
    if (line.b != 0.0) {
        const double k = line.a / line.b;
        const double m = line.c / line.b;
        const double x = (p->x - k * (m + p->y)) / (k * k + 1.0);
        return {x, -k * x - m};
    }
    if (line.a != 0.0)
        return {-line.c / line.a, p->y};
    return {p->x, p->y};
}

bool cross(const Segment& f, const Segment& e, Point& at)
{
    return SegmentsCross(f.start.x, f.start.y, f.end.x, f.end.y, e.start.x, e.start.y, e.end.x, e.end.y, at.x, at.y);
}

bool cross(const PathNode* f0, const PathNode* e0, Point& at)
{
    return SegmentsCross(f0->x, f0->y, f0->next->x, f0->next->y, e0->x, e0->y, e0->next->x, e0->next->y, at.x, at.y);
}

// Whether `next` continues `previous` in its direction: the turn between
// them is below a millionth of a radian. Such a corner needs no arc; the
// arc the general rule would draw is a full turn around the vertex
// (inwards) that takes the whole curve with it when it is filtered.
bool continues(const Segment& previous, const Segment& next)
{
    const double fx = previous.end.x - previous.start.x;
    const double fy = previous.end.y - previous.start.y;
    const double ex = next.end.x - next.start.x;
    const double ey = next.end.y - next.start.y;
    const double dot = fx * ex + fy * ey;
    const double turn = fx * ey - fy * ex;
    return dot > 0.0 && std::fabs(turn) <= kStraightTurn * dot;
}

int arcPointCount(double chord)
{
    if (!(chord < (kMaxArcPoints - 10) / 2))
        return kMaxArcPoints;
    return 2 * static_cast<int>(std::floor(chord)) + 10;
}

// Whether the arc about a vertex from the end of `previous` to the start of
// `next` may be left out: an inner corner (a turn towards the side of the
// offset) whose segments are too short to cross, where the arc runs the
// long way round the vertex in steps so coarse that every chord (none of
// them short) comes closer to the vertex than the clearance allows. Every
// piece that holds one of its chords is removed, and on a dense curve of
// short segments these arcs cross each other by the million. The curve goes
// straight from the one segment to the other instead.
bool arcLeftOut(const Segment& previous, const Segment& next, double a)
{
    const double fx = previous.end.x - previous.start.x;
    const double fy = previous.end.y - previous.start.y;
    const double ex = next.end.x - next.start.x;
    const double ey = next.end.y - next.start.y;
    const double turn = fx * ey - fy * ex;
    if (!(a > 0.0 ? turn < 0.0 : turn > 0.0))
        return false;
    const double dx = next.start.x - previous.end.x;
    const double dy = next.start.y - previous.end.y;
    const double span = 2.0 * std::numbers::pi - std::fabs(std::atan2(turn, fx * ex + fy * ey));
    const double step = span / (arcPointCount(std::sqrt(dx * dx + dy * dy)) + 1);
    const double chord = 2.0 * a * std::sin(step / 2);
    const double middle = std::cos(step / 2);
    // With a margin for the rounding of the arc's points.
    return chord * chord > kShortSegment * 1.01 && middle * middle < kClearanceShare * 0.99;
}

// The interior points of the arc of radius |a| about `v` from `e` to `s`:
// counter-clockwise for a positive distance, clockwise otherwise.
void appendArc(PathRecord& out, Point e, Point s, const PathNode* v, double a, std::int32_t pathId)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    double t0 = 0.0;
    double t1 = 0.0;
    if (a > 0.0) {
        t0 = std::atan2(e.y - v->y, e.x - v->x);
        t1 = std::atan2(s.y - v->y, s.x - v->x);
        if (t1 < t0)
            t1 += kTurn;
    } else {
        t0 = std::atan2(v->y - e.y, v->x - e.x);
        t1 = std::atan2(v->y - s.y, v->x - s.x);
        if (t1 < t0)
            t1 += kTurn;
        t0 += kTurn;
    }
    const double dx = s.x - e.x;
    const double dy = s.y - e.y;
    const int n = arcPointCount(std::sqrt(dx * dx + dy * dy));
    // In a pass the arc's nodes are taken at once, one after another.
    auto* run = static_cast<unsigned char*>(PassNodes::takeRun(static_cast<std::size_t>(n)));
    // The angles of a batch first: their divisions overlap, and each sine
    // and cosine finds its angle ready.
    constexpr int kBatch = 16;
    double angles[kBatch];
    for (int first = 1; first <= n; first += kBatch) {
        const int count = std::min(kBatch, n + 1 - first);
        for (int k = 0; k < count; ++k)
            angles[k] = t0 + (first + k) * (t1 - t0) / (n + 1);
        for (int k = 0; k < count; ++k) {
            const double t = angles[k];
            const double x = v->x + a * std::cos(t);
            const double y = v->y + a * std::sin(t);
            if (run == nullptr) {
                appendNode(out, x, y, pathId, 0);
                continue;
            }
            void* place = run + static_cast<std::size_t>(first - 1 + k) * sizeof(PathNode);
            linkAtEnd(out, ::new (place) PathNode{x, y, pathId, 0, nullptr, out.last});
        }
    }
}

// Moves `q` to the last node of its vertex: along nodes within the
// tolerance, but never past a synchronisation point.
const PathNode* vertexEnd(const PathNode* q, double tolerance)
{
    while (q->next != nullptr && withinTolerance(q, q->next, tolerance) && q->flag != 4)
        q = q->next;
    return q;
}

void widen(PathRecord& piece, const PathNode* node)
{
    piece.minX = plainMin(piece.minX, node->x);
    piece.maxX = plainMax(piece.maxX, node->x);
    piece.minY = plainMin(piece.minY, node->y);
    piece.maxY = plainMax(piece.maxY, node->y);
}

void startBox(PathRecord& piece, const PathNode* node)
{
    piece.minX = piece.maxX = node->x;
    piece.minY = piece.maxY = node->y;
}

PathNode* insertNodeAfter(PathNode* node, double x, double y, std::int32_t pathId)
{
    auto* added = new PathNode{x, y, pathId, 0, node->next, node};
    if (node->next != nullptr)
        node->next->prev = added;
    node->next = added;
    return added;
}

double squaredDistanceToSegment(double px, double py, const PathNode* s0, const PathNode* s1)
{
    const double ex = s1->x - s0->x;
    const double ey = s1->y - s0->y;
    const double length2 = ex * ex + ey * ey;
    double fx = s0->x;
    double fy = s0->y;
    if (!(length2 < kShortSegment)) {
        double u = ((px - s0->x) * ex + (py - s0->y) * ey) / length2;
        u = u > 0.0 ? u : 0.0; // not a number: 0
        u = u < 1.0 ? u : 1.0;
        fx += u * ex;
        fy += u * ey;
    }
    const double dx = px - fx;
    const double dy = py - fy;
    return dx * dx + dy * dy;
}

double squaredDistanceToSegment(const PathNode* p, const PathNode* s0, const PathNode* s1)
{
    return squaredDistanceToSegment(p->x, p->y, s0, s1);
}

bool meets(const Box& b, const Box& q) { return b.x0 <= q.x1 && q.x0 <= b.x1 && b.y0 <= q.y1 && q.y0 <= b.y1; }

// A path's nodes with the index of its segments, whether every node is
// finite, the largest size of a coordinate, and its edges along y once a
// point is asked to be inside it.
struct IndexedPath {
    explicit IndexedPath(const PathRecord& path) : IndexedPath(ChainCoordinates(path.first)) {}
    // Whether the segments are on average longer than `length` (along x
    // and y together).
    bool longerThan(double length)
    {
        if (steps < 0.0) {
            steps = 0.0;
            for (std::size_t i = 1; i < nodes.size(); ++i)
                steps += std::fabs(nodes[i]->x - nodes[i - 1]->x) + std::fabs(nodes[i]->y - nodes[i - 1]->y);
        }
        return nodes.size() >= 2 && steps > length * static_cast<double>(nodes.size() - 1);
    }
    std::vector<PathNode*> nodes;
    bool finite = true;
    double magnitude = 0.0;
    MonotoneChains grid;
    double steps = -1.0; // the sum of the segments' spans along x and y, once asked
    std::unique_ptr<OutlineBands> sides;
    int sideQuestions = 0;

private:
    // A chain's nodes and their coordinates, read in one pass over the
    // nodes after one walk along the chain.
    struct ChainCoordinates {
        explicit ChainCoordinates(PathNode* first) : nodes(chainNodes(first)), coordinates(coordinatesOf(nodes)) {}
        std::vector<PathNode*> nodes;
        NodeCoordinates coordinates;
    };
    explicit IndexedPath(ChainCoordinates&& c)
        : nodes(std::move(c.nodes)), finite(c.coordinates.allFinite), magnitude(c.coordinates.magnitude),
          grid(std::move(c.coordinates))
    {
    }
};

// Nodes b ... e - 1 of a chain that follow each other within a box of an
// eighth of the reach (at least node b, at most 32 nodes; the points of a
// corner's arc), their box, its middle, and how far from the middle a
// segment must lie to be farther than the reach from each of them, with
// room for the rounding.
struct NodeGroup {
    std::size_t b;
    std::size_t e;
    Box box;
    Point middle;
    double radius; // every node lies within it of the middle
    double clear;
};

// The end e of the group that starts at node b, and its box.
inline std::size_t groupEnd(const std::vector<PathNode*>& nodes, std::size_t b, double reach, Box& box)
{
    constexpr std::size_t kMostTogether = 32;
    const double small = reach / 8;
    const PathNode* p = nodes[b];
    double x0 = p->x;
    double x1 = p->x;
    double y0 = p->y;
    double y1 = p->y;
    std::size_t e = b;
    for (const std::size_t end = std::min(nodes.size(), b + kMostTogether); e < end; ++e) {
        const PathNode* q = nodes[e];
        const double nx0 = std::min(x0, q->x);
        const double nx1 = std::max(x1, q->x);
        const double ny0 = std::min(y0, q->y);
        const double ny1 = std::max(y1, q->y);
        if (!(nx1 - nx0 <= small && ny1 - ny0 <= small)) // or not finite
            break;
        x0 = nx0, x1 = nx1, y0 = ny0, y1 = ny1;
    }
    box = {x0, y0, x1, y1};
    return e;
}

inline NodeGroup nodeGroup(std::size_t b, std::size_t e, const Box& box, double reach)
{
    const double cx = box.x0 / 2 + box.x1 / 2;
    const double cy = box.y0 / 2 + box.y1 / 2;
    const double w = box.x1 - box.x0;
    const double h = box.y1 - box.y0;
    const double radius = std::sqrt(w * w + h * h) / 2 * (1.0 + 1e-9) + 1e-9 * (1.0 + std::fabs(cx) + std::fabs(cy));
    return {b, e, box, {cx, cy}, radius, (reach + radius) * (1.0 + 1e-6)};
}

// Whether a node of the group lies closer than sqrt(limit) to segment j of
// `other`: none where the segment lies farther than the group's clearance
// from its middle.
bool groupNear(const std::vector<PathNode*>& nodes, const NodeGroup& group, const IndexedPath& other, std::size_t j,
               double limit)
{
    if (squaredDistanceToSegment(group.middle.x, group.middle.y, other.nodes[j], other.nodes[j + 1])
        > group.clear * group.clear)
        return false;
    for (std::size_t k = group.b; k < group.e; ++k)
        if (squaredDistanceToSegment(nodes[k], other.nodes[j], other.nodes[j + 1]) < limit)
            return true;
    return false;
}

// Whether some node of `nodes` lies closer than sqrt(limit) to some
// segment of `other`. Nodes that follow each other within a small box (the
// points of a corner's arc) are asked about together: a segment farther
// from the box's centre than the reach and the box's half diagonal, with
// room for the rounding, is near none of them; the others are measured from
// each.
bool anyNodeNear(const std::vector<PathNode*>& nodes, IndexedPath& other, double limit)
{
    const double reach = std::sqrt(limit);
    for (std::size_t b = 0; b < nodes.size();) {
        const PathNode* p = nodes[b];
        Box box{};
        const std::size_t e = groupEnd(nodes, b, reach, box);
        if (e - b < 2) {
            if (other.grid.anyNear(p->x, p->y, reach, [&](std::size_t j) {
                    return squaredDistanceToSegment(p, other.nodes[j], other.nodes[j + 1]) < limit;
                }))
                return true;
            ++b;
            continue;
        }
        const NodeGroup group = nodeGroup(b, e, box, reach);
        if (other.grid.anyNear(group.middle.x, group.middle.y, reach + group.radius,
                               [&](std::size_t j) { return groupNear(nodes, group, other, j, limit); }))
            return true;
        b = group.e;
    }
    return false;
}

// The clearance question of anySourceNodeNear asked the other way round,
// for a piece that is a whole curve with its own index: each source node
// near the piece's box asks the curve's index for the segments whose boxes
// come within the reach of it. A segment nearer than the reach has its box
// nearer still (a short segment is measured from its start node, which
// lies in it), so every pair that counts is tried.
bool anySourceNodeNearCurve(const IndexedPath& source, IndexedPath& curve, const PathRecord& piece, double limit)
{
    const double reach = std::sqrt(limit);
    const double wider = reach * (1.0 + 1e-9) + 1e-12;
    const double x0 = piece.minX - wider;
    const double y0 = piece.minY - wider;
    const double x1 = piece.maxX + wider;
    const double y1 = piece.maxY + wider;
    for (std::size_t j = 0; j + 1 < source.nodes.size(); ++j) {
        const PathNode* p = source.nodes[j];
        if (p->x < x0 || p->x > x1 || p->y < y0 || p->y > y1)
            continue;
        if (curve.grid.anyNear(p->x, p->y, reach, [&](std::size_t i) {
                return squaredDistanceToSegment(p, curve.nodes[i], curve.nodes[i + 1]) < limit;
            }))
            return true;
    }
    return false;
}

// Whether some node of the source path that has a next node lies closer
// than sqrt(limit) to some segment of `piece` (whose box is set). Only the
// nodes near the piece's box can. The piece is taken a few consecutive
// segments at a time, as long as they fit in a small box (the points of a
// corner's arc, short segments), else one by one; the source's grid gives
// the nodes within reach of that box (a node lies in the box of the segment
// it starts), and only a node within reach of the box itself is measured
// from each of its segments.
bool anySourceNodeNear(IndexedPath& source, const PathRecord& piece, double limit)
{
    constexpr std::size_t kMostTogether = 32;
    // A hair wider than the reach: no node at the limit is missed.
    const double reach = std::sqrt(limit) * (1.0 + 1e-9) + 1e-12;
    const double x0 = piece.minX - reach;
    const double y0 = piece.minY - reach;
    const double x1 = piece.maxX + reach;
    const double y1 = piece.maxY + reach;
    const double small = reach / 4;
    for (const PathNode* s = piece.first; s != nullptr && s->next != nullptr;) {
        Box block{lesser(s->x, s->next->x), lesser(s->y, s->next->y), greater(s->x, s->next->x),
                  greater(s->y, s->next->y)};
        const PathNode* end = s->next;
        for (std::size_t count = 1; end->next != nullptr && count < kMostTogether; ++count) {
            const PathNode* n = end->next;
            const Box wider{lesser(block.x0, n->x), lesser(block.y0, n->y), greater(block.x1, n->x),
                            greater(block.y1, n->y)};
            if (!(wider.x1 - wider.x0 <= small && wider.y1 - wider.y0 <= small)) // or not finite
                break;
            block = wider;
            end = n;
        }
        const double limitBox = reach * reach * (1.0 + 1e-6);
        if (source.grid.anyMeeting(
                block.x0 - reach, block.y0 - reach, block.x1 + reach, block.y1 + reach, [&](std::size_t j) {
                    const PathNode* p = source.nodes[j];
                    if (p->x < x0 || p->x > x1 || p->y < y0 || p->y > y1)
                        return false;
                    const double dx = p->x < block.x0 ? block.x0 - p->x : p->x > block.x1 ? p->x - block.x1 : 0.0;
                    const double dy = p->y < block.y0 ? block.y0 - p->y : p->y > block.y1 ? p->y - block.y1 : 0.0;
                    if (dx * dx + dy * dy > limitBox)
                        return false;
                    for (const PathNode* t = s; t != end; t = t->next)
                        if (squaredDistanceToSegment(p, t, t->next) < limit)
                            return true;
                    return false;
                }))
            return true;
        s = end;
    }
    return false;
}

// Whether a segment of `piece` crosses one of the source. Segments that
// follow each other within a box of side `small` (the points of a corner's
// arc) ask the source's index once for that box; each source segment found
// is then tried against those of them whose own widened boxes it meets:
// the very pairs their own questions would have tried.
bool anySegmentsCross(const PathRecord& piece, IndexedPath& source, double small)
{
    constexpr std::size_t kMostTogether = 32;
    Box asked[kMostTogether];
    const PathNode* starts[kMostTogether];
    Point at{};
    for (const PathNode* f = piece.first; f != nullptr && f->next != nullptr;) {
        const PathNode* g = f->next;
        Box block{lesser(f->x, g->x), lesser(f->y, g->y), greater(f->x, g->x), greater(f->y, g->y)};
        std::size_t count = 0;
        asked[count] = block;
        starts[count++] = f;
        for (const PathNode* e = g; e->next != nullptr && count < kMostTogether; e = e->next) {
            const PathNode* n = e->next;
            const Box own{lesser(e->x, n->x), lesser(e->y, n->y), greater(e->x, n->x), greater(e->y, n->y)};
            const Box wider{lesser(block.x0, own.x0), lesser(block.y0, own.y0), greater(block.x1, own.x1),
                            greater(block.y1, own.y1)};
            if (!(wider.x1 - wider.x0 <= small && wider.y1 - wider.y0 <= small)) // or not finite
                break;
            block = wider;
            asked[count] = own;
            starts[count++] = e;
        }
        if (count == 1) {
            if (source.grid.anyMeeting(block.x0, block.y0, block.x1, block.y1,
                                       [&](std::size_t j) { return cross(f, source.nodes[j], at); }))
                return true;
            f = g;
            continue;
        }
        bool padded = false; // the segments' own questions, made when one is needed
        if (source.grid.anyMeeting(block.x0, block.y0, block.x1, block.y1, [&](std::size_t j) {
                if (!padded)
                    for (std::size_t i = 0; i < count; ++i)
                        asked[i] = BoxGrid::padded(asked[i].x0, asked[i].y0, asked[i].x1, asked[i].y1);
                padded = true;
                const Box b = source.grid.segmentBox(j);
                // A box that is not finite is found by every question.
                const bool everywhere =
                    !(std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1));
                for (std::size_t i = 0; i < count; ++i)
                    if ((everywhere || meets(b, asked[i])) && cross(starts[i], source.nodes[j], at))
                        return true;
                return false;
            }))
            return true;
        f = starts[count - 1]->next;
    }
    return false;
}

// The crossing question asked the other way round, for a piece that is a
// whole curve with its own index (every node of both finite): whether a
// segment of the curve crosses one of the source, each source segment
// asking the curve's index instead of each of the curve's many segments
// asking the source's. A source segment's question is widened by twice the
// hair that widens the question of any segment of the curve, so that it
// meets every segment whose own widened box meets the source segment's
// box: every pair the piece's own questions would try is found, and tried
// as there.
double crossingHair(const IndexedPath& curve) { return 2e-9 * (1.0 + curve.magnitude); }

// Whether curve segment i crosses source segment j (whose box is `e`), for
// the segments whose own widened boxes meet.
bool crossesSegment(const IndexedPath& curve, std::size_t i, const IndexedPath& source, std::size_t j, const Box& e)
{
    const Box f = curve.grid.segmentBox(i);
    Point at{};
    return meets(e, BoxGrid::padded(f.x0, f.y0, f.x1, f.y1)) && cross(curve.nodes[i], source.nodes[j], at);
}

bool curveCrossesSegment(IndexedPath& curve, const IndexedPath& source, std::size_t j)
{
    const double hair = crossingHair(curve);
    const Box e = source.grid.segmentBox(j);
    return curve.grid.anyMeeting(e.x0 - hair, e.y0 - hair, e.x1 + hair, e.y1 + hair,
                                 [&](std::size_t i) { return crossesSegment(curve, i, source, j, e); });
}

bool curveCrossesSource(IndexedPath& curve, const IndexedPath& source)
{
    for (std::size_t j = 0; j + 1 < source.nodes.size(); ++j)
        if (curveCrossesSegment(curve, source, j))
            return true;
    return false;
}

// What a source node asks of the curve's segments in curveMeetsSourceNodes:
// whether it is asked at all (a node near the piece's box), whether its
// segment's crossing question comes along (its segment's box, widened by
// the crossing search's hair, lies within the reach of it), and the reach
// of its question as the index measures it.
struct SourceQuestion {
    bool asked;
    bool crossingToo;
    double nearLimit; // the square of the reach as the index widens it
};

// The questions of the source nodes of one piece, what they share worked
// out once.
class SourceQuestions {
public:
    SourceQuestions(const IndexedPath& curve, const IndexedPath& source, const PathRecord& piece, double limit)
        : source_(source), limit_(limit), reach_(std::sqrt(limit)), hair_(crossingHair(curve))
    {
        const double wider = reach_ * (1.0 + 1e-9) + 1e-12;
        x0_ = piece.minX - wider;
        x1_ = piece.maxX + wider;
        y0_ = piece.minY - wider;
        y1_ = piece.maxY + wider;
    }

    SourceQuestion operator()(std::size_t j) const
    {
        const PathNode* p = source_.nodes[j];
        const Box e = source_.grid.segmentBox(j);
        const double w = e.x1 - e.x0 + hair_;
        const double h = e.y1 - e.y0 + hair_;
        const bool asked = !(p->x < x0_ || p->x > x1_ || p->y < y0_ || p->y > y1_);
        const Box q = BoxGrid::padded(p->x - reach_, p->y - reach_, p->x + reach_, p->y + reach_);
        const double r = (q.x1 - q.x0) / 2;
        return {asked, asked && w * w + h * h <= limit_, r * r}; // not when not finite
    }

private:
    const IndexedPath& source_;
    double limit_;
    double reach_;
    double hair_;
    double x0_ = 0.0; // the piece's box widened by a hair more than the reach
    double x1_ = 0.0;
    double y0_ = 0.0;
    double y1_ = 0.0;
};

// curveCrossesSource and anySourceNodeNearCurve asked together: whether a
// segment of the curve crosses one of the source or comes closer than
// sqrt(limit) to the start node of one (a node near the piece's box). A
// source segment whose box, widened by the crossing search's hair, lies
// within the reach of its start node has every curve segment its crossing
// question would try within that reach: the clearance question of its
// start node tries them too. The others are asked on their own.
bool curveMeetsSourceNodes(IndexedPath& curve, const IndexedPath& source, const PathRecord& piece, double limit)
{
    const double reach = std::sqrt(limit);
    const SourceQuestions sourceQuestion(curve, source, piece, limit);
    for (std::size_t j = 0; j + 1 < source.nodes.size(); ++j) {
        const PathNode* p = source.nodes[j];
        const Box e = source.grid.segmentBox(j);
        const SourceQuestion question = sourceQuestion(j);
        if (!question.crossingToo) {
            if (curveCrossesSegment(curve, source, j))
                return true;
            if (!question.asked)
                continue;
        }
        if (curve.grid.anyNear(p->x, p->y, reach, [&](std::size_t i) {
                return (question.crossingToo && crossesSegment(curve, i, source, j, e))
                    || squaredDistanceToSegment(p, curve.nodes[i], curve.nodes[i + 1]) < limit;
            }))
            return true;
    }
    return false;
}

// Whether the box (x0, y0)-(x1, y1) lies within the reach of a source
// node's question, as the index decides it.
bool withinQuestion(const PathNode* p, const SourceQuestion& question, double x0, double y0, double x1, double y1)
{
    const double dx = p->x < x0 ? x0 - p->x : p->x > x1 ? p->x - x1 : 0.0;
    const double dy = p->y < y0 ? y0 - p->y : p->y > y1 ? p->y - y1 : 0.0;
    return !(dx * dx + dy * dy > question.nearLimit);
}

// The pair curve segment i and source node j (segment j, whose box is
// `e`) as curveMeetsSourceNodes tries it: a segment within the question's
// reach is measured from the node, and tried for a crossing where the
// crossing question comes along.
bool pairMeets(const IndexedPath& curve, std::size_t i, const IndexedPath& source, std::size_t j, const Box& e,
               const SourceQuestion& question, double limit)
{
    const PathNode* p = source.nodes[j];
    const PathNode* s = curve.nodes[i];
    const PathNode* t = curve.nodes[i + 1];
    if (!withinQuestion(p, question, lesser(s->x, t->x), lesser(s->y, t->y), greater(s->x, t->x), greater(s->y, t->y)))
        return false;
    return (question.crossingToo && crossesSegment(curve, i, source, j, e))
        || squaredDistanceToSegment(p, s, t) < limit;
}

// Whether the box `b` lies farther than sqrt(limit) from the box `nodes`
// (a group's box widened as BoxGrid::padded widens it): then no node in
// that box lies closer than sqrt(limit) to a segment in `b`, as
// squaredDistanceToSegment measures it, the widening being far more than
// the rounding of the foot it finds.
bool boxesApart(const Box& b, const Box& nodes, double limit)
{
    const double dx = b.x0 > nodes.x1 ? b.x0 - nodes.x1 : nodes.x0 > b.x1 ? nodes.x0 - b.x1 : 0.0;
    const double dy = b.y0 > nodes.y1 ? b.y0 - nodes.y1 : nodes.y0 > b.y1 ? nodes.y0 - b.y1 : 0.0;
    return dx * dx + dy * dy > limit;
}

// The square of the longest step between the nodes b ... e - 1.
double longestStep(const std::vector<PathNode*>& nodes, std::size_t b, std::size_t e)
{
    double longest = 0.0;
    for (std::size_t k = b; k + 1 < e; ++k) {
        const double sx = nodes[k + 1]->x - nodes[k]->x;
        const double sy = nodes[k + 1]->y - nodes[k]->y;
        longest = std::max(longest, sx * sx + sy * sy);
    }
    return longest;
}

// Whether every segment between the nodes b ... e - 1 (the square of the
// longest of them `longest`) lies farther than `reach` from `p`, with room
// for the rounding: a segment whose ends lie at least rho from p, and which
// is no longer than c, keeps sqrt(rho^2 - c^2 / 4) from it. The points of a
// corner's arc all keep the distance from the arc's vertex, in short steps.
bool apartFromNodes(const std::vector<PathNode*>& nodes, std::size_t b, std::size_t e, double longest,
                    const PathNode* p, double reach)
{
    double nearest = std::numeric_limits<double>::infinity();
    for (std::size_t k = b; k < e; ++k) {
        const double dx = nodes[k]->x - p->x;
        const double dy = nodes[k]->y - p->y;
        nearest = std::min(nearest, dx * dx + dy * dy);
    }
    const double kept = std::sqrt(nearest - longest / 4) - 1e-9 * (1.0 + std::fabs(p->x) + std::fabs(p->y));
    return kept > reach * (1.0 + 1e-6); // not when not a number
}

// anyNodeNear of the curve's nodes and curveMeetsSourceNodes asked in one
// walk along the curve (a whole curve: every node of both finite). The
// curve's nodes are taken as anyNodeNear takes them, a few that follow
// each other within a small box at a time (a corner's arc is one such
// group), and the source's index is asked once for each group: for the
// segments near the group's box widened by the largest reach of a source
// node's question. Each one found is tried against the group's nodes as
// anyNodeNear tries it, and its start node against the group's segments as
// its own question would try them: the arc as a whole first (a node out of
// reach of the arc's box is out of reach of each of its segments), then
// each of its segments, and the segment on to the next group on its own.
// Every pair the two questions decide by is tried: a segment within a
// node's reach, or a source node within the reach of a curve segment, meets
// the widened box of its group. A source segment whose crossing question
// does not come along with its start node's (a long one, or one whose
// start node is far from the piece) asks the curve's index on its own.
bool curveNearSource(IndexedPath& curve, IndexedPath& source, const PathRecord& piece, double limit)
{
    const double reach = std::sqrt(limit);
    std::vector<SourceQuestion> questions(source.nodes.size() < 2 ? 0 : source.nodes.size() - 1);
    double widest = 0.0; // the square of the widest reach (a square root keeps the order)
    const SourceQuestions sourceQuestion(curve, source, piece, limit);
    for (std::size_t j = 0; j < questions.size(); ++j) {
        questions[j] = sourceQuestion(j);
        if (!questions[j].crossingToo && curveCrossesSegment(curve, source, j))
            return true;
        widest = std::max(widest, questions[j].nearLimit);
    }
    const std::vector<PathNode*>& nodes = curve.nodes;
    const double around = std::sqrt(widest) * (1.0 + 1e-6);
    for (std::size_t b = 0; b < nodes.size();) {
        Box box{};
        const std::size_t e = groupEnd(nodes, b, reach, box);
        const NodeGroup group = nodeGroup(b, e, box, reach);
        // The group's segments: those between its nodes, and the one on to
        // the next group's first node.
        const std::size_t last = std::min(e, nodes.size() - 1);
        const PathNode* end = nodes[last];
        const Box all{lesser(group.box.x0, end->x), lesser(group.box.y0, end->y), greater(group.box.x1, end->x),
                      greater(group.box.y1, end->y)};
        const Box nodesBox = BoxGrid::padded(group.box.x0, group.box.y0, group.box.x1, group.box.y1);
        // The square of the group's longest step, once asked.
        double longest = -1.0;
        const auto groupLongest = [&] { return longest < 0.0 ? longest = longestStep(nodes, b, e) : longest; };
        if (source.grid.anyMeeting(
                all.x0 - around, all.y0 - around, all.x1 + around, all.y1 + around, [&](std::size_t j) {
                    const Box ej = source.grid.segmentBox(j);
                    if (!boxesApart(ej, nodesBox, limit) && groupNear(nodes, group, source, j, limit))
                        return true;
                    const SourceQuestion& question = questions[j];
                    if (!question.asked)
                        return false;
                    const PathNode* p = source.nodes[j];
                    if (!withinQuestion(p, question, all.x0, all.y0, all.x1, all.y1))
                        return false;
                    if (e - b >= 2
                        && withinQuestion(p, question, group.box.x0, group.box.y0, group.box.x1, group.box.y1)
                        && !apartFromNodes(nodes, b, e, groupLongest(), p, reach))
                        for (std::size_t i = b; i + 1 < e; ++i)
                            if (pairMeets(curve, i, source, j, ej, question, limit))
                                return true;
                    return last == e && pairMeets(curve, e - 1, source, j, ej, question, limit);
                }))
            return true;
        b = e;
    }
    return false;
}

// Whether `piece` may stay beside the source path `p` at distance `a`;
// `whole`, when given, is the piece's own index.
bool keepBeside(const PathRecord& piece, const PathRecord& p, IndexedPath& source, double a, bool sideToo,
                IndexedPath* whole)
{
    if (sideToo && p.closed == 1) {
        const double side = a * p.shoelaceSum;
        // A few questions are answered by walking the edges; the bands pay
        // from there on.
        constexpr int kWalkedQuestions = 16;
        if (source.sides == nullptr && ++source.sideQuestions > kWalkedQuestions)
            source.sides = std::make_unique<OutlineBands>(p);
        const bool inside = source.sides != nullptr ? source.sides->inside(piece.first->x, piece.first->y)
                                                    : InsideOutline(piece.first->x, piece.first->y, p);
        if (inside ? !(side < 0.0) : !(side > 0.0))
            return false;
    }
    const bool turned = whole != nullptr && whole->finite && source.finite && whole->nodes.size() >= 2;
    const double limit = kClearanceShare * a * a;
    // A source of segments long against the distance has few nodes near
    // each stretch of the curve: then each asks the curve's index, and its
    // segment's crossing question comes along.
    if (turned && source.longerThan(std::fabs(a) / 8))
        return !curveNearSource(*whole, source, piece, limit);
    if (turned ? curveCrossesSource(*whole, source) : anySegmentsCross(piece, source, std::fabs(a) / 8))
        return false;
    const bool nodeNear = whole != nullptr ? anyNodeNear(whole->nodes, source, limit)
                                           : anyNodeNear(chainNodes(piece.first), source, limit);
    return !nodeNear && !anySourceNodeNear(source, piece, limit);
}

// Whether the piece's box reaches beyond the outline's box widened by -d.
bool outsideBox(const PathRecord& piece, const PathRecord& outline, double d)
{
    return piece.maxX > outline.maxX - d || outline.minX + d > piece.minX || piece.maxY > outline.maxY - d
        || outline.minY + d > piece.minY;
}

// Drops `piece`; `passMade`: the pass's nodes come from its blocks, and
// every node of a piece was made in the pass: nothing to release.
void dropPiece(PathStore& store, PathRecord*& head, PathRecord* piece, bool passMade)
{
    if (head == piece)
        head = piece->next;
    UnlinkPath(*piece);
    if (passMade)
        piece->first = piece->last = nullptr;
    store.giveBack(*piece);
}

// Whether the segment from `node` is a link from one curve to the next
// (`links` sorted).
bool isLink(const PathNode* node, const std::vector<const PathNode*>& links)
{
    return std::binary_search(links.begin(), links.end(), node);
}

// Whether the curve through `n` crosses the segment e0-e1 at `n` itself,
// where the crossing test sees none: the nodes before and after `n` lie
// strictly on either side of the segment's line, the crossing lies within a
// millionth of the curve's segments from `n`, and `n` lies on the inside
// of e0-e1. Such a node is a crossing of its own.
bool crossesAtNode(const PathNode* n, const PathNode* e0, const PathNode* e1)
{
    const PathNode* p = n->prev;
    const PathNode* q = n->next;
    if (p == nullptr || q == nullptr || n->pathId < 0)
        return false;
    const double ex = e1->x - e0->x;
    const double ey = e1->y - e0->y;
    // A node whose foot lies outside the segment is told first, from the
    // nodes at hand: a share along it of 0 or less, or of 1 or more.
    const double length2 = ex * ex + ey * ey;
    const double along = (n->x - e0->x) * ex + (n->y - e0->y) * ey;
    if (!(along > 0.0 && along < length2))
        return false;
    const auto side = [&](const PathNode* m) { return ex * (m->y - e0->y) - ey * (m->x - e0->x); };
    const double sp = side(p);
    const double sq = side(q);
    const double sn = side(n);
    if (!((sp < 0.0 && sq > 0.0) || (sp > 0.0 && sq < 0.0)))
        return false;
    // Where the curve meets the line: on n-q or on p-n, as a share of that
    // segment from n.
    const double share = sn == 0.0 ? 0.0 : (sn > 0.0) == (sq > 0.0) ? sn / (sn - sp) : sn / (sn - sq);
    if (!(share <= kCrossLow))
        return false;
    const double u = along / length2;
    return u > kCrossLow && u < kCrossHigh;
}

// A node on a segment of the original chain, with its place.
struct NodeOnSegment {
    double x;
    double y;
    PathNode* node;
};

// The nodes on each segment of the original chain as it is split, in
// chain order from its start node; a segment not split yet has no list.
// While the nodes of a list follow each other along the segment's longer
// axis (none lies more than a hair behind one before it), the parts near a
// box are found by halving and the walk stops at the first part beyond it;
// a list that ever comes out of that order is walked whole.
class SegmentNodes {
public:
    explicit SegmentNodes(const std::vector<PathNode*>& original)
        : original_(original), listOf_(original.size(), 0), lists_(1)
    {
    }

    // Whether segment j is split and its nodes follow each other.
    bool inOrder(std::size_t j) const { return listOf_[j] != 0 && lists_[listOf_[j]].ordered; }
    std::size_t count(std::size_t j) const { return listOf_[j] == 0 ? 1 : lists_[listOf_[j]].nodes.size(); }
    PathNode* node(std::size_t j, std::size_t i) const
    {
        return listOf_[j] == 0 ? original_[j] : lists_[listOf_[j]].nodes[i].node;
    }
    // Whether the part of segment j from place i (not the only one) lies
    // wholly on one side of `r`.
    bool apart(std::size_t j, std::size_t i, const Box& r) const
    {
        const std::vector<NodeOnSegment>& list = lists_[listOf_[j]].nodes;
        const NodeOnSegment& a = list[i];
        const double bx = i + 1 < list.size() ? list[i + 1].x : original_[j + 1]->x;
        const double by = i + 1 < list.size() ? list[i + 1].y : original_[j + 1]->y;
        return (a.x < r.x0 && bx < r.x0) || (a.x > r.x1 && bx > r.x1) || (a.y < r.y0 && by < r.y0)
            || (a.y > r.y1 && by > r.y1);
    }
    // A place of segment j before which every part lies apart from `r`.
    std::size_t firstNear(std::size_t j, const Box& r) const
    {
        const List& list = lists_[listOf_[j]];
        if (list.nodes.empty() || !list.ordered)
            return 0;
        const double from = list.low(r) - list.slack;
        std::size_t lo = 0;
        std::size_t hi = list.nodes.size();
        while (lo < hi) {
            const std::size_t mid = lo + (hi - lo) / 2;
            if (list.along(list.nodes[mid]) >= from)
                hi = mid;
            else
                lo = mid + 1;
        }
        return lo == 0 ? 0 : lo - 1;
    }
    // The ends of the part of segment j from place i.
    void ends(std::size_t j, std::size_t i, double& ax, double& ay, double& bx, double& by) const
    {
        const std::vector<NodeOnSegment>& list = lists_[listOf_[j]].nodes;
        if (list.empty()) {
            ax = original_[j]->x;
            ay = original_[j]->y;
        } else {
            ax = list[i].x;
            ay = list[i].y;
        }
        if (i + 1 < list.size()) {
            bx = list[i + 1].x;
            by = list[i + 1].y;
        } else {
            bx = original_[j + 1]->x;
            by = original_[j + 1]->y;
        }
    }
    // Whether the parts of segment j from place i on all lie apart from `r`.
    bool beyond(std::size_t j, std::size_t i, const Box& r) const
    {
        const List& list = lists_[listOf_[j]];
        return list.ordered && i < list.nodes.size() && list.along(list.nodes[i]) > list.high(r) + list.slack;
    }
    // The box of every node on segment j, its ends included.
    Box extent(std::size_t j) const
    {
        const PathNode* a = original_[j];
        const PathNode* c = original_[j + 1];
        Box b{lesser(a->x, c->x), lesser(a->y, c->y), greater(a->x, c->x), greater(a->y, c->y)};
        if (listOf_[j] != 0)
            for (const NodeOnSegment& n : lists_[listOf_[j]].nodes)
                b = {lesser(b.x0, n.x), lesser(b.y0, n.y), greater(b.x1, n.x), greater(b.y1, n.y)};
        return b;
    }
    // Watches that every node put on a segment, from the first on, lies
    // within `allowance` of it; whether one has not.
    void watch(double allowance)
    {
        allowance_ = allowance;
        watching_ = true;
        for (std::size_t j = 0; j < listOf_.size() && !strayed_; ++j) {
            if (listOf_[j] == 0)
                continue;
            const PathNode* a = original_[j];
            const PathNode* b = original_[j + 1];
            const std::vector<NodeOnSegment>& list = lists_[listOf_[j]].nodes;
            for (std::size_t i = 1; i < list.size() && !strayed_; ++i) // the first is the segment's start
                strayed_ = !PointWithin(list[i].x, list[i].y, a->x, a->y, b->x, b->y, allowance_);
        }
    }
    bool strayed() const { return strayed_; }
    // Marks (one a segment) that a segment loses, with the one before it,
    // when its first node is put on it.
    void clearing(std::vector<char>& marks) { marks_ = &marks; }
    // `node` was put after the node at place i of segment j.
    void added(std::size_t j, std::size_t i, PathNode* node)
    {
        if (watching_ && !strayed_) {
            const PathNode* a = original_[j];
            const PathNode* b = original_[j + 1];
            strayed_ = !PointWithin(node->x, node->y, a->x, a->y, b->x, b->y, allowance_);
        }
        if (listOf_[j] == 0) {
            listOf_[j] = static_cast<std::uint32_t>(lists_.size());
            lists_.emplace_back().start(original_[j], original_[j + 1]);
            if (marks_ != nullptr) {
                (*marks_)[j] = 0;
                if (j > 0)
                    (*marks_)[j - 1] = 0;
            }
        }
        List& list = lists_[listOf_[j]];
        const NodeOnSegment added{node->x, node->y, node};
        const auto place = list.nodes.begin() + static_cast<std::ptrdiff_t>(i) + 1;
        if (list.ordered && !list.clearlyBetween(i, list.along(added))) {
            const double u = list.along(added);
            double before = list.along(list.nodes.front());
            for (auto it = list.nodes.begin(); it != place; ++it)
                before = std::max(before, list.along(*it));
            double after = u;
            for (auto it = place; it != list.nodes.end(); ++it)
                after = std::min(after, list.along(*it));
            list.ordered = u >= before - list.slack && after >= u - list.slack;
        }
        list.nodes.insert(place, added);
    }

private:
    struct List {
        // Room for a few nodes at once: most split segments get a few.
        static constexpr std::size_t kFirstRoom = 8;
        std::vector<NodeOnSegment> nodes;
        bool alongY = false;    // the segment spans more along y than along x
        bool backwards = false; // it runs towards smaller values
        bool ordered = true;
        double slack = 0.0;

        void start(const PathNode* a, const PathNode* b)
        {
            alongY = std::fabs(b->y - a->y) > std::fabs(b->x - a->x);
            backwards = alongY ? b->y < a->y : b->x < a->x;
            nodes.reserve(kFirstRoom);
            nodes.push_back({a->x, a->y, const_cast<PathNode*>(a)});
            slack = 1e-9 * (1.0 + std::max(std::fabs(along(nodes.front())), std::fabs(along({b->x, b->y, nullptr}))));
        }
        // Whether `u` put after place i keeps an ordered list ordered
        // without a look at the others: in order, no node lies more than
        // the slack behind one before it, so none before lies more than the
        // slack ahead of node i, nor any after more than the slack behind
        // node i + 1; `u` beyond both by thrice the slack leaves room for
        // the rounding.
        bool clearlyBetween(std::size_t i, double u) const
        {
            return u >= along(nodes[i]) + 3.0 * slack
                && (i + 1 == nodes.size() || u <= along(nodes[i + 1]) - 3.0 * slack);
        }
        double along(const NodeOnSegment& n) const
        {
            const double v = alongY ? n.y : n.x;
            return backwards ? -v : v;
        }
        double low(const Box& r) const { return alongY ? (backwards ? -r.y1 : r.y0) : (backwards ? -r.x1 : r.x0); }
        double high(const Box& r) const { return alongY ? (backwards ? -r.y0 : r.y1) : (backwards ? -r.x0 : r.x1); }
    };

    const std::vector<PathNode*>& original_;
    double allowance_ = std::numeric_limits<double>::infinity();
    bool watching_ = false;
    bool strayed_ = false;
    std::vector<std::uint32_t> listOf_; // 0: not split yet
    std::vector<char>* marks_ = nullptr;
    std::vector<List> lists_; // from 1 on
};

bool inside(const Box& b, const Box& q) { return q.x0 <= b.x0 && b.x1 <= q.x1 && q.y0 <= b.y0 && b.y1 <= q.y1; }

// The box of the segment from `s` widened by what a crossing, or `s`
// passing through a segment (when `s` may count as such a node), may lie
// off it: a hair for the rounding, and for `s` a millionth of its
// segments' lengths (the share crossesAtNode allows), with room to spare.
Box reachOfSegment(const PathNode* s)
{
    const PathNode* e = s->next;
    const double x0 = s->x < e->x ? s->x : e->x;
    const double x1 = s->x < e->x ? e->x : s->x;
    const double y0 = s->y < e->y ? s->y : e->y;
    const double y1 = s->y < e->y ? e->y : s->y;
    const double m = std::max(std::max(std::fabs(x0), std::fabs(x1)), std::max(std::fabs(y0), std::fabs(y1)));
    double pad = 1e-9 * (1.0 + m);
    if (s->pathId >= 0 && s->prev != nullptr) {
        const PathNode* p = s->prev;
        const double around =
            std::max(std::fabs(s->x - p->x) + std::fabs(s->y - p->y), std::fabs(e->x - s->x) + std::fabs(e->y - s->y));
        pad += 4.0 * kCrossLow * around;
    }
    return {x0 - pad, y0 - pad, x1 + pad, y1 + pad};
}

// How far the nodes put on a segment may lie from it, and how near two
// segments of the original chain must come for their parts to meet, while
// every node lies that close: a crossing lies on both parts, and a curve
// passes through a node within a millionth of its segments' lengths.
// Zero where a node is not finite (then the segments are asked for by
// their boxes alone).
struct NearReach {
    double allowance = 0.0;
    double reach = 0.0;
};

NearReach nearReach(const std::vector<PathNode*>& original)
{
    double largest = 0.0;
    double longest = 0.0;
    // The squared length of the longest segment so far: a segment whose own
    // is clearly shorter (beyond any rounding of either, and with both far
    // from underflow and overflow) cannot be the longest, and needs no hypot.
    double longestSquared = 0.0;
    for (std::size_t i = 0; i < original.size(); ++i) {
        const PathNode* n = original[i];
        if (!std::isfinite(n->x) || !std::isfinite(n->y))
            return {};
        largest = std::max({largest, std::fabs(n->x), std::fabs(n->y)});
        if (i + 1 < original.size()) {
            const double dx = original[i + 1]->x - n->x;
            const double dy = original[i + 1]->y - n->y;
            const double squared = dx * dx + dy * dy;
            if (longestSquared > 0x1p-600 && longestSquared < 0x1p1000 && squared < longestSquared * (1.0 - 0x1p-40))
                continue;
            const double length = std::hypot(dx, dy);
            if (length > longest) {
                longest = length;
                longestSquared = squared;
            }
        }
    }
    const double allowance = 2e-6 * longest + 1e-9 * (1.0 + largest);
    if (!std::isfinite(3.0 * allowance))
        return {};
    return {allowance, 3.0 * allowance};
}

// Whether the box `r` lies wholly on one side of the line of `segment`,
// farther from it than the reach: then no part of that segment (none farther
// from it than the allowance) crosses a part within the box, and no curve
// passes through a node of the other.
bool farFromLine(const Box& r, const NearSegments::Later& segment, const NearReach& near)
{
    const auto side = [&](double x, double y) { return segment.dx * (y - segment.y) - segment.dy * (x - segment.x); };
    const double v0 = side(r.x0, r.y0);
    const double v1 = side(r.x1, r.y0);
    const double v2 = side(r.x0, r.y1);
    const double v3 = side(r.x1, r.y1);
    const double limit = near.reach * near.reach * (segment.dx * segment.dx + segment.dy * segment.dy);
    const bool above = v0 > 0.0 && v1 > 0.0 && v2 > 0.0 && v3 > 0.0;
    const bool below = v0 < 0.0 && v1 < 0.0 && v2 < 0.0 && v3 < 0.0;
    return (above || below) && std::min({v0 * v0, v1 * v1, v2 * v2, v3 * v3}) > limit;
}

// The later segments near one segment of the original chain, each with
// the stretch of that segment (as shares of it from its start node) within
// `width` of which its points come within `width` of the other: the shares
// of the points of the other within `width` of the line, widened by
// `width`. A part that lies within the allowance of the segment and comes
// within the reach of the other lies in that stretch.
class NearAlong {
public:
    void start(const NearSegments& near, std::size_t k, const PathNode* k0, const PathNode* k1, double width)
    {
        k0_ = k0;
        ex_ = k1->x - k0->x;
        ey_ = k1->y - k0->y;
        length2_ = ex_ * ex_ + ey_ * ey_;
        stretches_.clear();
        longest_ = 0.0;
        const double length = std::sqrt(length2_);
        constexpr double kAll = std::numeric_limits<double>::infinity();
        for (const NearSegments::Later* j = near.begin(k); j != near.end(k); ++j) {
            double lo = -kAll;
            double hi = kAll;
            if (length > 0.0) {
                const double v0 = (ex_ * (j->y - k0->y) - ey_ * (j->x - k0->x)) / length;
                const double v1 = v0 + (ex_ * j->dy - ey_ * j->dx) / length;
                double t0 = 0.0;
                double t1 = 1.0;
                if (v1 != v0) {
                    const double ta = (-width - v0) / (v1 - v0);
                    const double tb = (width - v0) / (v1 - v0);
                    t0 = std::max(0.0, std::min(ta, tb));
                    t1 = std::min(1.0, std::max(ta, tb));
                } else if (!(std::fabs(v0) <= width)) {
                    t1 = -1.0; // apart, or not a number (below)
                }
                if (t0 <= t1) {
                    const double u0 = share(j->x + t0 * j->dx, j->y + t0 * j->dy);
                    const double u1 = share(j->x + t1 * j->dx, j->y + t1 * j->dy);
                    const double slack = width / length + 1e-9 * (1.0 + std::fabs(u0) + std::fabs(u1));
                    lo = std::min(u0, u1) - slack;
                    hi = std::max(u0, u1) + slack;
                } else if (std::fabs(v0) > width && std::fabs(v1) > width && (v0 > 0.0) == (v1 > 0.0)) {
                    continue; // wholly beside the line: never near
                }
                if (!(lo <= hi)) { // not a number
                    lo = -kAll;
                    hi = kAll;
                }
            }
            stretches_.push_back({lo, hi, j});
            longest_ = std::max(longest_, hi - lo);
        }
        // A few are tried one by one, in chain order as they come.
        if (stretches_.size() > kFewStretches)
            std::sort(stretches_.begin(), stretches_.end(), [](const Stretch& a, const Stretch& b) {
                return a.lo < b.lo || (a.lo == b.lo && a.entry < b.entry);
            });
    }

    // The share along the segment of the foot of (x, y).
    double share(double x, double y) const { return ((x - k0_->x) * ex_ + (y - k0_->y) * ey_) / length2_; }

    // The segments whose stretches meet the shares a ... b, in chain order.
    void meeting(double a, double b, std::vector<const NearSegments::Later*>& out) const
    {
        out.clear();
        if (stretches_.size() <= kFewStretches) {
            for (const Stretch& s : stretches_)
                if (!(a <= b) || (s.lo <= b && s.hi >= a))
                    out.push_back(s.entry);
            return;
        }
        if (!(a <= b) || !std::isfinite(longest_)) {
            for (const Stretch& s : stretches_)
                out.push_back(s.entry);
        } else {
            const double from = a - longest_;
            auto it = std::lower_bound(stretches_.begin(), stretches_.end(), from,
                                       [](const Stretch& s, double v) { return s.lo < v; });
            for (; it != stretches_.end() && it->lo <= b; ++it)
                if (it->hi >= a)
                    out.push_back(it->entry);
        }
        std::sort(out.begin(), out.end());
    }

private:
    // Up to this many stretches are tried one by one, unsorted.
    static constexpr std::size_t kFewStretches = 8;
    struct Stretch {
        double lo;
        double hi;
        const NearSegments::Later* entry;
    };
    const PathNode* k0_ = nullptr;
    double ex_ = 0.0;
    double ey_ = 0.0;
    double length2_ = 0.0;
    double longest_ = 0.0;
    std::vector<Stretch> stretches_;
};

// Every crossing of a segment with a later one that shares no node with it
// gets a node, marked, in both segments. The segments are tried in chain
// order, each against the later ones in chain order, the first segment
// shortened at each crossing found; only segments whose boxes meet are
// tried, which finds the same crossings as trying every pair.
//
// The segments whose boxes meet are asked for once for each segment of the
// original chain (a box that holds every part of it), each part taking
// those that meet its own box. Once that has cost a few candidates for
// every segment (a tangled curve), the later segments that may meet a
// segment are found once for all by a sweep (NearSegments): those whose
// parts can come near its parts while no node put in strays farther from
// its segment than allowed; each part tries those whose stretch along its
// segment it meets. Should a node stray, the box grid is asked again. Of a segment
// split before, only the parts whose boxes come near the part tried can
// cross it or hold its start node; the nodes put in are marked and never
// count as a node a curve passes through, so only the start node of an
// original segment is tried whatever its place.
bool splitAtCrossings(PathRecord& path, std::int32_t mark, const std::vector<const PathNode*>& links,
                      IndexedPath& curve)
{
    const std::vector<PathNode*>& original = curve.nodes;
    if (original.size() < 3)
        return false;
    // The links between curves take no part: they are never split, and
    // never split a curve.
    std::vector<bool> link(original.size(), false);
    const bool linked = !links.empty(); // else no segment is a link (one curve)
    if (linked)
        for (std::size_t i = 0; i < original.size(); ++i)
            link[i] = isLink(original[i], links);
    SegmentNodes on(original);
    // The sweep pays on a tangled curve: it is made once asking the box
    // grid has cost a few candidates for every segment.
    std::unique_ptr<NearSegments> near;
    // Measured once the sweep may pay (most curves never get there); the
    // nodes put in before are then checked at once.
    NearReach nearBy;
    bool nearByKnown = false;
    const auto nearByNow = [&]() -> const NearReach& {
        if (!nearByKnown) {
            nearBy = nearReach(original);
            nearByKnown = true;
            if (nearBy.reach > 0.0)
                on.watch(nearBy.allowance);
        }
        return nearBy;
    };
    constexpr std::size_t kCandidatesEach = 8;
    // Nor does it wait for that where the first segments have each cost
    // many more: the curve is tangled (a deep offset).
    constexpr std::size_t kSeenFirst = 16;
    constexpr std::size_t kCandidatesSoFar = 16;
    std::size_t asking = 0;
    NearAlong along;
    std::vector<const NearSegments::Later*> nearHere;
    MonotoneChains& grid = curve.grid;
    bool split = false;
    // The segments whose boxes no later segment but the next one meets, and
    // that are no links: while neither they nor the next one is split,
    // there is nothing to try. The first node put on a segment takes the
    // mark from it and from the one before (SegmentNodes clears them).
    std::vector<char> passable = grid.metOnlyByNeighbours();
    if (linked)
        for (std::size_t j = 0; j < passable.size(); ++j)
            passable[j] = static_cast<char>(passable[j] != 0 && !link[j]);
    on.clearing(passable);
    std::vector<std::size_t> candidates;
    std::vector<Box> candidateBoxes;
    Box asked{};
    bool askedKnown = false;
    Point at{};
    std::size_t k = 0;     // the segment of the original chain that s lies on
    std::size_t place = 0; // the place of s on it
    for (PathNode* s = path.first; s->next != nullptr && s->next->next != nullptr; s = s->next, ++place) {
        if (s == original[k + 1]) {
            ++k;
            place = 0;
        }
        if (linked && link[k])
            continue;
        if (place == 0 && passable[k] != 0) {
            // So with the segments after it, one after another while the
            // chain goes on: passed by their places in the original chain.
            std::size_t j = k + 1;
            const std::size_t end = original.size() - 2;
            // A few one by one (on a tangled curve the runs are short), then
            // the rest in one search.
            for (const std::size_t few = std::min(end, j + 16); j < few && passable[j] != 0;)
                ++j;
            if (j < end && passable[j] != 0) {
                const void* stop = std::memchr(passable.data() + j, 0, end - j);
                j = stop != nullptr ? static_cast<std::size_t>(static_cast<const char*>(stop) - passable.data()) : end;
            }
            k = j - 1;
            s = original[k]; // its segment not split: s->next is original[j]
            continue;
        }
        const PathNode* e = s->next;
        const Box sBox{lesser(s->x, e->x), lesser(s->y, e->y), greater(s->x, e->x), greater(s->y, e->y)};
        const Box q = BoxGrid::padded(sBox.x0, sBox.y0, sBox.x1, sBox.y1);
        // Where the parts of split segments may matter to s, once asked.
        Box sReach{};
        bool reachKnown = false;
        const auto reach = [&]() -> const Box& {
            if (!reachKnown)
                sReach = reachOfSegment(s);
            reachKnown = true;
            return sReach;
        };
        // The parts of segment j against s.
        const auto tryAgainst = [&](std::size_t j) {
            // On s's own segment only the parts after s; on another one
            // its start node first, whatever its place.
            bool skipped = false;
            std::size_t i = j == k ? place : 0;
            // On its own segment in order, the search for the first part
            // near s gives no place after s (every node from s on lies
            // ahead of s's reach's near side), and neither s nor the node
            // after it lies beyond its reach: the walk starts after them.
            if (j == k && on.inOrder(k)) {
                skipped = true;
                i = place + 2;
            }
            std::size_t count = on.count(j); // told again whenever a node is put in
            while (i < count) {
                const bool part = (i != 0 || j == k) && count > 1;
                if (part) {
                    if (!skipped) {
                        skipped = true;
                        i = std::max(i, on.firstNear(j, reach()));
                        continue;
                    }
                    if (on.beyond(j, i, reach()))
                        break;
                }
                PathNode* const t = on.node(j, i);
                if (t == s || t == s->next) {
                    ++i;
                    continue;
                }
                if (part && on.apart(j, i, reach())) {
                    ++i;
                    continue;
                }
                double ax = 0, ay = 0, bx = 0, by = 0;
                on.ends(j, i, ax, ay, bx, by);
                if (!SegmentsCross(s->x, s->y, s->next->x, s->next->y, ax, ay, bx, by, at.x, at.y)) {
                    // A curve that passes through a node of the other (a
                    // node put in is marked: never one such).
                    if (i == 0 && t->pathId >= 0 && t != s->next->next && crossesAtNode(t, s, s->next)
                        && !isLink(t->prev, links)) {
                        on.added(k, place, insertNodeAfter(s, t->x, t->y, mark));
                        count = on.count(j);
                        split = true;
                        t->pathId = mark;
                        reachKnown = false;
                        i += j == k ? 2 : 1;
                    } else if (s->pathId >= 0 && s->prev != nullptr && t->next != s && crossesAtNode(s, t, t->next)
                               && !isLink(s->prev, links)) {
                        on.added(j, i, insertNodeAfter(t, s->x, s->y, mark));
                        count = on.count(j);
                        split = true;
                        s->pathId = mark;
                        reachKnown = false;
                        i += 2;
                    } else {
                        ++i;
                    }
                    continue;
                }
                on.added(k, place, insertNodeAfter(s, at.x, at.y, mark));
                if (j == k)
                    ++i;
                on.added(j, i, insertNodeAfter(t, at.x, at.y, mark));
                count = on.count(j);
                split = true;
                reachKnown = false;
                i += 2;
            }
        };
        if (place == 0 && near == nullptr
            && (asking > kCandidatesEach * original.size() || (k >= kSeenFirst && asking > kCandidatesSoFar * k))
            && nearByNow().reach > 0.0 && !on.strayed()) {
            // Only the lists of this segment and later ones are asked for.
            near = std::make_unique<NearSegments>(original, link, nearBy.reach, k);
            askedKnown = false; // the grid's last answer is not asked again
        }
        if (near != nullptr && !on.strayed()) {
            if (place == 0)
                along.start(*near, k, original[k], original[k + 1], 2.0 * nearBy.reach);
            const double ua = along.share(s->x, s->y);
            const double ub = along.share(e->x, e->y);
            const double slack = 1e-9 * (1.0 + std::fabs(ua) + std::fabs(ub));
            along.meeting(std::min(ua, ub) - slack, std::max(ua, ub) + slack, nearHere);
            std::size_t last = k;
            if (meets(near->box(k), q))
                tryAgainst(k);
            bool strayed = on.strayed();
            for (std::size_t n = 0; !strayed && n < nearHere.size(); ++n) {
                const NearSegments::Later& j = *nearHere[n];
                last = j.segment;
                if (meets(j.box, q) && !farFromLine(reach(), j, nearBy))
                    tryAgainst(last);
                strayed = on.strayed();
            }
            if (!strayed)
                continue;
            // From here on the sweep may miss a segment: the rest of this
            // part's segments, and every later part's, by their boxes.
            grid.candidates(sBox.x0, sBox.y0, sBox.x1, sBox.y1, last + 1, candidates);
            for (const std::size_t j : candidates)
                if (!link[j] && meets(grid.segmentBox(j), q))
                    tryAgainst(j);
            continue;
        }
        if (place == 0 || !askedKnown || !inside(q, asked)) {
            Box whole = on.extent(k);
            if (place != 0)
                whole = {lesser(whole.x0, q.x0), lesser(whole.y0, q.y0), greater(whole.x1, q.x1),
                         greater(whole.y1, q.y1)};
            asked = BoxGrid::padded(whole.x0, whole.y0, whole.x1, whole.y1);
            askedKnown = true;
            grid.candidates(whole.x0, whole.y0, whole.x1, whole.y1, k, candidates);
            candidateBoxes.clear();
            for (const std::size_t j : candidates)
                candidateBoxes.push_back(grid.segmentBox(j));
        }
        asking += candidates.size();
        for (std::size_t c = 0; c < candidates.size(); ++c) {
            const std::size_t j = candidates[c];
            if (meets(candidateBoxes[c], q) && !link[j])
                tryAgainst(j);
        }
    }
    return split;
}

// The box filter and the three filters of every source path, for one
// piece at a time.
// Whether the offset grows the area of a closed outline whose closed
// islands all run against it (holes): its pieces then belong outside the
// outline or inside a hole. The side test of each source path alone would
// ask them to be outside the outline and inside every hole at once.
bool growsOutlineWithHoles(const PathRecord& outline, double a)
{
    if (outline.closed != 1 || !(a * outline.shoelaceSum > 0.0))
        return false;
    bool holes = false;
    for (const PathRecord* island = outline.next; island != nullptr; island = island->next) {
        if (island->closed != 1)
            continue;
        if (!(island->shoelaceSum * outline.shoelaceSum < 0.0))
            return false;
        holes = true;
    }
    return holes;
}

bool outsideArea(const PathRecord& piece, const PathRecord& outline)
{
    const double x = piece.first->x;
    const double y = piece.first->y;
    if (!InsideOutline(x, y, outline))
        return true;
    for (const PathRecord* island = outline.next; island != nullptr; island = island->next)
        if (island->closed == 1 && InsideOutline(x, y, *island))
            return true;
    return false;
}

struct PieceFilter {
    const PathRecord& outline;
    std::vector<IndexedPath>& sources;
    double a;
    double tolerance;
    // The index of the curve when it was not split: the piece it still is,
    // as long as no link is cut out of it.
    IndexedPath* whole;
    bool growsWithHoles = growsOutlineWithHoles(outline, a);

    bool keeps(const PathRecord& piece) const
    {
        IndexedPath* own = whole != nullptr && !whole->nodes.empty() && piece.first == whole->nodes.front()
                && piece.last == whole->nodes.back()
            ? whole
            : nullptr;
        if (growsWithHoles && !outsideArea(piece, outline))
            return false;
        // An outward offset may reach |a| + 2 tolerances beyond the
        // outline's box (|a| + 1 for an open outline), an inward one must
        // stay |a| - 2 tolerances inside it.
        const double margin =
            outline.closed == 1 ? (outline.shoelaceSum > 0 ? -a : a) - 2.0 * tolerance : -std::fabs(a) - tolerance;
        if (outsideBox(piece, outline, margin))
            return false;
        const PathRecord* source = &outline;
        for (IndexedPath& indexed : sources) {
            if (!keepBeside(piece, *source, indexed, a, !growsWithHoles, own))
                return false;
            source = source->next;
        }
        return true;
    }
};

void measureBox(PathRecord& piece)
{
    startBox(piece, piece.first);
    for (const PathNode* node = piece.first; node != nullptr; node = node->next)
        widen(piece, node);
}

// Cuts `piece` after `node`: the nodes after it make a new piece, placed
// after it in the chain.
void cutAfter(PathStore& store, PathRecord& piece, PathNode* node)
{
    PathRecord& rest = store.make();
    rest.first = node->next;
    rest.last = piece.last;
    node->next->prev = nullptr;
    node->next = nullptr;
    piece.last = node;
    rest.prev = &piece;
    rest.next = piece.next;
    if (piece.next != nullptr)
        piece.next->prev = &rest;
    piece.next = &rest;
    measureBox(piece);
    measureBox(rest);
}

// Cuts every link out of `piece`; whether it had one.
bool cutLinks(PathStore& store, PathRecord& piece, const std::vector<const PathNode*>& links)
{
    if (links.empty())
        return false;
    bool any = false;
    for (PathRecord* part = &piece;;) {
        PathNode* node = part->first;
        while (node != nullptr && node->next != nullptr && !isLink(node, links))
            node = node->next;
        if (node == nullptr || node->next == nullptr)
            return any;
        cutAfter(store, *part, node);
        any = true;
        part = part->next;
    }
}

// Cuts out every link that crosses a segment of any piece: a straight
// move across a contour is no move to make.
bool cutCrossedLinks(PathStore& store, PathRecord* pieces, const std::vector<const PathNode*>& links)
{
    if (links.empty())
        return false;
    std::vector<PathNode*> starts;
    std::vector<Box> boxes;
    for (PathRecord* piece = pieces; piece != nullptr; piece = piece->next)
        for (PathNode* node = piece->first; node != nullptr && node->next != nullptr; node = node->next) {
            const PathNode* e = node->next;
            starts.push_back(node);
            boxes.push_back(
                {plainMin(node->x, e->x), plainMin(node->y, e->y), plainMax(node->x, e->x), plainMax(node->y, e->y)});
        }
    BoxGrid grid(boxes);
    std::vector<std::size_t> candidates;
    std::vector<const PathNode*> crossed;
    Point at{};
    for (const PathNode* link : links) {
        const PathNode* e = link->next;
        if (e == nullptr)
            continue;
        grid.candidates(std::fmin(link->x, e->x), std::fmin(link->y, e->y), std::fmax(link->x, e->x),
                        std::fmax(link->y, e->y), 0, candidates);
        for (const std::size_t j : candidates) {
            const PathNode* t = starts[j];
            if (t == link || t->next == link || t == e || !cross(link, t, at))
                continue;
            crossed.push_back(link);
            break;
        }
    }
    if (crossed.empty())
        return false;
    for (PathRecord* piece = pieces; piece != nullptr; piece = piece->next)
        for (PathNode* node = piece->first; node != nullptr && node->next != nullptr; node = node->next)
            if (std::binary_search(crossed.begin(), crossed.end(), node)) {
                cutAfter(store, *piece, node);
                break; // the rest is the next piece, walked next
            }
    return true;
}

// Numbers the pieces anew in chain order, from `number` on.
void renumber(PathRecord* pieces, std::int32_t number)
{
    for (PathRecord* piece = pieces; piece != nullptr; piece = piece->next, ++number)
        for (PathNode* node = piece->first; node != nullptr; node = node->next)
            node->pathId = number;
}

// RemoveOffsetLoops over the curve indexed as `curve` (path.first set);
// whether the curve stayed whole: then `curve` indexes its one piece.
bool removeLoops(PathStore& store, PathRecord& path, std::vector<const PathNode*> links, IndexedPath& curve)
{
    const std::int32_t number = path.first->pathId;
    const std::int32_t mark = negatedPathId(number);

    std::sort(links.begin(), links.end());
    const bool split = splitAtCrossings(path, mark, links, curve);
    if (!split && curve.finite && curve.nodes.size() >= 2) {
        // One piece, numbered as it starts; its box is its runs' boxes
        // together, the same numbers as a walk along it finds but for the
        // sign of a zero (then the walk tells).
        const Box box = curve.grid.extent();
        if (box.x0 != 0.0 && box.y0 != 0.0 && box.x1 != 0.0 && box.y1 != 0.0) {
            for (PathNode* node : curve.nodes)
                node->pathId = number;
            path.minX = box.x0;
            path.minY = box.y0;
            path.maxX = box.x1;
            path.maxY = box.y1;
            return true;
        }
    }

    PathRecord* piece = &path;
    std::int32_t current = number;
    startBox(path, path.first);
    for (PathNode* node = path.first; node != nullptr; node = node->next) {
        widen(*piece, node);
        const bool crossing = node->pathId < 0;
        node->pathId = current;
        if (!crossing)
            continue;
        // The crossing point ends this piece and starts the next one.
        PathRecord& added = store.make();
        auto* copy = new PathNode{node->x, node->y, current + 1, 0, node->next, nullptr};
        ++current;
        if (node->next != nullptr)
            node->next->prev = copy;
        node->next = nullptr;
        added.first = copy;
        added.last = piece->last;
        piece->last = node;
        startBox(added, copy);
        added.prev = piece;
        added.next = piece->next;
        if (piece->next != nullptr)
            piece->next->prev = &added;
        piece->next = &added;
        piece = &added;
        node = copy;
    }
    return !split;
}

} // namespace

bool SourceNodeNear(const PathRecord& source, const PathRecord& piece, double limit, bool throughPiece)
{
    IndexedPath indexed(source);
    if (!throughPiece)
        return anySourceNodeNear(indexed, piece, limit);
    IndexedPath curve(piece);
    return anySourceNodeNearCurve(indexed, curve, piece, limit);
}

bool SourceCrossed(const PathRecord& source, const PathRecord& piece, double small, bool throughPiece)
{
    IndexedPath indexed(source);
    if (!throughPiece)
        return anySegmentsCross(piece, indexed, small);
    IndexedPath curve(piece);
    return curveCrossesSource(curve, indexed);
}

bool PieceNodeNear(const PathRecord& source, const PathRecord& piece, double limit)
{
    IndexedPath indexed(source);
    return anyNodeNear(chainNodes(piece.first), indexed, limit);
}

bool SourceCrossedOrNodeNear(const PathRecord& source, const PathRecord& piece, double limit)
{
    const IndexedPath indexed(source);
    IndexedPath curve(piece);
    return curveMeetsSourceNodes(curve, indexed, piece, limit);
}

bool CurveNearSource(const PathRecord& source, const PathRecord& piece, double limit)
{
    IndexedPath indexed(source);
    IndexedPath curve(piece);
    return curveNearSource(curve, indexed, piece, limit);
}

bool SegmentsCross(double f0x, double f0y, double f1x, double f1y, double e0x, double e0y, double e1x, double e1y,
                   double& x, double& y)
{
    const double fx = f1x - f0x;
    const double fy = f1y - f0y;
    const double ex = e1x - e0x;
    const double ey = e1y - e0y;
    const double d = fx * ey - fy * ex;
    if (d == 0.0)
        return false;
    const double wx = e0x - f0x;
    const double wy = e0y - f0y;
    const double tn = wx * ey - wy * ex;
    const double sn = wx * fy - wy * fx;
    // Most pairs tried do not cross; a share that is not above 0 (a
    // numerator of the other sign, 0 or not a number) or not below 1 (a
    // numerator no smaller than d) is told without dividing. Whatever this
    // cannot tell is divided as before.
    const auto within = [d](double n) { return (d > 0.0 ? n > 0.0 : n < 0.0) && std::fabs(n) < std::fabs(d); };
    if (!within(tn) || !within(sn))
        return false;
    const double t = tn / d;
    const double s = sn / d;
    if (!(t > kCrossLow && t < kCrossHigh && s > kCrossLow && s < kCrossHigh))
        return false;
    x = f0x + t * fx;
    y = f0y + t * fy;
    return true;
}

void OffsetPath(const PathRecord& source, PathRecord& output, double a, double tolerance, std::int32_t pathId)
{
    const PathNode* r = source.first;
    if (r == nullptr)
        return;
    while (r->next != nullptr && withinTolerance(r, r->next, tolerance))
        r = r->next;
    if (r->next == nullptr) {
        appendNode(output, source.first->x, source.first->y, pathId, 0);
        return;
    }
    const PathNode* q = vertexEnd(r->next, tolerance);
    const Line firstLine = offsetLine(r, r->next, a);
    const Segment firstSegment{foot(firstLine, r), foot(firstLine, q)};
    if (q->next == nullptr) {
        appendNode(output, firstSegment.start.x, firstSegment.start.y, pathId, 0);
        appendNode(output, firstSegment.end.x, firstSegment.end.y, pathId, 0);
        return;
    }
    PathNode* firstNode = appendNode(output, firstSegment.start.x, firstSegment.start.y, pathId, 0);
    Segment previous = firstSegment;
    Point at{};
    for (;;) {
        const PathNode* n = q->next;
        const Line line = offsetLine(q, n, a);
        const Segment segment{foot(line, q), foot(line, n)};
        if (q->flag == 4) {
            appendNode(output, previous.end.x, previous.end.y, pathId, 4);
        } else if (cross(previous, segment, at)) {
            appendNode(output, at.x, at.y, pathId, q->flag); // an inner corner
        } else if (continues(previous, segment) || arcLeftOut(previous, segment, a)) {
            appendNode(output, previous.end.x, previous.end.y, pathId, q->flag);
            if (segment.start.x != previous.end.x || segment.start.y != previous.end.y)
                appendNode(output, segment.start.x, segment.start.y, pathId, 0);
        } else {
            appendNode(output, previous.end.x, previous.end.y, pathId, q->flag);
            appendArc(output, previous.end, segment.start, q, a, pathId);
            appendNode(output, segment.start.x, segment.start.y, pathId, 0);
        }
        previous = segment;
        q = vertexEnd(n, tolerance);
        if (q->next == nullptr)
            break;
    }
    if (source.closed != 1) {
        appendNode(output, previous.end.x, previous.end.y, pathId, 0); // no end cap
    } else if (cross(previous, firstSegment, at)) {
        firstNode->x = at.x;
        firstNode->y = at.y;
        appendNode(output, at.x, at.y, pathId, 0);
    } else if (continues(previous, firstSegment)) {
        if (previous.end.x != firstNode->x || previous.end.y != firstNode->y)
            appendNode(output, previous.end.x, previous.end.y, pathId, 0);
        appendNode(output, firstNode->x, firstNode->y, pathId, 0);
    } else {
        const Point start{firstNode->x, firstNode->y};
        appendNode(output, previous.end.x, previous.end.y, pathId, 0);
        appendArc(output, previous.end, start, q, a, pathId);
        appendNode(output, start.x, start.y, pathId, 0);
    }
}

void RemoveOffsetLoops(PathStore& store, PathRecord& path, std::vector<const PathNode*> links)
{
    if (path.first == nullptr)
        return;
    IndexedPath curve(path);
    removeLoops(store, path, std::move(links), curve);
}

namespace {

// The pieces of a pass, their nodes made in the pass's blocks.
PathRecord* passPieces(PathStore& store, const PathRecord* first, double a, double tolerance, std::int32_t pathId)
{
    PathRecord& curves = store.make();
    std::vector<const PathNode*> linkStarts;
    for (const PathRecord* source = first; source != nullptr; source = source->next) {
        if (curves.last != nullptr)
            linkStarts.push_back(curves.last);
        OffsetPath(*source, curves, a, tolerance, pathId);
    }
    const bool passMade = PassNodes::madeInOpenPass(curves.first);
    IndexedPath curve(curves);
    const bool whole = removeLoops(store, curves, linkStarts, curve);
    PathRecord* pieces = &curves;
    std::sort(linkStarts.begin(), linkStarts.end());
    bool cut = cutCrossedLinks(store, pieces, linkStarts);

    std::vector<IndexedPath> sources;
    for (const PathRecord* source = first; source != nullptr; source = source->next)
        sources.emplace_back(*source);
    PieceFilter filter{*first, sources, a, tolerance, whole && !cut ? &curve : nullptr};
    for (PathRecord* piece = pieces; piece != nullptr;) {
        PathRecord* following = piece->next;
        if (!filter.keeps(*piece)) {
            // A link costs no contour: the piece is cut where it has one
            // and its parts are tried on their own.
            PathRecord* end = following;
            if (cutLinks(store, *piece, linkStarts)) {
                cut = true;
                filter.whole = nullptr;
                for (PathRecord* part = piece->next; part != end;) {
                    PathRecord* next = part->next;
                    if (!filter.keeps(*part))
                        dropPiece(store, pieces, part, passMade);
                    part = next;
                }
                if (!filter.keeps(*piece))
                    dropPiece(store, pieces, piece, passMade);
            } else {
                dropPiece(store, pieces, piece, passMade);
            }
        }
        piece = following;
    }
    if (cut)
        renumber(pieces, pathId);
    if (pieces != nullptr)
        JoinPaths(pieces);
    return pieces;
}

// Puts each node of the pieces in a node of its own, made outside the
// pass's blocks; the chain stays whole at every step.
void ownNodes(PathRecord* pieces)
{
    for (PathRecord* piece = pieces; piece != nullptr; piece = piece->next) {
        for (PathNode* node = piece->first; node != nullptr;) {
            auto* own = new PathNode{node->x, node->y, node->pathId, node->flag, node->next, node->prev};
            if (node->prev != nullptr)
                node->prev->next = own;
            else
                piece->first = own;
            if (node->next != nullptr)
                node->next->prev = own;
            else
                piece->last = own;
            delete node;
            node = own->next;
        }
    }
}

} // namespace

PathRecord* OffsetPass(PathStore& store, const PathRecord* first, double a, double tolerance, std::int32_t pathId)
{
    if (first == nullptr || first->first == nullptr)
        return nullptr;
    PassNodes pass;
    PathRecord* pieces = passPieces(store, first, a, tolerance, pathId);
    pass.close();
    ownNodes(pieces);
    PassNodes::trim();
    return pieces;
}

PathRecord* OffsetPassInOpenPass(PathStore& store, const PathRecord* first, double a, double tolerance,
                                 std::int32_t pathId)
{
    if (first == nullptr || first->first == nullptr)
        return nullptr;
    return passPieces(store, first, a, tolerance, pathId);
}

} // namespace ferrovec
