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

bool encloses(const PathRecord& outer, const PathRecord& inner)
{
    return outer.first != outer.last && outer.minX <= inner.minX && inner.maxX <= outer.maxX && outer.minY <= inner.minY
        && inner.maxY <= outer.maxY && InsideOutline(inner.first->x, inner.first->y, outer);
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
        if ((c->y <= py && py < a->y) || (a->y <= py && py < c->y)) {
            const double crossing = c->x + (py - c->y) * (a->x - c->x) / (a->y - c->y);
            if (crossing > px)
                inside = !inside;
        }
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

// Moves every path of `paths` (the chain's paths in chain order) that lies
// inside a later one into the child chain of the first such path.
void nestInOrder(PathRecord** chain, const std::vector<PathRecord*>& paths)
{
    // The paths whose box may hold the lower-left corner of r's box.
    std::vector<Box> boxes;
    boxes.reserve(paths.size());
    for (const PathRecord* path : paths)
        boxes.push_back({path->minX, path->minY, path->maxX, path->maxY});
    const CellGrid grid(boxes);
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
        PathRecord* r = paths[i];
        if (r->parent != nullptr)
            continue;
        // The first later path in chain order that encloses r; a path
        // nested earlier always stood before r, so the later ones are all
        // still in the chain.
        grid.boxesAt(r->minX, r->minY, i + 1, candidates);
        for (const std::size_t j : candidates) {
            PathRecord* s = paths[j];
            if (!encloses(*s, *r))
                continue;
            NestInto(chain, *r, *s);
            break;
        }
    }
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
