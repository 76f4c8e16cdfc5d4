/*
 * Turns one character's contours into points on a path list. BuildGlyphOutline takes the pen from
 * the metrics record, lets the glyph source overwrite that record, and has a ContourWriter shift
 * and sample each contour. It then stores the pen back as the origin, so the characters of a text
 * must be built in order with the same record.
 */
#include "toolkit/glyph_outline.hpp"

#include <cmath>
#include <limits>
#include <vector>

namespace ferrovec {

namespace {

struct Point {
    double x;
    double y;
};

// Whole units toward zero; a pen beyond the integer range stays at its end.
std::int32_t truncated(double v)
{
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(v))
        return 0;
    if (v >= 2147483647.0)
        return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0)
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// Curves start from the list's last point, so the contour's start must be added before the first
// curve.
class ContourWriter {
public:
    ContourWriter(PathList& list, Point pen, std::int32_t pathId) : list_(list), pen_(pen), pathId_(pathId) {}

    // Coordinates are 16.16 fixed point: 98304 is 1.5, which a pen at 10 places at 11.5.
    Point place(FixedPoint p) const { return {p.x / 65536.0 + pen_.x, p.y / 65536.0 + pen_.y}; }

    void add(Point p) { list_.append(p.x, p.y, pathId_, 0); }
    Point last() const { return {list_.last()->x, list_.last()->y}; }

    // From the point appended last, through control C, to E.
    void quadratic(Point c, Point e)
    {
        // Kept as a copy, because each add below changes what last() gives.
        const Point a = last();
        for (int j = 0; j < kArcPoints; ++j) {
            // t runs from 0 to 1 in tenths; the divisor must stay kArcPoints - 1. The first sample
            // repeats the point already at the end of the list.
            const double t = j / 10.0;
            const double u = 1.0 - t;
            add({u * u * a.x + 2.0 * u * t * c.x + t * t * e.x, u * u * a.y + 2.0 * u * t * c.y + t * t * e.y});
        }
    }

    void cubic(Point c1, Point c2, Point e)
    {
        const Point a = last();
        for (int j = 0; j < kArcPoints; ++j) {
            const double t = j / 10.0;
            const double u = 1.0 - t;
            const double wa = u * u * u;
            const double wc1 = 3.0 * u * u * t;
            const double wc2 = 3.0 * u * t * t;
            const double we = t * t * t;
            add({wa * a.x + wc1 * c1.x + wc2 * c2.x + we * e.x, wa * a.y + wc1 * c1.y + wc2 * c2.y + we * e.y});
        }
    }

    void curve(const OutlineCurve& record)
    {
        std::vector<Point> p;
        p.reserve(record.points.size());
        for (const FixedPoint& f : record.points)
            p.push_back(place(f));
        const std::size_t n = p.size();
        if (record.type == kCurveLine) {
            for (const Point& q : p)
                add(q);
        } else if (record.type == kCurveQuadratic && n >= 2) {
            for (std::size_t i = 0; i + 1 < n; ++i) {
                // All points but the last are controls, with an implied end halfway between
                // neighbours: controls A and B with end E give one arc through A to the middle of
                // A and B, and one through B to E.
                const Point e = i + 2 == n ? p[n - 1] : Point{(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2};
                quadratic(p[i], e);
            }
        } else if (record.type == kCurveCubic) {
            for (std::size_t i = 0; i + 3 <= n; i += 3)
                cubic(p[i], p[i + 1], p[i + 2]);
        }
    }

private:
    PathList& list_;
    Point pen_;
    std::int32_t pathId_;
};

} // namespace

std::int32_t BuildGlyphOutline(PathList& list, unsigned char code, const GlyphSource& font, GlyphMetrics& metrics,
                               float spacing)
{
    // Must be worked out before font.outline replaces the metrics. An increment of 10, a spacing
    // of 1.5 and an origin of 100 put the pen at 115.
    const float penX = static_cast<float>(metrics.cellIncX) * spacing + static_cast<float>(metrics.originX);
    const float penY = static_cast<float>(metrics.cellIncY) * spacing + static_cast<float>(metrics.originY);
    const Point pen{penX, penY};

    std::vector<OutlineContour> contours;
    const std::int32_t got = font.outline(code, contours, metrics);
    if (got < 0)
        return got;

    // The sum is made in 64 bits, so a last path number at the 32-bit maximum does not overflow.
    auto contourNumber = static_cast<std::uint32_t>(list.empty() ? 1 : list.last()->pathId + std::int64_t{1});
    for (const OutlineContour& contour : contours) {
        ContourWriter writer(list, pen, static_cast<std::int32_t>(contourNumber));
        const Point start = writer.place(contour.start);
        writer.add(start);
        for (const OutlineCurve& record : contour.curves)
            writer.curve(record);
        // Draws the straight closing edge that the contour records leave implied.
        writer.add(start);
        ++contourNumber;
    }

    if (list.empty())
        return 0;
    metrics.originX = truncated(pen.x);
    metrics.originY = truncated(pen.y);
    return 1;
}

} // namespace ferrovec
