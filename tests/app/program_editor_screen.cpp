// The profile editor of the built program on a virtual X server: a root
// point dragged with the X server's test pointer, the placed profile and the
// program checked after. Runs under xvfb-run.
#include "app/window_plots.hpp"
#include "files/project_file.hpp"
#include "gcode/calculation_chain.hpp"
#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "plots/profile_drawing.hpp"
#include "tests/files/settings_window.hpp"

#include <QApplication>

#include <gtest/gtest.h>

// Last: the harness brings Xlib, whose macros clash with Qt's names.
#include "tests/app/program_harness.hpp"

#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace plumex::test::program {

namespace {

// Where a point of the root profile lies in the program's window: the same
// form at the same size, its plots set up and the profiles drawn as the
// program draws them, then the plot's own data-to-pixel mapping.
QPoint rootPointOnScreen(FormGeometry& form, const plumex::WingData& data, std::size_t i)
{
    Ui_MainWindow& ui = form.ui();
    form.tabOf(ui.plotORoot);
    plumex::PlotsWindow plots;
    plumex::takeWindowPlots(plots, ui);
    plumex::initPlotItems(plots);
    QApplication::processEvents();
    ui.plotORoot->layoutNow();
    ui.plotORoot->getViewBox()->updateViewRange();
    ui.plotORoot->plotItem().listDataItems()[0]->setData(data.oRootX, data.oRootY);
    const QPointF pixel(ui.plotORoot->xAxis->coordToPixel(data.oRootX[i]),
                        ui.plotORoot->yAxis->coordToPixel(data.oRootY[i]));
    return form.centre(ui.plotORoot) - ui.plotORoot->rect().center() + pixel.toPoint();
}

// A spot of the root plot's data area that holds no point: its lower left.
QPoint emptyRootSpot(FormGeometry& form)
{
    MyPlotWidget* plot = form.ui().plotORoot;
    return form.centre(plot) - plot->rect().center() + plot->axisRect()->rect().bottomLeft() + QPoint(40, -20);
}

// Right-clicks the root plot and picks the menu's entry by the keyboard:
// `downs` times Down (separators are passed over), then Return.
void rootMenu(const TestInput& input, FormGeometry& form, int downs)
{
    input.moveTo(emptyRootSpot(form));
    input.button(3, true);
    input.button(3, false);
    for (int i = 0; i < downs; ++i)
        input.key(XK_Down);
    input.key(XK_Return);
}

// A right-button drag in steps, with a screenshot while the button is held.
void rightDrag(const TestInput& input, QPoint from, QPoint to, const std::function<void()>& whileHeld = {})
{
    input.moveTo(from);
    input.button(3, true);
    for (int step = 1; step <= 4; ++step)
        input.moveTo(from + (to - from) * step / 4);
    if (whileHeld)
        whileHeld();
    input.button(3, false);
}

plumex::test::SettingsWindow projectFrom(const fs::path& file)
{
    plumex::test::SettingsWindow s;
    plumex::getProjectFromFile(s.w, file);
    return s;
}

} // namespace

// The sample NACA pair loaded through the file dialogs, one root point
// selected and dragged with the right button as the menu asks: the project
// saved afterwards holds the moved point with the default marks, and the
// G-code saved afterwards is the program of that edited profile, not the
// one before.
TEST(AppProgram, ProfileDragEndToEnd)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    const fs::path before = inst.root / "Projects" / "before.txt";
    const fs::path after = inst.root / "Projects" / "after.txt";
    const fs::path gBefore = inst.root / "GCode" / "before.nc";
    const fs::path gAfter = inst.root / "GCode" / "after.nc";
    const std::size_t k = 12;

    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    FormGeometry form(run.grab().size());
    Ui_MainWindow& ui = form.ui();
    auto save = [&](QPushButton* button, const char* title, const fs::path& file) {
        ASSERT_TRUE(pressAndChoose(run, form, button, title, file));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    ASSERT_TRUE(importSamplePair(run, form, inst));
    save(ui.pbSaveProject, "Save project", before);
    save(ui.pbSaveGcode, "Save Gcode", gBefore);

    // Back on the profiles page: select point k, then drag it.
    const plumex::test::SettingsWindow first = projectFrom(before);
    ASSERT_GT(first.core.data.oRootX.size(), k + 5);
    input.click(form.tabOf(ui.plotORoot));
    const QPoint p = rootPointOnScreen(form, first.core.data, k);
    rootMenu(input, form, 1); // "Select / unselect"
    rightDrag(input, p - QPoint(4, 4), p + QPoint(4, 4));
    run.shot("program_selection.png");
    rootMenu(input, form, 3); // "Drag selection"
    rightDrag(input, p, p + QPoint(-30, -30), [&] { run.shot("program_drag.png"); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    run.shot("program_dragged.png");
    save(ui.pbSaveProject, "Save project", after);
    save(ui.pbSaveGcode, "Save Gcode", gAfter);
    EXPECT_EQ(run.close().code.value_or(-1), 0);

    // The project holds the moved point, up and towards the leading edge,
    // and only that one; its marks are the defaults again.
    plumex::test::SettingsWindow second = projectFrom(after);
    const plumex::WingData& a = first.core.data;
    plumex::WingData& b = second.core.data;
    ASSERT_EQ(b.oRootX.size(), a.oRootX.size());
    EXPECT_LT(b.oRootX[k], a.oRootX[k]);
    EXPECT_GT(b.oRootY[k], a.oRootY[k]);
    for (std::size_t i = 0; i < a.oRootX.size(); ++i) {
        if (i != k) {
            EXPECT_EQ(b.oRootX[i], a.oRootX[i]) << i;
        }
    }
    EXPECT_EQ(std::count(b.oRootS.begin(), b.oRootS.end(), 4), 3);
    EXPECT_EQ(b.oTipX, a.oTipX);

    // The placed root moved with it, and the saved program is that of the
    // edited profile.
    plumex::test::SettingsWindow firstCalc = projectFrom(before);
    plumex::calculateAll(firstCalc.core);
    plumex::calculateAll(second.core);
    ASSERT_EQ(b.pRootX.size(), firstCalc.core.data.pRootX.size());
    EXPECT_NE(b.pRootY, firstCalc.core.data.pRootY);
    EXPECT_EQ(b.pTipY, firstCalc.core.data.pTipY);
    const std::string programBefore = readFile(gBefore);
    const std::string programAfter = readFile(gAfter);
    ASSERT_GT(programAfter.size(), 1000u);
    EXPECT_NE(withoutDateAndProject(programBefore), withoutDateAndProject(programAfter));
    EXPECT_EQ(withoutDateAndProject(programAfter), withoutDateAndProject(b.gcode));
    std::cout << "Screenshots of the profile drag: " << PLUMEX_SCREENSHOT_DIR << "/program_*.png\n";
}

} // namespace plumex::test::program
