#include "toolkit/path_nesting.hpp"

#include "toolkit/cell_grid.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace ferrovec {

namespace {

double boxArea(const PathRecord& path) { return (path.maxX - path.minX) * (path.maxY - path.minY); }

// Whether outer may enclose inner: what the boxes tell (the first point of
// inner inside the outline is still to be seen).
bool boxEncloses(const PathRecord& outer, const PathRecord& inner)
{
    return outer.first != outer.last && outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY
        && inner.maxY <= outer.maxY;
}

// Whether the edge from a to c crosses the ray from (px, py) towards greater
// x: the even-odd step of the inside tests.
bool crossesRay(const PathNode* a, const PathNode* c, double px, double py)
{
    if ((c->y <= py && py < a->y) || (a->y <= py && py < c->y)) {
        const double crossing = c->x + (py - c->y) * (a->x - c->x) / (a->y - c->y);
        return crossing > px;
    }
    return false;
}

} // namespace

std::vector<PathRecord*> chainToVector(PathRecord* first)
{
    std::vector<PathRecord*> paths;
    for (PathRecord* path = first; path != nullptr; path = path->next)
        paths.push_back(path);
    return paths;
}

// Links the paths into one chain in the vector's order; gives its first path.
PathRecord* vectorToChain(const std::vector<PathRecord*>& paths)
{
    PathRecord* previous = nullptr;
    for (PathRecord* path : paths) {
        path->prev = previous;
        path->next = nullptr;
        if (previous != nullptr)
            previous->next = path;
        previous = path;
    }
    return paths.empty() ? nullptr : paths.front();
}

bool InsideOutline(double px, double py, const PathRecord& outline)
{
    bool inside = false;
    const PathNode* a = outline.last;
    for (const PathNode* c = outline.first; c != nullptr; a = c, c = c->next) {
        prefetchAlong(a, c);
        if (crossesRay(a, c, px, py))
            inside = !inside;
    }
    return inside;
}

namespace {

// The sort key of a box area: the order of `<` on the areas as an unsigned
// order, the two zeros alike, and every area that is no number after all the
// others. With the path's place in the chain, equal keys keep their order.
std::uint64_t areaKey(double area)
{
    if (std::isnan(area))
        return ~std::uint64_t{0};
    const double zeroAlike = area == 0.0 ? 0.0 : area;
    std::uint64_t bits;
    std::memcpy(&bits, &zeroAlike, sizeof bits);
    constexpr std::uint64_t kSign = std::uint64_t{1} << 63;
    return (bits & kSign) != 0 ? ~bits : bits | kSign;
}

struct Point {
    double x;
    double y;
};

// InsideOutline for several points at once, in one walk over the outline:
// `inside[k]` for `points[k]`.
void insideOutlineAll(const PathRecord& outline, const std::vector<Point>& points, std::vector<std::uint8_t>& inside)
{
    inside.assign(points.size(), 0);
    if (points.size() == 1) {
        inside[0] = InsideOutline(points[0].x, points[0].y, outline) ? 1 : 0;
        return;
    }
    const PathNode* a = outline.last;
    for (const PathNode* c = outline.first; c != nullptr; a = c, c = c->next) {
        prefetchAlong(a, c);
        for (std::size_t k = 0; k < points.size(); ++k)
            if (crossesRay(a, c, points[k].x, points[k].y))
                inside[k] ^= 1;
    }
}

// Moves every path of `paths` (the chain's paths in chain order) that lies
// inside a later one into the child chain of the first such path.
//
// Whether a path lies inside another depends on the two paths alone, so the
// questions are asked in rounds: each path still waiting asks about its next
// candidate (the later paths whose boxes hold its box, in chain order), and
// the paths asking about the same outline are answered in one walk over it.
// Every path asks about the very candidates, in the same order, as it would
// one after another; the nesting is then done in chain order.
void nestInOrder(PathRecord** chain, const std::vector<PathRecord*>& paths)
{
    // The paths whose box may hold the lower-left corner of r's box.
    std::vector<Box> boxes;
    boxes.reserve(paths.size());
    for (const PathRecord* path : paths)
        boxes.push_back({path->minX, path->minY, path->maxX, path->maxY});
    const CellGrid grid(boxes);
    // Each path's candidates, all_[begins[i] .. begins[i + 1]). A path
    // nested earlier always stood before r (nothing but r itself nests r),
    // so the later ones are all still in the chain when r's turn comes.
    std::vector<std::size_t> begins(paths.size() + 1, 0);
    std::vector<std::size_t> all;
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
        const PathRecord* r = paths[i];
        if (r->parent == nullptr) {
            grid.boxesAt(r->minX, r->minY, i + 1, candidates);
            for (const std::size_t j : candidates)
                if (boxEncloses(*paths[j], *r))
                    all.push_back(j);
        }
        begins[i + 1] = all.size();
    }
    begins.back() = all.size();
    // The first candidate of each path that encloses it, or none.
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> enclosing(paths.size(), kNone);
    std::vector<std::size_t> next(begins.begin(), begins.end() - 1);
    std::vector<std::size_t> waiting;
    for (std::size_t i = 0; i < paths.size(); ++i)
        if (next[i] < begins[i + 1])
            waiting.push_back(i);
    struct Ask {
        std::size_t outline;
        std::size_t path;
    };
    std::vector<Ask> asks;
    std::vector<std::size_t> askers;
    std::vector<Point> points;
    std::vector<std::uint8_t> inside;
    while (!waiting.empty()) {
        asks.clear();
        for (const std::size_t i : waiting)
            asks.push_back({all[next[i]], i});
        std::sort(asks.begin(), asks.end(), [](const Ask& p, const Ask& q) {
            return p.outline != q.outline ? p.outline < q.outline : p.path < q.path;
        });
        waiting.clear();
        for (std::size_t k = 0; k < asks.size();) {
            const std::size_t j = asks[k].outline;
            askers.clear();
            points.clear();
            for (; k < asks.size() && asks[k].outline == j; ++k) {
                askers.push_back(asks[k].path);
                points.push_back({paths[asks[k].path]->first->x, paths[asks[k].path]->first->y});
            }
            insideOutlineAll(*paths[j], points, inside);
            for (std::size_t m = 0; m < askers.size(); ++m) {
                const std::size_t i = askers[m];
                if (inside[m] != 0)
                    enclosing[i] = j;
                else if (++next[i] < begins[i + 1])
                    waiting.push_back(i);
            }
        }
    }
    for (std::size_t i = 0; i + 1 < paths.size(); ++i)
        if (enclosing[i] != kNone)
            NestInto(chain, *paths[i], *paths[enclosing[i]]);
}

} // namespace

