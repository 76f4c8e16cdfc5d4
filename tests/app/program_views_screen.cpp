// The views of the built program on a virtual X server: the cut views and
// the block side views with the mouse and the keyboard, and the 3D preview.
// Runs under xvfb-run.

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>

#include <gtest/gtest.h>

// Last: the harness brings Xlib, whose macros clash with Qt's names.
#include "tests/app/program_harness.hpp"

#include <iostream>
#include <string>
#include <thread>

namespace plumex::test::program {

namespace {

// Pixels of one hue in an image: red, blue or magenta, with the shading that
// antialiasing gives a one-pixel line.
int pixelsOf(const QImage& image, bool red, bool green, bool blue)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            n += (c.red() > 180) == red && (c.green() > 180) == green && (c.blue() > 180) == blue
                && (red || c.red() < 90) && (green || c.green() < 90) && (blue || c.blue() < 90);
        }
    return n;
}

int differingPixels(const QImage& a, const QImage& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}

} // namespace

// The views of the cut on screen: the top view after the start, the root and
// tip view chosen with the mouse and its markers stepped from the keyboard,
// and the two block side views.
TEST(AppProgram, CutViewsOnScreen)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    putStartupProject(inst, {}, 161);
    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    // The start-up fitting of the views turns the pages for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    FormGeometry form(run.grab().size());
    Ui_MainWindow& ui = form.ui();
    const auto shot = [&](const QRect& area, const char* name) {
        const QImage image = run.grab();
        image.save(QString::fromStdString(screenshotPath(std::string(name) + ".png")));
        return image.copy(area);
    };

    // The project cut hides the spar group, which gives the plot its room.
    ui.gbCutSpar->hide();
    input.click(form.tabOf(ui.plotCutView));
    QApplication::processEvents();
    const QRect cut = form.rect(ui.plotCutView);
    const QImage top = shot(cut, "screen_cut_top");
    EXPECT_GT(pixelsOf(top, true, false, false), 20) << "the red dimension texts of the top view";
    EXPECT_EQ(pixelsOf(top, true, false, true), 0) << "no tool path in the top view";

    input.click(form.centre(ui.rbRootTipView));
    const QImage both = shot(cut, "screen_cut_root_and_tip");
    EXPECT_GT(pixelsOf(both, true, false, true), 50) << "the right column's magenta tool path";
    EXPECT_GT(pixelsOf(both, false, false, true), 50) << "the tip in blue";

    input.click(form.centre(ui.pbSimuWing));
    input.key(XK_a, true);
    input.type("100");
    const QImage stepped = shot(cut, "screen_cut_root_and_tip_at_100");
    EXPECT_NE(both, stepped) << "the markers moved";

    input.click(form.tabOf(ui.plotBlocSideViewRoot));
    const QImage rootFace = shot(form.rect(ui.plotBlocSideViewRoot), "screen_block_side_views");
    const QImage tipFace = run.grab().copy(form.rect(ui.plotBlocSideViewTip));
    EXPECT_GT(pixelsOf(rootFace, true, false, false), 200) << "the root face in red";
    EXPECT_EQ(pixelsOf(rootFace, false, false, true), 0);
    EXPECT_GT(pixelsOf(tipFace, false, false, true), 200) << "the tip face in blue";
    std::cout << "Screenshots of the cut views: " << PLUMEX_SCREENSHOT_DIR << "/screen_*.png\n";

    // Looking at the views changes nothing of the project: no closing question.
    EXPECT_EQ(run.close().code.value_or(-1), 0);
    EXPECT_EQ(inst.errLog().find("failed"), std::string::npos);
}

