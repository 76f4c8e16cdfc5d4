// The 3D axes of the preview: a list of scene elements (polylines, filled
// triangles and quads), the viewpoint, the shown range of each axis and the
// box's proportions, and an orthographic projection of it all onto a
// rectangle of pixels, painted with QPainter (no OpenGL, so it also draws
// offscreen).
//
// Elements are painted by drawing layer, lowest first, and within one layer
// in the order they were added; they are never sorted by depth. Nothing is
// clipped to the shown range: the range sets the scale and the box only.
#pragma once

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

class QPainter;

namespace plumex {

struct Point3 {
    double x = 0;
    double y = 0;
    double z = 0;
};

enum class LineStyle { Solid, Dashed, Dotted };

struct Element3D {
    enum class Kind { Line, Triangle, Quad };
    Kind kind = Kind::Line;
    // A polyline's points in order; a triangle's three or a quad's four
    // corners, in order round the edge.
    std::vector<Point3> points;
    QColor colour;
    // Filled elements: opacity of the fill (0 to 1) and width of the edge
    // line (0: no edge).
    double opacity = 1.0;
    double edgeWidth = 0.0;
    LineStyle style = LineStyle::Solid;
    int layer = 0;
};

class Axes3D {
public:
    enum Axis { X = 0, Y = 1, Z = 2 };

    // The colour of a filled surface that is given none.
    static QColor defaultSurfaceColour() { return QColor(31, 119, 180); }

    // Scene. An element with a point that is not a finite number is not
    // added (the call answers false): the projection of the rest stays whole.
    void clear() { elements_.clear(); }
    bool addLine(std::vector<Point3> points, const QColor& colour, LineStyle style, int layer);
    bool addTriangle(const Point3& a, const Point3& b, const Point3& c, const QColor& colour, double opacity,
                     double edgeWidth, int layer);
    // A flat surface through four corners given as a 2 × 2 grid, drawn as
    // the quad (c00, c01, c11, c10).
    bool addSurface(const Point3& c00, const Point3& c01, const Point3& c10, const Point3& c11, double opacity,
                    int layer, const QColor& colour = defaultSurfaceColour());
    // In the order added.
    const std::vector<Element3D>& elements() const { return elements_; }
    // Indices into elements(), in the order they are painted.
    std::vector<std::size_t> paintOrder() const;

    // Viewpoint in degrees: elevation above the x-y plane of the box, azimuth
    // about the vertical axis, 0 on the +x side of the box looking to -x, 90
    // on the +y side.
    void setView(double elevation, double azimuth);
    double elevation() const { return elev_; }
    double azimuth() const { return azim_; }

    // Limits give the range and the direction (first above second: the axis
    // runs reversed). Bounds are the range in increasing order; setting them
    // keeps the direction.
    void setLimits(Axis axis, double first, double second);
    void setInverted(Axis axis, bool inverted);
    bool inverted(Axis axis) const { return ranges_[axis].inverted; }
    void setBounds(Axis axis, double lower, double upper);
    std::pair<double, double> bounds(Axis axis) const { return {ranges_[axis].lower, ranges_[axis].upper}; }

    // The box's side lengths in proportion (each side positive).
    void setBoxAspect(double ax, double ay, double az);
    // Axes shown: the box's twelve edges in grey. Hidden: nothing but the
    // scene (no panes, grid, ticks or labels).
    void setAxesVisible(bool visible) { axesVisible_ = visible; }
    bool axesVisible() const { return axesVisible_; }

    // Where a point of the scene lands in `viewport`: the box centred, at
    // the one scale that fits the box's diagonal in the smaller side whatever
    // the viewpoint (so turning never changes the scale), screen y down.
    QPointF project(const Point3& p, const QRectF& viewport) const;

    // The whole scene on a white background.
    void paint(QPainter& painter, const QRectF& viewport) const;

    // What the mouse does on the canvas: turn by a drag of (dx, dy) pixels
    // over a viewport of that size, move the shown ranges with the scene as
    // it is dragged, and scale every range about its centre.
    void rotateByDrag(double dx, double dy, const QSizeF& viewport);
    void panByDrag(double dx, double dy, const QSizeF& viewport);
    void zoomBy(double factor);

private:
    struct Range {
        double lower = 0.0;
        double upper = 1.0;
        bool inverted = false;
    };
    // screen = origin + point.x * cx + point.y * cy + point.z * cz.
    struct Projection {
        QPointF origin;
        QPointF cx, cy, cz;
        bool valid = false;
        QPointF operator()(const Point3& p) const { return origin + p.x * cx + p.y * cy + p.z * cz; }
    };
    Projection projection(const QRectF& viewport) const;
    // Box sides normalised so that the longest is 1.
    std::array<double, 3> box() const;
    bool add(Element3D element);

    std::vector<Element3D> elements_;
    double elev_ = 30.0;
    double azim_ = -60.0;
    std::array<Range, 3> ranges_{};
    std::array<double, 3> aspect_{1.0, 1.0, 1.0};
    bool axesVisible_ = true;
};

} // namespace plumex
