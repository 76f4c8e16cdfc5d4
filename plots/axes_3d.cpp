/*
 * Collects 3D elements and draws them flat through one linear projection. Each range is mapped
 * onto a side of a centred box, and the viewpoint turns box directions into pixels. projection()
 * folds both steps into an origin and three column vectors, which project() and paint() apply to
 * points. Dragging and zooming change only the angles or the ranges, so the elements stay
 * untouched and the next paint shows the new view. panByDrag() undoes the same mapping, so the two
 * must be changed together.
 */
#include "plots/axes_3d.hpp"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumex {

namespace {

constexpr double kLineWidth = 1.0;

bool finite(const Point3& p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }

double radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

// Degrees into (-180, 180].
double wrapped(double degrees)
{
    // fmod keeps the sign, leaving a value between -360 and 360, so one correction is enough: 270
    // becomes -90, and -180 becomes 180.
    double d = std::fmod(degrees, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

// The span a range is projected with: a range without width (or a broken
// one) keeps a width of 1, so that nothing divides by zero.
double usableSpan(double lower, double upper)
{
    const double span = upper - lower;
    // A NaN span fails both tests and so also falls back to 1.
    return std::isfinite(span) && span > 0.0 ? span : 1.0;
}

Qt::PenStyle penStyle(LineStyle style)
{
    switch (style) {
    case LineStyle::Dashed:
        return Qt::DashLine;
    case LineStyle::Dotted:
        return Qt::DotLine;
    case LineStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

// The screen's scale (pixels per box unit) and its right and up directions
// in the box for a viewpoint; no scale when the viewport is empty.
struct ScreenFrame {
    double k = 0.0;
    std::array<double, 3> right{};
    std::array<double, 3> up{};
    // An empty viewport gives a scale of 0, and callers must test for that before they divide by k
    // or draw.
    bool valid() const { return k > 0.0 && std::isfinite(k); }
};

ScreenFrame screenFrame(const std::array<double, 3>& b, double elevation, double azimuth, const QSizeF& viewport)
{
    ScreenFrame f;
    const double diagonal = std::sqrt(b[0] * b[0] + b[1] * b[1] + b[2] * b[2]);
    // box() makes the longest side 1, so the diagonal is never 0.
    f.k = std::min(viewport.width(), viewport.height()) / diagonal;
    const double e = radians(elevation), a = radians(azimuth);
    // Both directions have length 1 and are at right angles, so k alone sets the size. At
    // elevation 0 and azimuth 0, right is +y and up is +z.
    f.right = {-std::sin(a), std::cos(a), 0.0};
    f.up = {-std::sin(e) * std::cos(a), -std::sin(e) * std::sin(a), std::cos(e)};
    return f;
}

} // namespace

bool Axes3D::add(Element3D element)
{
    // An element without points passes this test and is stored.
    if (!std::all_of(element.points.begin(), element.points.end(), finite))
        return false;
    elements_.push_back(std::move(element));
    return true;
}

bool Axes3D::addLine(std::vector<Point3> points, const QColor& colour, LineStyle style, int layer)
{
    Element3D e;
    e.kind = Element3D::Kind::Line;
    e.points = std::move(points);
    e.colour = colour;
    e.style = style;
    e.layer = layer;
    return add(std::move(e));
}

bool Axes3D::addTriangle(const Point3& a, const Point3& b, const Point3& c, const QColor& colour, double opacity,
                         double edgeWidth, int layer)
{
    Element3D e;
    e.kind = Element3D::Kind::Triangle;
    e.points = {a, b, c};
    e.colour = colour;
    e.opacity = opacity;
    e.edgeWidth = edgeWidth;
    e.layer = layer;
    return add(std::move(e));
}

bool Axes3D::addSurface(const Point3& c00, const Point3& c01, const Point3& c10, const Point3& c11, double opacity,
                        int layer, const QColor& colour)
{
    Element3D e;
    e.kind = Element3D::Kind::Quad;
    // The last two corners are swapped against the grid order so that the outline runs round the
    // edge; c10 before c11 would make it cross itself.
    e.points = {c00, c01, c11, c10};
    e.colour = colour;
    e.opacity = opacity;
    e.layer = layer;
    return add(std::move(e));
}

std::vector<std::size_t> Axes3D::paintOrder() const
{
    std::vector<std::size_t> order(elements_.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The sort must be stable: elements of equal layer keep the order in which they were added,
    // and that decides which one covers the other.
    std::stable_sort(order.begin(), order.end(),
                     [this](std::size_t a, std::size_t b) { return elements_[a].layer < elements_[b].layer; });
    return order;
}

void Axes3D::setView(double elevation, double azimuth)
{
    // Each angle is checked by itself, so a bad one keeps its old value while the other is still
    // taken.
    if (std::isfinite(elevation))
        elev_ = elevation;
    if (std::isfinite(azimuth))
        azim_ = azimuth;
}

void Axes3D::setLimits(Axis axis, double first, double second)
{
    // Limits of 10 and 0 are stored as lower 0, upper 10 and inverted. The bounds stay in
    // increasing order and the flag alone carries the direction.
    setBounds(axis, std::min(first, second), std::max(first, second));
    ranges_[axis].inverted = first > second;
}

void Axes3D::setInverted(Axis axis, bool inverted) { ranges_[axis].inverted = inverted; }

void Axes3D::setBounds(Axis axis, double lower, double upper)
{
    if (!std::isfinite(lower) || !std::isfinite(upper))
        return;
    ranges_[axis].lower = std::min(lower, upper);
    ranges_[axis].upper = std::max(lower, upper);
}

void Axes3D::setBoxAspect(double ax, double ay, double az)
{
    // An unusable side becomes 0, which flattens the box along that axis. If all three are 0,
    // box() falls back to a cube.
    const auto side = [](double v) { return std::isfinite(v) && v > 0.0 ? v : 0.0; };
    aspect_ = {side(ax), side(ay), side(az)};
}

std::array<double, 3> Axes3D::box() const
{
    const double longest = std::max({aspect_[0], aspect_[1], aspect_[2]});
    if (!(longest > 0.0) || !std::isfinite(longest))
        return {1.0, 1.0, 1.0};
    return {aspect_[0] / longest, aspect_[1] / longest, aspect_[2] / longest};
}

Axes3D::Projection Axes3D::projection(const QRectF& viewport) const
{
    Projection p;
    const std::array<double, 3> b = box();
    const ScreenFrame f = screenFrame(b, elev_, azim_, viewport.size());
    if (!f.valid())
        return p;
    // Box coordinate (centred) of axis i: scale[i] * v + offset[i].
    std::array<QPointF*, 3> column{&p.cx, &p.cy, &p.cz};
    QPointF origin = viewport.center();
    for (int i = 0; i < 3; ++i) {
        const Range& r = ranges_[i];
        const double span = usableSpan(r.lower, r.upper);
        double scale = b[i] / span;
        // For a range of 0 to 10 on a side of 1, scale is 0.1 and offset -0.5, so 0 lands at -0.5
        // and 10 at 0.5. Inverted, they are -0.1 and 0.5, and the ends trade places.
        double offset = -r.lower * scale - b[i] / 2.0;
        if (r.inverted) {
            scale = -scale;
            offset = r.upper * b[i] / span - b[i] / 2.0;
        }
        // The up part is negated because screen y grows downwards. The constant part of each axis
        // goes into the origin, leaving only the three products to work out per point.
        const QPointF screen(f.k * f.right[i], -f.k * f.up[i]);
        *column[i] = scale * screen;
        origin += offset * screen;
    }
    p.origin = origin;
    p.valid = true;
    return p;
}

QPointF Axes3D::project(const Point3& point, const QRectF& viewport) const
{
    const Projection p = projection(viewport);
    return p.valid ? p(point) : viewport.center();
}

void Axes3D::paint(QPainter& painter, const QRectF& viewport) const
{
    painter.save();
    // The background is filled before the projection is tested, so a view that cannot be projected
    // is still wiped.
    painter.fillRect(viewport, Qt::white);
    const Projection p = projection(viewport);
    if (!p.valid) {
        painter.restore();
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (axesVisible_) {
        painter.setPen(QPen(QColor(160, 160, 160), 1.0));
        const Range &rx = ranges_[0], &ry = ranges_[1], &rz = ranges_[2];
        std::array<QPointF, 8> corner;
        // Bits 0, 1 and 2 of c choose the upper end of x, y and z, so corner 5 has upper x, lower
        // y and upper z.
        for (int c = 0; c < 8; ++c)
            corner[c] =
                p({(c & 1) ? rx.upper : rx.lower, (c & 2) ? ry.upper : ry.lower, (c & 4) ? rz.upper : rz.lower});
        // Corners one bit apart share an edge.
        for (int c = 0; c < 8; ++c)
            for (int bit : {1, 2, 4})
                if (!(c & bit))
                    painter.drawLine(corner[c], corner[c | bit]);
    }
    // Lines are smoothed; fills are not, so that the triangles of a
    // translucent surface tile without seams or doubled edges.
    QPolygonF polygon;
    // The last single segment drawn: a segment of the same look whose ends
    // both land within half a pixel of its ends adds nothing visible (a
    // dense wire sweep has thousands of them, and a turn must keep up with
    // the mouse).
    const Element3D* lastSegment = nullptr;
    QPointF segmentFrom, segmentTo;
    const auto near = [](QPointF a, QPointF b) {
        return std::abs(a.x() - b.x()) < 0.5 && std::abs(a.y() - b.y()) < 0.5;
    };
    // The painter's state: drawing lines (with this colour and style) or
    // fills (with this brush and edge).
    bool drawingLines = false;
    QColor penColour, brushColour;
    LineStyle penStyle_ = LineStyle::Solid;
    // With drawingLines false the first line sets its pen, and -1 differs from every edge width of
    // 0 or more, so the first fill sets its brush and edge.
    double edgeWidth = -1.0;
    for (std::size_t index : paintOrder()) {
        const Element3D& e = elements_[index];
        polygon.resize(static_cast<int>(e.points.size()));
        for (std::size_t i = 0; i < e.points.size(); ++i)
            polygon[static_cast<int>(i)] = p(e.points[i]);
        if (e.kind == Element3D::Kind::Line) {
            // The comparison is with the last segment drawn, not the last one skipped, so small
            // steps cannot add up unseen: with shifts of 0.3 pixels each, the first is skipped and
            // the second, now 0.6 away, is drawn.
            if (polygon.size() == 2) {
                if (lastSegment && lastSegment->colour == e.colour && lastSegment->style == e.style
                    && near(polygon[0], segmentFrom) && near(polygon[1], segmentTo))
                    continue;
                lastSegment = &e;
                segmentFrom = polygon[0];
                segmentTo = polygon[1];
            }
            // Painter state is set only where it changes: each change costs
            // more than a short line.
            if (!drawingLines || e.colour != penColour || e.style != penStyle_) {
                QPen pen(e.colour, kLineWidth);
                // A cosmetic pen keeps its width in pixels even when the painter is scaled.
                pen.setCosmetic(true);
                pen.setStyle(penStyle(e.style));
                painter.setPen(pen);
                painter.setBrush(Qt::NoBrush);
                painter.setRenderHint(QPainter::Antialiasing, true);
                drawingLines = true;
                penColour = e.colour;
                penStyle_ = e.style;
            }
            painter.drawPolyline(polygon);
            continue;
        }
        QColor fill = e.colour;
        fill.setAlphaF(std::clamp(e.opacity, 0.0, 1.0));
        // Drawing a line replaces the pen, the brush and the smoothing, so the first fill after
        // one must set all three again.
        if (drawingLines || fill != brushColour || e.edgeWidth != edgeWidth) {
            painter.setBrush(fill);
            painter.setRenderHint(QPainter::Antialiasing, false);
            // The edge takes the element's own colour; the opacity applies to the fill alone.
            if (e.edgeWidth > 0.0)
                painter.setPen(QPen(e.colour, e.edgeWidth));
            else
                painter.setPen(Qt::NoPen);
            drawingLines = false;
            brushColour = fill;
            edgeWidth = e.edgeWidth;
        }
        painter.drawPolygon(polygon);
    }
    painter.restore();
}

void Axes3D::rotateByDrag(double dx, double dy, const QSizeF& viewport)
{
    // At least 1 pixel, so that an empty viewport does not divide by zero. A drag over the full
    // height turns by 180 degrees: 100 pixels of 400 give 45.
    const double w = std::max(viewport.width(), 1.0), h = std::max(viewport.height(), 1.0);
    elev_ = wrapped(elev_ + dy * 180.0 / h);
    azim_ = wrapped(azim_ - dx * 180.0 / w);
}

void Axes3D::panByDrag(double dx, double dy, const QSizeF& viewport)
{
    const std::array<double, 3> b = box();
    const ScreenFrame f = screenFrame(b, elev_, azim_, viewport);
    if (!f.valid())
        return;
    for (int i = 0; i < 3; ++i) {
        // A flattened side shows no movement along its axis, and its length is a divisor below.
        if (b[i] <= 0.0)
            continue;
        // The scene's shift in box units along axis i, then in data units;
        // the range moves the other way.
        const double boxShift = (dx * f.right[i] - dy * f.up[i]) / f.k;
        Range& r = ranges_[i];
        // At k = 200 with `right` fully along this axis, dragging 20 pixels right is 0.1 box
        // units. On a range of 0 to 10 over a side of 1 that is 1 data unit, and the range becomes
        // -1 to 9.
        double dataShift = boxShift * usableSpan(r.lower, r.upper) / b[i];
        if (r.inverted)
            dataShift = -dataShift;
        r.lower -= dataShift;
        r.upper -= dataShift;
    }
}

void Axes3D::zoomBy(double factor)
{
    // Written as a negation so that NaN is refused too.
    if (!(factor > 0.0) || !std::isfinite(factor))
        return;
    for (Range& r : ranges_) {
        // A factor of 0.5 turns 0 to 10 into 2.5 to 7.5, which enlarges the scene; a factor above
        // 1 shrinks it. The direction flags are not touched.
        const double centre = (r.lower + r.upper) / 2.0, half = (r.upper - r.lower) / 2.0 * factor;
        r.lower = centre - half;
        r.upper = centre + half;
    }
}

} // namespace plumex
