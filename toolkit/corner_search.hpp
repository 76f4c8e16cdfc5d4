// The nearest-path search of the cutting order: which remaining path of a
// chain has the least like-corner distance to the path chosen last, the
// first in chain order on ties, without trying every path. A k-d tree over
// the paths keeps, for each cell, the box of each kind of corner of its
// paths; the bound of a cell is computed with the same rounded operations
// as the distance itself, so no path that the plain scan would choose is
// ever pruned.
#pragma once

#include "toolkit/path_record.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovec {

// The least of the squared distances between like corners of the two
// bounding boxes (upper right, lower left, lower right, upper left).
double CornerDistance(const PathRecord& c, const PathRecord& r);

// The index of the path of least `distance` below the search start, the
// first met on ties; 0 when none lies below it (coordinates that are no
// numbers): the plain scan over every path.
template <class Distance>
std::size_t nearestPath(const std::vector<PathRecord*>& paths, Distance distance)
{
    double best = kSearchStart;
    std::size_t chosen = 0;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        const double d = distance(*paths[i]);
        if (d < best) {
            best = d;
            chosen = i;
        }
    }
    return chosen;
}

class CornerSearch {
public:
    // `paths`: measured paths in chain order; every one remains at first.
    explicit CornerSearch(const std::vector<PathRecord*>& paths);

    bool empty() const { return remaining_ == 0; }

    // The remaining path of least CornerDistance to path `from` (one of
    // the paths, removed or not) below the search start, the first in chain
    // order on ties; when none is below it, the first remaining path. Not
    // for an empty search.
    std::size_t nearestTo(std::size_t from);

    // Takes path `index` out of the remaining ones.
    void remove(std::size_t index);

private:
    // The box of a path as the distances read it.
    struct Corners4 {
        double minX, minY, maxX, maxY;
    };
    struct Entry {
        double key[2]; // where the path lies, for the splits
        std::uint32_t index;
    };
    struct Corners {
        double x0, y0, x1, y1; // the box of one kind of corner of the cell's paths
    };
    struct Cell {
        Corners corners[4];
        std::uint32_t begin, end; // its entries
        std::uint32_t alive;      // entries not yet removed
        std::int32_t low, high;   // child cells, -1 for a leaf
        std::int32_t parent;
    };
    struct Best {
        double distance;
        std::size_t index;
        bool found;
    };
    using Query = double[4][2];

    std::int32_t build(std::uint32_t begin, std::uint32_t end, std::int32_t parent);
    double bound(const Cell& cell, const Query& q) const;
    void search(std::int32_t cell, const Query& q, const Corners4& from, Best& best) const;
    static void consider(const Corners4& from, const Corners4& box, std::size_t index, Best& best);

    const std::vector<PathRecord*>& paths_;
    std::vector<std::uint8_t> removed_;
    std::size_t remaining_ = 0;
    std::size_t firstRemaining_ = 0;
    std::vector<Entry> entries_;
    std::vector<Corners4> boxes_;         // by entry, once the tree is built
    std::vector<std::uint8_t> entryGone_; // by entry: removed
    std::vector<Cell> cells_;
    std::vector<std::uint32_t> entryOf_; // by path index: its entry
    std::vector<std::int32_t> leafOf_;   // by path index; -1: not in the tree
    std::vector<std::size_t> always_;    // paths tried every time: boxes that are no finite numbers
};

} // namespace ferrovec
