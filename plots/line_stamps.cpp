#include "plots/line_stamps.hpp"

#include "plots/pixel_over.hpp"

#include <QPaintDevice>
#include <QPaintEngine>
#include <qcustomplot.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <utility>

namespace plumex {

namespace {

// A paint engine that keeps the lines drawn on it as floating-point lines,
// with the painter's state; anything else drawn on it voids the recording.
template <class Line>
class LineRecorder : public QPaintEngine {
public:
    explicit LineRecorder(std::vector<Line>& lines) : QPaintEngine(QPaintEngine::AllFeatures), lines_(lines) {}

    bool foreign() const { return foreign_; }

    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawLines(const QLineF* lines, int count) override
    {
        const QPainter& p = *painter();
        for (int i = 0; i < count; ++i)
            lines_.push_back(Line{lines[i], p.transform(), p.pen(), p.testRenderHint(QPainter::Antialiasing)});
    }
    void drawLines(const QLine*, int) override { foreign_ = true; }
    void drawRects(const QRect*, int) override { foreign_ = true; }
    void drawRects(const QRectF*, int) override { foreign_ = true; }
    void drawEllipse(const QRectF&) override { foreign_ = true; }
    void drawEllipse(const QRect&) override { foreign_ = true; }
    void drawPath(const QPainterPath&) override { foreign_ = true; }
    void drawPoints(const QPointF*, int) override { foreign_ = true; }
    void drawPoints(const QPoint*, int) override { foreign_ = true; }
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override { foreign_ = true; }
    void drawPolygon(const QPoint*, int, PolygonDrawMode) override { foreign_ = true; }
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { foreign_ = true; }
    void drawTextItem(const QPointF&, const QTextItem&) override { foreign_ = true; }
    void drawTiledPixmap(const QRectF&, const QPixmap&, const QPointF&) override { foreign_ = true; }
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override { foreign_ = true; }

private:
    std::vector<Line>& lines_;
    bool foreign_ = false;
};

// A device of a given size that paints on a recorder.
class RecordingDevice : public QPaintDevice {
public:
    RecordingDevice(QSize size, QPaintEngine& engine) : size_(size), engine_(engine) {}
    QPaintEngine* paintEngine() const override { return &engine_; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return size_.width();
        case PdmHeight:
            return size_.height();
        case PdmWidthMM:
            return size_.width() * 254 / 960;
        case PdmHeightMM:
            return size_.height() * 254 / 960;
        case PdmNumColors:
            return 0;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return static_cast<int>(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    QSize size_;
    QPaintEngine& engine_;
};

// The part of `r` on an image whose rectangle is `whole` (at the origin).
inline QRect within(const QRect& r, const QRect& whole)
{
    if (r.left() >= 0 && r.top() >= 0 && r.right() <= whole.right() && r.bottom() <= whole.bottom())
        return r;
    return r & whole;
}

// A stamp's size across its line: an antialiased thin line covers two pixels
// across, the first at its position less a half; in the stamp the line lies
// this many whole pixels from the edge.
constexpr int kStampSpan = 4;
constexpr int kStampOffset = 2;
// Lays stamps over `target`, each moved by its offset, premultiplied source
// over, as Qt's drawing composes a picture: pixel for pixel what drawing the
// stamps one after the other with a painter gives. The image is gone through
// row by row (the stamps of vertical lines cross every row), each row's
// pixels taken in the order of the stamps, which is what counts where two
// stamps meet. With `clear`, the image is cleared on the way (it holds
// nothing yet): every pixel is written, see-through where no stamp lies, and
// a row crossed by the same stamps as the one above is that row again.
void compose(QImage& target, const std::vector<LineStamps::Placed>& placed, bool clear)
{
    struct Area {
        QRect rect;
        QRgb colour;
    };
    std::vector<Area> areas;
    areas.reserve(placed.size() * 2);
    const QRect whole = target.rect();
    for (const LineStamps::Placed& p : placed) {
        for (const LineStamps::Patch& patch : *p.patches) {
            const QRect r = within(patch.area.translated(p.by), whole);
            if (!r.isEmpty())
                areas.push_back({r, patch.colour});
        }
    }
    uchar* bits = target.bits();
    const qsizetype stride = target.bytesPerLine();
    int cleared = 0; // the rows cleared so far, from the top
    const auto clearTo = [&](int row) {
        if (clear && row > cleared)
            std::memset(bits + cleared * stride, 0, static_cast<std::size_t>((row - cleared) * stride));
        cleared = std::max(cleared, row);
    };
    if (areas.empty()) {
        clearTo(target.height());
        return;
    }
    // The areas by their first row; those that a row crosses, in stamp order.
    std::vector<std::size_t> byTop(areas.size());
    for (std::size_t i = 0; i < areas.size(); ++i)
        byTop[i] = i;
    std::stable_sort(byTop.begin(), byTop.end(),
                     [&areas](std::size_t a, std::size_t b) { return areas[a].rect.top() < areas[b].rect.top(); });
    // The areas that the current row crosses, in stamp order, as spans of
    // one row; made again only where an area starts or ends.
    struct Span {
        int from, to;
        QRgb colour;
        uint keep;
    };
    std::vector<std::size_t> active;
    std::vector<Span> spans;
    int left = 0, right = 0;  // the columns the spans cover
    std::vector<QRgb> before; // those columns of the row above before the spans
    bool haveBefore = false;
    int firstEnd = std::numeric_limits<int>::max(); // the first row after which an active area ends
    std::size_t next = 0;
    for (int y = areas[byTop.front()].rect.top(); next < byTop.size() || !active.empty(); ++y) {
        bool changed = false;
        if (y > firstEnd) {
            std::erase_if(active, [&areas, y](std::size_t i) { return areas[i].rect.bottom() < y; });
            changed = true;
        }
        for (; next < byTop.size() && areas[byTop[next]].rect.top() == y; ++next) {
            active.insert(std::lower_bound(active.begin(), active.end(), byTop[next]), byTop[next]);
            changed = true;
        }
        if (active.empty()) {
            firstEnd = std::numeric_limits<int>::max();
            haveBefore = false;
            if (next < byTop.size())
                y = areas[byTop[next]].rect.top() - 1;
            continue;
        }
        if (changed) {
            spans.clear();
            firstEnd = std::numeric_limits<int>::max();
            left = std::numeric_limits<int>::max();
            right = std::numeric_limits<int>::min();
            for (std::size_t i : active) {
                const Area& a = areas[i];
                spans.push_back({a.rect.left(), a.rect.right() + 1, a.colour, static_cast<uint>(qAlpha(~a.colour))});
                firstEnd = std::min(firstEnd, a.rect.bottom());
                left = std::min(left, a.rect.left());
                right = std::max(right, a.rect.right() + 1);
            }
            before.resize(static_cast<std::size_t>(right - left));
            haveBefore = false;
        }
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        const auto lay = [&spans, row] {
            for (const Span& span : spans) {
                if (span.to - span.from == 1) {
                    QRgb& pixel = row[span.from];
                    pixel = span.keep == 0 ? span.colour : span.colour + byteMul(pixel, span.keep);
                } else if (span.keep == 0) {
                    std::fill(row + span.from, row + span.to, span.colour);
                } else {
                    colourOver(row + span.from, row + span.to, span.colour, span.keep);
                }
            }
        };
        if (clear) {
            const bool again = !changed && cleared == y && y > 0;
            clearTo(y);
            if (again) {
                std::memcpy(row, bits + (y - 1) * stride, static_cast<std::size_t>(stride));
            } else {
                std::memset(row, 0, static_cast<std::size_t>(stride));
                lay();
            }
            cleared = y + 1;
            continue;
        }
        // A row as the one above was before the same spans went over it
        // comes out as that one did. The first row of new spans is not kept
        // for that: the spans of a horizontal line change on every row.
        const std::size_t bytes = before.size() * sizeof(QRgb);
        if (haveBefore && std::memcmp(row + left, before.data(), bytes) == 0) {
            std::memcpy(row + left, reinterpret_cast<QRgb*>(bits + (y - 1) * stride) + left, bytes);
            continue;
        }
        if (!changed) {
            std::memcpy(before.data(), row + left, bytes);
            haveBefore = true;
        }
        lay();
    }
    clearTo(target.height());
}

// The pixels of `part` of a stamp that are not see-through, as rectangles of
// one colour: runs along the line, one pixel across.
std::vector<LineStamps::Patch> patchesOf(const QImage& stamp, QRect part, bool vertical)
{
    std::vector<LineStamps::Patch> out;
    const auto pixel = [&stamp](int x, int y) { return reinterpret_cast<const QRgb*>(stamp.constScanLine(y))[x]; };
    const int acrossFrom = vertical ? part.left() : part.top(), acrossTo = vertical ? part.right() : part.bottom();
    const int alongFrom = vertical ? part.top() : part.left(), alongTo = vertical ? part.bottom() : part.right();
    for (int a = acrossFrom; a <= acrossTo; ++a) {
        for (int b = alongFrom; b <= alongTo;) {
            const QRgb c = vertical ? pixel(a, b) : pixel(b, a);
            int e = b;
            while (e + 1 <= alongTo && (vertical ? pixel(a, e + 1) : pixel(e + 1, a)) == c)
                ++e;
            if (c != 0)
                out.push_back({vertical ? QRect(a, b, 1, e - b + 1) : QRect(b, a, e - b + 1, 1), c});
            b = e + 1;
        }
    }
    return out;
}

// Stamps kept per drawing: at most 64 positions within a pixel per pen and
// direction are told apart.
constexpr std::size_t kMaxStamps = 1024;

} // namespace

bool LineStamps::record(const QCPPainter& painter, const std::function<void(QCPPainter&)>& draw,
                        std::vector<Line>& lines)
{
    LineRecorder<Line> engine(lines);
    RecordingDevice device(QSize(painter.device()->width(), painter.device()->height()), engine);
    QCPPainter recorder(&device);
    if (!recorder.isActive())
        return false;
    recorder.setModes(painter.modes());
    draw(recorder);
    recorder.end();
    return !engine.foreign();
}

bool LineStamps::canLay(const QCPPainter& painter, QRect& clip, QSize& device)
{
    QPaintDevice* d = painter.device();
    QPaintEngine* engine = painter.paintEngine();
    if (!d || !engine || engine->type() != QPaintEngine::Raster || d->devicePixelRatioF() != 1.0
        || !painter.transform().isIdentity())
        return false;
    device = QSize(d->width(), d->height());
    clip = QRect(QPoint(0, 0), device);
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion();
        if (region.rectCount() != 1)
            return false;
        clip &= region.boundingRect();
    }
    return true;
}

QImage* LineStamps::imageOf(const QCPPainter& painter)
{
    QPaintDevice* device = painter.device();
    if (!device || device->devType() != QInternal::Image)
        return nullptr;
    auto* image = static_cast<QImage*>(device);
    return image->format() == QImage::Format_ARGB32_Premultiplied ? image : nullptr;
}

bool LineStamps::stamp(QPainter& painter, std::vector<Placed>* onImage, const Line& line, QPainter::RenderHints hints,
                       const QRect& clip, QSize device)
{
    const QPen& pen = line.pen;
    // What the pen decides, worked out again only for another pen (the
    // lines of one drawing share a few).
    if (!(pen == pen_.pen)) {
        pen_.pen = pen;
        pen_.stampable = pen.isCosmetic() && pen.style() == Qt::SolidLine && pen.widthF() <= 1.0
            && pen.brush().style() == Qt::SolidPattern;
        pen_.width = pen.widthF();
        pen_.colour = pen.color().rgba();
        pen_.cap = static_cast<int>(pen.capStyle());
    }
    const QTransform::TransformationType type = line.transform.type();
    if (!line.antialiased || !pen_.stampable || type > QTransform::TxTranslate)
        return false;
    // The ends where the painter puts them, mapped as it maps them (a move
    // adds its offsets).
    const bool moved = type == QTransform::TxTranslate;
    const QPointF by = moved ? QPointF(line.transform.dx(), line.transform.dy()) : QPointF();
    const QPointF p1 = moved ? line.line.p1() + by : line.line.p1();
    const QPointF p2 = moved ? line.line.p2() + by : line.line.p2();
    const bool vertical = p1.x() == p2.x();
    if (!vertical && p1.y() != p2.y())
        return false;
    // Across the line: its position, moved by a whole number of pixels into
    // the stamp (exactly, or not at all).
    const double across = vertical ? p1.x() : p1.y();
    if (!(across >= kStampOffset && across < 1e6))
        return false;
    const int shift = static_cast<int>(std::floor(across)) - kStampOffset;
    const double inStamp = across - shift;
    if (inStamp + shift != across || inStamp < kStampOffset || inStamp >= kStampOffset + 1)
        return false;
    // Both pixels it covers inside the clip, so that the stamp's clip cuts the same.
    const int firstPixel = static_cast<int>(std::floor(across - 0.5));
    if (firstPixel < (vertical ? clip.left() : clip.top())
        || firstPixel + 1 > (vertical ? clip.right() : clip.bottom()))
        return false;
    const double from = vertical ? p1.y() : p1.x();
    const double to = vertical ? p2.y() : p2.x();
    const StampKey key{from,
                       to,
                       pen_.width,
                       pen_.colour,
                       static_cast<int>(inStamp * 64.0),
                       pen_.cap,
                       static_cast<int>(hints),
                       clip.left(),
                       clip.top(),
                       clip.right(),
                       clip.bottom(),
                       device.width(),
                       device.height(),
                       vertical};
    Slot& slot = stamps_[static_cast<std::size_t>(key.position - kStampOffset * 64)];
    const auto found = std::find(slot.keys.begin(), slot.keys.end(), key);
    Stamp* kept =
        found == slot.keys.end() ? nullptr : slot.stamps[static_cast<std::size_t>(found - slot.keys.begin())].get();
    if (!kept) {
        QImage image(vertical ? QSize(kStampSpan, device.height()) : QSize(device.width(), kStampSpan),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHints(hints);
        p.setPen(pen);
        p.setClipRect(clip.translated(vertical ? QPoint(-shift, 0) : QPoint(0, -shift)));
        p.drawLine(vertical ? QLineF(inStamp, from, inStamp, to) : QLineF(from, inStamp, to, inStamp));
        p.end();
        // What it covers within the part laid down, in rectangles of one
        // colour, for drawing on an image.
        auto made = std::make_unique<Stamp>(Stamp{std::move(image), {}});
        const QRect part = vertical ? QRect(0, clip.top(), kStampSpan, clip.height())
                                    : QRect(clip.left(), 0, clip.width(), kStampSpan);
        made->patches = patchesOf(made->image, part, vertical);
        kept = made.get();
        slot.keys.push_back(key);
        slot.stamps.push_back(std::move(made));
        ++stampCount_;
    }
    const QPoint at = vertical ? QPoint(shift, clip.top()) : QPoint(clip.left(), shift);
    const QRect part =
        vertical ? QRect(0, clip.top(), kStampSpan, clip.height()) : QRect(clip.left(), 0, clip.width(), kStampSpan);
    if (onImage)
        onImage->push_back({&kept->patches, at - part.topLeft()});
    else
        painter.drawImage(at, kept->image, part);
    return true;
}

void LineStamps::lay(QCPPainter& painter, const std::vector<Line>& lines, QImage* target, bool clearing,
                     const QRect& clip, QSize device)
{
    if (stampCount_ >= kMaxStamps) {
        for (Slot& slot : stamps_) {
            slot.keys.clear();
            slot.stamps.clear();
        }
        stampCount_ = 0;
    }
    const QPainter::RenderHints base = painter.renderHints() & ~QPainter::RenderHints(QPainter::Antialiasing);
    std::vector<Placed> placed;
    placed.reserve(lines.size());
    painter.save();
    // The painter's state for a line it draws or stamps; a stamp laid on the
    // image does without.
    const auto prepare = [&painter](QPainter::RenderHints hints) {
        painter.resetTransform();
        painter.QPainter::setRenderHints(QPainter::RenderHints(~0), false);
        painter.QPainter::setRenderHints(hints, true);
    };
    for (const Line& line : lines) {
        const QPainter::RenderHints hints = line.antialiased ? base | QPainter::Antialiasing : base;
        if (!target)
            prepare(hints);
        if (stamp(painter, target ? &placed : nullptr, line, hints, clip, device))
            continue;
        // Drawn as it is, after the stamps before it.
        if (target) {
            compose(*target, placed, std::exchange(clearing, false));
            placed.clear();
            prepare(hints);
        }
        painter.setTransform(line.transform);
        painter.QPainter::setPen(line.pen);
        painter.QPainter::drawLine(line.line);
    }
    if (target)
        compose(*target, placed, clearing);
    painter.restore();
}

} // namespace plumex
