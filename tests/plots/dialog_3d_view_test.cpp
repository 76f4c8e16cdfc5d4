// The 3D preview dialog as a user meets it, offscreen: its form, and its
// navigation by real clicks on its buttons, wheel turns and drags on the
// canvas, read back from its fields and from the canvas's view.
#include "plots/dialog_3d_view.hpp"

#include "tests/plots/plot_fixture.hpp"
#include "tests/support/fake_fields.hpp"

#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>

namespace plumex::test {
namespace {

using Bounds = std::pair<double, double>;

// Gives each test a dialog of its own, already drawn once from the form and shown, so the tests
// start from the same angles and ranges and may leave them changed. Buttons and angle fields are
// found by object name, while the drawn view is read from the dialog's axes.
class Dialog3DViewTest : public ::testing::Test {
protected:
    Dialog3DViewTest()
    {
        dlg.fillAndDraw(w);
        dlg.show();
    }

    // The search goes through nested children too, and gives null when the name is missing or
    // belongs to another widget type. Names are needed because two buttons carry the text "Left".
    QPushButton* button(const char* name) { return dlg.findChild<QPushButton*>(name); }
    void press(const char* name, int times = 1)
    {
        QPushButton* b = button(name);
        // A failed ASSERT returns from press only, not from the test that called it, so the checks
        // after the call still run.
        ASSERT_NE(b, nullptr) << name;
        for (int i = 0; i < times; ++i)
            QTest::mouseClick(b, Qt::LeftButton);
    }
    // The field has no decimals and so holds whole degrees. Tests that need the exact angle of the
    // view read the axes instead.
    double shownElev() { return dlg.findChild<QDoubleSpinBox*>("sbElev")->value(); }
    double shownAzim() { return dlg.findChild<QDoubleSpinBox*>("sbAzim")->value(); }
    // The lower bound comes first even on the reversed x axis, whose direction is asked separately
    // through inverted, so span stays positive.
    Bounds b(Axes3D::Axis a) { return dlg.axes3d->bounds(a); }
    static double span(Bounds v) { return v.second - v.first; }
    static double centre(Bounds v) { return (v.first + v.second) / 2; }

