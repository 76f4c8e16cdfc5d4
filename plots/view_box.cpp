/*
 * Keeps a wanted range for each axis and turns it into the range the plot shows. Drags, the wheel,
 * keys, links and fits to the data lead to setTarget, which checks and stores a range, and on to
 * applyTarget, which widens one axis for a locked aspect ratio, sets the plot's axes and emits the
 * signals. Ranges set before attach are stored and applied once a plot is there. Linked views
 * follow each other through the range signals, guarded by flags that hold only while those signals
 * go out, so the slots have to run at once. Finished zoom rectangles form a history that the
 * keyboard steps through.
 */
#include "plots/view_box.hpp"

#include "plots/plot_config.hpp"
#include "plots/plot_item.hpp"
#include "plots/plot_widget.hpp"

#include <QKeyEvent>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace plumex {

namespace {

constexpr int kAxisX = 0;
constexpr int kAxisY = 1;

// [a, b] in order with `padding` of the span added on each side; a zero span
// opens to one unit so that the axis still has a scale.
QCPRange padded(double a, double b, double padding)
{
    double lo = std::min(a, b);
    double hi = std::max(a, b);
    if (hi - lo == 0.0) {
        lo -= 0.5;
        hi += 0.5;
    }
    // The padding is a fraction of the span: 10 to 20 with 0.02 becomes 9.8 to 20.2.
    const double pad = (hi - lo) * padding;
    return QCPRange(lo - pad, hi + pad);
}

// QCustomPlot refuses spans that are too small or too large for an axis, and NaN bounds fail the
// test too.
bool usable(const QCPRange& r) { return QCPRange::validRange(r); }

// The point c keeps its relative place: 0 to 10 about 2 with factor 0.5 becomes 1 to 6, and 2 is
// still a fifth of the way along. A factor below 1 zooms in.
QCPRange scaledAbout(const QCPRange& r, double c, double f)
{
    return QCPRange(c + (r.lower - c) * f, c + (r.upper - c) * f);
}

} // namespace

ViewBox::ViewBox() : mode_(configOptions().leftButtonPan ? PanMode : RectMode) {}

ViewBox::~ViewBox() = default;

void ViewBox::setMouseMode(int mode)
{
    if (mode != PanMode && mode != RectMode && mode != MyMode) {
        throw std::invalid_argument("Mode must be ViewBox.PanMode, ViewBox.RectMode or ViewBox.MyMode");
    }
    mode_ = mode;
    emit sigStateChanged(this);
}

void ViewBox::setMouseEnabled(bool x, bool y)
{
    mouseX_ = x;
    mouseY_ = y;
    emit sigStateChanged(this);
}

void ViewBox::setAspectLocked(bool lock, double ratio)
{
    // Written as a negated test so that a NaN ratio is refused as well. The ratio is not looked at
    // when unlocking.
    if (lock && !(ratio > 0.0 && std::isfinite(ratio))) {
        throw std::invalid_argument("aspect ratio must be a positive number");
    }
    // What the user sees now is the range to start from, either way.
    if (lock != aspect_.has_value())
        startFromVisible();
    if (lock)
        aspect_ = ratio;
    else
        aspect_.reset();
    applyTarget();
    emit sigStateChanged(this);
}

ViewRange ViewBox::viewRange() const
{
    if (!plot_)
        return {targetX_, targetY_};
    return {plot_->xAxis->range(), plot_->yAxis->range()};
}

void ViewBox::setRange(const QRectF& rect, double padding)
{
    // The rectangle's top is its smaller y here, and padded sorts the ends, so a rectangle given
    // upside down works too.
    setTarget(padded(rect.left(), rect.right(), padding), padded(rect.top(), rect.bottom(), padding), true);
}

void ViewBox::setXRange(double a, double b, double padding)
{
    // Brings the other axis's target up to what is on screen, so that setting x alone does not
    // bring back an older y range.
    startFromVisible();
    setTarget(padded(a, b, padding), std::nullopt, true);
}

