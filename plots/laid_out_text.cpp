/*
 * Keeps one text layout and reuses it for measuring and drawing. Both size() and draw() go through
 * prepare(), which refuses what the painter must handle itself, returns at once when the text,
 * font, resolution and direction match the last call, and otherwise lays the text out anew. A
 * refusal comes before anything is drawn, so the caller can fall back on the painter.
 */
#include "plots/laid_out_text.hpp"

#include <QFontMetricsF>
#include <QPaintEngine>
#include <QPainter>
#include <QtMath>

namespace plumex {

namespace {

// Characters the painter rewrites before laying a text out.
bool plain(const QString& text)
{
    for (const QChar c : text) {
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t') || c == QChar(ushort(0x9c)))
            return false;
    }
    return true;
}

} // namespace

bool LaidOutText::prepare(QPainter& painter, const QString& text)
{
    const QPaintEngine* engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !plain(text))
        return false;
    // The painter's font is resolved for its device.
    const QFont font = painter.font();
    const int dpi = painter.device()->logicalDpiY();
    const Qt::LayoutDirection direction = painter.layoutDirection();
    if (laidOut_ && text == text_ && dpi == dpi_ && direction == direction_ && font == font_)
        return true;
    text_ = text;
    font_ = font;
    dpi_ = dpi;
    direction_ = direction;
    layout_.setText(text);
    layout_.setFont(font);
    QTextOption option;
    option.setTextDirection(direction);
    layout_.setTextOption(option);
    // Keeps the shaped glyphs after endLayout(), so that later draws need not shape them again.
    layout_.setCacheEnabled(true);
    // Lines as the painter places them: no wrapping, each on a whole pixel,
    // the font's leading between them.
    const qreal leading = QFontMetricsF(font).leading();
    // Starting at minus the leading puts the first line at 0. With leading 0.5 and line height
    // 14.2, a second line goes to qCeil(14.7) = 15.
    qreal height = -leading;
    qreal width = 0;
    layout_.beginLayout();
    for (QTextLine line = layout_.createLine(); line.isValid(); line = layout_.createLine()) {
        line.setLineWidth(0x01000000);
        height = qCeil(height + leading);
        line.setPosition(QPointF(0, height));
        height += line.height();
        width = qMax(width, line.naturalTextWidth());
    }
    layout_.endLayout();
    size_ = QSizeF(width, height);
    laidOut_ = true;
    return true;
}

std::optional<QSizeF> LaidOutText::size(QPainter& painter, const QString& text)
{
    if (text.isEmpty() || !prepare(painter, text))
        return std::nullopt;
    return size_;
}

bool LaidOutText::draw(QPainter& painter, const QRectF& box, const QString& text, bool clip)
{
    if (text.isEmpty())
        return true;
    // prepare() must run first, since the fit test reads the size_ it sets.
    if (!prepare(painter, text) || (clip && !box.contains(QRectF(box.topLeft(), size_))))
        return false;
    for (int i = 0; i < layout_.lineCount(); ++i)
        layout_.lineAt(i).draw(&painter, box.topLeft());
    return true;
}

} // namespace plumex