    // Members are built in the order declared: the application must exist before the first widget,
    // and the form before the window that is built from it. Reordering these lines breaks that.
    QApplication& app = plotApp();
    FakeFields form;
    CoreWindow w{form};
    Dialog3DView dlg;
};

TEST_F(Dialog3DViewTest, TheFormHasEveryWidgetWithItsText)
{
    EXPECT_EQ(dlg.objectName(), "dialog3DView");
    EXPECT_EQ(dlg.windowTitle(), "3d view");
    EXPECT_EQ(dlg.minimumSize(), QSize(900, 650));
    // The arrow texts are compared through fromUtf8, so this source has to be compiled with UTF-8
    // string literals.
    const std::pair<const char*, const char*> texts[] = {
        {"pbHome", "Home"},     {"pbLeftView", "Left"}, {"pbRightView", "Right"}, {"pbFrontView", "Front"},
        {"pbTopView", "Top"},   {"pbRLeft", "\u25C0"},  {"pbRDown", "\u25BC"},    {"pbRUp", "\u25B2"},
        {"pbRRight", "\u25B6"}, {"pbUp", "Up"},         {"pbLeft", "Left"},       {"pbRight", "Right"},
        {"pbFront", "Front"},   {"pbBack", "Back"},     {"pbDown", "Dn"},         {"pbZoomMinus", "-"},
        {"pbZoomPlus", "+"},
    };
    for (const auto& [name, text] : texts) {
        QPushButton* b = button(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_EQ(b->text(), QString::fromUtf8(text)) << name;
    }
    EXPECT_EQ(button("pbRLeft")->font().pointSize(), 14);
    EXPECT_EQ(button("pbRUp")->font().pointSize(), 8);
    EXPECT_EQ(button("pbRUp")->geometry(), QRect(54, 18, 30, 30));
    for (const char* name : {"groupBox_4", "groupBox_2", "groupBox", "groupBox_3"})
        EXPECT_NE(dlg.findChild<QGroupBox*>(name), nullptr) << name;
    EXPECT_EQ(dlg.findChild<QGroupBox*>("groupBox_2")->title(), "Rotate");
    EXPECT_EQ(dlg.findChild<QLabel*>("label")->text(), QString::fromUtf8("Elevation (°)"));
    EXPECT_EQ(dlg.findChild<QLabel*>("label_2")->text(), QString::fromUtf8("Azimuth (°)"));

    auto* elev = dlg.findChild<QDoubleSpinBox*>("sbElev");
    auto* azim = dlg.findChild<QDoubleSpinBox*>("sbAzim");
    for (QDoubleSpinBox* sb : {elev, azim}) {
        EXPECT_TRUE(sb->isReadOnly());
        EXPECT_EQ(sb->buttonSymbols(), QAbstractSpinBox::NoButtons);
        EXPECT_EQ(sb->decimals(), 0);
    }
    EXPECT_EQ(elev->minimum(), -1000);
    // A spin box clamps a value to its range, so the maximum has to leave room for the steepest
    // elevation, 90.
    EXPECT_EQ(elev->maximum(), 100);
    EXPECT_EQ(azim->maximum(), 1000);

    auto* help = dlg.findChild<QToolButton*>("toolButton");
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->text(), "?");
    EXPECT_TRUE(help->toolTip().contains("left click + drag : rotate"));
    // The canvas fills the left of the dialog, the control column keeps 140.
    EXPECT_EQ(dlg.canvas->parentWidget()->objectName(), "mplwindow");
    EXPECT_GT(dlg.canvas->width(), 600);
    QWidget* column = dlg.findChild<QWidget*>("widget_2");
    EXPECT_EQ(column->width(), 140);
    EXPECT_GE(column->height(), 526) << "the zoom group is cut off";
}

TEST_F(Dialog3DViewTest, TheFirstDrawingShowsTheStartAnglesAndTheHomeBounds)
{
    EXPECT_EQ(shownElev(), 40);
    EXPECT_EQ(shownAzim(), 50);
    EXPECT_EQ(dlg.axes3d->elevation(), 40);
    EXPECT_EQ(dlg.axes3d->azimuth(), 50);
    EXPECT_EQ(Bounds(dlg.xbound0, dlg.xbound1), Bounds(0, 500));
    EXPECT_EQ(Bounds(dlg.ybound0, dlg.ybound1), Bounds(0, 560));
    EXPECT_EQ(Bounds(dlg.zbound0, dlg.zbound1), Bounds(0, 400));
}

TEST_F(Dialog3DViewTest, RotationStepsStopAtTheQuarterSphere)
{
    // The up button lowers the elevation by 10 a press: from 40, four presses give 0, and the
    // fifth must change nothing.
    press("pbRUp", 4);
    EXPECT_EQ(shownElev(), 0);
    press("pbRUp");
    EXPECT_EQ(shownElev(), 0);
    // The stored angle is checked beside the field, because the next step counts from it: had it
    // run on to -10, the nine presses below would end at 80.
    EXPECT_EQ(dlg.elev, 0);
    press("pbRDown", 9);
    EXPECT_EQ(shownElev(), 90);
    press("pbRDown");
    EXPECT_EQ(dlg.elev, 90);

    // The right arrow takes 10 off the azimuth, so 14 presses lead from 50 to -90; 18 to the left
    // then cross the whole range to 90.
    press("pbRRight", 14);
    EXPECT_EQ(shownAzim(), -90);
    press("pbRRight");
    EXPECT_EQ(shownAzim(), -90);
    press("pbRLeft", 18);
    EXPECT_EQ(shownAzim(), 90);
    press("pbRLeft");
    EXPECT_EQ(dlg.azim, 90);
    EXPECT_EQ(dlg.axes3d->azimuth(), 90);
    EXPECT_EQ(dlg.axes3d->elevation(), 90);
    // Turning leaves the ranges alone.
    EXPECT_EQ(b(Axes3D::Y), Bounds(0, 560));
}

TEST_F(Dialog3DViewTest, StartFromFortyFiftyFiveDownsReachNinety)
{
    press("pbRDown", 5);
    EXPECT_EQ(shownElev(), 90);
    press("pbRLeft", 4);
    EXPECT_EQ(shownAzim(), 90);
}

TEST_F(Dialog3DViewTest, ZoomInThenOutLeavesNinetySixPercentAboutTheSameCentre)
{
    const Bounds x0 = b(Axes3D::X), y0 = b(Axes3D::Y), z0 = b(Axes3D::Z);
    press("pbZoomPlus");
    press("pbZoomMinus");
    for (auto [now, was] : {std::pair{b(Axes3D::X), x0}, {b(Axes3D::Y), y0}, {b(Axes3D::Z), z0}}) {
        // Zooming in multiplies the span by 0.8 and zooming out by 1.2, so the two are not
        // inverse: the z span goes from 400 to 320 and then to 384.
        EXPECT_NEAR(span(now), 0.96 * span(was), 1e-9);
        EXPECT_NEAR(centre(now), centre(was), 1e-9);
    }
    press("pbZoomPlus", 2);
    // These two presses go on from the 384 left above, giving 384 * 0.64 = 245.76.
    EXPECT_NEAR(span(b(Axes3D::Z)), 0.96 * 0.64 * 400, 1e-9);
    // The reversed x axis stays reversed; the angles do not move.
    EXPECT_TRUE(dlg.axes3d->inverted(Axes3D::X));
    EXPECT_EQ(shownElev(), 40);
    EXPECT_EQ(shownAzim(), 50);
}

TEST_F(Dialog3DViewTest, TranslationMovesOneAxisByATenthAndBack)
{
    struct Case {
        const char* there;
        const char* back;
        Axes3D::Axis axis;
        // A tenth of the axis's span, 500, 560 or 400, signed as the bounds move. Up is negative:
        // z goes from 0..400 to -40..360.
        double shift;
    };
    const Case cases[] = {
        {"pbUp", "pbDown", Axes3D::Z, -40},    {"pbDown", "pbUp", Axes3D::Z, 40},
        {"pbLeft", "pbRight", Axes3D::Y, 56},  {"pbRight", "pbLeft", Axes3D::Y, -56},
        {"pbFront", "pbBack", Axes3D::X, -50}, {"pbBack", "pbFront", Axes3D::X, 50},
    };
    for (const Case& c : cases) {
        const Bounds before = b(c.axis);
        press(c.there);
        EXPECT_NEAR(b(c.axis).first, before.first + c.shift, 1e-9) << c.there;
        EXPECT_NEAR(b(c.axis).second, before.second + c.shift, 1e-9) << c.there;
        // Going back also returns the axis to its start for the next case, as one dialog serves
        // the whole table.
        press(c.back);
        EXPECT_NEAR(b(c.axis).first, before.first, 1e-9) << c.there;
        EXPECT_NEAR(b(c.axis).second, before.second, 1e-9) << c.there;
    }
    EXPECT_TRUE(dlg.axes3d->inverted(Axes3D::X));
}

TEST_F(Dialog3DViewTest, EveryPresetRestoresItsAnglesAndTheHomeBounds)
{
    struct Case {
        const char* name;
        int elev, azim;
    };
    for (const Case c : {Case{"pbHome", 40, 50}, Case{"pbTopView", 90, 0}, Case{"pbFrontView", 0, 0},
                         Case{"pbRightView", 0, 90}, Case{"pbLeftView", 0, -90}}) {
        // Zoom, a shift on each axis and an elevation step disturb the view first, so that the
        // preset has something to restore.
        press("pbZoomPlus", 3);
        press("pbUp");
        press("pbLeft");
        press("pbBack");
        press("pbRUp");
        press(c.name);
        EXPECT_EQ(shownElev(), c.elev) << c.name;
        EXPECT_EQ(shownAzim(), c.azim) << c.name;
        EXPECT_EQ(dlg.axes3d->elevation(), c.elev) << c.name;
        EXPECT_EQ(dlg.axes3d->azimuth(), c.azim) << c.name;
        // Compared exactly, without a tolerance: a preset has to set the home bounds afresh, as
        // undoing the steps one by one could leave rounding errors.
        EXPECT_EQ(b(Axes3D::X), Bounds(0, 500)) << c.name;
        EXPECT_EQ(b(Axes3D::Y), Bounds(0, 560)) << c.name;
        EXPECT_EQ(b(Axes3D::Z), Bounds(0, 400)) << c.name;
    }
    // From the top view, one step up: 80 and 0.
    press("pbTopView");
    press("pbRUp");
    EXPECT_EQ(shownElev(), 80);
    EXPECT_EQ(shownAzim(), 0);
}

TEST_F(Dialog3DViewTest, WheelTurnsZoomOneStepEach)
{
    Mouse mouse(*dlg.canvas);
    const QPointF at(100, 100);
    mouse.wheel(at, 120);
    EXPECT_NEAR(span(b(Axes3D::Y)), 0.8 * 560, 1e-9);
    mouse.wheel(at, 15); // a fine-grained turn is a step too
    EXPECT_NEAR(span(b(Axes3D::Y)), 0.64 * 560, 1e-9);
    mouse.wheel(at, -120);
    EXPECT_NEAR(span(b(Axes3D::Y)), 1.2 * 0.64 * 560, 1e-9);
    // The pointer is at (100, 100), yet the range keeps its middle at 280: the wheel zooms about
    // the centre of the range, not about the pointer.
    EXPECT_NEAR(centre(b(Axes3D::Y)), 280, 1e-9);
}

TEST_F(Dialog3DViewTest, MouseDragsMoveTheViewButNotTheStoredAngles)
{
    Mouse mouse(*dlg.canvas);
    const QPointF from(200, 200);
    mouse.drag(Qt::LeftButton, from, from + QPointF(60, 120));
    EXPECT_NE(dlg.axes3d->elevation(), 40);
    EXPECT_NE(dlg.axes3d->azimuth(), 50);
    EXPECT_EQ(dlg.elev, 40);
    EXPECT_EQ(shownElev(), 40);
    // The next step starts from the stored angle, not from the one shown.
    press("pbRDown");
    EXPECT_EQ(shownElev(), 50);
    EXPECT_EQ(dlg.axes3d->elevation(), 50);
    // Only an elevation button was pressed, but the azimuth is back at 50 too, since a step
    // applies both stored angles and so drops what the drag had turned.
    EXPECT_EQ(dlg.axes3d->azimuth(), 50);

    // A middle drag moves the ranges, a right drag zooms them; the zoom
    // buttons then work on the ranges as the mouse left them.
    const Bounds y0 = b(Axes3D::Y);
    mouse.drag(Qt::MiddleButton, from, from + QPointF(40, 0));
    EXPECT_NE(b(Axes3D::Y), y0);
    // Equal spans with different bounds show a pure shift, without any zoom.
    EXPECT_NEAR(span(b(Axes3D::Y)), span(y0), 1e-9);
    mouse.drag(Qt::RightButton, from, from + QPointF(0, -30));
    const Bounds zoomed = b(Axes3D::Y);
    EXPECT_LT(span(zoomed), span(y0));
    press("pbZoomMinus");
    EXPECT_NEAR(span(b(Axes3D::Y)), 1.2 * span(zoomed), 1e-9);
    press("pbHome");
    // The rotations before y0 was taken left the ranges alone, so y0 still holds the home bounds.
    EXPECT_EQ(b(Axes3D::Y), y0);
}

TEST_F(Dialog3DViewTest, ANewDrawingKeepsTheAnglesAndDropsZoomAndTranslation)
{
    press("pbRRight", 3);
    press("pbZoomPlus");
    press("pbFront");
    // Changing the form alone does not redraw; the new height is taken up by the fillAndDraw that
    // follows.
    form.setValue("cMaxZ", 300);
    dlg.fillAndDraw(w);
    // Three steps from 50 give 20, and the second drawing must not reset this to the start angle.
    EXPECT_EQ(shownAzim(), 20);
    EXPECT_EQ(b(Axes3D::X), Bounds(0, 500));
    EXPECT_EQ(b(Axes3D::Z), Bounds(0, 300));
    // The home bound kept by the dialog has to follow the form as well, not just the range on the
    // axes.
    EXPECT_EQ(dlg.zbound1, 300);
}

} // namespace
} // namespace plumex::test
