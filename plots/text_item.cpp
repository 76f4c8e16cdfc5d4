/*
 * Draws a text whose position is in plot coordinates but whose box is measured in pixels, so
 * zooming moves it without resizing it. Changes of place or text queue a replot, and draw then
 * takes the box from boxPixels.
 */
#include "plots/text_item.hpp"

#include <QFontMetricsF>

namespace plumex {

TextItem::TextItem(QCustomPlot* plot, const QString& text, const QColor& colour, QPointF anchor)
    : QCPAbstractItem(plot), position_(createPosition(QStringLiteral("position"))), text_(text), colour_(colour),
      anchor_(anchor)
{
    position_->setType(QCPItemPosition::ptPlotCoords);
    position_->setAxes(plot->xAxis, plot->yAxis);
    setSelectable(false);
}

void TextItem::setPos(double x, double y)
{
    position_->setCoords(x, y);
    parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

void TextItem::setText(const QString& text)
{
    text_ = text;
    parentPlot()->replot(QCustomPlot::rpQueuedReplot);
}

QRectF TextItem::boxPixels() const
{
    const QFont font = parentPlot()->font();
    // The measured_ flag forces the first measurement, as an empty text would already equal the
    // initial measuredText_.
    if (!measured_ || measuredText_ != text_ || measuredFont_ != font) {
        measuredSize_ = QFontMetricsF(font).size(0, text_);
        measuredText_ = text_;
        measuredFont_ = font;
        measured_ = true;
    }
    const QSizeF size = measuredSize_;
    const QPointF at = position_->pixelPosition();
    // A 40 by 10 box with anchor (1, 0.5) at pixel (100, 50) starts at (60, 45).
    return QRectF(at - QPointF(anchor_.x() * size.width(), anchor_.y() * size.height()), size);
}

// A negative distance tells QCustomPlot that the item was not hit.
double TextItem::selectTest(const QPointF&, bool, QVariant*) const { return -1.0; }

void TextItem::draw(QCPPainter* painter)
{
    painter->setFont(parentPlot()->font());
    painter->setPen(colour_);
    const QRectF box = boxPixels();
    if (!laidOut_.draw(*painter, box, text_, true))
        painter->drawText(box, Qt::AlignLeft | Qt::AlignTop, text_);
}

} // namespace plumex
