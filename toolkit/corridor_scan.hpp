// The corridor scan of the point reduction: walks a polyline from an anchor
// and keeps a point only where the line through the anchor and a later
// point leaves a corridor of the tolerance's width.
#pragma once

#include <algorithm>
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

// The squared distance from (px, py) to the segment from the origin to
// (sx, sy), with the projection parameter `along` / `lengthSquared` clamped
// to 0..1. A segment of no length projects everything onto its start.
inline double squaredToSegment(double px, double py, double sx, double sy, double along, double lengthSquared)
{
    double u = lengthSquared > 0.0 ? along / lengthSquared : 0.0;
    u = std::clamp(u, 0.0, 1.0);
    const double dx = px - u * sx;
    const double dy = py - u * sy;
    return dx * dx + dy * dy;
}

// A short window's test: p lies within the tolerance of the anchor a
// (single precision).
bool nearAnchor(const CorridorPoint& a, const CorridorPoint& p, float t2);

// The scan of one window, point by point: anchor b, inner points b + 1 to
// b + i, end b + i + 1. True when a point stops it; `byMark` tells whether a
// synchronisation point did (only with `marked` rules).
bool windowStops(const std::vector<CorridorPoint>& points, std::size_t b, std::size_t i, float t2, bool marked,
                 bool& byMark);

// The points between the first and the last that the shape needs, in order
// (the first and the last point are the caller's to add). Fewer than 3
// points: none.
std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules);

} // namespace ferrovec
