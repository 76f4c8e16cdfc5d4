// Column projection: the wire's points on the two profile planes become the
// positions of the four machine axes, with inverse-time feed rates and the
// warnings of the machine's and the foam's limits.
#pragma once

#include "shaping/wing_data.hpp"

#include <string>
#include <utility>

namespace plumex {

struct ProjectionResult {
    Coords GX; // left column, horizontal axis (mm)
    Coords DX; // right column, horizontal axis (mm)
    Coords GY; // left column, vertical axis (mm)
    Coords DY; // right column, vertical axis (mm)
    // Zero or more warning lines, each ending with "\n"; empty when all is well.
    std::string warning;
    // Inverse-time feed (1/min) of the move that ends at each step; 0 first.
    Coords feed;
};

// Extends the wire through (x1[i], y1[i]) on the left profile plane and
// (x2[i], y2[i]) on the right one to the column planes: `lg` beyond the left
// plane, `ld` beyond the right plane, the planes `l` apart. The side with the
// longer way of each move runs at the cutting speed.
//
// Empty input gives empty lists and the warning "Unable to generate
// toolpath !\n". Throws CalcError when the four lists differ in length, when
// `l` is not a positive finite distance, and for a move of zero length on
// both sides (it has no duration).
ProjectionResult projectionAll(const CoreWindow& w, const Coords& x1, const Coords& x2, const Coords& y1,
                               const Coords& y2, double lg, double l, double ld);

// The orthogonal projection of (x3, y3) on the line through (x1, y1) and
// (x2, y2); (x3, y3) itself when the two line points coincide.
std::pair<double, double> projection(double x1, double x2, double y1, double y2, double x3, double y3);

// The point at distance `o` beyond (x2, y2) in the direction from (x1, y1) to
// (x2, y2); (pX, pY) when the two line points coincide.
std::pair<double, double> extension(double pX, double pY, double x1, double x2, double y1, double y2, double o);

} // namespace plumex
