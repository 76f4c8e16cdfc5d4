// The file road of the built program on a virtual X server: profiles
// imported, the project and the G-code saved and opened again through the
// real file dialogs. Runs under xvfb-run.
#include <gtest/gtest.h>

// Last: the harness brings Xlib, whose macros clash with Qt's names.
#include "tests/app/program_harness.hpp"

#include <functional>
#include <iostream>
#include <string>
#include <thread>

namespace plumex::test::program {

// The whole file road of a user: two sample airfoils imported through the
// real file dialogs, the project and the G-code saved; a second run opens
// the project and saves the G-code again, the same program.
TEST(AppProgram, FileRoadEndToEnd)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    const fs::path project = inst.root / "Projects" / "wing.txt";
    const fs::path first = inst.root / "GCode" / "first.nc";
    const fs::path second = inst.root / "GCode" / "second.nc";

    auto run = [&](const std::function<void(const ProgramRun&, FormGeometry&)>& road) {
        ProgramRun program(inst, display);
        ASSERT_TRUE(program.window.has_value()) << "no window titled " << kTitle;
        if (!program.takesTestInput())
            GTEST_SKIP() << "the X server has no test extension";
        FormGeometry form(program.grab().size());
        road(program, form);
        EXPECT_EQ(program.close().code.value_or(-1), 0) << "a saved project closes without a question";
    };

    run([&](const ProgramRun& program, FormGeometry& form) {
        Ui_MainWindow& ui = form.ui();
        ASSERT_TRUE(importSamplePair(program, form, inst));
        ASSERT_TRUE(pressAndChoose(program, form, ui.pbSaveProject, "Save project", project));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        program.shot("road_project_saved.png");
        ASSERT_TRUE(pressAndChoose(program, form, ui.pbSaveGcode, "Save Gcode", first));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        program.shot("road_gcode_saved.png");
    });
    if (IsSkipped())
        return;
    ASSERT_TRUE(fs::is_regular_file(project));
    ASSERT_TRUE(fs::is_regular_file(first));
    const std::string settings = readFile(inst.root / "application.ini");
    EXPECT_NE(settings.find("userpathproject = " + (inst.root / "Projects").string() + "\r\n"), std::string::npos)
        << settings;

    run([&](const ProgramRun& program, FormGeometry& form) {
        Ui_MainWindow& ui = form.ui();
        ASSERT_TRUE(pressAndChoose(program, form, ui.pbUploadProject, "Select project file", project));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        program.shot("road_project_reopened.png");
        ASSERT_TRUE(pressAndChoose(program, form, ui.pbSaveGcode, "Save Gcode", second));
    });
    if (IsSkipped())
        return;
    ASSERT_TRUE(fs::is_regular_file(second));
    const std::string a = readFile(first);
    const std::string b = readFile(second);
    ASSERT_GT(a.size(), 1000u) << "a whole program";
    EXPECT_EQ(withoutDateAndProject(a), withoutDateAndProject(b));
    EXPECT_NE(a.find("(Project : )"), std::string::npos) << "made before the project was saved";
    EXPECT_NE(b.find("(Project : " + project.string() + ")"), std::string::npos)
        << "made after the project was opened, so it names it";
    std::cout << "Screenshots of the file road: " << PLUMEX_SCREENSHOT_DIR << "/road_*.png\n";
}

} // namespace plumex::test::program
