#pragma once
// A text laid out once and drawn again from that layout, with the pixels and
// the size that the painter's own drawText gives a text in a box from its
// top-left corner (left and top aligned, no wrapping): laying a text out and
// shaping its glyphs costs more than drawing it, and a plot's labels change
// seldom from one replot to the next. The layout is kept while the text, the
// font, the device's resolution and the
// painter's layout direction stay.
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QTextLayout>

#include <optional>

class QPainter;

namespace plumex {

class LaidOutText {
public:
    // The text's size in the painter's font on its device, as
    // QFontMetricsF(font).boundingRect(rect, 0, text) gives it; none where
    // the painter must lay the text out itself (see draw()).
    std::optional<QSizeF> size(QPainter& painter, const QString& text);
    // Draws as painter.drawText(box, Qt::AlignLeft | Qt::AlignTop, text)
    // does (with `clip`; else with Qt::TextDontClip too), in the painter's font
    // and pen; false, with nothing drawn, where the painter must do it (a
    // device that is not a raster image, a text with line breaks or tabs, a
    // clipped text that does not fit its box).
    bool draw(QPainter& painter, const QRectF& box, const QString& text, bool clip);

private:
    bool prepare(QPainter& painter, const QString& text);

    QTextLayout layout_;
    QString text_;
    QFont font_;
    int dpi_ = 0;
    Qt::LayoutDirection direction_ = Qt::LeftToRight;
    bool laidOut_ = false;
    QSizeF size_;
};

} // namespace plumex
