#include "plots/circle_stamps.hpp"

#include <QImage>
#include <QPaintEngine>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace plumex {

namespace {

// Larger circles are few and drawn in place.
constexpr double kLargestDiameter = 64.0;
// Beyond this a circle lies outside any raster device.
constexpr double kFarthest = 1.0e6;
// Styles kept; the plots use about a dozen.
constexpr std::size_t kAtlasesKept = 24;

// One style's circles at every grid offset: the cell (kx, ky) holds the
// circle centred kx/kStampSteps, ky/kStampSteps pixel past (margin, margin).
// A cell is drawn when a symbol first needs it.
struct Atlas {
    double diameter = 0;
    QPen pen;
    QBrush brush;
    QPainter::RenderHints hints;
    int margin = 0;
    int cell = 0;
    QImage image;
    std::vector<bool> drawn;  // per cell
    std::vector<QRect> touched; // per drawn cell, the pixels its circle touches

    bool matches(double d, const QPen& p, const QBrush& b, QPainter::RenderHints h) const
    {
        return diameter == d && hints == h && pen == p && brush == b;
    }
    QPoint origin(int index) const { return QPoint(index % kStampSteps, index / kStampSteps) * cell; }
};

bool solid(const QPen& pen)
{
    return pen.style() == Qt::NoPen || (pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern);
}

bool solid(const QBrush& brush) { return brush.style() == Qt::NoBrush || brush.style() == Qt::SolidPattern; }

bool stampable(const QPainter& painter, double diameter, const QPen& pen, const QBrush& brush)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.testRenderHint(QPainter::Antialiasing) &&
           painter.deviceTransform().type() <= QTransform::TxTranslate &&
           painter.deviceTransform() == painter.worldTransform() &&
           painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 &&
           solid(pen) && solid(brush) && diameter > 0 && diameter <= kLargestDiameter;
}

// How far past the radius a stroked, antialiased circle may reach.
double outlineReach(const QPen& pen)
{
    if (pen.style() == Qt::NoPen)
        return 1.0;
    const double width = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) : pen.widthF();
    return width / 2.0 + 1.0;
}

std::unique_ptr<Atlas> makeAtlas(double diameter, const QPen& pen, const QBrush& brush, QPainter::RenderHints hints)
{
    auto atlas = std::make_unique<Atlas>();
    atlas->diameter = diameter;
    atlas->pen = pen;
    atlas->brush = brush;
    atlas->hints = hints;
    atlas->margin = static_cast<int>(std::ceil(diameter / 2.0 + outlineReach(pen))) + 1;
    atlas->cell = 2 * atlas->margin + 2;
    const int side = kStampSteps * atlas->cell;
    atlas->image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    atlas->image.fill(Qt::transparent);
    atlas->drawn.assign(kStampSteps * kStampSteps, false);
    atlas->touched.assign(kStampSteps * kStampSteps, QRect());
    return atlas;
}

// Draws the cells not drawn yet, and finds the pixels each one touches.
void drawCells(Atlas& atlas, const std::vector<int>& cells)
{
    {
        QPainter painter(&atlas.image);
        painter.setRenderHints(atlas.hints);
        painter.setPen(atlas.pen);
        painter.setBrush(atlas.brush);
        const double radius = atlas.diameter / 2.0;
        for (const int index : cells) {
            const QPointF offset(double(index % kStampSteps) / kStampSteps, double(index / kStampSteps) / kStampSteps);
            painter.drawEllipse(QPointF(atlas.origin(index)) + QPointF(atlas.margin, atlas.margin) + offset, radius,
                                radius);
        }
    }
    for (const int index : cells) {
        const QPoint origin = atlas.origin(index);
        int left = atlas.cell, top = atlas.cell, right = -1, bottom = -1;
        for (int y = 0; y < atlas.cell; ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(atlas.image.constScanLine(origin.y() + y)) + origin.x();
            for (int x = 0; x < atlas.cell; ++x) {
                if (qAlpha(row[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right >= 0)
            atlas.touched[index] = QRect(origin + QPoint(left, top), origin + QPoint(right, bottom));
    }
}

// The atlas of a style, made on first use; the most recently used first.
Atlas& atlasFor(double diameter, const QPen& pen, const QBrush& brush, QPainter::RenderHints hints)
{
    static std::vector<std::unique_ptr<Atlas>> atlases;
    auto found = std::find_if(atlases.begin(), atlases.end(),
                              [&](const auto& a) { return a->matches(diameter, pen, brush, hints); });
    if (found == atlases.end()) {
        if (atlases.size() == kAtlasesKept)
            atlases.pop_back();
        atlases.insert(atlases.begin(), makeAtlas(diameter, pen, brush, hints));
    } else {
        std::rotate(atlases.begin(), found, found + 1);
    }
    return *atlases.front();
}

// A device coordinate split into its whole pixel and its nearest grid step.
struct Split {
    int pixel;
    int step;
};

Split split(double device)
{
    const auto steps = static_cast<long long>(std::floor(device * kStampSteps + 0.5));
    const auto pixel = static_cast<long long>(std::floor(double(steps) / kStampSteps));
    return {static_cast<int>(pixel), static_cast<int>(steps - pixel * kStampSteps)};
}

// Where a symbol goes: its cell and the device pixel of the cell's origin.
struct Placement {
    int cell;
    QPoint origin;
};

} // namespace

bool drawCircleStamps(QPainter& painter, const QVector<QPointF>& centres, double diameter, const QPen& pen,
                      const QBrush& brush)
{
    if (!stampable(painter, diameter, pen, brush))
        return false;
    Atlas& atlas = atlasFor(diameter, pen, brush, painter.renderHints());
    const QTransform toDevice = painter.deviceTransform();
    std::vector<Placement> placements;
    placements.reserve(static_cast<std::size_t>(centres.size()));
    std::vector<int> missing;
    for (const QPointF& centre : centres) {
        if (std::isnan(centre.x()) || std::isnan(centre.y()))
            continue;
        const QPointF device = toDevice.map(centre);
        if (!(std::abs(device.x()) < kFarthest && std::abs(device.y()) < kFarthest))
            continue;
        const Split x = split(device.x());
        const Split y = split(device.y());
        const int cell = y.step * kStampSteps + x.step;
        if (!atlas.drawn[cell]) {
            atlas.drawn[cell] = true;
            missing.push_back(cell);
        }
        placements.push_back({cell, QPoint(x.pixel - atlas.margin, y.pixel - atlas.margin)});
    }
    if (!missing.empty())
        drawCells(atlas, missing);
    painter.save();
    painter.resetTransform();
    for (const Placement& p : placements) {
        const QRect& source = atlas.touched[p.cell];
        if (!source.isNull())
            painter.drawImage(p.origin + source.topLeft() - atlas.origin(p.cell), atlas.image, source);
    }
    painter.restore();
    return true;
}

} // namespace plumex
