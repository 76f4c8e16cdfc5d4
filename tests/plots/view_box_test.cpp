/*
 * Drives a plot widget with synthetic mouse, wheel, key and menu events and checks the axis
 * ranges, zoom rectangle, zoom history and menu count that result. The fixture starts its tests
 * from a fixed pixel size and range, so the expected values follow from pixel arithmetic.
 * Positions are mostly given in data units and turned into pixels under the range shown at that
 * moment, so a position taken before a range change means another data point after it. Drags that
 * are inspected midway keep the button held and are released separately.
 */
#include "tests/plots/plot_fixture.hpp"

#include <QContextMenuEvent>
#include <QKeyEvent>

#include <cmath>
#include <stdexcept>

namespace plumex::test {
namespace {

constexpr double kTol = 1e-9;

// A plot in MyMode whose 500 x 400 data area shows X 0..100 and Y 0..80.
class ViewBoxTest : public ::testing::Test {
protected:
    // Both axes come out at 5 pixels a unit (500 / 100 and 400 / 80), so a drag of 50 pixels is 10
    // units on either. The 0.0 adds no margin, which lets tests compare with 0..100 and 0..80
    // exactly. A failed size check keeps the test body from running, since the expected numbers
    // rest on it.
    void SetUp() override
    {
        plot.getViewBox()->setMouseMode(ViewBox::MyMode);
        sizeDataArea(plot, 500, 400);
        plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
        ASSERT_EQ(plot.axisRect()->width(), 500);
        ASSERT_EQ(plot.axisRect()->height(), 400);
    }
    // Returned by value, so a test can keep the range from before an event and compare it with the
    // one after.
    QCPRange x() const { return plot.xAxis->range(); }
    QCPRange y() const { return plot.yAxis->range(); }
    QPointF at(double vx, double vy) const { return pixelOf(plot, vx, vy); }
    void key(int code, const QString& text)
    {
        // sendEvent runs the handlers before it returns and takes no ownership, so the event can
        // live on the stack and the range can be read straight afterwards.
        QKeyEvent ev(QEvent::KeyPress, code, Qt::NoModifier, text);
        QApplication::sendEvent(&plot, &ev);
    }
    // A point on the bottom axis, under the data at X = vx.
    QPointF onBottomAxis(double vx) const { return {at(vx, 0).x(), plot.axisRect()->rect().bottom() + 10.0}; }
    QPointF onLeftAxis(double vy) const { return {plot.axisRect()->rect().left() - 10.0, at(0, vy).y()}; }