void SortAndNestPaths(PathRecord** chain)
{
    for (PathRecord* path = *chain; path != nullptr; path = path->next)
        MeasurePath(*path);
    SortAndNestMeasuredPaths(chain);
}

void SortAndNestMeasuredPaths(PathRecord** chain)
{
    PathRecord* first = *chain;
    if (first == nullptr || first->next == nullptr)
        return;
    double lowestX = kSearchStart;
    double lowestY = kSearchStart;
    std::vector<PathRecord*> paths = chainToVector(first);
    // Smallest box first; equal areas keep their order; an area that is no
    // number goes last. The keys are taken once, not at every comparison.
    struct Keyed {
        std::uint64_t key;
        std::size_t place;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(paths.size());
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const PathRecord* path = paths[i];
        if (path->minX < lowestX)
            lowestX = path->minX;
        if (path->minY < lowestY)
            lowestY = path->minY;
        keyed.push_back({areaKey(boxArea(*path)), i});
    }
    std::sort(keyed.begin(), keyed.end(),
              [](const Keyed& a, const Keyed& b) { return a.key != b.key ? a.key < b.key : a.place < b.place; });
    std::vector<PathRecord*> sorted;
    sorted.reserve(paths.size());
    for (const Keyed& k : keyed)
        sorted.push_back(paths[k.place]);
    *chain = vectorToChain(sorted);
    nestInOrder(chain, sorted);
    OrderPathsByDistance(chain, lowestX, lowestY);
}

void NestPaths(PathRecord** chain) { nestInOrder(chain, chainToVector(*chain)); }

void NestInto(PathRecord** chain, PathRecord& inner, PathRecord& outer)
{
    if (*chain == &inner)
        *chain = inner.next;
    UnlinkPath(inner);
    inner.next = outer.child;
    if (outer.child != nullptr) {
        outer.child->prev = &inner;
        outer.child->parent = nullptr;
    }
    inner.parent = &outer;
    outer.child = &inner;
}

} // namespace ferrovec
