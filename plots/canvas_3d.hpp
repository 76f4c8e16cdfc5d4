// The widget that shows a set of 3D axes: it paints them and turns, moves and
// zooms them with the mouse (left drag turns, middle drag moves, right drag
// zooms); wheel turns are handed on, one step per event.
#pragma once

#include "plots/axes_3d.hpp"

#include <QPoint>
#include <QWidget>

namespace plumex {

enum class WheelDirection { Up, Down };

class Canvas3D : public QWidget {
    Q_OBJECT

public:
    explicit Canvas3D(QWidget* parent = nullptr);

    Axes3D& axes() { return axes_; }
    const Axes3D& axes() const { return axes_; }

    // Paints the axes into the widget now (not on the next event loop pass).
    void drawNow();

signals:
    // Up: turned away from the user.
    void wheelTurned(plumex::WheelDirection direction);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Axes3D axes_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    QPoint last_;
};

} // namespace plumex