    // Must stay above plot: members are built in this order, and Qt needs its application object
    // before a widget is made. The mouse comes last because it is built on the plot.
    QApplication& app = plotApp();
    PlotWidget plot;
    Mouse mouse{plot};
};

TEST_F(ViewBoxTest, LeftDragPansWithThePointerDuringTheDrag)
{
    const QPointF from = at(50, 40);
    // Moving 50 pixels to the right brings 10 lower units into view, so X starts at 0 - 50 / 5 =
    // -10. The release at the same spot must not move the view again.
    mouse.drag(Qt::LeftButton, from, from + QPointF(50, 0), 5, /*keepHeld=*/true);
    EXPECT_NEAR(x().lower, -10.0, kTol);
    EXPECT_NEAR(x().upper, 90.0, kTol);
    EXPECT_NEAR(y().lower, 0.0, kTol);
    EXPECT_NEAR(y().upper, 80.0, kTol);
    mouse.release(from + QPointF(50, 0));
    EXPECT_NEAR(x().lower, -10.0, kTol);
}

TEST_F(ViewBoxTest, RightDragScalesAboutThePressPoint)
{
    // Ten pixels give about 0.820. Dragging up shrinks the Y span from 80 to about 65.6, dragging
    // right shrinks X, and the opposite moves enlarge by 1 / f.
    const double f = std::pow(1.02, -10);
    struct Case {
        QPointF move;
        double xFactor, yFactor;
    };
    for (const Case& c :
         {Case{{0, -10}, 1.0, f}, Case{{10, 0}, f, 1.0}, Case{{0, 10}, 1.0, 1 / f}, Case{{-10, 0}, 1 / f, 1.0}}) {
        plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
        const QPointF press = at(30, 20);
        mouse.drag(Qt::RightButton, press, press + c.move);
        SCOPED_TRACE(testing::Message() << "move " << c.move.x() << "," << c.move.y());
        EXPECT_NEAR(x().size(), 100 * c.xFactor, 1e-9);
        EXPECT_NEAR(y().size(), 80 * c.yFactor, 1e-9);
        // The data under the press point stays under it.
        EXPECT_NEAR(plot.xAxis->pixelToCoord(press.x()), 30.0, 1e-6);
        EXPECT_NEAR(plot.yAxis->pixelToCoord(press.y()), 20.0, 1e-6);
    }
}

TEST_F(ViewBoxTest, RightDragOnLockedAspectCountsOnlyVerticalMovement)
{
    plot.plotItem().setAspectLocked(true);
    // Read after the lock, in case locking itself adjusts a range. The upward drag below must then
    // shrink both spans by one factor, or the aspect would change.
    const QCPRange x0 = x(), y0 = y();
    mouse.drag(Qt::RightButton, at(50, 40), at(50, 40) + QPointF(40, 0));
    EXPECT_EQ(x(), x0);
    EXPECT_EQ(y(), y0);

    mouse.drag(Qt::RightButton, at(50, 40), at(50, 40) + QPointF(0, -10));
    const double f = std::pow(1.02, -10);
    EXPECT_NEAR(x().size(), x0.size() * f, 1e-9);
    EXPECT_NEAR(y().size(), y0.size() * f, 1e-9);
}

TEST_F(ViewBoxTest, OneWheelNotchZoomsAboutThePointer)
{
    struct Case {
        int delta;
        double factor;
    };
    // The exponent is the wheel delta divided by 8, with the sign turned: 120 gives -15. Zooming
    // in at X = 25 leaves a span of about 74.3, starting near 25 - 25 * 0.743 = 6.4.
    for (const Case& c : {Case{120, std::pow(1.02, -15)}, Case{-120, std::pow(1.02, 15)}}) {
        plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
        const QPointF pointer = at(25, 60);
        mouse.wheel(pointer, c.delta);
        EXPECT_NEAR(x().size(), 100 * c.factor, 1e-9);
        EXPECT_NEAR(y().size(), 80 * c.factor, 1e-9);
        EXPECT_NEAR(plot.xAxis->pixelToCoord(pointer.x()), 25.0, 1e-6);
        EXPECT_NEAR(plot.yAxis->pixelToCoord(pointer.y()), 60.0, 1e-6);
    }
    EXPECT_NEAR(std::pow(1.02, -15), 0.7430, 1e-4);
}

TEST_F(ViewBoxTest, WheelOverAnAxisZoomsThatAxisOnly)
{
    mouse.wheel(onBottomAxis(50), 120);
    EXPECT_NEAR(x().size(), 100 * std::pow(1.02, -15), 1e-9);
    EXPECT_NEAR(y().size(), 80.0, kTol);
}

TEST_F(ViewBoxTest, MiddleDragStartedOnTheBottomAxisPansXAndDrawsNoRectangle)
{
    const QPointF from = onBottomAxis(50);
    // The pointer ends 20 pixels above the bottom edge, inside the data area, yet the place of the
    // press decides: the 50 pixels sideways pan X by 10 units and the 30 upwards count for
    // nothing.
    mouse.drag(Qt::MiddleButton, from, from + QPointF(50, -30), 5, true);
    EXPECT_FALSE(plot.getViewBox()->zoomRectVisible());
    EXPECT_NEAR(x().lower, -10.0, kTol);
    EXPECT_NEAR(y().lower, 0.0, kTol);
    mouse.release(from + QPointF(50, -30));
    EXPECT_TRUE(plot.getViewBox()->zoomHistory().empty());
}

TEST_F(ViewBoxTest, LeftDragStartedOnTheLeftAxisPansYOnly)
{
    // The upward drag lowers the Y range, as the data follows the pointer; the 30 pixels sideways
    // are ignored.
    mouse.drag(Qt::LeftButton, onLeftAxis(40), onLeftAxis(40) + QPointF(30, -40));
    EXPECT_NEAR(x().lower, 0.0, kTol);
    EXPECT_NEAR(y().lower, -8.0, kTol); // 40 of 400 pixels of an 80 span
}

TEST_F(ViewBoxTest, MiddleDragShowsTheRectangleThenZoomsToItWithTheMargin)
{
    const QPointF to = at(60, 50);
    // While the button is held only the rectangle shows and the ranges stay. The drag runs from
    // bottom left to top right, so the rectangle's top left corner combines the start's X, 20,
    // with the end's Y, 50.
    mouse.drag(Qt::MiddleButton, at(20, 10), to, 5, true);
    EXPECT_TRUE(plot.getViewBox()->zoomRectVisible());
    EXPECT_EQ(x(), QCPRange(0, 100));
    EXPECT_EQ(y(), QCPRange(0, 80));
    const QCPItemRect* band = plot.getViewBox()->zoomRectItem();
    EXPECT_NEAR(band->topLeft->coords().x(), 20.0, 1e-6);
    EXPECT_NEAR(band->topLeft->coords().y(), 50.0, 1e-6);

    mouse.release(to);
    EXPECT_FALSE(plot.getViewBox()->zoomRectVisible());
    // The margin is a share of the rectangle's own span of 40 and is added at both ends.
    const double m = ViewBox::kRangeMargin;
    EXPECT_NEAR(x().lower, 20 - 40 * m, 1e-6);
    EXPECT_NEAR(x().upper, 60 + 40 * m, 1e-6);
    EXPECT_NEAR(y().lower, 10 - 40 * m, 1e-6);
    EXPECT_NEAR(y().upper, 50 + 40 * m, 1e-6);
}

TEST_F(ViewBoxTest, EachModeGivesTheLeftAndMiddleButtonsTheirJob)
{
    struct Case {
        int mode;
        Qt::MouseButton button;
        bool zooms;
    };
    for (const Case& c :
         {Case{ViewBox::RectMode, Qt::LeftButton, true}, Case{ViewBox::RectMode, Qt::MiddleButton, true},
          Case{ViewBox::PanMode, Qt::LeftButton, false}, Case{ViewBox::PanMode, Qt::MiddleButton, false},
          Case{ViewBox::MyMode, Qt::LeftButton, false}, Case{ViewBox::MyMode, Qt::MiddleButton, true}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " button " << c.button);
        plot.getViewBox()->setMouseMode(c.mode);
        plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
        // The corners are converted after the reset above, so the drag is 40 units each way in
        // every case. A zoom leaves that span plus two margins; a pan brings the data from 20 to
        // 60 and so starts X at -40.
        mouse.drag(c.button, at(20, 10), at(60, 50));
        if (c.zooms) {
            EXPECT_NEAR(x().size(), 40 * (1 + 2 * ViewBox::kRangeMargin), 1e-6);
        } else {
            EXPECT_NEAR(x().lower, -40.0, 1e-6); // the data followed the pointer
            EXPECT_NEAR(y().lower, -40.0, 1e-6);
        }
    }
}

TEST_F(ViewBoxTest, SideButtonDragChangesNothing)
{
    mouse.drag(Qt::BackButton, at(20, 10), at(60, 50));
    EXPECT_EQ(x(), QCPRange(0, 100));
    EXPECT_EQ(y(), QCPRange(0, 80));
}

TEST_F(ViewBoxTest, BadMouseModeFailsAndKeepsTheMode)
{
    // The failure line runs only if nothing was thrown. The mode from SetUp must survive each
    // rejected value.
    for (int bad : {0, 4, -1}) {
        try {
            plot.getViewBox()->setMouseMode(bad);
            ADD_FAILURE() << "mode " << bad << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Mode must be ViewBox.PanMode, ViewBox.RectMode or ViewBox.MyMode");
        }
        EXPECT_EQ(plot.getViewBox()->mouseMode(), ViewBox::MyMode);
    }
}

TEST_F(ViewBoxTest, ZoomHistoryKeysStepThroughTheRectangles)
{
    // Returns the ranges right after the zoom, margin included. The later comparisons are exact,
    // so a step through the history must restore them without adding the margin again.
    auto zoom = [&](double x0, double y0, double x1, double y1) {
        mouse.drag(Qt::MiddleButton, at(x0, y0), at(x1, y1));
        return std::pair{x(), y()};
    };
    const auto first = zoom(10, 10, 60, 50);
    zoom(20, 20, 40, 40);
    key(Qt::Key_Minus, "-");
    EXPECT_EQ(x(), first.first);
    EXPECT_EQ(y(), first.second);
    key(Qt::Key_Minus, "-"); // already at the first entry
    EXPECT_EQ(x(), first.first);

    // Zooming while on the first entry drops the second and takes its place, so the history holds
    // 2 entries, not 3, and Plus has nothing newer than this one to go to.
    const auto third = zoom(30, 20, 35, 30);
    ASSERT_EQ(plot.getViewBox()->zoomHistory().size(), 2u);
    key(Qt::Key_Plus, "+");
    EXPECT_EQ(x(), third.first);
    key(Qt::Key_Minus, "-");
    EXPECT_EQ(x(), first.first);
    // From the first entry, Backspace lands on the newest.
    key(Qt::Key_Backspace, "");
    EXPECT_EQ(x(), third.first);
}

TEST_F(ViewBoxTest, DegenerateZoomRectangleKeepsTheView)
{
    // Back to the press column: no width to show.
    mouse.press(Qt::MiddleButton, at(20, 10));
    // Passing through another column opens a real rectangle first; the release then leaves it 30
    // units high but from X 20 to 20.
    mouse.move(at(40, 40));
    mouse.release(at(20, 40));
    EXPECT_EQ(x(), QCPRange(0, 100));
    EXPECT_TRUE(plot.getViewBox()->zoomHistory().empty());
}

// Counts the menu requests that reach the widget.
class MenuCountingPlot : public PlotWidget {
public:
    int menus = 0;

protected:
    // The base handler is not called, so a request is counted here and goes no further.
    void contextMenuEvent(QContextMenuEvent*) override { ++menus; }
};

TEST(PlotMenuRequest, ComesWithARightClickAndNeverWithARightDrag)
{
    // The application must exist before the widget below; without the fixture the test has to see
    // to that itself.
    plotApp();
    MenuCountingPlot plot;
    sizeDataArea(plot, 500, 400);
    plot.getViewBox()->setMouseMode(ViewBox::MyMode);
    plot.getViewBox()->setRange(QRectF(QPointF(0, 0), QPointF(100, 80)), 0.0);
    Mouse mouse(plot);
    const QPointF p = pixelOf(plot, 50, 40);

    // The window system asks for the menu on the press: that request waits
    // for the release.
    mouse.press(Qt::RightButton, p);
    QContextMenuEvent onPress(QContextMenuEvent::Mouse, p.toPoint(), plot.mapToGlobal(p.toPoint()));
    QApplication::sendEvent(&plot, &onPress);
    EXPECT_EQ(plot.menus, 0);
    mouse.release(p);
    EXPECT_EQ(plot.menus, 1);

    // The request already answered must not come back with this drag, which still scales Y to
    // about 65.6.
    mouse.drag(Qt::RightButton, p, p + QPointF(0, -10));
    EXPECT_EQ(plot.menus, 1);
    EXPECT_NEAR(plot.yAxis->range().size(), 80 * std::pow(1.02, -10), 1e-9);

    // The menu key still opens it at once.
    QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, p.toPoint(), plot.mapToGlobal(p.toPoint()));
    QApplication::sendEvent(&plot, &fromKey);
    EXPECT_EQ(plot.menus, 2);
}

} // namespace
} // namespace plumex::test
