// The built program on a virtual X server, as a user meets it: started from
// a folder of its own, its window found by its title, the start page saved
// as a PNG, then the window closed as a window manager closes it; and a value
// typed into a field of the running program with the X server's test
// keyboard and mouse, recalculated on screen. Runs under xvfb-run.

#include <QImage>

#include <gtest/gtest.h>

// Last: the harness brings Xlib, whose macros clash with Qt's names.
#include "tests/app/program_harness.hpp"

#include <iostream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace plumex::test::program {

namespace {

struct RunResult {
    bool windowShown = false;
    Exit exit;
};

RunResult startShowAndClose(const Installation& inst, const Display& display, const std::string& screenshot)
{
    RunResult r;
    ProgramRun run(inst, display);
    r.windowShown = run.window.has_value();
    if (!r.windowShown)
        return r;
    if (!screenshot.empty())
        run.shot(screenshot);
    r.exit = run.close();
    return r;
}

} // namespace

TEST(AppProgram, StartsShowsAndCloses)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    const std::string shot = screenshotPath("start_page.png");

    const RunResult first = startShowAndClose(inst, display, "start_page.png");
    ASSERT_TRUE(first.windowShown) << "no window titled " << kTitle;
    ASSERT_TRUE(first.exit.code.has_value()) << "still running 5 s after the window was closed";
    EXPECT_EQ(*first.exit.code, 0);
    EXPECT_LT(first.exit.took.count(), 1000) << "closing took " << first.exit.took.count() << " ms";

    const QImage image(QString::fromStdString(shot));
    ASSERT_FALSE(image.isNull());
    EXPECT_GE(image.width(), 800);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); y += 7)
        for (int x = 0; x < image.width(); x += 7)
            colours.insert(image.pixel(x, y));
    EXPECT_GT(colours.size(), 10u) << "the page is drawn, not a blank window";
    std::cout << "Screenshot of the start page: " << shot << '\n';

    // The first start leaves its settings file and its log files.
    EXPECT_TRUE(fs::is_regular_file(inst.root / "application.ini"));
    EXPECT_FALSE(fs::exists(inst.root / "startup.ini"));
    const std::string errLog = inst.errLog();
    ASSERT_TRUE(fs::is_regular_file(inst.run / "stdout.log"));
    std::istringstream lines(errLog);
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : .*)");
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;

    // A second run appends to the same logs.
    const RunResult second = startShowAndClose(inst, display, "");
    ASSERT_TRUE(second.windowShown);
    EXPECT_EQ(second.exit.code.value_or(-1), 0);
    const std::string errLog2 = inst.errLog();
    EXPECT_EQ(errLog2.compare(0, errLog.size(), errLog), 0);
    EXPECT_GE(errLog2.size(), errLog.size());
}

// The value typed into the material's speed reaches the chain at once: the
// derived half speed and the cut tab's speed follow it on screen.
TEST(AppProgram, TypedValueIsRecalculatedOnScreen)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    putStartupProject(inst, [](FormFields& form) {
        form.setValue("mSpeedNorm", 2.0);
        form.setValue("vCut", 2.0);
    });
    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();

    const QImage start = run.grab();
    FormGeometry form(start.size());
    Ui_MainWindow& ui = form.ui();
    input.click(form.tabOf(ui.mSpeedNorm));
    const QImage before = run.grab();
    input.click(form.centre(ui.mSpeedNorm));
    input.key(XK_a, true);
    input.key(XK_3);
    input.key(XK_Return);
    const QImage after = run.grab();
    const std::string shot = screenshotPath("typed_speed.png");
    after.save(QString::fromStdString(shot));
    before.save(QString::fromStdString(screenshotPath("before_typed_speed.png")));
    start.save(QString::fromStdString(screenshotPath("startup_project.png")));
    std::cout << "Screenshot after typing 3 into the foam speed: " << shot << '\n';

    // The half speed shows the new value: its box changed, the page's
    // unrelated fields did not.
    const QRect half = form.rect(ui.mSpeedHalf);
    const QRect unrelated = form.rect(ui.mName);
    EXPECT_NE(before.copy(half), after.copy(half)) << "mSpeedHalf did not change on screen";
    EXPECT_EQ(before.copy(unrelated), after.copy(unrelated));

    // The project changed: closing asks, and Return answers Yes.
    const Exit exit = run.closeAnsweringYes(std::chrono::seconds(10), screenshotPath("closing_question.png"));
    ASSERT_TRUE(exit.asked) << "no closing question";
    EXPECT_EQ(exit.code.value_or(-1), 0);
    const std::string errLog = inst.errLog();
    EXPECT_EQ(errLog.find("failed"), std::string::npos) << errLog;
}

} // namespace plumex::test::program
