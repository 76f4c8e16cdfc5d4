#pragma once
// The plot widget every plot of the application draws on: one plot item with
// a bottom and a left axis, its view box, and the mouse handling that feeds
// clicks to the curves and drags, the wheel and keys to the view box.

#include "plots/view_box.hpp"

#include <QImage>
#include <QPointF>
#include <qcustomplot.h>

#include <memory>
#include <optional>

class QToolButton;

namespace plumex {

class PlotItem;

class PlotWidget : public QCustomPlot {
    Q_OBJECT

public:
    // Takes ownership of `viewBox`; a plain ViewBox when none is given.
    explicit PlotWidget(QWidget* parent = nullptr, ViewBox* viewBox = nullptr);
    ~PlotWidget() override;

    PlotItem& plotItem() { return *plotItem_; }
    const PlotItem& plotItem() const { return *plotItem_; }
    ViewBox* getViewBox() const { return viewBox_; }

    // The plot as drawn now, at the widget's size, without the child widgets
    // laid over it.
    QImage renderImage();
    // Writes renderImage() in the format that the path's extension names.
    bool exportImage(const QString& path);

    // Lays the plot out now, so that the pixel mapping fits the widget's size.
    void layoutNow();
    // Sized like a plain widget: by its layout, if it has one.
    QSize sizeHint() const override { return QWidget::sizeHint(); }
    QSize minimumSizeHint() const override { return QWidget::minimumSizeHint(); }

    // Called by the curves when their data change.
    void itemDataChanged();

    // The button at the lower-left corner that fits the view to the data again;
    // shown while an axis does not follow its data.
    QToolButton* autoRangeButton() const { return autoButton_; }

protected:
    // A menu request from the mouse comes as a right click (press and release
    // without a drag) on every platform, so that a right drag stays a drag.
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // A plot that is not shown (on a tab behind) lays itself out on a replot but
    // draws nothing; it draws when it is shown or painted again.
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    enum class Region { Outside, Data, BottomAxis, LeftAxis };
    struct Press {
        Qt::MouseButton button;
        Region region;
        QPointF pos, screenPos;
        QPointF lastPos, lastScreenPos;
        bool dragging = false;
    };

    Region regionAt(QPointF pos) const;
    void updateAutoRangeButton();
    void sendDragStep(QMouseEvent* event, bool start, bool finish);
    void sendClick(QMouseEvent* event);

    ViewBox* viewBox_;
    std::unique_ptr<PlotItem> plotItem_;
    std::optional<Press> press_;
    QToolButton* autoButton_;
    bool clickMenu_ = false;
    // Paint buffers that GridLines can draw on directly, each told before the
    // replot whether any of its layers has an item to draw.
    void useImageBuffers();
    // An opaque background fills the whole widget, so that what lies behind
    // it is not painted first on a repaint.
    void coverWhatLiesBehind();
    void endQuietBuffers();
    void skipDrawingWhileHidden();
    void restoreLayers();
    QVector<QCPLayer*> skippedLayers_; // hidden for the replot under way
    bool stale_ = false;               // the buffers lag behind the items
    bool drawAnyway_ = false;          // painted while hidden
};

} // namespace plumex
