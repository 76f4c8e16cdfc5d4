// The editable profile plot as a user meets it, offscreen: the pointer's
// read-out, the context menu and its modes, the selection rectangle, the
// drag of points and the edit operations with their undo. Every input is a
// real mouse or key event at pixels from the plot's own mapping.
#include "files/msg_box.hpp"
#include "plots/my_plot_widget.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>
#include <limits>

namespace plumex::test {
namespace {

// One message box as the code under test asked for it. The texts are owned copies, because the
// handler receives string views that need not outlive the call.
struct Box {
    std::string title;
    std::string text;
    int style;
};

// Holds one visible plot with its three curves and answers message boxes without a user. The
// helpers send events and convert data positions to pixels, and the tests then read the view box's
// public state and the curves.
class ProfileEditor : public ::testing::Test {
protected:
    ProfileEditor()
    {
        // Set before the plot exists, so no edit can open a real box and block the run. Each
        // request is recorded in `boxes` and answered with "ok".
        setMsgBoxHandler([this](std::string_view title, std::string_view text, int style) -> MsgBoxAnswer {
            boxes.push_back({std::string(title), std::string(text), style});
            return std::string("ok");
        });
        parent.resize(800, 600);
        plot = new MyPlotWidget(&parent);
        plot->getViewBox()->setMouseMode(ViewBox::MyMode);
        // The order of these three calls matters, since the editor finds its curves by position:
        // the profile, then the synchro markers, then the selection markers.
        profile = plot->plotItem().plot({}, {}, {.name = "Root", .symbol = Symbol::Circle, .symbolSize = 6});
        synchro = plot->plotItem().plot({}, {}, {.pen = std::nullopt, .symbol = Symbol::Circle, .symbolSize = 9});
        selected = plot->plotItem().plot({}, {}, {.pen = std::nullopt, .symbol = Symbol::Circle, .symbolSize = 9});
        sizeDataArea(*plot, 500, 400);
        parent.show();
        box = plot->getViewBox();
    }
    // The handler captures `this` and is kept outside the fixture, so it has to be taken away
    // before the object it points to is gone.
    ~ProfileEditor() override { setMsgBoxHandler({}); }

    // Points (i, f(i)) for i = 0 .. n-1, shown over a fixed range.
    void setPoints(std::vector<double> x, std::vector<double> y)
    {
        // Only the curve and the view change; box->selectedPts is left as it was. A test that puts
        // on new points must clear the selection itself, or rely on it being left over.
        profile->setData(x, y);
        box->setRange(QRectF(QPointF(-1.5, -2.5), QPointF(11.5, 3.5)), 0.0);
    }
    void setRow(int n)
    {
        std::vector<double> x, y;
        for (int i = 0; i < n; ++i) {
            x.push_back(i);
            y.push_back(0.0);
        }
        setPoints(x, y);
    }
    // Uses the range in force at the moment of the call, so a position must be computed after any
    // change of the view, not stored across it.
    QPointF at(double x, double y) const { return pixelOf(*plot, x, y); }

    // Right-clicks at `pos` and picks the action with that text from the
    // menu that opens; "" only looks and closes the menu. The actions'
    // texts, empty for a separator, or nothing when no menu opened.
    std::optional<QStringList> menu(const QString& choice, QPointF pos = {})
    {
        // A null point stands for "anywhere free": (5, 3) lies inside the view but well above a
        // row at Y = 0. Pixel (0, 0) therefore cannot be asked for.
        if (pos.isNull())
            pos = at(5, 3);
        return chooseFromMenu(*plot, pos, choice);
    }

    // "Select / unselect", then a right-button rectangle between two data
    // corners.
    void select(QPointF from, QPointF to)
    {
        // A failed ASSERT leaves only this helper, not the calling test, which is why callers
        // check selectedPts themselves where it matters.
        ASSERT_TRUE(menu("Select / unselect"));
        Mouse(*plot).drag(Qt::RightButton, at(from.x(), from.y()), at(to.x(), to.y()));
    }
    // Selects points i .. j of a row.
    void selectRun(int i, int j) { select({i - 0.3, -0.5}, {j + 0.3, 0.5}); }

    // Returns a copy, so a test can hold the values while later edits change the curve.
    std::vector<double> xs() const { return profile->xData(); }

