#pragma once
// The data area of a plot: maps widget pixels to view coordinates and turns
// mouse drags, the wheel and the zoom-history keys into pans and zooms.

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QRectF>
#include <qcustomplot.h>

#include <optional>
#include <vector>

class QKeyEvent;
class QWheelEvent;

namespace plumex {

class PlotWidget;

// One step of a mouse drag that reaches the view box.
struct MouseDragEvent {
    Qt::MouseButton button = Qt::NoButton;              // the button that started the drag
    bool start = false;                                 // first step, once past the drag threshold
    bool finish = false;                                // the release
    QPointF pos, lastPos, buttonDownPos;                // view-box pixels
    QPointF scenePos, lastScenePos, buttonDownScenePos; // widget pixels
    QPointF screenPos, lastScreenPos;                   // screen pixels
    bool accepted = false;
    void accept() { accepted = true; }
    void ignore() { accepted = false; }
};

// A press and release of one button without a drag in between.
struct MouseClickEvent {
    Qt::MouseButton button = Qt::NoButton;
    QPointF pos;      // view-box pixels
    QPointF scenePos; // widget pixels
    QPointF screenPos;
    Qt::KeyboardModifiers modifiers;
    bool accepted = false;
    void accept() { accepted = true; }
    void ignore() { accepted = false; }
};

struct ViewRange {
    QCPRange x;
    QCPRange y;
};

class ViewBox : public QObject {
    Q_OBJECT

public:
    enum MouseMode : int { PanMode = 3, MyMode = 2, RectMode = 1 };
    // Axis index of a drag or wheel passed on by an axis.
    enum AxisIndex : int { BottomAxis = 0, LeftAxis = 1 };
    // The margin added around a range set through setRange, per side, as a
    // fraction of the span.
    static constexpr double kRangeMargin = 0.02;
    static constexpr double kWheelScaleFactor = -0.125;
    static constexpr double kScalePerPixel = 1.02;

    ViewBox();
    ~ViewBox() override;

    // Throws std::invalid_argument for any value other than the three modes.
    void setMouseMode(int mode);
    int mouseMode() const { return mode_; }
    void setMouseEnabled(bool x, bool y);
    bool xMouseEnabled() const { return mouseX_; }
    bool yMouseEnabled() const { return mouseY_; }

    // Locked: one Y unit spans `ratio` times the screen length of one X unit;
    // the visible range widens one axis to keep it, through resizes too.
    void setAspectLocked(bool lock = true, double ratio = 1.0);
    bool aspectLocked() const { return aspect_.has_value(); }

    // The range shown now.
    ViewRange viewRange() const;
    // Shows `rect` (view coordinates, corners in any order) with `padding` per
    // side; the axes stop following their data.
    void setRange(const QRectF& rect, double padding = kRangeMargin);
    void setXRange(double a, double b, double padding = kRangeMargin);
    void setYRange(double a, double b, double padding = kRangeMargin);
    void translateBy(std::optional<double> tx, std::optional<double> ty);
    void scaleBy(std::optional<double> fx, std::optional<double> fy, QPointF centre);

    // Axes that follow their data: the view fits the curves whenever they change.
    void enableAutoRange(bool x = true, bool y = true);
    bool autoRangeX() const { return autoX_; }
    bool autoRangeY() const { return autoY_; }
    // Fits the view to the curves once (with the margin).
    void autoRange();

    // Both ways: a range change of either view box is copied to the other.
    void setXLink(ViewBox* other);
    void setYLink(ViewBox* other);

    // Mapping between view-box pixels, widget pixels and view coordinates.
    QRectF boundingRect() const; // the data area, in widget pixels
    QPointF mapToView(QPointF viewBoxPixels) const;
    QPointF mapFromView(QPointF view) const;
    QPointF mapSceneToView(QPointF widgetPixels) const;
    QPointF mapViewToScene(QPointF view) const;
    // Bounding rectangle of the mapped corners (positive width and height).
    QRectF mapRectToView(const QRectF& viewBoxPixels) const;

    // The rubber band of a zoom (and of a selection), corners in view-box pixels.
    void showZoomRect(QPointF corner1, QPointF corner2);
    void hideZoomRect();
    bool zoomRectVisible() const;
    QCPItemRect* zoomRectItem() const { return zoomRect_; }

    const std::vector<QRectF>& zoomHistory() const { return history_; }
    int zoomHistoryPosition() const { return historyPos_; }

    virtual void mouseDragEvent(MouseDragEvent& ev, std::optional<int> axis = std::nullopt);
    virtual void mouseClickEvent(MouseClickEvent& ev);
    virtual void wheelEvent(QWheelEvent* ev, std::optional<int> axis = std::nullopt);
    // True when the key was one of the zoom-history keys.
    virtual bool keyPressEvent(QKeyEvent* ev);

    PlotWidget* plot() const { return plot_; }

    // Called by the plot widget that holds the view box.
    void attach(PlotWidget* plot);
    void dataBoundsChanged();
    void updateViewRange();

signals:
    void sigStateChanged(plumex::ViewBox* viewBox);
    void sigRangeChangedManually(bool x, bool y);
    void sigRangeChanged(plumex::ViewBox* viewBox);
    void sigXRangeChanged(double lower, double upper);
    void sigYRangeChanged(double lower, double upper);

private:
    void pan(const MouseDragEvent& ev, bool maskX, bool maskY);
    void zoomRectStep(const MouseDragEvent& ev);
    void scaleStep(const MouseDragEvent& ev, bool maskX, bool maskY);
    void startFromVisible();
    // New aimed-at ranges for the given axes; `manual` stops those axes
    // following their data. Unusable ranges change nothing.
    void setTarget(std::optional<QCPRange> x, std::optional<QCPRange> y, bool manual);
    void fitData(bool x, bool y);
    void applyTarget();
    void showHistoryEntry(int position);
    void linkAxis(int axis, ViewBox* other);
    void followLinked(int axis, double lower, double upper, bool manual);

    PlotWidget* plot_ = nullptr;
    int mode_ = RectMode;
    bool mouseX_ = true;
    bool mouseY_ = true;
    bool autoX_ = true;
    bool autoY_ = true;
    std::optional<double> aspect_;
    QCPRange targetX_{0, 1};
    QCPRange targetY_{0, 1};
    std::vector<QRectF> history_;
    int historyPos_ = -1;
    QPointer<QCPItemRect> zoomRect_;
    QPointer<ViewBox> links_[2];
    QMetaObject::Connection linkConnections_[2];
    bool linking_ = false;
    // True while a manual range change (not a fit to the data) is applied.
    bool manualChange_ = false;
};

} // namespace plumex