// A root chord typed on the profiles' page: the transformed root is drawn
// again at once, and the block's side views, drawn behind their tab
// meanwhile, show the new chord when their tab comes to the front, exactly as
// a program started with that chord shows them.
TEST(AppProgram, TypedChordRedrawsTheProfilesAndTheViewsBehind)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    // The block side views of a program whose root chord of 120 mm was typed
    // in over 200 (its pages then saved as `name`...) or was in the project.
    const auto blockViews = [&](bool typed, const std::string& name, QImage* typedPage) -> QImage {
        Installation inst;
        putStartupProject(
            inst, [typed](FormFields& f) { f.setValue("cRoot", typed ? 200.0 : 120.0); }, 161);
        ProgramRun run(inst, display);
        if (!run.window || !run.takesTestInput())
            return {};
        const TestInput input = run.input();
        std::this_thread::sleep_for(std::chrono::milliseconds(1500)); // the start-up fitting of the views
        FormGeometry form(run.grab().size());
        Ui_MainWindow& ui = form.ui();
        if (typed) {
            input.click(form.tabOf(ui.cRoot));
            const QRect root = form.rect(ui.plotTRoot);
            const QImage before = run.grab().copy(root);
            input.click(form.centre(ui.cRoot));
            input.key(XK_a, true);
            input.type("120");
            input.key(XK_Return);
            *typedPage = run.grab();
            typedPage->save(QString::fromStdString(screenshotPath(name + "_profiles.png")));
            // Fitted to its view again: the same outline under the new scale.
            EXPECT_NE(before, typedPage->copy(root)) << "the root drawn again on screen";
            EXPECT_GT(pixelsOf(typedPage->copy(root), true, false, false), 200) << "the root in red";
        }
        input.click(form.tabOf(ui.plotBlocSideViewRoot));
        const QImage page = run.grab();
        page.save(QString::fromStdString(screenshotPath(name + "_block.png")));
        const QRect views = form.rect(ui.plotBlocSideViewRoot) | form.rect(ui.plotBlocSideViewTip);
        run.kill();
        return page.copy(views);
    };
    QImage typedPage;
    const QImage typed = blockViews(true, "typed_root_chord", &typedPage);
    if (typed.isNull())
        GTEST_SKIP() << "no window, or the X server has no test extension";
    const QImage fresh = blockViews(false, "root_chord_at_start", nullptr);
    ASSERT_FALSE(fresh.isNull());
    EXPECT_GT(pixelsOf(typed, true, false, false), 200) << "the root face in red";
    EXPECT_TRUE(typed == fresh) << "the side views behind their tab show the typed chord";
    std::cout << "Screenshots after typing the root chord: " << PLUMEX_SCREENSHOT_DIR << "/typed_root_chord_*.png\n";
}

// The cut tab's message follows the chord as it is typed: green while the
// wing fits the machine, red once it passes the travel, green again when the
// chord comes back, and only ever in one colour.
TEST(AppProgram, CutMessageFollowsTheTypedChord)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    putStartupProject(inst);
    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    FormGeometry form(run.grab().size());
    Ui_MainWindow& ui = form.ui();
    ui.gbCutSpar->hide(); // the project cut hides the spar group
    const auto typeChord = [&](const char* chord) {
        input.click(form.tabOf(ui.cRoot));
        input.click(form.centre(ui.cRoot));
        input.key(XK_a, true);
        input.type(chord);
    };
    const auto message = [&](const char* name) {
        input.click(form.tabOf(ui.cutMsg));
        QApplication::processEvents();
        const QImage image = run.grab();
        image.save(QString::fromStdString(screenshotPath(std::string(name) + ".png")));
        return image.copy(form.rect(ui.cutMsg));
    };
    struct Step {
        const char* chord;
        const char* shot;
        bool red;
    };
    const Step kSteps[] = {{nullptr, "screen_cut_message_ok", false},
                           {"2000", "screen_cut_message_beyond_travel", true},
                           {"200", "screen_cut_message_ok_again", false}};
    for (const Step& step : kSteps) {
        if (step.chord)
            typeChord(step.chord);
        const QImage shown = message(step.shot);
        EXPECT_GT(pixelsOf(shown, step.red, !step.red, false), 20) << step.shot;
        EXPECT_EQ(pixelsOf(shown, !step.red, step.red, false), 0) << step.shot;
    }
    std::cout << "Screenshots of the cut message: " << PLUMEX_SCREENSHOT_DIR << "/screen_cut_message_*.png\n";
    run.kill();
}

