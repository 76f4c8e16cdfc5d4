/*
 * Paints the 3D axes into the widget and turns mouse events into changes of them. A press records
 * button and position, each move during a drag applies the step since the last event and asks for
 * a repaint, and the release ends the drag.
 */
#include "plots/canvas_3d.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace plumex {

namespace {

// A right drag of one pixel downwards widens every shown range by this
// factor (upwards narrows it).
constexpr double kZoomPerPixel = 1.01;

} // namespace

Canvas3D::Canvas3D(QWidget* parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // Qt no longer clears the background, so paintEvent must cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::ClickFocus);
}

void Canvas3D::drawNow() { repaint(); }

void Canvas3D::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    axes_.paint(painter, QRectF(rect()));
}

void Canvas3D::mousePressEvent(QMouseEvent* event)
{
    const Qt::MouseButton b = event->button();
    if (b != Qt::LeftButton && b != Qt::MiddleButton && b != Qt::RightButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A second button pressed during a drag takes it over; releasing the first then changes
    // nothing.
    dragButton_ = b;
    last_ = event->pos();
    event->accept();
}

void Canvas3D::mouseMoveEvent(QMouseEvent* event)
{
    if (dragButton_ == Qt::NoButton) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint step = event->pos() - last_;
    last_ = event->pos();
    // Zoom factors multiply: 10 pixels down give 1.01^10, about 1.105, and 10 back up cancel it.
    if (dragButton_ == Qt::LeftButton)
        axes_.rotateByDrag(step.x(), step.y(), size());
    else if (dragButton_ == Qt::MiddleButton)
        axes_.panByDrag(step.x(), step.y(), size());
    else
        axes_.zoomBy(std::pow(kZoomPerPixel, step.y()));
    update();
    event->accept();
}

void Canvas3D::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == dragButton_)
        dragButton_ = Qt::NoButton;
    event->accept();
}

void Canvas3D::wheelEvent(QWheelEvent* event)
{
    const QPoint delta = event->angleDelta();
    // A purely sideways turn counts too: a delta of (-120, 0) gives Down.
    const int turn = delta.y() != 0 ? delta.y() : delta.x();
    if (turn == 0) {
        event->ignore();
        return;
    }
    event->accept();
    emit wheelTurned(turn > 0 ? WheelDirection::Up : WheelDirection::Down);
}

} // namespace plumex
