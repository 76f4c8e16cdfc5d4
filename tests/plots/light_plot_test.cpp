/*
 * Sends enter, leave, mouse and menu events to a MyPlotWidgetLite and checks how its crosshair
 * lines, coordinate label, view range and PNG saving respond. Each test starts from a fresh plot
 * with one curve and a data area of known pixel size, and turns plot coordinates into the pixels
 * it points at. That mapping depends on the current range, so a test that sets the range does so
 * before it computes a pixel. The crosshair tests enter the plot before they move over it.
 */
#include "plots/my_plot_widget.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace plumex::test {
namespace {

class LightPlotTest : public ::testing::Test {
protected:
    LightPlotTest()
    {
        sizeDataArea(*plot, 500, 400);
        plot->plotItem().plot({0, 250}, {-10, 10});
    }

    // Shows exactly this X range (the aspect is not locked here).
    void showX(double lo, double hi)
    {
        // No padding, so the right edge is exactly `hi`: a margin of only 0.01 would turn the 1.99
        // of the read-out cases into 2.0 and change the decimals.
        plot->getViewBox()->setXRange(lo, hi, 0);
        plot->getViewBox()->setYRange(-10, 10, 0);
        plot->replot();
    }

    void enter()
    {
        QEvent ev(QEvent::Enter);
        QApplication::sendEvent(plot, &ev);
    }
    void leave()
    {
        QEvent ev(QEvent::Leave);
        QApplication::sendEvent(plot, &ev);
    }

    // Right-clicks the plot; `inMenu` runs while the menu is open and may
    // close it with keys.
    QStringList rightClickMenu(const std::function<void(QMenu&)>& inMenu)
    {
        QStringList texts;
        // Queued before the click, because the open menu holds up the click: the timer fires in
        // the menu's own event loop and fills `texts` before the click returns. `inMenu` therefore
        // has to leave the menu closed.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu)
                return;
            for (QAction* a : menu->actions())
                texts << a->text();
            // The last entry is no action but tells whether the menu has a style sheet of its own.
            texts << (menu->styleSheet().isEmpty() ? "plain look" : "styled");
            inMenu(*menu);
        });
        Mouse(*plot).click(Qt::RightButton, pixelOf(*plot, 100, 0));
        return texts;
    }

    // Members are initialised in this order: the application must exist before the first widget,
    // and the parent before the plot it owns and deletes.
    QApplication& app = plotApp();
    QWidget parent;
    MyPlotWidgetLite* plot = new MyPlotWidgetLite(&parent);
};

// The switch lies at a right edge of 2: 2.0 still gives two decimals, 1.99 gives four. X and Y
// share the count, so with an edge of 250 the point (120.456, -3.2) reads 120.46 and -3.20,
// although Y keeps its range of -10 to 10.
TEST_F(LightPlotTest, ReadOutDecimalsFollowTheRightEdgeOfTheRange)
{
    struct Case {
        double left, rightEdge;
        double x, y;
        const char* text;
    } cases[] = {
        {0, 250, 120.456, -3.2, "<p style='color:DarkMagenta'>X = 120.46 <br> Y = -3.20 </p>"},
        {-1, 1.5, 0.25, -0.03, "<p style='color:DarkMagenta'>X = 0.2500 <br> Y = -0.0300 </p>"},
        {-1, 2.0, 1.5, 0.5, "<p style='color:DarkMagenta'>X = 1.50 <br> Y = 0.50 </p>"},
        {-1, 1.99, 1.5, 0.5, "<p style='color:DarkMagenta'>X = 1.5000 <br> Y = 0.5000 </p>"},
    };
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightEdge);
        showX(c.left, c.rightEdge);
        Mouse(*plot).move(pixelOf(*plot, c.x, c.y));
        EXPECT_EQ(plot->coordinateLabel()->text(), c.text);
        // So tight a tolerance holds only while the fractional mouse position is kept; rounding to
        // whole pixels, about half an X unit each at a range of 250, would break it.
        EXPECT_NEAR(plot->vLine->pos(), c.x, 1e-9);
        EXPECT_NEAR(plot->hLine->pos(), c.y, 1e-9);
    }
}