    QApplication& app = plotApp();
    QWidget parent;
    // The plot is a child of `parent`, which deletes it; these pointers own nothing.
    MyPlotWidget* plot = nullptr;
    MyViewBox* box = nullptr;
    Curve* profile = nullptr;
    Curve* synchro = nullptr;
    Curve* selected = nullptr;
    std::vector<Box> boxes;
};

using Sel = std::vector<int>;

TEST_F(ProfileEditor, ReadoutDecimalsFollowTheRightEdgeOfTheView)
{
    setRow(3);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(plot, &enter);
    struct Case {
        double rightEdge;
        QString x, y;
    };
    // The limit is a right edge of 2: below it four decimals are shown, from exactly 2 on two. The
    // blank ending the short texts matters, as "X = 0.25" would also be found in "X = 0.2500".
    const Case cases[] = {
        {1.1, "X = 0.2500", "Y = -0.0300"}, {2.0, "X = 0.25 ", "Y = -0.03 "}, {1.99, "X = 0.2500", "Y = -0.0300"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rightEdge);
        box->setRange(QRectF(QPointF(-0.2, -0.3), QPointF(c.rightEdge, 0.3)), 0.0);
        ASSERT_DOUBLE_EQ(plot->xAxis->range().upper, c.rightEdge) << "not aspect locked here";
        Mouse(*plot).move(at(0.25, -0.03));
        const QString text = plot->coordinateLabel()->text();
        EXPECT_TRUE(text.contains(c.x)) << text.toStdString();
        EXPECT_TRUE(text.contains(c.y)) << text.toStdString();
        EXPECT_LT(text.indexOf("X ="), text.indexOf("<br>"));
        EXPECT_TRUE(text.startsWith("<p style='color:DarkMagenta'>"));
        EXPECT_NEAR(plot->vLine->pos(), 0.25, 1e-9);
        EXPECT_NEAR(plot->hLine->pos(), -0.03, 1e-9);
    }
    EXPECT_TRUE(plot->vLine->visible());
    // Leaving must hide the crosshair and the read-out together and report it exactly once.
    QEvent leave(QEvent::Leave);
    int left = 0;
    QObject::connect(plot, &MyPlotWidget::sigMouseLeaved, plot, [&left] { ++left; });
    QApplication::sendEvent(plot, &leave);
    EXPECT_FALSE(plot->vLine->visible());
    EXPECT_FALSE(plot->coordinateLabel()->isVisible());
    EXPECT_EQ(left, 1);
}

TEST_F(ProfileEditor, MenuHasThirteenActionsInThreeSeparatedGroups)
{
    setRow(5);
    const std::optional<QStringList> texts = menu("");
    ASSERT_TRUE(texts);
    // Sixteen entries: thirteen actions and an empty text for each of the three separators. The
    // other tests choose actions by these same texts, so a renamed action has to be changed there
    // as well.
    const QStringList expected{"Select / unselect",
                               "Unselect all",
                               "",
                               "Drag selection",
                               "Insert between selection (linear)",
                               "Insert between selection (spline)",
                               "Simplify selection",
                               "Delete selection",
                               "Undo last modification",
                               "",
                               "Reverse cutting direction",
                               "Change start point",
                               "Close / open profile",
                               "",
                               "Export as png",
                               "Export as dat, dxf, etc."};
    EXPECT_EQ(*texts, expected);
}

TEST_F(ProfileEditor, NoMenuWhileARectangleOrADragIsPending)
{
    setRow(10);
    for (const char* mode : {"Select / unselect", "Drag selection"}) {
        SCOPED_TRACE(mode);
        // Dragging needs something selected. This runs in the second pass only, as the first must
        // end with an empty selection.
        if (std::string(mode) == "Drag selection")
            selectRun(2, 3);
        ASSERT_TRUE(menu(mode));
        EXPECT_FALSE(menu("")) << "a right click opened the menu";
        // Leaving the plot gives the mode up: the next right drag zooms, and
        // the menu comes back.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(plot, &leave);
        EXPECT_FALSE(box->isSelecting || box->isDragging);
        const double span = plot->yAxis->range().size();
        // The right button serves the pending modes and the zoom alike. A changed Y span shows
        // that this drag was taken as a zoom, so the mode really ended.
        Mouse(*plot).drag(Qt::RightButton, at(5, 0), at(5, 1));
        EXPECT_NE(plot->yAxis->range().size(), span) << "the right drag scales the view";
        EXPECT_TRUE(box->selectedPts.empty() || std::string(mode) == "Drag selection");
        // The zoom has altered the view; this restores the fixed range before the menu is tried
        // again.
        setRow(10);
        EXPECT_TRUE(menu(""));
    }
}

TEST_F(ProfileEditor, ARectangleTogglesThePointsInsideItDrawnEitherWay)
{
    QSignalSpy changed(box, &MyViewBox::sigDataChanged);
    for (bool backwards : {false, true}) {
        SCOPED_TRACE(backwards);
        setRow(10);
        // The second pass starts with 0, 1 and 6 still selected. As a rectangle toggles, selecting
        // them again would switch them off.
        if (!box->selectedPts.empty())
            ASSERT_TRUE(menu("Unselect all"));
        selectRun(0, 1);
        selectRun(6, 6);
        ASSERT_EQ(box->selectedPts, (Sel{0, 1, 6}));
        // Points 1 .. 5: two selected, three not.
        const QPointF a(0.7, -0.5), b(5.3, 0.5);
        if (backwards)
            select(b, a);
        else
            select(a, b);
        // Point 1 was selected and drops out, 2 to 5 come in, and 0 and 6 lie outside and stay.
        // The indices remain sorted whatever the order of selection.
        EXPECT_EQ(box->selectedPts, (Sel{0, 2, 3, 4, 5, 6}));
        EXPECT_FALSE(box->isSelecting) << "one rectangle ends the mode";
        EXPECT_EQ(selected->xData(), (std::vector<double>{0, 2, 3, 4, 5, 6}));
        // The same rectangle again gives the selection back.
        select(a, b);
        EXPECT_EQ(box->selectedPts, (Sel{0, 1, 6}));
    }
    // An empty rectangle changes nothing and still ends the mode.
    select({7.2, 1}, {7.8, 2});
    EXPECT_EQ(box->selectedPts, (Sel{0, 1, 6}));
    EXPECT_FALSE(box->isSelecting);
    EXPECT_EQ(changed.count(), 0) << "selecting never changes the data";
    ASSERT_TRUE(menu("Unselect all"));
    EXPECT_TRUE(box->selectedPts.empty());
    EXPECT_TRUE(selected->xData().empty());
}

TEST_F(ProfileEditor, OnAClosedProfileTheFirstAndLastPointToggleTogether)
{
    // First and last point share the position (0, 0), so one rectangle encloses both. Were only
    // one selected, dragging it would tear the outline open.
    setPoints({0, 4, 8, 4, 0}, {0, 2, 0, -2, 0});
    select({-0.5, -0.5}, {0.5, 0.5});
    EXPECT_EQ(box->selectedPts, (Sel{0, 4}));
}

TEST_F(ProfileEditor, DraggingMovesTheSelectedPointsAndReportsDistanceAndAngle)
{
    setRow(10);
    selectRun(3, 4);
    QSignalSpy changed(box, &MyViewBox::sigDataChanged);
    ASSERT_TRUE(menu("Drag selection"));
    ASSERT_TRUE(box->isDragging);
    // Before the drag moves, the read-out shows the (empty) previous drag.
    Mouse(*plot).move(at(2, 2));
    EXPECT_TRUE(plot->coordinateLabel()->text().contains("dist = 0.00 <br> angle = 0.0"));
    const double crossX = plot->vLine->pos();

    Mouse mouse(*plot);
    // The last argument keeps the button down after four steps, so the state during the drag can
    // be read before release() ends it.
    mouse.drag(Qt::RightButton, at(3, 0), at(2, 1), 4, true);
    // The angle is that of the slope, not of the direction: dx = -1 and dy = 1 give atan(-1) = -45
    // degrees, not 135. It therefore lies between -90 and 90, the two ends being the vertical
    // drags tested below.
    EXPECT_DOUBLE_EQ(box->dragAngle, -45.0);
    EXPECT_NEAR(box->dragDist, std::sqrt(2.0), 1e-9);
    mouse.move(at(2, 1)); // the label shows the drag as it stood
    EXPECT_TRUE(plot->coordinateLabel()->text().contains("dist = 1.41 <br> angle = -45.0"))
        << plot->coordinateLabel()->text().toStdString();
    EXPECT_EQ(plot->vLine->pos(), crossX) << "the crosshair stays during a drag";
    EXPECT_EQ(changed.count(), 0);
    mouse.release(at(2, 1));
    // The signal comes once, on release, however many steps the drag took.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(box->isDragging);
    const std::vector<double> x = xs(), y = profile->yData();
    EXPECT_NEAR(x[3], 2.0, 1e-9);
    EXPECT_NEAR(y[3], 1.0, 1e-9);
    EXPECT_NEAR(x[4], 3.0, 1e-9);
    EXPECT_EQ(x[5], 5.0);
    EXPECT_EQ(y[5], 0.0);
    EXPECT_NEAR(selected->xData()[0], 2.0, 1e-9) << "the markers follow at the end";

    // Straight up and straight down.
    for (auto [dy, angle] : {std::pair{1.0, 90.0}, std::pair{-1.0, -90.0}}) {
        ASSERT_TRUE(menu("Drag selection"));
        // Starts at (5, 0), where no selected point lies: only the offset between start and end
        // counts, not what is under the pointer. The mode ends with each drag, hence the menu call
        // in every pass.
        mouse.drag(Qt::RightButton, at(5, 0), at(5, dy));
        EXPECT_EQ(box->dragAngle, angle);
    }
}

TEST_F(ProfileEditor, OtherDragsKeepTheDragModeAndAnEmptyDragMovesNothing)
{
    setRow(10);
    selectRun(3, 3);
    QSignalSpy changed(box, &MyViewBox::sigDataChanged);
    ASSERT_TRUE(menu("Drag selection"));
    // A left drag pans the view and leaves the mode as it was.
    const double lower = plot->xAxis->range().lower;
    Mouse(*plot).drag(Qt::LeftButton, at(5, 0), at(6, 0));
    // Dragging one unit to the right shifts the range one unit to the left.
    EXPECT_NEAR(plot->xAxis->range().lower, lower - 1.0, 1e-9);
    EXPECT_TRUE(box->isDragging);
    EXPECT_EQ(xs()[3], 3.0);
    // A right drag whose release follows its first step moves nothing, and
    // still reports once.
    Mouse(*plot).drag(Qt::RightButton, at(3, 0), at(4, 1), 1);
    EXPECT_EQ(xs()[3], 3.0);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(box->isDragging);
}

TEST_F(ProfileEditor, PressesAreReportedAndMovesOffThePlotAreNot)
{
    setRow(4);
    int presses = 0;
    QObject::connect(plot, &MyPlotWidget::sigMouseClicked, plot, [&presses] { ++presses; });
    // The middle button counts too, and a click is reported once, for its press and not again for
    // its release.
    Mouse(*plot).click(Qt::MiddleButton, at(1, 1));
    EXPECT_EQ(presses, 1);
    Mouse(*plot).move(at(1, 1));
    const QString text = plot->coordinateLabel()->text();
    // A parent wider than the plot: a move beside it changes nothing.
    Mouse(*plot).move(QPointF(plot->width() + 20, 10));
    EXPECT_EQ(plot->coordinateLabel()->text(), text);
}

TEST_F(ProfileEditor, ExportAsPngWritesThePlotImage)
{
    setRow(4);
    QTemporaryDir dir;
    const QString path = dir.filePath("root.png");
    // Takes the place of the file dialog, which would wait for a user.
    plot->imagePathDialog = [path](QWidget*) { return path; };
    ASSERT_TRUE(menu("Export as png"));
    EXPECT_EQ(QImage(path).size(), plot->size());
    plot->imagePathDialog = [](QWidget*) { return QString(); };
    ASSERT_TRUE(menu("Export as png")); // cancelled: nothing
}

TEST_F(ProfileEditor, LinearInsertionAddsMidpointsAndGrowsTheSelection)
{
    setRow(10);
    selectRun(3, 5);
    QSignalSpy changed(box, &MyViewBox::sigDataChanged);
    ASSERT_TRUE(menu("Insert between selection (linear)"));
    ASSERT_EQ(xs().size(), 12u);
    EXPECT_EQ(xs()[4], 3.5);
    EXPECT_EQ(xs()[6], 4.5);
    // Points 3, 4 and 5 gain 3.5 and 4.5 between them, so the five now take indices 3 to 7, and
    // the new points join the selection.
    EXPECT_EQ(box->selectedPts, (Sel{3, 4, 5, 6, 7}));
    EXPECT_EQ(selected->xData().size(), 5u);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ProfileEditor, SplineInsertionThroughTheSelectedPoints)
{
    struct Case {
        std::vector<double> y;
        std::vector<double> newY;
    };
    // Three points give the parabola t(2 - t), so 0.5 * 1.5 = 0.75. Four points lie on a single
    // cubic. With five, the curve over 0 .. 2 is t(2 - t)(2 - t), giving 1.125 at 0.5 and 0.375 at
    // 1.5, and the second half mirrors it.
    const Case cases[] = {
        {{0, 1, 0}, {0.75, 0.75}}, {{0, 1, 0, 1}, {1.0, 0.5, 0.0}}, {{0, 1, 0, 1, 0}, {1.125, 0.375, 0.375, 1.125}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.y.size());
        std::vector<double> x;
        for (std::size_t i = 0; i < c.y.size(); ++i)
            x.push_back(static_cast<double>(i));
        setPoints(x, c.y);
        // Indices left from the previous case would be toggled off by the rectangle that follows.
        box->selectedPts.clear();
        select({-0.5, -0.5}, {c.y.size() - 0.5, 1.5});
        ASSERT_EQ(box->selectedPts.size(), c.y.size());
        ASSERT_TRUE(menu("Insert between selection (spline)"));
        const std::vector<double> nx = xs(), ny = profile->yData();
        // n points have n - 1 gaps and each gets one new point: 2n - 1 in all, the new ones at the
        // odd indices.
        ASSERT_EQ(nx.size(), 2 * c.y.size() - 1);
        for (std::size_t k = 0; k < c.newY.size(); ++k) {
            EXPECT_NEAR(nx[2 * k + 1], k + 0.5, 1e-12);
            EXPECT_NEAR(ny[2 * k + 1], c.newY[k], 1e-12);
        }
    }
}

TEST_F(ProfileEditor, RefusedAndFailedInsertionsKeepTheSelection)
{
    setRow(10);
    selectRun(3, 3);
    selectRun(5, 5);
    QSignalSpy changed(box, &MyViewBox::sigDataChanged);
    // Point 4 is missing between 3 and 5, so the request is refused with a message before any
    // point or signal changes.
    ASSERT_TRUE(menu("Insert between selection (linear)"));
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Insertion error");
    EXPECT_EQ(boxes[0].text, "Selected points must be consecutive");
    EXPECT_EQ(boxes[0].style, 1);
    EXPECT_EQ(xs().size(), 10u);
    EXPECT_EQ(box->selectedPts, (Sel{3, 5}));
    EXPECT_EQ(changed.count(), 0);
    ASSERT_TRUE(box->savedPoints) << "the menu took its snapshot all the same";

    // A value that is no number cannot be fitted: nothing is inserted and
    // the selection stays.
    selectRun(4, 4);
    std::vector<double> y(10, 0.0);
    y[4] = std::numeric_limits<double>::quiet_NaN();
    profile->setData(xs(), y);
    ASSERT_EQ(box->selectedPts, (Sel{3, 4, 5}));
    ASSERT_TRUE(menu("Insert between selection (spline)"));
    EXPECT_EQ(boxes.back().text, "Unable to fit a spline to this selection");
    EXPECT_EQ(xs().size(), 10u);
    EXPECT_EQ(box->selectedPts, (Sel{3, 4, 5}));
    // Unlike the refusal above, a failed fit still sends the signal once, although the points are
    // the same.
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(ProfileEditor, ThinningKeepsEveryOtherSelectedPoint)
{
    struct Case {
        std::vector<std::pair<int, int>> runs;
        Sel left;
        std::size_t count;
    };
    // The first, third, fifth and so on of the selected points stay. From 10 .. 14 the points 11
    // and 13 go, leaving 10, 12 and 14 at indices 10 to 12. From 2, 5, 9, 12 the points 5 and 12
    // go, and 9 moves down to 8. The selection need not be consecutive.
    const Case cases[] = {{{{10, 14}}, {10, 11, 12}, 18}, {{{2, 2}, {5, 5}, {9, 9}, {12, 12}}, {2, 8}, 18}};
    for (const Case& c : cases) {
        std::vector<double> x, y;
        for (int i = 0; i < 20; ++i) {
            x.push_back(i * 0.5);
            y.push_back(0.0);
        }
        setPoints(x, y);
        box->selectedPts.clear();
        // The margin of 0.2 is less than the spacing of 0.5, so no neighbouring point gets in.
        for (auto [i, j] : c.runs)
            select({i * 0.5 - 0.2, -0.5}, {j * 0.5 + 0.2, 0.5});
        ASSERT_TRUE(menu("Simplify selection"));
        EXPECT_EQ(xs().size(), c.count);
        EXPECT_EQ(box->selectedPts, c.left);
    }
}

TEST_F(ProfileEditor, DeletionLeavesAtLeastTwoPointsAndUndoComesBackTwice)
{
    setRow(10);
    // Undo before any snapshot leaves the profile alone.
    QSignalSpy changed(box, &MyViewBox::sigDataChanged);
    ASSERT_TRUE(menu("Undo last modification"));
    EXPECT_EQ(xs().size(), 10u);
    EXPECT_EQ(changed.count(), 0);

    // Nine of ten points: deleting them would leave one, which is refused. Toggling point 8 off
    // leaves eight selected, and then two points remain.
    selectRun(0, 8);
    ASSERT_TRUE(menu("Delete selection"));
    EXPECT_EQ(boxes.back().title, "Delete error");
    EXPECT_EQ(boxes.back().text, "Can not delete entire profile");
    EXPECT_EQ(xs().size(), 10u);
    selectRun(8, 8);
    ASSERT_EQ(box->selectedPts.size(), 8u);
    ASSERT_TRUE(menu("Delete selection"));
    EXPECT_EQ(xs(), (std::vector<double>{8, 9}));
    EXPECT_TRUE(box->selectedPts.empty());
    EXPECT_TRUE(selected->xData().empty());

    // Close, then undo: the close took no snapshot, so the deletion goes too.
    ASSERT_TRUE(menu("Close / open profile"));
    // Closing appends a copy of the first point, 8, at the end.
    EXPECT_EQ(xs(), (std::vector<double>{8, 9, 8}));
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(menu("Undo last modification"));
        // Undoing does not use up the snapshot, so the second round gives the same ten points and
        // the same selection.
        EXPECT_EQ(xs().size(), 10u);
        EXPECT_EQ(box->selectedPts, (Sel{0, 1, 2, 3, 4, 5, 6, 7}));
        EXPECT_EQ(selected->xData().size(), 8u);
    }
    // One signal for the deletion, one for the close and two for the undos. The undo without a
    // snapshot and the refused deletion sent none.
    EXPECT_EQ(changed.count(), 4);
}

TEST_F(ProfileEditor, ASelectionLeftFromALongerProfileIsCutBack)
{
    setRow(10);
    selectRun(3, 8);
    // A shorter profile is put on the curve, as a newly loaded one is.
    setRow(5);
    ASSERT_TRUE(menu("Delete selection"));
    // Of the old selection 3 .. 8 only 3 and 4 exist in the five new points. Indices 5 to 8 must
    // be dropped before deleting, or they would reach past the end of the lists.
    EXPECT_EQ(xs(), (std::vector<double>{0, 1, 2}));
    EXPECT_TRUE(box->selectedPts.empty());
}

TEST_F(ProfileEditor, MenuRequestsForTheMainWindow)
{
    setRow(4);
    QSignalSpy start(plot, &MyPlotWidget::sigSelectStart);
    QSignalSpy reverse(plot, &MyPlotWidget::sigReverseOrder);
    QSignalSpy save(plot, &MyPlotWidget::sigSaveAsDAT);
    ASSERT_TRUE(menu("Change start point"));
    ASSERT_TRUE(menu("Reverse cutting direction"));
    ASSERT_TRUE(menu("Export as dat, dxf, etc."));
    EXPECT_EQ(start.count(), 1);
    EXPECT_EQ(reverse.count(), 1);
    EXPECT_EQ(save.count(), 1);
    // Choosing a start point only sets this flag and sends the signal; the menu still opened for
    // the two requests after it.
    EXPECT_TRUE(box->isStartSltg);
    EXPECT_EQ(xs().size(), 4u) << "the plot itself changes nothing";
}

} // namespace
} // namespace plumex::test
