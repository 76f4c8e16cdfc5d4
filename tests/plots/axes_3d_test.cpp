// The 3D axes: the orthographic projection against positions worked out by
// hand, the painting order by layer, the ranges and their direction, and the
// refusal of points that are no finite numbers.
#include "plots/axes_3d.hpp"

#include "tests/plots/plot_fixture.hpp"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plumex::test {
namespace {

// A unit cube on all three axes, box 1:1:1, seen in a 300 x 300 viewport.
Axes3D unitCube(double elevation, double azimuth)
{
    Axes3D axes;
    for (Axes3D::Axis a : {Axes3D::X, Axes3D::Y, Axes3D::Z})
        axes.setLimits(a, 0.0, 1.0);
    axes.setBoxAspect(1, 1, 1);
    axes.setView(elevation, azimuth);
    return axes;
}

struct CornerCase {
    double elevation, azimuth;
    Point3 corner;
    double sx, sy; // worked out by hand: scale 300 / sqrt(3) = 173.2051 px per box unit
};

TEST(Axes3D, ProjectsTheUnitCubesCornersWhereWorkedOutByHand)
{
    // Elevation 0, azimuth 0: seen from +x, y to the right, z up; x does not
    // show. Elevation 30, azimuth 45: seen from above the +x+y edge; the
    // +x corners go left, +y right, the near bottom corner lowest.
    const CornerCase cases[] = {
        {0, 0, {0, 0, 0}, 63.3975, 236.6025},  {0, 0, {1, 0, 0}, 63.3975, 236.6025},
        {0, 0, {0, 1, 0}, 236.6025, 236.6025}, {0, 0, {1, 1, 1}, 236.6025, 63.3975},
        {0, 0, {0, 0, 1}, 63.3975, 63.3975},   {30, 45, {0, 0, 0}, 150.0, 163.7627},
        {30, 45, {1, 0, 0}, 27.5255, 225.0},   {30, 45, {0, 1, 0}, 272.4745, 225.0},
        {30, 45, {1, 1, 0}, 150.0, 286.2372},  {30, 45, {0, 0, 1}, 150.0, 13.7628},
        {30, 45, {1, 0, 1}, 27.5255, 75.0},    {30, 45, {0, 1, 1}, 272.4745, 75.0},
        {30, 45, {1, 1, 1}, 150.0, 136.2373},
    };
    const QRectF viewport(0, 0, 300, 300);
    for (const CornerCase& c : cases) {
        const QPointF p = unitCube(c.elevation, c.azimuth).project(c.corner, viewport);
        EXPECT_NEAR(p.x(), c.sx, 1e-3) << c.elevation << "/" << c.azimuth << " corner " << c.corner.x << c.corner.y
                                       << c.corner.z;
        EXPECT_NEAR(p.y(), c.sy, 1e-3) << c.elevation << "/" << c.azimuth << " corner " << c.corner.x << c.corner.y
                                       << c.corner.z;
    }
}

TEST(Axes3D, AReversedAxisSwapsItsEndsAndKeepsItsBounds)
{
    Axes3D axes = unitCube(30, 45);
    const QRectF viewport(0, 0, 300, 300);
    axes.setInverted(Axes3D::X, true);
    // x = 0 now lies where x = 1 lay.
    const QPointF p = axes.project({0, 0, 0}, viewport);
    EXPECT_NEAR(p.x(), 27.5255, 1e-3);
    EXPECT_NEAR(p.y(), 225.0, 1e-3);
    // Bounds come back in increasing order; setting them keeps the direction.
    axes.setBounds(Axes3D::X, 2.0, -1.0);
    EXPECT_EQ(axes.bounds(Axes3D::X), std::make_pair(-1.0, 2.0));
    EXPECT_TRUE(axes.inverted(Axes3D::X));
    // Limits given high to low reverse the axis; low to high do not.
    axes.setLimits(Axes3D::Y, 5.0, 1.0);
    EXPECT_TRUE(axes.inverted(Axes3D::Y));
    EXPECT_EQ(axes.bounds(Axes3D::Y), std::make_pair(1.0, 5.0));
    axes.setLimits(Axes3D::Y, 1.0, 5.0);
    EXPECT_FALSE(axes.inverted(Axes3D::Y));
}

TEST(Axes3D, TheBoxAspectGivesEveryAxisTheSameMillimetre)
{
    // A 200 x 100 x 50 box with ranges of the same sizes: 10 mm along any
    // axis is the same number of pixels, seen from where each shows whole.
    Axes3D axes;
    axes.setLimits(Axes3D::X, 0, 200);
    axes.setLimits(Axes3D::Y, 0, 100);
    axes.setLimits(Axes3D::Z, 0, 50);
    axes.setBoxAspect(200, 100, 50);
    const QRectF viewport(0, 0, 400, 400);
    axes.setView(0, 90); // from +y: x across the screen, z up
    const double alongX = std::abs(axes.project({10, 0, 0}, viewport).x() - axes.project({0, 0, 0}, viewport).x());
    const double alongZ = std::abs(axes.project({0, 0, 10}, viewport).y() - axes.project({0, 0, 0}, viewport).y());
    axes.setView(0, 0); // from +x: y across
    const double alongY = std::abs(axes.project({0, 10, 0}, viewport).x() - axes.project({0, 0, 0}, viewport).x());
    EXPECT_GT(alongX, 1.0);
    EXPECT_NEAR(alongX, alongZ, 1e-9);
    EXPECT_NEAR(alongX, alongY, 1e-9);
}

TEST(Axes3D, PaintsByLayerThenInTheOrderAdded)
{
    Axes3D axes;
    const QColor red(255, 0, 0), blue(0, 0, 255), green(0, 128, 0);
    // Three opaque squares over the same spot of the screen, seen from +x.
    const auto square = [&axes](const QColor& c, int layer, double x) {
        axes.addSurface({x, 0.2, 0.2}, {x, 0.8, 0.2}, {x, 0.2, 0.8}, {x, 0.8, 0.8}, 1.0, layer, c);
    };
    square(red, 50, 0.0);   // far from the viewer but on the top layer
    square(blue, 10, 1.0);  // nearest the viewer, bottom layer
    square(green, 50, 0.5); // top layer, added after red
    for (Axes3D::Axis a : {Axes3D::X, Axes3D::Y, Axes3D::Z})
        axes.setLimits(a, 0.0, 1.0);
    axes.setView(0, 0);
    EXPECT_EQ(axes.paintOrder(), (std::vector<std::size_t>{1, 0, 2}));

    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    axes.paint(painter, QRectF(image.rect()));
    painter.end();
    EXPECT_EQ(image.pixelColor(100, 100), green) << "not painted by layer, then in the order added";
    EXPECT_EQ(image.pixelColor(2, 2), QColor(Qt::white));
}

TEST(Axes3D, SegmentsOnTopOfEachOtherAreDrawnWhenTheyShowSomething)
{
    // Seen from +x over 200 x 200 pixels: one unit is 115 pixels.
    Axes3D axes;
    for (Axes3D::Axis a : {Axes3D::X, Axes3D::Y, Axes3D::Z})
        axes.setLimits(a, 0.0, 1.0);
    axes.setView(0, 0);
    axes.setAxesVisible(false);
    const QColor gold(255, 215, 0), red(255, 0, 0);
    const auto segment = [&axes](double z, const QColor& c) {
        axes.addLine({{0.5, 0.1, z}, {0.5, 0.9, z}}, c, LineStyle::Solid, 1);
    };
    segment(0.5, gold);
    segment(0.5001, gold); // the same pixels
    segment(0.5002, red);  // the same pixels, another colour: drawn over
    segment(0.3, gold);    // 23 pixels lower: drawn
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    axes.paint(painter, QRectF(image.rect()));
    painter.end();
    const int y = qRound(axes.project({0.5, 0.5, 0.5002}, QRectF(image.rect())).y());
    const int lower = qRound(axes.project({0.5, 0.5, 0.3}, QRectF(image.rect())).y());
    // Smoothed one-pixel lines: the strongest pixel of the column near each.
    const auto reddish = [](QColor c) { return c.red() > 200 && c.green() < 120 && c.blue() < 120; };
    const auto goldish = [](QColor c) { return c.red() > 200 && c.green() > 150 && c.blue() < 150; };
    bool redSeen = false, goldSeen = false;
    for (int dy = -1; dy <= 1; ++dy) {
        redSeen = redSeen || reddish(image.pixelColor(100, y + dy));
        goldSeen = goldSeen || goldish(image.pixelColor(100, lower + dy));
    }
    EXPECT_TRUE(redSeen);
    EXPECT_TRUE(goldSeen);
}

TEST(Axes3D, TranslucentFillsAndHiddenAxes)
{
    Axes3D axes;
    for (Axes3D::Axis a : {Axes3D::X, Axes3D::Y, Axes3D::Z})
        axes.setLimits(a, 0.0, 1.0);
    axes.setView(0, 0);
    axes.addTriangle({0.5, 0.0, 0.0}, {0.5, 1.0, 0.0}, {0.5, 0.5, 1.0}, QColor(0, 0, 255), 0.5, 0.0, 1);
    axes.setAxesVisible(false);
    QImage image(200, 200, QImage::Format_ARGB32);
    QPainter painter(&image);
    axes.paint(painter, QRectF(image.rect()));
    painter.end();
    // Half blue over white.
    const QColor mid = image.pixelColor(100, 110);
    EXPECT_NEAR(mid.red(), 128, 2);
    EXPECT_NEAR(mid.green(), 128, 2);
    EXPECT_EQ(mid.blue(), 255);
    // No box edge anywhere on the left, where only the axes would be drawn.
    for (int y = 0; y < 200; ++y)
        ASSERT_EQ(image.pixelColor(10, y), QColor(Qt::white)) << y;
}

TEST(Axes3D, RefusesPointsThatAreNoFiniteNumbers)
{
    Axes3D axes;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_FALSE(axes.addLine({{0, 0, 0}, {1, nan, 0}}, Qt::black, LineStyle::Solid, 1));
    EXPECT_FALSE(axes.addTriangle({0, 0, 0}, {1, 0, 0}, {0, 0, inf}, Qt::black, 1, 0, 1));
    EXPECT_FALSE(axes.addSurface({0, 0, 0}, {0, 1, 0}, {-inf, 0, 0}, {1, 1, 0}, 1, 1));
    EXPECT_TRUE(axes.addLine({{0, 0, 0}, {1, 1, 1}}, Qt::black, LineStyle::Dashed, 1));
    EXPECT_EQ(axes.elements().size(), 1u);
}

TEST(Axes3D, RangesWithoutWidthStillProjectToFinitePoints)
{
    Axes3D axes;
    axes.setLimits(Axes3D::X, 0, 500);
    axes.setLimits(Axes3D::Y, 0, 0); // a working length of zero
    axes.setLimits(Axes3D::Z, 0, 400);
    axes.setBoxAspect(500, 0, 400);
    axes.setView(40, 50);
    const QPointF p = axes.project({100, 20, 30}, QRectF(0, 0, 300, 200));
    EXPECT_TRUE(std::isfinite(p.x()) && std::isfinite(p.y()));
}

TEST(Axes3D, TheMouseTurnsMovesAndZoomsTheView)
{
    Axes3D axes = unitCube(40, 50);
    const QRectF viewport(0, 0, 300, 300);
    // A drag to the left by a third of the width turns the azimuth by 60.
    axes.rotateByDrag(-100, 0, viewport.size());
    EXPECT_DOUBLE_EQ(axes.azimuth(), 110);
    EXPECT_DOUBLE_EQ(axes.elevation(), 40);
    // A moving drag carries the point under the pointer with it.
    const Point3 centre{0.5, 0.5, 0.5};
    const QPointF before = axes.project(centre, viewport);
    axes.panByDrag(12, -7, viewport.size());
    const QPointF after = axes.project(centre, viewport);
    EXPECT_NEAR(after.x() - before.x(), 12, 1e-9);
    EXPECT_NEAR(after.y() - before.y(), -7, 1e-9);
    // Zoom scales every range about its centre.
    axes.setLimits(Axes3D::X, 0, 1);
    axes.zoomBy(2.0);
    EXPECT_EQ(axes.bounds(Axes3D::X), std::make_pair(-0.5, 1.5));
}

} // namespace
} // namespace plumex::test