// The 3D preview on the built program: the "3D View" button of the cut tab
// opens it with the cut drawn, and closing the main window while it is open
// ends the program.
TEST(AppProgram, Preview3DOpensAndEndsWithTheWindow)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    putStartupProject(inst);
    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    FormGeometry form(run.grab().size());
    Ui_MainWindow& ui = form.ui();
    // The project cut hides the spar group, as on screen.
    ui.gbCutSpar->hide();
    input.click(form.tabOf(ui.pbDialog3DView));
    input.click(form.centre(ui.pbDialog3DView));
    const std::optional<Window> preview = display.waitFor("3d view", std::chrono::seconds(10));
    // Without it the program is killed as the test leaves.
    ASSERT_TRUE(preview.has_value()) << "no window titled 3d view";
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // first paint
    const QImage shot = display.grab(*preview);
    const std::string file = screenshotPath("preview3d_program.png");
    shot.save(QString::fromStdString(file));
    std::cout << "Screenshot of the 3D preview on the program: " << file << '\n';
    // The wing surface's green-yellow and the wires' gold are on screen.
    int wing = 0, wire = 0;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2) {
            const QColor c = shot.pixelColor(x, y);
            wing += c.green() > 230 && c.red() > 150 && c.red() < 215 && c.blue() < 120 ? 1 : 0;
            wire += c.red() > 240 && c.green() > 190 && c.green() < 230 && c.blue() < 60 ? 1 : 0;
        }
    EXPECT_GT(wing, 200) << "no wing surface in " << file;
    EXPECT_GT(wire, 20) << "no wire in " << file;

    EXPECT_EQ(run.close().code.value_or(-1), 0) << "the open preview kept the program running";
}

// A long profile's points on screen: the 2,000-point pair's transformed root
// with its points (shown from the start), hidden and shown again by clicks
// on the check box, then after a key press in the root chord, which draws
// them again where the profile went.
TEST(AppProgram, PointsOfALongProfileOnScreen)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    putStartupProject(inst, {}, 2000);
    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    FormGeometry form(run.grab().size());
    Ui_MainWindow& ui = form.ui();
    input.click(form.tabOf(ui.plotTRoot));
    QApplication::processEvents();
    const QRect plot = form.rect(ui.plotTRoot);
    // The plot once it shows something other than `before`, as a user waits.
    const auto changedFrom = [&](const QImage& before) {
        QImage now = run.grab().copy(plot);
        for (int i = 0; i < 50 && now == before; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            now = run.grab().copy(plot);
        }
        return now;
    };
    // The check box's own box, where the style draws it.
    QStyleOptionButton option;
    option.initFrom(ui.cbShowPoints);
    const QPoint showPoints = form.rect(ui.cbShowPoints).topLeft()
        + ui.cbShowPoints->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, ui.cbShowPoints).center();
    const QImage shown = run.grab().copy(plot);
    const std::string shot = run.shot("screen_points_2000.png");
    std::cout << "Screenshot of the 2,000 points shown: " << shot << '\n';

    // Hidden: the points' grey rims and red fills gone along the whole
    // outline, thousands of pixels.
    input.click(showPoints);
    const QImage hidden = changedFrom(shown);
    run.shot("screen_points_2000_hidden.png");
    EXPECT_GT(differingPixels(shown, hidden), 3000);
    // Shown again.
    input.click(showPoints);
    const QImage again = changedFrom(hidden);
    EXPECT_GT(differingPixels(hidden, again), 3000);

    input.click(form.centre(ui.cRoot));
    input.key(XK_Up);
    const QImage stepped = changedFrom(again);
    run.shot("screen_points_2000_chord_up.png");
    EXPECT_GT(differingPixels(again, stepped), 3000) << "the key press did not draw the points again";
    EXPECT_GT(differingPixels(hidden, stepped), 3000) << "the points went with the key press";
    run.kill();
}

} // namespace plumex::test::program
