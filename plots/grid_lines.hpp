#pragma once
// The grid lines of one axis, drawn on the plot's grid layer in place of the
// axis's own grid. That grid keeps its settings (pens, sub-grid, visibility)
// and still decides where its lines go, but lies on a hidden layer; this one
// draws its lines. An antialiased thin line straight across the data area is
// stamped from a small picture of that line, made once by the same painter
// and kept, rather than rasterised pixel by pixel again: the pixels are the
// same, the grid of an often replotted view costs a fraction.
#include <QImage>
#include <qcustomplot.h>

#include <array>
#include <memory>
#include <vector>

namespace plumex {

class ImagePaintBuffer;

class GridLines : public QCPLayerable {
    Q_OBJECT

public:
    // Takes over the drawing of `grid`: the grid moves to `settingsLayer`, a
    // hidden one, and this item goes last on the grid's layer.
    GridLines(QCPGrid* grid, QCPLayer* settingsLayer);

    // Puts every grid of the plot's grid layer under a GridLines of its own,
    // each where its grid was in the layer's order.
    static void takeOverGrids(QCustomPlot& plot);

    QCPGrid* grid() const { return grid_; }
    // Whether drawing now puts any pixel down.
    bool drawsNow() const { return realVisibility() && grid_->visible(); }
    // The buffer whose clear this replot leaves to these lines, or none.
    void setClearOf(ImagePaintBuffer* buffer) { clearOf_ = buffer; }

    // Pixels of a stamp of one colour, not see-through.
    struct Patch {
        QRect area;
        QRgb colour;
    };
    // A stamp to lay down, moved by `by`.
    struct Placed {
        const std::vector<Patch>* patches;
        QPoint by;
    };

protected:
    QRect clipRect() const override;
    // The grid sets its own hints while drawing.
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override;

private:
    // One line as the grid drew it, with the painter's state of that moment.
    struct Line;
    // What decides the pixels of a stamp, beside the line's position within
    // its pixel: the line's direction and extent, the pen, the hints, the clip
    // and the device's size.
    struct StampKey {
        double from, to, width;
        QRgb colour;
        int position; // within its pixel, in 64ths
        int cap, hints;
        int clipLeft, clipTop, clipRight, clipBottom;
        int deviceWidth, deviceHeight;
        bool vertical;
        bool operator==(const StampKey&) const = default;
    };

    bool recordLines(QCPPainter& painter, std::vector<Line>& lines);
    // Stamps the line through the painter or, given `onImage`, adds its stamp
    // there, to be laid on the painter's image; false for a line to be drawn
    // as it is.
    bool stamp(QCPPainter& painter, std::vector<Placed>* onImage, const Line& line, QPainter::RenderHints hints,
               const QRect& clip, QSize device);

    QCPGrid* grid_;
    ImagePaintBuffer* clearOf_ = nullptr;
    struct Stamp {
        QImage image;
        std::vector<Patch> patches;
    };
    // The stamps kept, by the line's position within its pixel: in each
    // slot the keys side by side, searched in turn (a slot holds a stamp for
    // each pen of the grid), and their stamps, which stay where they are.
    struct Slot {
        std::vector<StampKey> keys;
        std::vector<std::unique_ptr<Stamp>> stamps;
    };
    std::array<Slot, 64> stamps_;
    std::size_t stampCount_ = 0;
};

} // namespace plumex
