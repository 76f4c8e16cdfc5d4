#pragma once
// A data curve: points joined in their given order (a closed profile doubles
// back in X), optional circle symbols, and an optional fill down (or up) to a
// horizontal level. Clicks on its symbols are reported by sigPointsClicked.

#include "plots/view_box.hpp"

#include <QBrush>
#include <QPen>
#include <QPointF>
#include <QString>
#include <QVector>
#include <qcustomplot.h>

#include <optional>
#include <vector>

namespace plumex {

enum class Symbol { None, Circle };

// A cosmetic pen: its width is in screen pixels whatever the zoom (0: one pixel).
QPen makePen(const QColor& colour, double width = 1.0, Qt::PenStyle style = Qt::SolidLine);

struct CurveOptions {
    QString name;                                             // empty: no legend entry
    std::optional<QPen> pen = makePen(QColor(200, 200, 200)); // none: no line
    Symbol symbol = Symbol::None;
    double symbolSize = 10.0; // pixels
    QPen symbolPen = makePen(QColor(200, 200, 200));
    QBrush symbolBrush = QBrush(QColor(100, 100, 150));
    std::optional<double> fillLevel;
    QBrush fillBrush;
    // False: the symbols only show; a click on them goes to what lies below.
    bool takesClicks = true;
};

struct ClickedPoint {
    int index = 0;
    QPointF pos; // data coordinates, exactly as stored
};

class Curve : public QCPCurve {
    Q_OBJECT

public:
    Curve(QCPAxis* keyAxis, QCPAxis* valueAxis, const CurveOptions& options);

    // Replaces the points in place; x and y must have the same length.
    void setData(const std::vector<double>& x, const std::vector<double>& y);
    // The least and greatest coordinates of the points that setData gave
    // whose coordinates are both finite; none without such a point.
    struct Extent {
        double x0, x1, y0, y1;
    };
    const std::optional<Extent>& extent() const { return extent_; }
    std::vector<double> xData() const;
    std::vector<double> yData() const;

    void setLinePen(const std::optional<QPen>& pen);
    void setSymbol(Symbol symbol);
    Symbol symbol() const { return options_.symbol; }
    void setSymbolSize(double size);
    void setSymbolPen(const QPen& pen);
    void setSymbolBrush(const QBrush& brush);
    void setFillLevel(std::optional<double> level, const QBrush& brush);
    const CurveOptions& options() const { return options_; }

    // Points whose symbol covers the widget pixel, the topmost (last) first.
    QVector<ClickedPoint> pointsAt(QPointF widgetPixels) const;
    // Takes a left click on one of its symbols and reports it (unless its
    // options say it takes no clicks).
    void mouseClickEvent(MouseClickEvent& ev);

    // The curve's picture in a legend entry, as QCustomPlot draws it.
    void drawIcon(QCPPainter* painter, const QRectF& rect) const { drawLegendIcon(painter, rect); }

signals:
    void sigPointsClicked(plumex::Curve* curve, const QVector<plumex::ClickedPoint>& points,
                          plumex::MouseClickEvent* event);

protected:
    void draw(QCPPainter* painter) override;
    // Circles as stamps where they match circles drawn in place.
    void drawScatterPlot(QCPPainter* painter, const QVector<QPointF>& points,
                         const QCPScatterStyle& style) const override;

private:
    void applyScatterStyle();
    void changed();

    CurveOptions options_;
    std::optional<Extent> extent_;
};

} // namespace plumex

Q_DECLARE_METATYPE(plumex::ClickedPoint)
Q_DECLARE_METATYPE(QVector<plumex::ClickedPoint>)
Q_DECLARE_METATYPE(plumex::MouseClickEvent*)
