#include "toolkit/float_dents.hpp"

#include "toolkit/node_distance.hpp"

#include <cmath>
#include <cstddef>
#include <limits>
#include <vector>

namespace ferrovec {

namespace {

// The offset segments at a corner cross when they reach this share of
// their lengths past each other at most (the crossing test's bound).
constexpr double kCrossShare = 0.999999;
// A dent this many float spacings deep is below what the records resolve:
// each coordinate is rounded by half a spacing, so a node and the chord of
// its neighbours may drift apart by up to about 1.41 spacings.
constexpr double kSpacings = 2.0;
// No chord over more nodes than this replaces them: dents of the rounding
// never span that many, and the test of the nodes below stays short.
constexpr std::ptrdiff_t kMaxSpan = 256;

double magnitude(const PathNode* p) { return std::fmax(std::fabs(p->x), std::fabs(p->y)); }

// The distance from a 32-bit float of magnitude `m` to the next one up.
double floatSpacing(double m)
{
    const float f = static_cast<float>(m);
    if (!std::isfinite(f))
        return 0.0;
    return static_cast<double>(std::nextafter(f, std::numeric_limits<float>::infinity())) - static_cast<double>(f);
}

// How far the offset segments at q, between p and r, run past each other
// when q turns towards the side of the offset at `a`: |a| tan(turn / 2);
// 0 at any other corner. Each is cut back by this much at q.
double innerTrim(const PathNode* p, const PathNode* q, const PathNode* r, double a)
{
    const double ux = q->x - p->x;
    const double uy = q->y - p->y;
    const double vx = r->x - q->x;
    const double vy = r->y - q->y;
    const double turn = ux * vy - uy * vx;
    if (!(a > 0.0 ? turn < 0.0 : turn > 0.0))
        return 0.0;
    const double lu = std::sqrt(ux * ux + uy * uy);
    const double lv = std::sqrt(vx * vx + vy * vy);
    return std::fabs(a) * std::fabs(turn) / (lu * lv + ux * vx + uy * vy);
}

double length(const PathNode* p, const PathNode* q) { return std::sqrt(squaredNodeDistance(p, q)); }

// Whether the chord from nodes[i] to nodes[k] stays within the rounding
// of every node between them.
bool chordWithinRounding(const std::vector<const PathNode*>& nodes, std::size_t i, std::size_t k)
{
    const PathNode* p = nodes[i];
    const PathNode* r = nodes[k];
    // Ends at one place give no chord.
    if (static_cast<std::ptrdiff_t>(k - i) > kMaxSpan || !(squaredNodeDistance(p, r) > 0.0))
        return false;
    const double ends = std::fmax(magnitude(p), magnitude(r));
    for (std::size_t j = i + 1; j < k; ++j) {
        const double limit = kSpacings * floatSpacing(std::fmax(ends, magnitude(nodes[j])));
        if (!(squaredPointToSegment(nodes[j]->x, nodes[j]->y, p, r) <= limit * limit))
            return false;
    }
    return true;
}

// Which offset segments beside the last kept node j, an inner corner
// between the kept node i before it and node k, have no length left once
// both their ends are cut back: the one from i, the one to k.
struct CutAway {
    bool before = false;
    bool after = false;
};

CutAway cutAway(const std::vector<std::size_t>& kept, const std::vector<const PathNode*>& nodes, std::size_t k,
                double a)
{
    const PathNode* i = nodes[kept[kept.size() - 2]];
    const PathNode* j = nodes[kept.back()];
    const PathNode* r = nodes[k];
    const double trim = innerTrim(i, j, r, a);
    if (!(trim > 0.0))
        return {};
    const double before = kept.size() >= 3 ? innerTrim(nodes[kept[kept.size() - 3]], i, j, a) : 0.0;
    return {before + trim >= kCrossShare * length(i, j), trim >= kCrossShare * length(j, r)};
}

// The nodes of a path that stay (their places in `nodes`). Where the
// segment between two kept corners is cut away and the later one cannot
// go, the earlier one goes if it can. A node whose neighbour went is tried
// again with its new neighbour.
std::vector<std::size_t> keptNodes(const std::vector<const PathNode*>& nodes, double a)
{
    std::vector<std::size_t> kept{0};
    for (std::size_t k = 1; k < nodes.size(); ++k) {
        while (kept.size() >= 2) {
            const std::size_t i = kept[kept.size() - 2];
            const std::size_t j = kept.back();
            const CutAway cut = cutAway(kept, nodes, k, a);
            if (!cut.before && !cut.after)
                break;
            if (nodes[j]->flag != 4 && chordWithinRounding(nodes, i, k)) {
                kept.pop_back();
                continue;
            }
            if (!cut.before || kept.size() < 3 || nodes[i]->flag == 4
                || !chordWithinRounding(nodes, kept[kept.size() - 3], j))
                break;
            kept.erase(kept.end() - 2);
        }
        kept.push_back(k);
    }
    return kept;
}

std::vector<const PathNode*> nodesOf(const PathRecord& path)
{
    std::vector<const PathNode*> nodes;
    for (const PathNode* node = path.first; node != nullptr; node = node->next)
        nodes.push_back(node);
    return nodes;
}

} // namespace

PathRecord* WithoutUnresolvedDents(PathStore& store, const PathRecord& first, double a)
{
    if (!(a != 0.0))
        return nullptr;
    std::vector<std::vector<std::size_t>> kept;
    bool any = false;
    for (const PathRecord* path = &first; path != nullptr; path = path->next) {
        const std::vector<const PathNode*> nodes = nodesOf(*path);
        kept.push_back(nodes.size() < 3 ? std::vector<std::size_t>{} : keptNodes(nodes, a));
        any = any || (nodes.size() >= 3 && kept.back().size() < nodes.size());
    }
    if (!any)
        return nullptr;
    PathRecord* head = nullptr;
    PathRecord* tail = nullptr;
    std::size_t index = 0;
    for (const PathRecord* path = &first; path != nullptr; path = path->next, ++index) {
        PathRecord& copy = store.make();
        const std::vector<const PathNode*> nodes = nodesOf(*path);
        const std::vector<std::size_t>& stay = kept[index];
        std::size_t next = 0;
        for (std::size_t j = 0; j < nodes.size(); ++j) {
            if (!stay.empty()) {
                if (next == stay.size() || stay[next] != j)
                    continue;
                ++next;
            }
            appendNode(copy, nodes[j]->x, nodes[j]->y, nodes[j]->pathId, nodes[j]->flag);
        }
        MeasurePath(copy);
        copy.prev = tail;
        if (tail != nullptr)
            tail->next = &copy;
        else
            head = &copy;
        tail = &copy;
    }
    return head;
}

} // namespace ferrovec
