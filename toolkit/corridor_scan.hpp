// The corridor scan of the point reduction: walks a polyline from an anchor
// and keeps a point only where the line through the anchor and a later
// point leaves a corridor of the tolerance's width.
#pragma once

#include <cstddef>
#include <vector>

namespace ferrovec {

struct CorridorPoint {
    float x = 0.0f;
    float y = 0.0f;
    bool sync = false; // a kept synchronisation point
};

struct Survivor {
    std::size_t index;
    bool stoppedByMark; // its window was stopped by a synchronisation point
};

enum class CorridorRules {
    Marked, // synchronisation points stop a window; out-and-back points pass
    Plain,  // neither: the synchronised cleaning of point pairs
};

// The points between the first and the last that the shape needs, in order
// (the first and the last point are the caller's to add). Fewer than 3
// points: none.
std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules);

} // namespace ferrovec
