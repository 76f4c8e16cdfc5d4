// The profile editor of the built program on a virtual X server: a root
// point dragged with the X server's test pointer, the placed profile and the
// program checked after; and a first start whose message boxes leave the
// screen once answered, imports that log no failure and a click on a
// selected point. Runs under xvfb-run.
#include "app/window_plots.hpp"
#include "files/agreement.hpp"
#include "files/project_file.hpp"
#include "gcode/calculation_chain.hpp"
#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "plots/profile_drawing.hpp"
#include "tests/files/settings_window.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>
#include <QImage>

#include <gtest/gtest.h>

// Last: the harness brings Xlib, whose macros clash with Qt's names.
#include "tests/app/program_harness.hpp"

#include <algorithm>
#include <fstream>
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

// Whether the X server shows the window (a window that is gone is not).
bool viewable(const Display& display, Window w)
{
    XWindowAttributes a{};
    return XGetWindowAttributes(display.get(), w, &a) != 0 && a.map_state == IsViewable;
}

// A message box answered with Return once it was on screen: its window and
// how it looked.
struct AnsweredBox {
    Window window;
    QImage shot;
};

// Answers the box titled `title`; nothing when none came. Saves nothing, so
// that it can run on a thread of its own (Qt's file plugins would take that
// thread for Qt's main one).
std::optional<AnsweredBox> answerBox(const Display& display, const std::string& title)
{
    const std::optional<Window> box = display.waitFor(title, std::chrono::seconds(30));
    if (!box)
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // first paint
    AnsweredBox answered{*box, display.grab(*box)};
    display.focus(*box);
    TestInput(display.get(), *box).key(XK_Return);
    return answered;
}

// The whole screen, saved as `name`.
void screenShot(const Display& display, const std::string& name)
{
    display.grab(DefaultRootWindow(display.get())).save(QString::fromStdString(screenshotPath(name)));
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

// A first start: the agreement notice (Tk's box) answered with Return goes
// from the X server; a tip drawn in millimetres is imported without a
// failure in the error log; a click on a selected root point sets its
// synchronisation mark; a "File error" box also goes once answered; and the
// start writes no Qt warning about its attributes.
TEST(AppProgram, FirstStartBoxesImportAndSelectedPointClick)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    fs::remove(inst.root / std::string(plumex::kAgreementFile));
    const std::size_t k = 15;
    {
        const plumex::test::Airfoil tip = plumex::test::naca4("0012", 41);
        std::ofstream mm(inst.root / "Profiles" / "tip_mm.dat");
        mm << "NACA 0012 mm\n";
        for (std::size_t i = 0; i < tip.x.size(); ++i)
            mm << tip.x[i] * 120.0 << ' ' << tip.y[i] * 120.0 << '\n';
    }
    std::ofstream(inst.root / "Profiles" / "empty.dat") << "nothing here\n";

    // The notice comes before the main window: answered from a connection
    // of its own while the program starts.
    std::optional<AnsweredBox> notice;
    std::thread answering([&notice] {
        const Display own;
        notice = answerBox(own, std::string(plumex::kAgreementTitle));
    });
    ProgramRun run(inst, display);
    answering.join();
    ASSERT_TRUE(notice.has_value()) << "no agreement notice";
    notice->shot.save(QString::fromStdString(screenshotPath("program_agreement.png")));
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    screenShot(display, "program_after_agreement.png");
    EXPECT_FALSE(viewable(display, notice->window)) << "the answered notice is still on screen";
    EXPECT_TRUE(fs::exists(inst.root / std::string(plumex::kAgreementFile)));

    const TestInput input = run.input();
    FormGeometry form(run.grab().size());
    Ui_MainWindow& ui = form.ui();
    ASSERT_TRUE(importSamplePair(run, form, inst));
    ASSERT_TRUE(
        pressAndChoose(run, form, ui.pbSelectTipProfile, "Select tip profile", inst.root / "Profiles" / "tip_mm.dat"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path before = inst.root / "Projects" / "before.txt";
    ASSERT_TRUE(pressAndChoose(run, form, ui.pbSaveProject, "Save project", before));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const plumex::test::SettingsWindow first = projectFrom(before);
    EXPECT_EQ(first.form.value("cTip"), 120.0) << "the chord of the file in millimetres";
    ASSERT_GT(first.core.data.oRootX.size(), k + 5);
    ASSERT_EQ(first.core.data.oRootS[k], 0);

    // Point k selected, then clicked: its mark is set.
    input.click(form.tabOf(ui.plotORoot));
    const QPoint p = rootPointOnScreen(form, first.core.data, k);
    rootMenu(input, form, 1); // "Select / unselect"
    rightDrag(input, p - QPoint(4, 4), p + QPoint(4, 4));
    input.click(p);
    run.shot("program_selected_point_clicked.png");
    const fs::path after = inst.root / "Projects" / "after.txt";
    ASSERT_TRUE(pressAndChoose(run, form, ui.pbSaveProject, "Save project", after));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const plumex::test::SettingsWindow second = projectFrom(after);
    ASSERT_EQ(second.core.data.oRootS.size(), first.core.data.oRootS.size());
    EXPECT_EQ(second.core.data.oRootS[k], 4) << "the click on the selected point set no mark";

    // A file that holds no profile: its box goes too once answered.
    input.click(form.tabOf(ui.pbSelectRootProfile));
    input.click(form.centre(ui.pbSelectRootProfile));
    ASSERT_TRUE(chooseInDialog(display, "Select root profile", (inst.root / "Profiles" / "empty.dat").string()));
    const std::optional<AnsweredBox> error = answerBox(display, "File error");
    ASSERT_TRUE(error.has_value()) << "no File error box";
    error->shot.save(QString::fromStdString(screenshotPath("program_file_error.png")));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    screenShot(display, "program_after_file_error.png");
    EXPECT_FALSE(viewable(display, error->window)) << "the answered box is still on screen";

    EXPECT_EQ(run.closeAnsweringYes(std::chrono::seconds(10)).code.value_or(-1), 0);
    const std::string errLog = inst.errLog();
    EXPECT_EQ(errLog.find("failed"), std::string::npos) << errLog;
    EXPECT_EQ(errLog.find("AA_EnableHighDpiScaling"), std::string::npos) << errLog;
    std::cout << "Screenshots of the first start: " << PLUMEX_SCREENSHOT_DIR << "/program_*.png\n";
}

} // namespace plumex::test::program
