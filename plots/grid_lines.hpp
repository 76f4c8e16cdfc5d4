#pragma once
// The grid lines of one axis, drawn on the plot's grid layer in place of the
// axis's own grid. That grid keeps its settings (pens, sub-grid, visibility)
// and still decides where its lines go, but lies on a hidden layer; this one
// draws its lines. An antialiased thin line straight across the data area is
// stamped (LineStamps) rather than rasterised pixel by pixel again: the
// pixels are the same, the grid of an often replotted view costs a fraction.
#include "plots/line_stamps.hpp"

#include <qcustomplot.h>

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

protected:
    QRect clipRect() const override;
    // The grid sets its own hints while drawing.
    void applyDefaultAntialiasingHint(QCPPainter*) const override {}
    void draw(QCPPainter* painter) override;

private:
    QCPGrid* grid_;
    ImagePaintBuffer* clearOf_ = nullptr;
    LineStamps stamps_;
    std::vector<LineStamps::Line> lines_; // those of the drawing under way
};

} // namespace plumex
