// The pairs of segments of a chain that come within a distance of each
// other, all found in one sweep: the segments' boxes, widened by the
// distance, taken in order of their left sides, each against those still
// open at its left side whose boxes meet it along y, then measured. A
// tangled curve of many crossings costs about its segments and its pairs,
// where asking a grid about each segment costs the whole neighbourhood of
// every one of its parts.
#pragma once

#include "toolkit/box_grid.hpp"
#include "toolkit/path_list.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace ferrovec {

// Whether the segments a0-a1 and b0-b1 may come within `reach` of each
// other: false only where their distance is surely above it (a distance
// that is not a number counts as within).
bool SegmentsWithin(double a0x, double a0y, double a1x, double a1y, double b0x, double b0y, double b1x, double b1y,
                    double reach);

// SegmentsWithin for the point p taken as a segment of no length, p-p
// against s0-s1: the same answer for every input, from fewer products.
bool PointWithin(double px, double py, double s0x, double s0y, double s1x, double s1y, double reach);

class NearSegments {
public:
    // A later segment: its box (as segmentBoxes gives it), start and
    // direction.
    struct Later {
        Box box;
        double x;
        double y;
        double dx;
        double dy;
        std::size_t segment;
    };

    // Over the segments nodes[i] -> nodes[i + 1], leaving out those with
    // `skip[i]` and those numbered below `from` (their lists stay empty);
    // every node finite.
    NearSegments(const std::vector<PathNode*>& nodes, const std::vector<bool>& skip, double reach,
                 std::size_t from = 0);

    // The segments after segment i within reach of it, ascending.
    const Later* begin(std::size_t i) const { return later_.data() + start_[i]; }
    const Later* end(std::size_t i) const { return later_.data() + start_[i + 1]; }
    // The box of segment i.
    const Box& box(std::size_t i) const { return boxes_[i]; }

private:
    std::vector<Box> boxes_;
    std::vector<std::size_t> start_; // where the list of each segment starts
    std::vector<Later> later_;
};

} // namespace ferrovec
