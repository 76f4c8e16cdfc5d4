// A rectangle around the inner points of a growing window, for the path
// simplification and the corridor scan: in a frame whose origin is the
// window's anchor and whose first axis runs along a direction the window
// once had. The distance to a segment is convex, so when every corner of
// the rectangle lies well inside the tolerance of the window's segment, so
// does every point in it, and the window need not be scanned point by point.
#pragma once

#include "toolkit/corridor_scan.hpp"

#include <algorithm>
#include <cmath>

namespace ferrovec {

// A squared tolerance, with the root its window tests ask for taken once
// (with the margin of 2^-30 for the rounding of the distances).
struct WindowTolerance {
    explicit WindowTolerance(double t2) : squared(t2), root(std::sqrt(t2 / (1.0 + 0x1p-30))) {}
    double squared;
    double root;
};

class WindowFrame {
public:
    // A new frame along (sx, sy), holding no point yet; none when that
    // direction has no length. `size`: the magnitude of the coordinates the
    // callers' own tests compute with, for the rounding margin.
    void start(double sx, double sy, double size)
    {
        const double length = std::sqrt(sx * sx + sy * sy);
        valid_ = length > 0.0 && std::isfinite(length);
        ux_ = valid_ ? sx / length : 1.0;
        uy_ = valid_ ? sy / length : 0.0;
        empty_ = true;
        size_ = size;
    }

    void drop() { valid_ = false; }
    bool valid() const { return valid_; }

    // A point at (px, py) from the origin, its coordinates of magnitude `size`.
    void add(double px, double py, double size)
    {
        if (!valid_)
            return;
        if (!std::isfinite(px) || !std::isfinite(py)) {
            valid_ = false;
            return;
        }
        include(px * ux_ + py * uy_, py * ux_ - px * uy_, size);
    }

    // True when every point added lies closer than the tolerance to the segment
    // from the origin to (sx, sy), with room to spare for the rounding of the
    // frame, the corners and the distances (far below 2^-44 of the largest
    // coordinate magnitude, `size` that of the segment's end).
    bool allWithin(double sx, double sy, double size, const WindowTolerance& tolerance) const
    {
        return within(sx, sy, sx * ux_ + sy * uy_, sy * ux_ - sx * uy_, size, tolerance);
    }

    // allWithin; when true, (sx, sy) is added too (the window's end becomes
    // an inner point of the next window), turned into the frame once for both.
    bool allWithinThenAdd(double sx, double sy, double size, const WindowTolerance& tolerance)
    {
        const double sAlong = sx * ux_ + sy * uy_;
        const double sAcross = sy * ux_ - sx * uy_;
        if (!within(sx, sy, sAlong, sAcross, size, tolerance))
            return false;
        include(sAlong, sAcross, size); // a frame that holds points, (sx, sy) finite
        return true;
    }

private:
    void include(double along, double across, double size)
    {
        if (empty_) {
            along0_ = along1_ = along;
            across0_ = across1_ = across;
            empty_ = false;
        } else {
            along0_ = std::min(along0_, along);
            along1_ = std::max(along1_, along);
            across0_ = std::min(across0_, across);
            across1_ = std::max(across1_, across);
        }
        size_ = std::max(size_, size);
    }

    // allWithin, (sAlong, sAcross) being (sx, sy) in the frame.
    bool within(double sx, double sy, double sAlong, double sAcross, double size,
                const WindowTolerance& tolerance) const
    {
        // An end that is no number, or infinite, fails the quick test below
        // on the frame length or the limit, and the full one on its length.
        if (!valid_ || empty_)
            return false;
        const double margin = 0x1p-44 * std::max(size_, size);
        // The segment in the frame. Where every corner projects onto it, a
        // corner's distance is the one to the line, |cross product| / |s|: no
        // division and no root on the way. The frame keeps lengths within a
        // few units in the last place: a second margin for it and for this
        // rounding, far below the first.
        const double frameLengthSquared = sAlong * sAlong + sAcross * sAcross;
        const double reach = tolerance.root - 2.0 * margin;
        const double limit = reach * reach * frameLengthSquared * (1.0 - 0x1p-40);
        if (reach > 0.0 && frameLengthSquared > 0x1p-900 && limit > 0x1p-900 && std::isfinite(limit)) {
            const double nearAlong = along0_ * sAlong + std::min(across0_ * sAcross, across1_ * sAcross);
            const double farAlong = along1_ * sAlong + std::max(across0_ * sAcross, across1_ * sAcross);
            if (sAlong >= 0.0 && nearAlong >= 0.0 && farAlong <= frameLengthSquared) {
                // The corners' cross products a - c, a from the along bounds
                // and c from the across bounds (c0 <= c1, sAlong not being
                // negative). Rounding keeps order, so the largest and the
                // smallest of the four are aHigh - c0 and aLow - c1, and no
                // other has a larger size; an infinite product makes one of
                // the two infinite or no number: not within.
                const double a0 = along0_ * sAcross, a1 = along1_ * sAcross;
                const double aLow = sAcross >= 0.0 ? a0 : a1;
                const double aHigh = sAcross >= 0.0 ? a1 : a0;
                const double dHigh = aHigh - across0_ * sAlong;
                const double dLow = aLow - across1_ * sAlong;
                return dHigh * dHigh < limit && dLow * dLow < limit;
            }
        }
        // Rarely reached: on a copy, so that a frame held in registers by a
        // caller's loop need not be kept in memory for it.
        const WindowFrame copy = *this;
        return copy.cornersWithin(sx, sy, size, tolerance);
    }

    // The full test of within: every corner measured from the segment.
    [[gnu::noinline]] bool cornersWithin(double sx, double sy, double size, const WindowTolerance& tolerance) const
    {
        const double margin = 0x1p-44 * std::max(size_, size);
        if (!std::isfinite(sx) || !std::isfinite(sy))
            return false;
        const double lengthSquared = sx * sx + sy * sy;
        if (!std::isfinite(lengthSquared))
            return false;
        double x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            const double along = k < 2 ? along0_ : along1_;
            const double across = k % 2 == 0 ? across0_ : across1_;
            x[k] = along * ux_ - across * uy_;
            y[k] = along * uy_ + across * ux_;
        }
        double farthest = 0.0;
        for (int k = 0; k < 4; ++k) {
            const double d = squaredToSegment(x[k], y[k], sx, sy, x[k] * sx + y[k] * sy, lengthSquared);
            if (!std::isfinite(d))
                return false;
            farthest = std::max(farthest, d);
        }
        const double spare = std::sqrt(farthest) + margin;
        return spare * spare * (1.0 + 0x1p-30) < tolerance.squared;
    }

    bool valid_ = false;
    bool empty_ = true;
    double ux_ = 1.0, uy_ = 0.0;
    double along0_ = 0.0, along1_ = 0.0, across0_ = 0.0, across1_ = 0.0;
    double size_ = 0.0;
};

} // namespace ferrovec
