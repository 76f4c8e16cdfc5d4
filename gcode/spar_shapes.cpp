/*
 * Draws each spar form as a closed path that starts and ends at the origin and hangs straight
 * down, once with the root's sizes and once with the tip's. The add functions pass both drawings
 * to store, which puts them into WingData and then has rotateSparPts turn them to their angles.
 * Point count and codes depend on the form alone, never on its sizes, so root and tip match point
 * by point.
 */
#include "gcode/spar_shapes.hpp"

#include "shaping/resample.hpp"

#include <cmath>
#include <numbers>
#include <utility>

namespace plumex {

namespace {

// Corner offsets of the diamond and the triangle: cos 45 degrees.
const double kDiagonal = std::cos(std::numbers::pi / 4.0);

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

class ShapeBuilder {
public:
    void add(double x, double y, int code)
    {
        shape_.x.push_back(x);
        shape_.y.push_back(y);
        shape_.s.push_back(code);
    }
    CodedProfile take() { return std::move(shape_); }

private:
    CodedProfile shape_;
};

CodedProfile line(double d)
{
    ShapeBuilder b;
    b.add(0, 0, kSyncNoKerf);
    b.add(0, -d, kSyncNoKerf);
    b.add(0, 0, kSyncNoKerf);
    return b.take();
}

CodedProfile circle(double d, double diameter)
{
    const double r = diameter / 2.0;
    ShapeBuilder b;
    b.add(0, 0, kSyncNoKerf);
    constexpr int kChords = 24;
    for (int i = 0; i <= kChords; ++i) {
        // Starts at the top of the circle and turns by 24 steps of 15 degrees back to it, so the
        // first and last rim points coincide. With d = 20 and diameter 10 the centre is at y = -25
        // and the rim runs from -20 down to -30.
        const double a = radians(90.0 + 15.0 * i);
        b.add(r * std::cos(a), r * std::sin(a) - d - r, i < kChords ? kSyncPoint : kSyncNoKerf);
    }
    b.add(0, 0, kSyncNoKerf);
    return b.take();
}

CodedProfile diamond(double d, double side)
{
    // Half the diagonal of a square standing on its corner: a side of 10 gives about 7.07, so the
    // lowest corner lies about 14.14 below the top one.
    const double c = side * kDiagonal;
    ShapeBuilder b;
    b.add(0, 0, kSyncNoKerf);
    b.add(0, -d, kSyncPoint);
    b.add(-c, -d - c, kSyncPoint);
    b.add(0, -d - 2 * c, kSyncPoint);
    b.add(c, -d - c, kSyncPoint);
    b.add(0, -d, kSyncNoKerf);
    b.add(0, 0, kSyncPoint);
    return b.take();
}

CodedProfile rectangle(double d, double width, double height)
{
    const double half = width / 2.0;
    ShapeBuilder b;
    b.add(0, 0, kSyncNoKerf);
    b.add(0, -d, kSyncPoint);
    b.add(-half, -d, kSyncPoint);
    b.add(-half, -d - height, kSyncPoint);
    b.add(half, -d - height, kSyncPoint);
    b.add(half, -d, kSyncPoint);
    b.add(0, -d, kSyncNoKerf);
    b.add(0, 0, kSyncNoKerf);
    return b.take();
}

CodedProfile triangle(double d, double leg1, double leg2)
{
    // The right angle sits at (0, -d) and both legs fall away at 45 degrees, so unequal legs end
    // at different depths and the third side is slanted.
    const double c1 = leg1 * kDiagonal;
    const double c2 = leg2 * kDiagonal;
    ShapeBuilder b;
    b.add(0, 0, kSyncNoKerf);
    b.add(0, -d, kSyncPoint);
    b.add(-c1, -d - c1, kSyncPoint);
    b.add(c2, -d - c2, kSyncPoint);
    b.add(0, -d, kSyncNoKerf);
    b.add(0, 0, kSyncPoint);
    return b.take();
}

void store(CoreWindow& w, CodedProfile root, CodedProfile tip, double rotR, double rotT)
{
    WingData& d = w.data;
    d.sparRX = std::move(root.x), d.sparRY = std::move(root.y), d.sparRS = std::move(root.s);
    d.sparTX = std::move(tip.x), d.sparTY = std::move(tip.y), d.sparTS = std::move(tip.s);
    // Must follow the moves above, since the rotation works on the lists in WingData.
    rotateSparPts(w, rotR, rotT);
}

void rotateAboutFirst(Coords& x, Coords& y, double degrees)
{
    if (x.empty())
        return;
    const double b = radians(degrees);
    const double c = std::cos(b), s = std::sin(b);
    // Point 0 is the pivot and is left alone, so every other point is measured from an unchanged
    // origin.
    for (std::size_t i = 1; i < x.size() && i < y.size(); ++i) {
        const double dx = x[i] - x[0], dy = y[i] - y[0];
        x[i] = x[0] + dx * c - dy * s;
        y[i] = y[0] + dx * s + dy * c;
    }
}

} // namespace

void addSparLine(CoreWindow& w, double rotR, double rotT, double dR, double dT)
{
    store(w, line(dR), line(dT), rotR, rotT);
}

void addSparCircle(CoreWindow& w, double rotR, double rotT, double dR, double dT, double wR, double wT)
{
    store(w, circle(dR, wR), circle(dT, wT), rotR, rotT);
}

void addSparDiamond(CoreWindow& w, double rotR, double rotT, double dR, double dT, double wR, double wT)
{
    store(w, diamond(dR, wR), diamond(dT, wT), rotR, rotT);
}

void addSparRectangle(CoreWindow& w, double rotR, double rotT, double dR, double dT, double wR, double wT, double hR,
                      double hT)
{
    store(w, rectangle(dR, wR, hR), rectangle(dT, wT, hT), rotR, rotT);
}

void addSparTriangle(CoreWindow& w, double rotR, double rotT, double dR, double dT, double w1R, double w1T, double w2R,
                     double w2T)
{
    store(w, triangle(dR, w1R, w2R), triangle(dT, w1T, w2T), rotR, rotT);
}

void rotateSparPts(CoreWindow& w, double rotR, double rotT)
{
    // The extra 90 degrees turn the downward drawing along positive X: at angle 0 the point (0,
    // -10) becomes (10, 0). Angles add up, so a second call would turn the stored shape again.
    rotateAboutFirst(w.data.sparRX, w.data.sparRY, rotR + 90.0);
    rotateAboutFirst(w.data.sparTX, w.data.sparTY, rotT + 90.0);
}

} // namespace plumex
