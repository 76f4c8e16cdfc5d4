#pragma once
// A paint buffer of a plot held as an image, in the place of QCustomPlot's
// pixmap buffer. It is painted and shown as that one is (the same pixel
// format, cleared and drawn alike), and code that draws on it may reach its
// pixels directly (see GridLines).
#include <QImage>
#include <qcustomplot.h>

namespace plumex {

class ImagePaintBuffer : public QCPAbstractPaintBuffer {
public:
    ImagePaintBuffer(const QSize& size, double devicePixelRatio);

    QCPPainter* startPainting() override;
    void draw(QCPPainter* painter) const override;
    void clear(const QColor& colour) override;

protected:
    void reallocateBuffer() override;

private:
    QImage image_;
};

} // namespace plumex
