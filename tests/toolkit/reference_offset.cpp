// The offset engine's crossing search and piece filters as they were
// before they were made fast: a grid of square cells about four to a box,
// boxes over many cells tried for every question, and every candidate of a
// filter tried in order. The library's offset passes must give what these
// give, byte for byte.
#include "tests/toolkit/reference_offset.hpp"

#include "toolkit/box_grid.hpp"
#include "toolkit/cell_grid.hpp"
#include "toolkit/path_nesting.hpp"
#include "toolkit/path_offset.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ferrovec::reference {

namespace {

// The grid of square cells, about four per box, that the offset engine
// used: boxes that cover more than 64 cells are candidates everywhere.
class SquareGrid {
public:
    explicit SquareGrid(const std::vector<Box>& boxes);
    void candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out);

private:
    std::size_t count_ = 0;
    GridFrame frame_;
    std::vector<std::vector<std::size_t>> cells_;
    std::vector<std::size_t> always_;
    std::vector<std::size_t> seen_;
    std::size_t question_ = 0;
};

SquareGrid::SquareGrid(const std::vector<Box>& boxes)
    : count_(boxes.size()), frame_(GridFrame::over(boxes)), seen_(count_, 0)
{
    if (frame_.columns == 0)
        return;
    cells_.resize(frame_.columns * frame_.rows);
    for (std::size_t i = 0; i < count_; ++i) {
        const Box& b = boxes[i];
        if (!finiteBox(b) || frame_.tooWide(b)) {
            always_.push_back(i);
            continue;
        }
        for (std::size_t r = frame_.row(b.y0); r <= frame_.row(b.y1); ++r)
            for (std::size_t c = frame_.column(b.x0); c <= frame_.column(b.x1); ++c)
                cells_[r * frame_.columns + c].push_back(i);
    }
}

