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
constexpr std::size_t kStyleSetsKept = 24;
constexpr int kOffsets = kStampSteps * kStampSteps;

// A circle at one grid offset: the pixels it touches, placed `offset` from
// the corner of its cell. A cell's circle is centred `margin` pixels plus the
// grid offset from the corner.
struct Stamp {
    bool drawn = false;
    QPoint offset;
    QImage image; // null where the circle touches no pixel
};

// One style's stamps, one per grid offset (kx, ky) at index ky * kStampSteps
// + kx, each drawn when a symbol first needs it.
struct StampSet {
    double diameter = 0;
    QPen pen;
    QBrush brush;
    QPainter::RenderHints hints;
    int margin = 0;
    int cell = 0;
    std::vector<Stamp> stamps = std::vector<Stamp>(kOffsets);

    bool matches(double d, const QPen& p, const QBrush& b, QPainter::RenderHints h) const
    {
        return diameter == d && hints == h && pen == p && brush == b;
    }
};

bool solid(const QPen& pen)
{
    return pen.style() == Qt::NoPen || (pen.style() == Qt::SolidLine && pen.brush().style() == Qt::SolidPattern);
}

bool solid(const QBrush& brush) { return brush.style() == Qt::NoBrush || brush.style() == Qt::SolidPattern; }

bool stampable(const QPainter& painter, double diameter, const QPen& pen, const QBrush& brush)
{
    const QPaintEngine* engine = painter.paintEngine();
    return engine && engine->type() == QPaintEngine::Raster && painter.testRenderHint(QPainter::Antialiasing)
        && painter.deviceTransform().type() <= QTransform::TxTranslate
        && painter.deviceTransform() == painter.worldTransform()
        && painter.compositionMode() == QPainter::CompositionMode_SourceOver && painter.opacity() == 1.0 && solid(pen)
        && solid(brush) && diameter > 0 && diameter <= kLargestDiameter;
}

// How far past the radius a stroked, antialiased circle may reach.
double outlineReach(const QPen& pen)
{
    if (pen.style() == Qt::NoPen)
        return 1.0;
    const double width = pen.isCosmetic() ? std::max(pen.widthF(), 1.0) : pen.widthF();
    return width / 2.0 + 1.0;
}

std::unique_ptr<StampSet> makeStampSet(double diameter, const QPen& pen, const QBrush& brush,
                                       QPainter::RenderHints hints)
{
    auto set = std::make_unique<StampSet>();
    set->diameter = diameter;
    set->pen = pen;
    set->brush = brush;
    set->hints = hints;
    set->margin = static_cast<int>(std::ceil(diameter / 2.0 + outlineReach(pen))) + 1;
    set->cell = 2 * set->margin + 2;
    return set;
}

// The pixels of `area` in `image` whose alpha is not zero.
QRect touchedPixels(const QImage& image, const QRect& area)
{
    int left = area.right() + 1, top = area.bottom() + 1, right = -1, bottom = -1;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qAlpha(row[x]) == 0)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// Draws the stamps of the given offsets, side by side on one transparent
// sheet, and keeps of each the pixels its circle touches.
void drawStamps(StampSet& set, const std::vector<int>& offsets)
{
    const int columns = kStampSteps;
    const int rows = (static_cast<int>(offsets.size()) + columns - 1) / columns;
    QImage sheet(columns * set.cell, rows * set.cell, QImage::Format_ARGB32_Premultiplied);
    sheet.fill(Qt::transparent);
    const auto cornerOf = [&](int slot) { return QPoint(slot % columns, slot / columns) * set.cell; };
    {
        QPainter painter(&sheet);
        painter.setRenderHints(set.hints);
        painter.setPen(set.pen);
        painter.setBrush(set.brush);
        const double radius = set.diameter / 2.0;
        for (int slot = 0; slot < static_cast<int>(offsets.size()); ++slot) {
            const int offset = offsets[slot];
            const QPointF step(double(offset % kStampSteps) / kStampSteps, double(offset / kStampSteps) / kStampSteps);
            painter.drawEllipse(QPointF(cornerOf(slot)) + QPointF(set.margin, set.margin) + step, radius, radius);
        }
    }
    for (int slot = 0; slot < static_cast<int>(offsets.size()); ++slot) {
        Stamp& stamp = set.stamps[offsets[slot]];
        const QRect touched = touchedPixels(sheet, QRect(cornerOf(slot), QSize(set.cell, set.cell)));
        stamp.drawn = true;
        if (!touched.isNull()) {
            stamp.offset = touched.topLeft() - cornerOf(slot);
            stamp.image = sheet.copy(touched);
        }
    }
}

// The stamps of a style, made on first use; the most recently used first.
StampSet& stampSetFor(double diameter, const QPen& pen, const QBrush& brush, QPainter::RenderHints hints)
{
    static std::vector<std::unique_ptr<StampSet>> sets;
    auto found =
        std::find_if(sets.begin(), sets.end(), [&](const auto& s) { return s->matches(diameter, pen, brush, hints); });
    if (found == sets.end()) {
        if (sets.size() == kStyleSetsKept)
            sets.pop_back();
        sets.insert(sets.begin(), makeStampSet(diameter, pen, brush, hints));
    } else {
        std::rotate(sets.begin(), found, found + 1);
    }
    return *sets.front();
}

// A device coordinate split into its whole pixel and its nearest grid step.
struct Split {
    int pixel;
    int step;
};

Split split(double device)
{
    const auto steps = static_cast<long long>(std::floor(device * kStampSteps + 0.5));
    // Floored: steps / kStampSteps rounded down, and what is left over.
    static_assert(kStampSteps == 32);
    return {static_cast<int>(steps >> 5), static_cast<int>(steps & 31)};
}

// Where a symbol goes: its grid offset and the device pixel of its cell's corner.
struct Placement {
    int offset;
    QPoint corner;
};

} // namespace

bool drawCircleStamps(QPainter& painter, const QVector<QPointF>& centres, double diameter, const QPen& pen,
                      const QBrush& brush)
{
    if (!stampable(painter, diameter, pen, brush))
        return false;
    StampSet& set = stampSetFor(diameter, pen, brush, painter.renderHints());
    // A translation at most (see stampable): mapped as QTransform::map maps.
    const double dx = painter.deviceTransform().dx(), dy = painter.deviceTransform().dy();
    std::vector<Placement> placements;
    placements.reserve(static_cast<std::size_t>(centres.size()));
    std::vector<int> missing;
    std::vector<bool> wanted(kOffsets, false);
    for (const QPointF& centre : centres) {
        if (std::isnan(centre.x()) || std::isnan(centre.y()))
            continue;
        const QPointF device(centre.x() + dx, centre.y() + dy);
        if (!(std::abs(device.x()) < kFarthest && std::abs(device.y()) < kFarthest))
            continue;
        const Split x = split(device.x());
        const Split y = split(device.y());
        const int offset = y.step * kStampSteps + x.step;
        if (!set.stamps[offset].drawn && !wanted[offset]) {
            wanted[offset] = true;
            missing.push_back(offset);
        }
        placements.push_back({offset, QPoint(x.pixel - set.margin, y.pixel - set.margin)});
    }
    if (!missing.empty())
        drawStamps(set, missing);
    painter.save();
    painter.resetTransform();
    for (const Placement& p : placements) {
        const Stamp& stamp = set.stamps[p.offset];
        if (!stamp.image.isNull())
            painter.drawImage(p.corner + stamp.offset, stamp.image);
    }
    painter.restore();
    return true;
}

} // namespace plumex
