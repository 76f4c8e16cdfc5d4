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

    // The remaining path of least CornerDistance to `from` below the search
    // start, the first in chain order on ties; when none is below it, the
    // first remaining path. Not for an empty search.
    std::size_t nearestTo(const PathRecord& from);

    // Takes path `index` out of the remaining ones.
    void remove(std::size_t index);

private:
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

    std::int32_t build(std::uint32_t begin, std::uint32_t end, std::int32_t parent);
    double bound(const Cell& cell, const double (&q)[4][2]) const;
    void search(std::int32_t cell, const double (&q)[4][2], const PathRecord& from, Best& best) const;
    void consider(const PathRecord& from, std::size_t index, Best& best) const;

    const std::vector<PathRecord*>& paths_;
    std::vector<bool> removed_;
    std::size_t remaining_ = 0;
    std::size_t firstRemaining_ = 0;
    std::vector<Entry> entries_;
    std::vector<Cell> cells_;
    std::vector<std::int32_t> leafOf_; // by path index; -1: not in the tree
    std::vector<std::size_t> always_;  // paths tried every time: boxes that are no finite numbers
};

} // namespace ferrovec
