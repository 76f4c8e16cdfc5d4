// Shared by the plot tests: the application object, a plot whose data area
// has an exact pixel size, and mouse input sent as the window system sends it.
#pragma once

#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "plots/plot_widget.hpp"
#include "plots/plots_window.hpp"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace plumex::test {

inline QApplication& plotApp()
{
    static int argc = 1;
    static char name[] = "test_plots";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    return app;
}

// Resizes the widget so that its data area is exactly width x height pixels.
inline void sizeDataArea(PlotWidget& plot, int width, int height)
{
    plot.resize(width + 200, height + 200);
    plot.layoutNow();
    const QRect area = plot.axisRect()->rect();
    plot.resize(plot.width() + width - area.width(), plot.height() + height - area.height());
    plot.layoutNow();
    plot.getViewBox()->updateViewRange();
}

// Widget pixel of a point in plot coordinates, from the plot's own mapping.
inline QPointF pixelOf(const PlotWidget& plot, double x, double y)
{
    return {plot.xAxis->coordToPixel(x), plot.yAxis->coordToPixel(y)};
}

// The window's seven plots and two name fields, children of `parent`, as
// the form gives them to the drawing (their items not made yet).
inline void makeWindowPlots(PlotsWindow& p, QWidget& parent)
{
    p.plotORoot = new MyPlotWidget(&parent);
    p.plotOTip = new MyPlotWidget(&parent);
    p.plotTRoot = new MyPlotWidgetLite(&parent);
    p.plotTTip = new MyPlotWidgetLite(&parent);
    p.plotBlocSideViewRoot = new MyPlotWidgetLite(&parent);
    p.plotBlocSideViewTip = new MyPlotWidgetLite(&parent);
    p.plotCutView = new MyPlotWidgetLite(&parent);
    p.rootProfileName = new QLineEdit(&parent);
    p.tipProfileName = new QLineEdit(&parent);
}

class Mouse {
public:
    explicit Mouse(QWidget& widget) : widget_(widget) {}

    void press(Qt::MouseButton button, QPointF pos)
    {
        held_ = button;
        send(QEvent::MouseButtonPress, button, held_, pos);
    }
    void move(QPointF pos) { send(QEvent::MouseMove, Qt::NoButton, held_, pos); }
    void release(QPointF pos)
    {
        const Qt::MouseButton button = held_;
        held_ = Qt::NoButton;
        send(QEvent::MouseButtonRelease, button, held_, pos);
    }
    void click(Qt::MouseButton button, QPointF pos)
    {
        press(button, pos);
        release(pos);
    }
    // Press, move in `steps` equal steps to `to`, and release there unless
    // `keepHeld`.
    void drag(Qt::MouseButton button, QPointF from, QPointF to, int steps = 5, bool keepHeld = false)
    {
        press(button, from);
        for (int i = 1; i <= steps; ++i)
            move(from + (to - from) * (double(i) / steps));
        if (!keepHeld)
            release(to);
    }
    void wheel(QPointF pos, int angleDelta)
    {
        QWheelEvent ev(pos, widget_.mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, angleDelta), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&widget_, &ev);
    }

private:
    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPointF pos)
    {
        const QPointF global = pos + QPointF(widget_.mapToGlobal(QPoint(0, 0)));
        QMouseEvent ev(type, pos, pos, global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(&widget_, &ev);
    }

    QWidget& widget_;
    Qt::MouseButton held_ = Qt::NoButton;
};

// Right-clicks `widget` at `pos` and picks the action with the text `choice`
// from the menu that opens, by a mouse click on it; any other text only
// looks and closes the menu with Escape. Gives the menu's action texts
// (empty for a separator), or nothing when no menu opened.
inline std::optional<QStringList> chooseFromMenu(QWidget& widget, QPointF pos, const QString& choice)
{
    auto seen = std::make_shared<std::optional<QStringList>>();
    QTimer::singleShot(0, [seen, choice] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QStringList texts;
        QAction* wanted = nullptr;
        for (QAction* a : menu->actions()) {
            texts << (a->isSeparator() ? QString() : a->text());
            if (!a->isSeparator() && a->text() == choice)
                wanted = a;
        }
        *seen = texts;
        if (wanted)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(wanted).center());
        else
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    Mouse(widget).click(Qt::RightButton, pos);
    QApplication::processEvents();
    return *seen;
}

} // namespace plumex::test
