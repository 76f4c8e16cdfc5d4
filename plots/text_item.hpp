#pragma once
// A text in one colour at a point in plot coordinates, upright and at a fixed
// size on screen. The anchor (ax, ay) names the point of the text's box that
// sits on the position, as fractions of its width and height from its top-left
// corner on screen: (0, 0) the top-left corner, (1, 1) the bottom-right.

#include "plots/laid_out_text.hpp"

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <qcustomplot.h>

namespace plumex {

class TextItem : public QCPAbstractItem {
    Q_OBJECT

public:
    TextItem(QCustomPlot* plot, const QString& text, const QColor& colour, QPointF anchor = QPointF(0, 0));

    void setPos(double x, double y);
    QPointF pos() const { return position_->coords(); }
    void setText(const QString& text);
    QString text() const { return text_; }
    QColor colour() const { return colour_; }
    QPointF anchor() const { return anchor_; }

    // The text's box as drawn now, in widget pixels.
    QRectF boxPixels() const;

    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;

protected:
    void draw(QCPPainter* painter) override;

private:
    QCPItemPosition* position_;
    QString text_;
    QColor colour_;
    QPointF anchor_;
    // The text's size in the font it was last measured in: measured again
    // only when the text or the plot's font changes.
    mutable QString measuredText_;
    mutable QFont measuredFont_;
    mutable QSizeF measuredSize_;
    mutable bool measured_ = false;
    // The text as last laid out for drawing.
    LaidOutText laidOut_;
};

} // namespace plumex
