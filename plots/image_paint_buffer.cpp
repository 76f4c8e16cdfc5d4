#include "plots/image_paint_buffer.hpp"

namespace plumex {

ImagePaintBuffer::ImagePaintBuffer(const QSize& size, double devicePixelRatio)
    : QCPAbstractPaintBuffer(size, devicePixelRatio)
{
    ImagePaintBuffer::reallocateBuffer();
}

QCPPainter* ImagePaintBuffer::startPainting()
{
    auto* painter = new QCPPainter(&image_);
    painter->setRenderHint(QPainter::HighQualityAntialiasing);
    return painter;
}

void ImagePaintBuffer::draw(QCPPainter* painter) const
{
    if (painter && painter->isActive())
        painter->drawImage(0, 0, image_);
}

void ImagePaintBuffer::clear(const QColor& colour) { image_.fill(colour); }

void ImagePaintBuffer::reallocateBuffer()
{
    setInvalidated();
    // A pixmap filled with a see-through colour holds this format.
    if (qFuzzyCompare(1.0, mDevicePixelRatio)) {
        image_ = QImage(mSize, QImage::Format_ARGB32_Premultiplied);
    } else {
        image_ = QImage(mSize * mDevicePixelRatio, QImage::Format_ARGB32_Premultiplied);
        image_.setDevicePixelRatio(mDevicePixelRatio);
    }
}

} // namespace plumex
