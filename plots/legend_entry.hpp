#pragma once
// A curve's entry in the plot's legend: QCustomPlot's own, but the size it
// asks for is measured again only when what it depends on changes (the
// text, the font, the icon's size and padding, the margins), not on every
// replot's layout; its text is laid out once for drawing too.
#include "plots/laid_out_text.hpp"

#include <QFont>
#include <QMargins>
#include <QSize>
#include <QString>
#include <qcustomplot.h>

#include <optional>

namespace plumex {

class LegendEntry : public QCPPlottableLegendItem {
    Q_OBJECT

public:
    LegendEntry(QCPLegend* legend, QCPAbstractPlottable* plottable);

    // Puts an entry for `plottable` in `legend`, unless it has one.
    static void add(QCPLegend& legend, QCPAbstractPlottable& plottable);

protected:
    QSize minimumOuterSizeHint() const override;
    void draw(QCPPainter* painter) override;

private:
    struct Measured {
        QString name;
        QFont font;
        QSize icon;
        int padding;
        QMargins margins;
        QSize size;
    };
    mutable std::optional<Measured> measured_;
    LaidOutText text_;
};

} // namespace plumex