void ViewBox::setYRange(double a, double b, double padding)
{
    startFromVisible();
    setTarget(std::nullopt, padded(a, b, padding), true);
}

void ViewBox::translateBy(std::optional<double> tx, std::optional<double> ty)
{
    // With the ratio locked the stored targets are moved rather than the visible ranges, so the
    // widening from applyTarget is not written back into them.
    if (!aspect_)
        startFromVisible();
    setTarget(tx ? std::optional(targetX_ + *tx) : std::nullopt, ty ? std::optional(targetY_ + *ty) : std::nullopt,
              true);
}

void ViewBox::scaleBy(std::optional<double> fx, std::optional<double> fy, QPointF centre)
{
    if (!aspect_)
        startFromVisible();
    // A locked ratio needs one factor for both axes, and it is the y factor. Without one, x keeps
    // its span.
    if (aspect_)
        fx = fy ? *fy : 1.0;
    setTarget(fx ? std::optional(scaledAbout(targetX_, centre.x(), *fx)) : std::nullopt,
              fy ? std::optional(scaledAbout(targetY_, centre.y(), *fy)) : std::nullopt, true);
}

// Where range changes meet. One unusable range drops the whole call, including the other axis, and
// an empty optional leaves its axis as it was. A manual change also ends automatic fitting for the
// axes it gives.
void ViewBox::setTarget(std::optional<QCPRange> x, std::optional<QCPRange> y, bool manual)
{
    if ((x && !usable(*x)) || (y && !usable(*y)))
        return;
    if (x) {
        targetX_ = *x;
        if (manual)
            autoX_ = false;
    }
    if (y) {
        targetY_ = *y;
        if (manual)
            autoY_ = false;
    }
    // Linked views read this flag while applyTarget emits its signals, to tell a user's change
    // from a fit; it has to be set before that call and cleared after it.
    manualChange_ = manual;
    applyTarget();
    manualChange_ = false;
}

void ViewBox::enableAutoRange(bool x, bool y)
{
    autoX_ = x;
    autoY_ = y;
    dataBoundsChanged();
}

void ViewBox::autoRange() { fitData(true, true); }

void ViewBox::dataBoundsChanged()
{
    if (autoX_ || autoY_)
        fitData(autoX_, autoY_);
}

// Fits the chosen axes with manual false, so an axis that follows its data goes on doing so.
// Without a plot or without bounds the view stays as it is.
void ViewBox::fitData(bool x, bool y)
{
    if (!plot_)
        return;
    const std::optional<QRectF> bounds = plot_->plotItem().dataBounds();
    if (!bounds)
        return;
    setTarget(x ? std::optional(padded(bounds->left(), bounds->right(), kRangeMargin)) : std::nullopt,
              y ? std::optional(padded(bounds->top(), bounds->bottom(), kRangeMargin)) : std::nullopt, false);
}

void ViewBox::setXLink(ViewBox* other) { linkAxis(kAxisX, other); }

void ViewBox::setYLink(ViewBox* other) { linkAxis(kAxisY, other); }

void ViewBox::linkAxis(int axis, ViewBox* other)
{
    // Linking a view to itself counts as removing the link.
    if (other == this)
        other = nullptr;
    // This also ends the mutual recursion: the partner's call back finds the link already set.
    if (links_[axis] == other)
        return;
    QObject::disconnect(linkConnections_[axis]);
    ViewBox* previous = links_[axis];
    // Stored before the old partner is released, so that the partner's own release finds no link
    // back to it and stops.
    links_[axis] = other;
    if (previous && previous->links_[axis] == this)
        previous->linkAxis(axis, nullptr);
    if (!other)
        return;
    linkConnections_[axis] = axis == kAxisX
        ? connect(other, &ViewBox::sigXRangeChanged, this,
                  [this, other](double lo, double hi) { followLinked(kAxisX, lo, hi, other->manualChange_); })
        : connect(other, &ViewBox::sigYRangeChanged, this,
                  [this, other](double lo, double hi) { followLinked(kAxisY, lo, hi, other->manualChange_); });
    other->linkAxis(axis, this);
    const ViewRange shown = other->viewRange();
    const QCPRange& r = axis == kAxisX ? shown.x : shown.y;
    // Taking over the range on linking is not a manual change, so automatic fitting stays on if it
    // was on.
    followLinked(axis, r.lower, r.upper, false);
}