void SquareGrid::candidates(double x0, double y0, double x1, double y1, std::size_t from, std::vector<std::size_t>& out)
{
    out.clear();
    const auto everything = [&] {
        for (std::size_t i = from; i < count_; ++i)
            out.push_back(i);
    };
    if (cells_.empty() || !finiteBox({x0, y0, x1, y1})) {
        everything();
        return;
    }
    // A hair wider than asked: a point computed on one segment may lie a
    // rounding step off the other.
    const double pad = 1e-9 * (1.0 + std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
    const std::size_t c0 = frame_.column(x0 - pad), c1 = frame_.column(x1 + pad), r0 = frame_.row(y0 - pad),
                      r1 = frame_.row(y1 + pad);
    if ((c1 - c0 + 1) * (r1 - r0 + 1) > cells_.size() / 4 + 1) {
        everything();
        return;
    }
    ++question_;
    for (std::size_t r = r0; r <= r1; ++r)
        for (std::size_t c = c0; c <= c1; ++c)
            for (const std::size_t i : cells_[r * frame_.columns + c])
                if (i >= from && seen_[i] != question_) {
                    seen_[i] = question_;
                    out.push_back(i);
                }
    for (const std::size_t i : always_)
        if (i >= from)
            out.push_back(i);
    std::sort(out.begin(), out.end());
}

// Crossings closer than this share of a segment's length to one of its
// ends do not count.
constexpr double kCrossLow = 0.000001;
constexpr double kCrossHigh = 0.999999;
// Below this squared length (0.1 in single precision) a segment counts as
// its start point in the clearance test.
constexpr double kShortSegment = static_cast<double>(0.1f);
// The pieces keep at least sqrt(0.96) of the distance from every source.
constexpr double kClearanceShare = 0.96;

struct Point {
    double x;
    double y;
};

bool cross(const PathNode* f0, const PathNode* e0, Point& at)
{
    return SegmentsCross(f0->x, f0->y, f0->next->x, f0->next->y, e0->x, e0->y, e0->next->x, e0->next->y, at.x, at.y);
}

void widen(PathRecord& piece, const PathNode* node)
{
    piece.minX = std::fmin(piece.minX, node->x);
    piece.maxX = std::fmax(piece.maxX, node->x);
    piece.minY = std::fmin(piece.minY, node->y);
    piece.maxY = std::fmax(piece.maxY, node->y);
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

double squaredDistanceToSegment(const PathNode* p, const PathNode* s0, const PathNode* s1)
{
    const double ex = s1->x - s0->x;
    const double ey = s1->y - s0->y;
    const double length2 = ex * ex + ey * ey;
    double fx = s0->x;
    double fy = s0->y;
    if (!(length2 < kShortSegment)) {
        double u = ((p->x - s0->x) * ex + (p->y - s0->y) * ey) / length2;
        u = std::fmin(1.0, std::fmax(0.0, u));
        fx += u * ex;
        fy += u * ey;
    }
    const double dx = p->x - fx;
    const double dy = p->y - fy;
    return dx * dx + dy * dy;
}

// A path's nodes with the grid of its segments.
struct IndexedPath {
    explicit IndexedPath(const PathRecord& path) : nodes(chainNodes(path.first)), grid(segmentBoxes(nodes)) {}
    std::vector<PathNode*> nodes;
    SquareGrid grid;
};

// Whether some node of `path` lies closer than sqrt(limit) to some segment
// of `other`.
bool anyNodeNear(const PathRecord& path, IndexedPath& other, double limit, std::vector<std::size_t>& candidates)
{
    const double reach = std::sqrt(limit);
    for (const PathNode* p = path.first; p != nullptr; p = p->next) {
        other.grid.candidates(p->x - reach, p->y - reach, p->x + reach, p->y + reach, 0, candidates);
        for (const std::size_t j : candidates)
            if (squaredDistanceToSegment(p, other.nodes[j], other.nodes[j + 1]) < limit)
                return true;
    }
    return false;
}

// Whether some node of the source path that has a next node lies closer
// than sqrt(limit) to some segment of `piece` (whose box is set). Only the
// nodes near the piece's box can: they are found through the source's grid.
bool anySourceNodeNear(IndexedPath& source, const PathRecord& piece, double limit, std::vector<std::size_t>& candidates)
{
    // A hair wider than the reach: no node at the limit is missed.
    const double reach = std::sqrt(limit) * (1.0 + 1e-9) + 1e-12;
    const double x0 = piece.minX - reach;
    const double y0 = piece.minY - reach;
    const double x1 = piece.maxX + reach;
    const double y1 = piece.maxY + reach;
    source.grid.candidates(x0, y0, x1, y1, 0, candidates);
    std::vector<const PathNode*> near;
    for (const std::size_t j : candidates) {
        const PathNode* p = source.nodes[j];
        if (!(p->x < x0 || p->x > x1 || p->y < y0 || p->y > y1))
            near.push_back(p);
    }
    if (near.empty())
        return false;
    IndexedPath indexedPiece(piece);
    const double pieceReach = std::sqrt(limit);
    for (const PathNode* p : near) {
        indexedPiece.grid.candidates(p->x - pieceReach, p->y - pieceReach, p->x + pieceReach, p->y + pieceReach, 0,
                                     candidates);
        for (const std::size_t j : candidates)
            if (squaredDistanceToSegment(p, indexedPiece.nodes[j], indexedPiece.nodes[j + 1]) < limit)
                return true;
    }
    return false;
}

bool anySegmentsCross(const PathRecord& piece, IndexedPath& source, std::vector<std::size_t>& candidates)
{
    Point at{};
    for (const PathNode* f = piece.first; f != nullptr && f->next != nullptr; f = f->next) {
        const PathNode* g = f->next;
        source.grid.candidates(std::fmin(f->x, g->x), std::fmin(f->y, g->y), std::fmax(f->x, g->x),
                               std::fmax(f->y, g->y), 0, candidates);
        for (const std::size_t j : candidates)
            if (cross(f, source.nodes[j], at))
                return true;
    }
    return false;
}

// Whether `piece` may stay beside the source path `p` at distance `a`.
bool keepBeside(const PathRecord& piece, const PathRecord& p, IndexedPath& source, double a, bool sideToo)
{
    if (sideToo && p.closed == 1) {
        const double side = a * p.shoelaceSum;
        const bool inside = InsideOutline(piece.first->x, piece.first->y, p);
        if (inside ? !(side < 0.0) : !(side > 0.0))
            return false;
    }
    std::vector<std::size_t> candidates;
    if (anySegmentsCross(piece, source, candidates))
        return false;
    const double limit = kClearanceShare * a * a;
    if (anyNodeNear(piece, source, limit, candidates))
        return false;
    return !anySourceNodeNear(source, piece, limit, candidates);
}

// Whether the piece's box reaches beyond the outline's box widened by -d.
bool outsideBox(const PathRecord& piece, const PathRecord& outline, double d)
{
    return piece.maxX > outline.maxX - d || outline.minX + d > piece.minX || piece.maxY > outline.maxY - d
        || outline.minY + d > piece.minY;
}

void dropPiece(PathRecord*& head, PathRecord* piece)
{
    if (head == piece)
        head = piece->next;
    UnlinkPath(*piece);
    PathStore::freeNodes(*piece);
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
    const double length2 = ex * ex + ey * ey;
    const double u = ((n->x - e0->x) * ex + (n->y - e0->y) * ey) / length2;
    return u > kCrossLow && u < kCrossHigh;
}

// Every crossing of a segment with a later one that shares no node with it
// gets a node, marked, in both segments. The segments are tried in chain
// order, each against the later ones in chain order, the first segment
// shortened at each crossing found; only segments whose boxes meet are
// tried, which finds the same crossings as trying every pair.
void splitAtCrossings(PathRecord& path, std::int32_t mark, const std::vector<const PathNode*>& links)
{
    const std::vector<PathNode*> original = chainNodes(path.first);
    if (original.size() < 3)
        return;
    // The links between curves take no part: they are never split, and
    // never split a curve.
    std::vector<bool> link(original.size(), false);
    for (std::size_t i = 0; i < original.size(); ++i)
        link[i] = isLink(original[i], links);
    SquareGrid grid(segmentBoxes(original));
    std::vector<std::size_t> candidates;
    Point at{};
    std::size_t k = 0; // the segment of the original chain that s lies on
    for (PathNode* s = path.first; s->next != nullptr && s->next->next != nullptr; s = s->next) {
        if (s == original[k + 1])
            ++k;
        if (link[k])
            continue;
        const PathNode* e = s->next;
        grid.candidates(std::fmin(s->x, e->x), std::fmin(s->y, e->y), std::fmax(s->x, e->x), std::fmax(s->y, e->y), k,
                        candidates);
        for (const std::size_t j : candidates) {
            if (link[j])
                continue;
            PathNode* const end = original[j + 1];
            // On s's own segment only the parts after s.
            for (PathNode* t = j == k ? s : original[j]; t != end;) {
                if (t == s || t == s->next) {
                    t = t->next;
                    continue;
                }
                if (!cross(s, t, at)) {
                    // A curve that passes through a node of the other.
                    if (t != s->next->next && crossesAtNode(t, s, s->next) && !isLink(t->prev, links)) {
                        insertNodeAfter(s, t->x, t->y, mark);
                        t->pathId = mark;
                    } else if (s->prev != nullptr && t->next != s && crossesAtNode(s, t, t->next)
                               && !isLink(s->prev, links)) {
                        PathNode* following = t->next;
                        insertNodeAfter(t, s->x, s->y, mark);
                        s->pathId = mark;
                        t = following;
                        continue;
                    }
                    t = t->next;
                    continue;
                }
                PathNode* following = t->next;
                insertNodeAfter(s, at.x, at.y, mark);
                insertNodeAfter(t, at.x, at.y, mark);
                t = following;
            }
        }
    }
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
    bool growsWithHoles = growsOutlineWithHoles(outline, a);

    bool keeps(const PathRecord& piece) const
    {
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
            if (!keepBeside(piece, *source, indexed, a, !growsWithHoles))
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
            boxes.push_back({std::fmin(node->x, e->x), std::fmin(node->y, e->y), std::fmax(node->x, e->x),
                             std::fmax(node->y, e->y)});
        }
    SquareGrid grid(boxes);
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

void removeLoops(PathStore& store, PathRecord& path, std::vector<const PathNode*> links)
{
    if (path.first == nullptr)
        return;
    const std::int32_t number = path.first->pathId;
    const std::int32_t mark = negatedPathId(number);

    std::sort(links.begin(), links.end());
    splitAtCrossings(path, mark, links);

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
}

} // namespace

PathRecord* OffsetPass(PathStore& store, const PathRecord* first, double a, double tolerance, std::int32_t pathId)
{
    if (first == nullptr || first->first == nullptr)
        return nullptr;
    PathRecord& curves = store.make();
    std::vector<const PathNode*> linkStarts;
    for (const PathRecord* source = first; source != nullptr; source = source->next) {
        if (curves.last != nullptr)
            linkStarts.push_back(curves.last);
        OffsetPath(*source, curves, a, tolerance, pathId);
    }
    removeLoops(store, curves, linkStarts);
    PathRecord* pieces = &curves;
    std::sort(linkStarts.begin(), linkStarts.end());
    bool cut = cutCrossedLinks(store, pieces, linkStarts);

    std::vector<IndexedPath> sources;
    for (const PathRecord* source = first; source != nullptr; source = source->next)
        sources.emplace_back(*source);
    const PieceFilter filter{*first, sources, a, tolerance};
    for (PathRecord* piece = pieces; piece != nullptr;) {
        PathRecord* following = piece->next;
        if (!filter.keeps(*piece)) {
            // A link costs no contour: the piece is cut where it has one
            // and its parts are tried on their own.
            PathRecord* end = following;
            if (cutLinks(store, *piece, linkStarts)) {
                cut = true;
                for (PathRecord* part = piece->next; part != end;) {
                    PathRecord* next = part->next;
                    if (!filter.keeps(*part))
                        dropPiece(pieces, part);
                    part = next;
                }
                if (!filter.keeps(*piece))
                    dropPiece(pieces, piece);
            } else {
                dropPiece(pieces, piece);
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

} // namespace ferrovec::reference
