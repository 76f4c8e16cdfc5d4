#pragma once
// A paint buffer of a plot held as an image, in the place of QCustomPlot's
// pixmap buffer. It is painted and shown as that one is (the same pixel
// format, cleared and drawn alike, but one that holds nothing is not laid
// over the widget), and code that draws on it may reach its
// pixels directly (see GridLines), clear it while drawing, and lay it over
// the plot's background in one pass.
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

    // For a replot whose first drawing on this buffer is a grid's (the
    // layers painted before hold nothing that draws): its clear to see-through
    // is left to that grid, which writes every pixel as it draws, in the
    // `turn`-th painting (layer) after the clear; after that painting the
    // buffer clears itself if the clear is still owed. 0: clears as usual.
    void leaveClearTo(int turn) { clearTurn_ = turn; }
    // Hands the owed clear of the image `device` to the caller, who then
    // writes every pixel of it; false if none is owed.
    bool takeClear(const QPaintDevice* device);
    // Clears the image now if its clear is still owed.
    void settleClear();

    QCPPainter* startPainting() override;
    void donePainting() override;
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
    int clearTurn_ = 0;
    bool owed_ = false; // cleared in name only: the pixels are still the last replot's
    int paintings_ = 0; // since the last clear
};

} // namespace plumex
