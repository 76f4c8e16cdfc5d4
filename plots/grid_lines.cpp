#include "plots/grid_lines.hpp"

#include "plots/image_paint_buffer.hpp"

namespace plumex {

namespace {

// The grid's own drawing, which is protected.
struct GridAccess : QCPGrid {
    static void drawOn(QCPGrid& grid, QCPPainter& painter) { (grid.*(&GridAccess::draw))(&painter); }
    static void applyHint(const QCPGrid& grid, QCPPainter& painter)
    {
        (grid.*(&GridAccess::applyDefaultAntialiasingHint))(&painter);
    }
    static QRect clip(const QCPGrid& grid) { return (grid.*(&GridAccess::clipRect))(); }
};

} // namespace

GridLines::GridLines(QCPGrid* grid, QCPLayer* settingsLayer)
    : QCPLayerable(grid->parentPlot(), QString(), grid->parentLayerable()), grid_(grid)
{
    setParent(grid);
    QCPLayer* target = grid->layer();
    grid->setLayer(settingsLayer);
    setLayer(target);
}

void GridLines::takeOverGrids(QCustomPlot& plot)
{
    QCPLayer* layer = plot.layer(QStringLiteral("grid"));
    if (!layer)
        return;
    const QString name = QStringLiteral("grid settings");
    if (!plot.layer(name)) {
        plot.addLayer(name, layer, QCustomPlot::limBelow);
        plot.layer(name)->setVisible(false);
    }
    QCPLayer* settings = plot.layer(name);
    // Each grid's place taken in turn; whatever else lies there goes after it again.
    const QList<QCPLayerable*> children = layer->children();
    for (QCPLayerable* l : children) {
        if (auto* g = qobject_cast<QCPGrid*>(l)) {
            new GridLines(g, settings);
        } else {
            l->setLayer(settings);
            l->setLayer(layer);
        }
    }
}

QRect GridLines::clipRect() const { return GridAccess::clip(*grid_); }

void GridLines::draw(QCPPainter* painter)
{
    if (!grid_->visible())
        return;
    lines_.clear();
    QRect clip;
    QSize size;
    const bool plain = !LineStamps::canLay(*painter, clip, size) || painter->antialiasing()
        || !LineStamps::record(
            *painter,
            [this](QCPPainter& recorder) {
                GridAccess::applyHint(*grid_, recorder);
                GridAccess::drawOn(*grid_, recorder);
            },
            lines_);
    if (plain) {
        if (clearOf_)
            clearOf_->settleClear();
        // As the grid draws itself.
        GridAccess::applyHint(*grid_, *painter);
        GridAccess::drawOn(*grid_, *painter);
        return;
    }
    // A buffer image of the plot is drawn on directly.
    QImage* target = LineStamps::imageOf(*painter);
    // A buffer that left its clear to this grid is cleared as the stamps
    // are laid, or now if they are not laid on it.
    const bool clearing = target && clearOf_ && clearOf_->takeClear(target);
    if (clearOf_ && !clearing)
        clearOf_->settleClear();
    stamps_.lay(*painter, lines_, target, clearing, clip, size);
}

} // namespace plumex