void ViewBox::followLinked(int axis, double lower, double upper, bool manual)
{
    // When this view pans, its partner follows and emits in turn; linking_ is still true then, and
    // the echo ends here.
    if (linking_)
        return; // our own change coming back
    startFromVisible();
    const QCPRange r(lower, upper);
    // A pan or zoom of the other view is a manual change here too; its fit to
    // its data or to a new size is not, so this view keeps following its data
    // if it did.
    setTarget(axis == kAxisX ? std::optional(r) : std::nullopt, axis == kAxisY ? std::optional(r) : std::nullopt,
              manual);
}

QRectF ViewBox::boundingRect() const
{
    if (!plot_)
        return {};
    return QRectF(plot_->axisRect()->rect());
}

// View box pixels count from the axis rect's top left corner: with that corner at (50, 10), the
// point (0, 0) is widget pixel (50, 10). The scene functions take widget pixels directly.
QPointF ViewBox::mapToView(QPointF p) const { return mapSceneToView(p + boundingRect().topLeft()); }

QPointF ViewBox::mapFromView(QPointF v) const { return mapViewToScene(v) - boundingRect().topLeft(); }

QPointF ViewBox::mapSceneToView(QPointF p) const
{
    if (!plot_)
        return {};
    return {plot_->xAxis->pixelToCoord(p.x()), plot_->yAxis->pixelToCoord(p.y())};
}

QPointF ViewBox::mapViewToScene(QPointF v) const
{
    if (!plot_)
        return {};
    return {plot_->xAxis->coordToPixel(v.x()), plot_->yAxis->coordToPixel(v.y())};
}