TEST_F(LightPlotTest, EnterShowsLeaveHidesAndSignals)
{
    int left = 0, clicked = 0;
    // Adds one only for a true Leave event, so the count also checks which event the signal
    // carries.
    QObject::connect(plot, &MyPlotWidgetLite::sigMouseLeaved, [&](QEvent* ev) { left += ev->type() == QEvent::Leave; });
    QObject::connect(plot, &MyPlotWidgetLite::sigMouseClicked,
                     [&](QMouseEvent* ev) { clicked += ev->button() == Qt::MiddleButton; });
    enter();
    EXPECT_TRUE(plot->vLine->visible());
    EXPECT_TRUE(plot->hLine->visible());
    // isHidden rather than isVisible: the parent is not shown, so isVisible would be false even
    // for a label that was switched on.
    EXPECT_FALSE(plot->coordinateLabel()->isHidden());
    Mouse(*plot).move(pixelOf(*plot, 100, 2));
    const QString text = plot->coordinateLabel()->text();
    leave();
    EXPECT_FALSE(plot->vLine->visible());
    EXPECT_FALSE(plot->hLine->visible());
    EXPECT_TRUE(plot->coordinateLabel()->isHidden());
    EXPECT_EQ(left, 1);
    enter();
    EXPECT_EQ(plot->coordinateLabel()->text(), text); // the label keeps its last text
    // The press alone must raise the clicked signal; no release follows.
    Mouse(*plot).press(Qt::MiddleButton, pixelOf(*plot, 100, 2));
    EXPECT_EQ(clicked, 1);
}

TEST_F(LightPlotTest, NewCrosshairLinesAfterAClearAreTheOnesShownAndMoved)
{
    plot->plotItem().clear();
    plot->plotItem().plot({0, 250}, {-10, 10});
    plot->vLine = plot->plotItem().addInfiniteLine(90);
    plot->hLine = plot->plotItem().addInfiniteLine(0);
    // Hidden by hand, so that their showing below can only come from the enter event.
    plot->vLine->setVisible(false);
    plot->hLine->setVisible(false);
    showX(0, 250);
    enter();
    EXPECT_TRUE(plot->vLine->visible() && plot->hLine->visible());
    Mouse(*plot).move(pixelOf(*plot, 100, 5));
    EXPECT_NEAR(plot->vLine->pos(), 100, 1e-9);
    EXPECT_NEAR(plot->hLine->pos(), 5, 1e-9);
    EXPECT_EQ(plot->coordinateLabel()->text(), "<p style='color:DarkMagenta'>X = 100.00 <br> Y = 5.00 </p>");
}

TEST_F(LightPlotTest, DragOutsideThePlotMovesTheViewNotTheCrosshair)
{
    showX(0, 250);
    enter();
    Mouse mouse(*plot);
    const QPointF from = pixelOf(*plot, 200, 0);
    mouse.press(Qt::LeftButton, from);
    mouse.move(from + QPointF(-20, 0));
    const double lineAt = plot->vLine->pos();
    const QString text = plot->coordinateLabel()->text();
    // Taken after the first move, so that the comparison below covers only the move outside the
    // widget. Dragging left raises the lower limit.
    const double lower = plot->xAxis->range().lower;
    // Past the widget's left edge, button held.
    mouse.move(QPointF(-80, from.y()));
    EXPECT_GT(plot->xAxis->range().lower, lower);
    EXPECT_EQ(plot->vLine->pos(), lineAt);
    EXPECT_EQ(plot->coordinateLabel()->text(), text);
    mouse.release(QPointF(-80, from.y()));
}

TEST_F(LightPlotTest, SaveAsPngWritesTheChosenPathOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("view.png");
    int asked = 0;
    // Stands in for the file dialog, so the test runs unattended and can count how often a path is
    // asked for.
    plot->imagePathDialog = [&](QWidget* parent) {
        ++asked;
        EXPECT_EQ(parent, plot);
        return path;
    };
    const QStringList texts = rightClickMenu([](QMenu& menu) {
        // Down selects the menu's first action and Return triggers it, which also closes the menu.
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(texts, QStringList({"Save as png", "plain look"}));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"view.png"}));
    EXPECT_EQ(QImage(path).size(), plot->size());

    // A cancelled dialog writes nothing.
    QTemporaryDir empty;
    plot->imagePathDialog = [&](QWidget*) {
        ++asked;
        // A null path is how the dialog reports that it was cancelled.
        return QString();
    };
    rightClickMenu([](QMenu& menu) {
        QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
    });
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(QDir(empty.path()).entryList(QDir::Files).isEmpty());

    // A menu closed without a choice asks nothing.
    rightClickMenu([](QMenu& menu) { QTest::keyClick(&menu, Qt::Key_Escape); });
    EXPECT_EQ(asked, 2);
}

} // namespace
} // namespace plumex::test
