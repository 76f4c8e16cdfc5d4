#include "plots/image_paint_buffer.hpp"

namespace plumex {

ImagePaintBuffer::ImagePaintBuffer(const QSize& size, double devicePixelRatio)
    : QCPAbstractPaintBuffer(size, devicePixelRatio)
{
    ImagePaintBuffer::reallocateBuffer();
}

QCPPainter* ImagePaintBuffer::startPainting()
{
    if (!quiet_)
        seeThrough_ = false;
    auto* painter = new QCPPainter(&image_);
    painter->setRenderHint(QPainter::HighQualityAntialiasing);
    return painter;
}

void ImagePaintBuffer::draw(QCPPainter* painter) const
{
    if (painter && painter->isActive() && !seeThrough_)
        painter->drawImage(0, 0, image_);
}

void ImagePaintBuffer::clear(const QColor& colour)
{
    const bool none = colour.alpha() == 0;
    if (quiet_ && seeThrough_ && none)
        return;
    image_.fill(colour);
    seeThrough_ = none;
}

void ImagePaintBuffer::reallocateBuffer()
{
    setInvalidated();
    seeThrough_ = false; // not filled yet
    // A pixmap filled with a see-through colour holds this format.
    if (qFuzzyCompare(1.0, mDevicePixelRatio)) {
        image_ = QImage(mSize, QImage::Format_ARGB32_Premultiplied);
    } else {
        image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(mDevicePixelRatio);
    }
}

} // namespace plumex
