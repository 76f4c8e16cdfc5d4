#pragma once
// A paint buffer of a plot held as an image, in the place of QCustomPlot's
// pixmap buffer. It is painted and shown as that one is (the same pixel
// format, cleared and drawn alike, but one that holds nothing is not laid
// over the widget), and code that draws on it may reach its
// pixels directly (see GridLines).
#include <QImage>
#include <qcustomplot.h>

namespace plumex {

class ImagePaintBuffer : public QCPAbstractPaintBuffer {
public:
    ImagePaintBuffer(const QSize& size, double devicePixelRatio);

    // Set for a replot in which none of its layers has an item to draw: a
    // buffer that is see-through then stays so, and is neither cleared again
    // nor laid over the widget.
    void setQuiet(bool quiet) { quiet_ = quiet; }

    QCPPainter* startPainting() override;
    void draw(QCPPainter* painter) const override;
    void clear(const QColor& colour) override;

    // Fills `viewport` of the painter's device with the opaque `background`
    // and lays this buffer over it, as filling it and drawing the buffer
    // there gives, in one pass over the pixels the paint may touch. False,
    // with nothing drawn, where that is not sure to be the painter's own
    // result: a device not an image of the usual formats, a transform other
    // than a whole-pixel shift, a clip of the painter's own, a background
    // not opaque, a buffer see-through or not the viewport's size and place.
    bool drawOver(QPainter& painter, const QRect& viewport, const QColor& background) const;

protected:
    void reallocateBuffer() override;

private:
    QImage image_;
    bool quiet_ = false;
    bool seeThrough_ = false; // every pixel transparent
};

} // namespace plumex
