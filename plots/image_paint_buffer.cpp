/*
 * Holds plot drawing in a QImage and saves work while that image is wholly see-through. clear
 * either fills the image at once or leaves the fill owed to a chosen painting, counted by
 * startPainting, whose drawing code can take it over through takeClear; settleClear does the fill
 * if nobody has. For output, draw skips a see-through image, and drawOver blends image and
 * background straight into the target's pixels where conditions allow.
 */
#include "plots/image_paint_buffer.hpp"

#include "plots/pixel_over.hpp"

#include <QPaintEngine>

#include <cmath>

namespace plumex {

ImagePaintBuffer::ImagePaintBuffer(const QSize& size, double devicePixelRatio)
    : QCPAbstractPaintBuffer(size, devicePixelRatio)
{
    ImagePaintBuffer::reallocateBuffer();
}

QCPPainter* ImagePaintBuffer::startPainting()
{
    // Counts from 1 after each full clear. With clearTurn_ at 2, the second painting may still
    // take the owed clear, while a third has it done here before it draws.
    ++paintings_;
    if (!quiet_) {
        seeThrough_ = false;
        if (owed_ && paintings_ > clearTurn_)
            settleClear();
    }
    auto* painter = new QCPPainter(&image_);
    painter->setRenderHint(QPainter::HighQualityAntialiasing);
    return painter;
}

void ImagePaintBuffer::donePainting()
{
    // Fills if the turn passed with the clear still owed. Code that draws on that turn must take
    // or settle the clear first, or this would erase its pixels.
    if (owed_ && !quiet_ && paintings_ >= clearTurn_)
        settleClear();
}

bool ImagePaintBuffer::takeClear(const QPaintDevice* device)
{
    // Returning true hands the duty over: the caller must then clear the image itself as it draws.
    if (!owed_ || device != &image_ || paintings_ != clearTurn_)
        return false;
    owed_ = false;
    return true;
}

void ImagePaintBuffer::settleClear()
{
    if (owed_)
        image_.fill(Qt::transparent);
    owed_ = false;
}

void ImagePaintBuffer::draw(QCPPainter* painter) const
{
    if (painter && painter->isActive() && !seeThrough_)
        painter->drawImage(0, 0, image_);
}

// Every refusal comes before the first pixel is written, so after false the caller can still paint
// the ordinary way.
bool ImagePaintBuffer::drawOver(QPainter& painter, const QRect& viewport, const QColor& background) const
{
    QPaintEngine* engine = painter.paintEngine();
    if (seeThrough_ || !imageOverColourIsFast() || background.alpha() != 255 || !painter.isActive() || !engine
        || engine->type() != QPaintEngine::Raster || viewport.topLeft() != QPoint(0, 0)
        || image_.size() != viewport.size() || image_.devicePixelRatioF() != 1.0 || painter.hasClipping()
        || painter.opacity() != 1.0 || painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    QPaintDevice* device = engine->paintDevice();
    if (!device || device->devType() != QInternal::Image)
        return false;
    auto* target = static_cast<QImage*>(device);
    // Calling bits() on a shared image would detach it and write to a copy, hence the isDetached
    // test.
    if ((target->format() != QImage::Format_ARGB32_Premultiplied && target->format() != QImage::Format_RGB32)
        || target->devicePixelRatioF() != 1.0 || !target->isDetached())
        return false;
    // Where the viewport lies on the device: a shift by whole pixels only.
    const QTransform& transform = painter.deviceTransform();
    // A shift of 12.0 passes, 12.5 is refused; the 1e6 limit keeps the casts below within int
    // range.
    if (transform.type() > QTransform::TxTranslate || transform.dx() != std::floor(transform.dx())
        || transform.dy() != std::floor(transform.dy()) || std::abs(transform.dx()) > 1e6
        || std::abs(transform.dy()) > 1e6)
        return false;
    const QPoint shift(static_cast<int>(transform.dx()), static_cast<int>(transform.dy()));
    const QRect onDevice = viewport.translated(shift) & target->rect();
    // The pixels the paint may touch: the engine's clip for this paint (the
    // region being repainted), or the whole device.
    QRegion region = engine->systemClip();
    // An empty system clip means no restriction, so it is tested before the intersection, whose
    // own emptiness means nothing to paint.
    region = region.isEmpty() ? QRegion(onDevice) : region & onDevice;
    const QRgb colour = background.rgba();
    const QPoint imageOrigin = shift; // the buffer is drawn at the widget's corner
    uchar* bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    for (const QRect& r : region) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            // With a shift of (5, 7), device pixel (25, 17) reads buffer pixel (20, 10).
            const auto* from = reinterpret_cast<const QRgb*>(image_.constScanLine(y - imageOrigin.y()));
            auto* to = reinterpret_cast<QRgb*>(bits + y * stride);
            imageOverColour(from + (r.left() - imageOrigin.x()), to + r.left(), r.width(), colour);
        }
    }
    return true;
}

void ImagePaintBuffer::clear(const QColor& colour)
{
    const bool none = colour.alpha() == 0;
    // Quiet paintings leave the image counted as see-through, so the earlier clear, done or still
    // owed, holds.
    if (quiet_ && seeThrough_ && none)
        return;
    paintings_ = 0;
    seeThrough_ = none;
    owed_ = none && clearTurn_ > 0;
    if (!owed_)
        image_.fill(colour);
}

void ImagePaintBuffer::reallocateBuffer()
{
    setInvalidated();
    // A new QImage has uninitialised pixels; false keeps clear from taking its early return and
    // leaving them in place.
    seeThrough_ = false; // not filled yet
    owed_ = false;
    // A pixmap filled with a see-through colour holds this format.
    if (qFuzzyCompare(1.0, mDevicePixelRatio)) {
        image_ = QImage(mSize, QImage::Format_ARGB32_Premultiplied);
    } else {
        image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(mDevicePixelRatio);
    }
}

} // namespace plumex