QRectF ViewBox::mapRectToView(const QRectF& r) const
{
    // Pixel y grows downwards and plot y usually upwards, so the mapped corners are sorted again
    // to keep width and height from being negative.
    const QPointF a = mapToView(r.topLeft());
    const QPointF b = mapToView(r.bottomRight());
    return QRectF(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                  QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
}

void ViewBox::showZoomRect(QPointF corner1, QPointF corner2)
{
    if (!plot_)
        return;
    if (!zoomRect_) {
        zoomRect_ = new QCPItemRect(plot_);
        zoomRect_->setLayer(QStringLiteral("overlay"));
        zoomRect_->setPen(QPen(QColor(255, 255, 100), 1));
        zoomRect_->setBrush(QColor(255, 255, 0, 100));
        zoomRect_->setSelectable(false);
    }
    const QRectF r = mapRectToView(QRectF(corner1, corner2));
    // After the mapping bottom() is the larger plot y, which is the upper edge on an axis that
    // grows upwards.
    zoomRect_->topLeft->setCoords(r.left(), r.bottom());
    zoomRect_->bottomRight->setCoords(r.right(), r.top());
    zoomRect_->setVisible(true);
    plot_->replot(QCustomPlot::rpQueuedReplot);
}

void ViewBox::hideZoomRect()
{
    if (!zoomRect_)
        return;
    zoomRect_->setVisible(false);
    if (plot_)
        plot_->replot(QCustomPlot::rpQueuedReplot);
}

bool ViewBox::zoomRectVisible() const { return zoomRect_ && zoomRect_->visible(); }

void ViewBox::mouseDragEvent(MouseDragEvent& ev, std::optional<int> axis)
{
    ev.accept();
    bool maskX = mouseX_;
    bool maskY = mouseY_;
    // A drag on one axis switches the other off. It also pans where the same drag inside the plot
    // would draw a zoom rectangle.
    if (axis) {
        if (*axis == BottomAxis)
            maskY = false;
        else
            maskX = false;
    }
    switch (ev.button) {
    case Qt::LeftButton:
        if (mode_ == RectMode && !axis)
            zoomRectStep(ev);
        else
            pan(ev, maskX, maskY);
        break;
    case Qt::MiddleButton:
        if ((mode_ == RectMode || mode_ == MyMode) && !axis)
            zoomRectStep(ev);
        else
            pan(ev, maskX, maskY);
        break;
    case Qt::RightButton:
        scaleStep(ev, maskX, maskY);
        break;
    default:
        break;
    }
}

void ViewBox::mouseClickEvent(MouseClickEvent& ev)
{
    // The plot's own menus are off: no click does anything here.
    ev.ignore();
}

void ViewBox::pan(const MouseDragEvent& ev, bool maskX, bool maskY)
{
    // Last minus current, so that the content follows the pointer: on a 500 pixel axis showing 0
    // to 100, a drag of 10 pixels to the right gives -2 and shows -2 to 98.
    const QPointF d = ev.lastPos - ev.pos;
    // Subtracting two mapped points leaves a pure distance, in which the axis origin and the
    // rect's offset cancel. A masked direction maps to 0.
    const QPointF moved = mapToView(QPointF(d.x() * maskX, d.y() * maskY)) - mapToView(QPointF(0, 0));
    const std::optional<double> tx = maskX ? std::optional<double>(moved.x()) : std::nullopt;
    const std::optional<double> ty = maskY ? std::optional<double>(moved.y()) : std::nullopt;
    if (tx || ty)
        translateBy(tx, ty);
    emit sigRangeChangedManually(mouseX_, mouseY_);
}

void ViewBox::zoomRectStep(const MouseDragEvent& ev)
{
    if (!ev.finish) {
        showZoomRect(ev.buttonDownPos, ev.pos);
        return;
    }
    hideZoomRect();
    const QRectF r = mapRectToView(QRectF(ev.buttonDownPos, ev.pos));
    // A rectangle without width or height shows nothing: keep the view.
    if (!(r.width() > 0.0) || !(r.height() > 0.0))
        return;
    setRange(r);
    emit sigRangeChangedManually(mouseX_, mouseY_);
    // A new zoom discards the entries after the current one: at position 1 of four, entries 0 and
    // 1 stay and the new one becomes entry 2.
    ++historyPos_;
    history_.resize(static_cast<std::size_t>(historyPos_));
    history_.push_back(r);
}

void ViewBox::scaleStep(const MouseDragEvent& ev, bool maskX, bool maskY)
{
    // Sideways movement has no effect under a locked ratio, since scaleBy takes its factor from y.
    if (aspect_)
        maskX = false;
    const QPointF s = ev.screenPos - ev.lastScreenPos;
    // Dragging right or up zooms in: 10 pixels to the right give 1.02 to the power -10, about 0.82
    // of the span. A masked direction has base 1 and so factor 1.
    const double sx = -s.x();
    const double sy = s.y();
    std::optional<double> fx;
    std::optional<double> fy;
    if (mouseX_)
        fx = std::pow(1.0 + 0.02 * maskX, sx);
    if (mouseY_)
        fy = std::pow(1.0 + 0.02 * maskY, sy);
    scaleBy(fx, fy, mapToView(ev.buttonDownPos));
    emit sigRangeChangedManually(mouseX_, mouseY_);
}

void ViewBox::wheelEvent(QWheelEvent* ev, std::optional<int> axis)
{
    bool affectX = mouseX_;
    bool affectY = mouseY_;
    if (axis) {
        affectX = affectX && *axis == BottomAxis;
        affectY = affectY && *axis == LeftAxis;
    }
    const double delta = ev->angleDelta().y();
    // The exponent is linear in the wheel's delta, so equal steps forwards and back cancel out,
    // and a delta of 0 gives factor 1.
    const double s = std::pow(kScalePerPixel, delta * kWheelScaleFactor);
    // The event's position is in widget pixels, hence the scene mapping and not mapToView as in
    // the drags.
    const QPointF centre = mapSceneToView(ev->position());
    scaleBy(affectX ? std::optional<double>(s) : std::nullopt, affectY ? std::optional<double>(s) : std::nullopt,
            centre);
    ev->accept();
    emit sigRangeChangedManually(affectX, affectY);
}

bool ViewBox::keyPressEvent(QKeyEvent* ev)
{
    const QString text = ev->text();
    int position = historyPos_;
    if (text == QLatin1String("-"))
        --position;
    else if (text == QLatin1String("+") || text == QLatin1String("="))
        ++position;
    else if (ev->key() == Qt::Key_Backspace)
        position = static_cast<int>(history_.size()) - 1;
    else
        return false;
    ev->accept();
    // Has to come before the clamp, whose upper bound would be -1 for an empty history. The key
    // still counts as handled.
    if (history_.empty())
        return true;
    position = std::clamp(position, 0, static_cast<int>(history_.size()) - 1);
    // At either end the clamped position equals the current one, and the view is left alone.
    if (position != historyPos_)
        showHistoryEntry(position);
    return true;
}

void ViewBox::showHistoryEntry(int position)
{
    historyPos_ = position;
    // Goes through setRange and not zoomRectStep, so stepping through the history adds nothing to
    // it.
    setRange(history_[static_cast<std::size_t>(position)]);
    emit sigRangeChangedManually(mouseX_, mouseY_);
}

void ViewBox::attach(PlotWidget* plot)
{
    plot_ = plot;
    applyTarget();
}

// With a locked ratio the shown range depends on the axis rect's pixel size, so a new size needs
// the target applied again.
void ViewBox::updateViewRange() { applyTarget(); }

void ViewBox::startFromVisible()
{
    if (!plot_)
        return;
    targetX_ = plot_->xAxis->range();
    targetY_ = plot_->yAxis->range();
}

void ViewBox::applyTarget()
{
    if (!plot_)
        return;
    QCPRange x = targetX_;
    QCPRange y = targetY_;
    const QRect area = plot_->axisRect()->rect();
    // The ratio is pixels per y unit over pixels per x unit, and one axis is widened, never
    // narrowed, so the wanted range stays in view. In a 400 by 200 area with both spans 10 and
    // ratio 1, x has 40 pixels per unit and y 20, so x is widened to 20. The targets themselves
    // stay unchanged.
    if (aspect_ && area.width() > 0 && area.height() > 0) {
        const double pxPerX = area.width() / x.size();
        const double pxPerY = area.height() / y.size();
        if (pxPerY > *aspect_ * pxPerX) {
            const double size = area.height() / (*aspect_ * pxPerX);
            y = QCPRange(y.center() - size / 2, y.center() + size / 2);
        } else {
            const double size = area.width() * *aspect_ / pxPerY;
            x = QCPRange(x.center() - size / 2, x.center() + size / 2);
        }
    }
    if (!usable(x) || !usable(y))
        return;
    // Compared before the axes are set, as afterwards the old ranges are gone.
    const bool changedX = x != plot_->xAxis->range();
    const bool changedY = y != plot_->yAxis->range();
    plot_->xAxis->setRange(x);
    plot_->yAxis->setRange(y);
    plot_->replot(QCustomPlot::rpQueuedReplot);
    // An unchanged range emits nothing, which also lets linked views settle.
    if (!changedX && !changedY)
        return;
    linking_ = true;
    if (changedX)
        emit sigXRangeChanged(x.lower, x.upper);
    if (changedY)
        emit sigYRangeChanged(y.lower, y.upper);
    linking_ = false;
    emit sigRangeChanged(this);
}

} // namespace plumex
