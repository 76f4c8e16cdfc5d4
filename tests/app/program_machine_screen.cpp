// The machine page of the tests' build of the program on a virtual X server,
// against the controller emulator and against the grblHAL simulator: connect,
// jog, heat, cut, and every program line reaches the controller in order and
// is answered. Runs under xvfb-run.
#include "tests/machine/grbl_emulator.hpp"
#include "tests/machine/grblhal_sim.hpp"

#include <QImage>

#include <gtest/gtest.h>

// Last: the harness brings Xlib, whose macros clash with Qt's names.
#include "tests/app/program_harness.hpp"

#include <algorithm>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plumex::test::program {

namespace {

// Waits until `done` holds, up to `limit`.
bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto until = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// A start-up project that names the controller's port, with the sample
// profiles when asked.
void writeMachineProject(const Installation& inst, const std::string& port, bool profiles)
{
    putStartupProject(
        inst,
        [&](FormFields& form) {
            form.insertItem("tComPort", 0, port);
            form.setCurrentIndex("tComPort", 0);
        },
        profiles ? 61 : 0);
}

// The lines the link sends for a program text: cut at every line feed,
// trimmed.
std::vector<std::string> programLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        const auto first = line.find_first_not_of(" \t\r");
        const auto last = line.find_last_not_of(" \t\r");
        lines.push_back(first == std::string::npos ? std::string() : line.substr(first, last - first + 1));
        if (lf == std::string::npos)
            return lines;
        start = lf + 1;
    }
}

bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Occurrences of `text` in `log` from `from` on.
int countFrom(const std::string& log, const std::string& text, std::size_t from)
{
    int n = 0;
    for (std::size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + text.size()))
        ++n;
    return n;
}

// The tests' build of the program with the sample pair, connected on its
// machine page to the grblHAL simulator (twenty times real time).
class SimulatorPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!display.get())
            GTEST_SKIP() << "no X display: run under xvfb-run";
        std::string why;
        sim = plumex::test::startSimulator(why, "20");
        if (!sim)
            GTEST_SKIP() << why;
        writeMachineProject(inst, sim->port(), true);
        run = std::make_unique<ProgramRun>(inst, display);
        ASSERT_TRUE(run->window.has_value()) << "no window titled " << kTitle;
        if (!run->takesTestInput())
            GTEST_SKIP() << "the X server has no test extension";
        form = std::make_unique<FormGeometry>(run->grab().size(), false);
        click(ui().pbConnect);
        ASSERT_TRUE(
            waitUntil([&] { return log().find("data=Idle, (") != std::string::npos; }, std::chrono::seconds(60)))
            << (sim->ended().empty() ? log() : sim->ended());
    }

    Ui_MainWindow& ui() { return form->ui(); }
    std::string log() const { return inst.outLog(); }
    int banners() const { return countFrom(log(), "data=Grbl 1.1f", 0); }
    // The widget's tab made current, then the widget clicked.
    void click(QWidget* widget) const
    {
        run->input().click(form->tabOf(widget));
        run->input().click(form->centre(widget));
    }
    // Reset (or Cancel) pressed, and the controller's banner back.
    bool resetBy(QWidget* button) const
    {
        const int before = banners();
        click(button);
        return waitUntil([&] { return banners() > before; }, std::chrono::seconds(20));
    }
    // The machine page with its message pane saved as `name`, once the
    // pane's tick has run.
    void shotOfThePane(const std::string& name) const
    {
        run->input().click(form->tabOf(form->ui().teMsgBox));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        std::cout << "Screenshot: " << run->shot(name) << "\n";
    }

    Display display;
    std::unique_ptr<plumex::test::SimulatorOnPty> sim;
    Installation inst{PLUMEX_MACHINE_PROGRAM};
    std::unique_ptr<ProgramRun> run;
    std::unique_ptr<FormGeometry> form;
};

} // namespace

// Home on a machine without homing: the controller answers error:5. The
// pane says so, every later jog is held back (and the pane says so again)
// until Reset; then the jog goes out and is answered.
TEST_F(SimulatorPage, AControllerErrorShowsInThePaneAndHaltsUntilReset)
{
    const auto pane = [&] {
        run->input().click(form->tabOf(ui().teMsgBox));
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        return run->grab().copy(form->rect(ui().teMsgBox));
    };
    const QImage connected = pane();
    std::size_t from = log().size();
    click(ui().pbHome);
    ASSERT_TRUE(
        waitUntil([&] { return log().find("event=on_error", from) != std::string::npos; }, std::chrono::seconds(20)))
        << log().substr(from);
    EXPECT_NE(log().find("data=error:5, unknown, -1", from), std::string::npos) << log().substr(from);

    from = log().size();
    click(ui().pbMoveUp);
    click(ui().pbStartHeating);
    EXPECT_TRUE(waitUntil([&] { return countFrom(log(), "Firmware reported error. Halting.", from) >= 2; },
                          std::chrono::seconds(20)))
        << log().substr(from);
    EXPECT_NE(pane(), connected) << "the pane says nothing of the error";
    shotOfThePane("machine_simulator_error_halted.png");
    EXPECT_EQ(countFrom(log(), "event=on_write", from), 0) << "a held-back line went out";

    ASSERT_TRUE(resetBy(ui().pbReset));
    from = log().size();
    click(ui().pbMoveUp);
    EXPECT_TRUE(waitUntil([&] { return countFrom(log(), "event=on_write", from) >= 4; }, std::chrono::seconds(20)));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(log().find("event=on_error", from), std::string::npos) << log().substr(from);
    EXPECT_EQ(log().find("Halting", from), std::string::npos);
    const Exit exit = run->closeAnsweringYes(std::chrono::seconds(0));
    EXPECT_EQ(exit.code.value_or(-1), 0);
}

// A project in a deep folder: its path would make the header's project line
// longer than the controller takes. The program keeps every line within 127
// characters (the path keeps its end) and the cut goes past the header. A
// user's own start line that is too long stops the cut at once, and the pane
// says why.
TEST_F(SimulatorPage, EveryProgramLineFitsTheControllerAndALongUserLineIsShown)
{
    const fs::path projects = inst.root / "Projects";
    const std::size_t deep = std::max<std::size_t>(10, 140 - projects.string().size());
    const fs::path project = projects / std::string(deep, 'd') / "wing.txt";
    fs::create_directories(project.parent_path());
    ASSERT_GE(project.string().size(), 130u);
    ASSERT_TRUE(pressAndChoose(*run, *form, ui().pbSaveProject, "Save project", project));
    ASSERT_TRUE(waitUntil([&] { return fs::is_regular_file(project); }, std::chrono::seconds(10)));
    ASSERT_TRUE(pressAndChoose(*run, *form, ui().pbUploadProject, "Select project file", project));
    const fs::path gcodeFile = inst.root / "GCode" / "deep.nc";
    ASSERT_TRUE(pressAndChoose(*run, *form, ui().pbSaveGcode, "Save Gcode", gcodeFile));
    ASSERT_TRUE(waitUntil([&] { return fs::is_regular_file(gcodeFile); }, std::chrono::seconds(10)));
    const std::vector<std::string> program = programLines(readFile(gcodeFile));
    for (const std::string& line : program)
        EXPECT_LE(line.size(), 127u) << line;
    EXPECT_TRUE(contains(program, "(Project : ..." + project.string().substr(project.string().size() - 112) + ")"))
        << "the project line keeps the path's end";

    // The cut goes out up to its pause (M0 waits for the machine's button),
    // then Reset cancels it.
    const auto pause = std::find(program.begin(), program.end(), "M0");
    ASSERT_NE(pause, program.end());
    std::size_t from = log().size();
    click(ui().pbCut);
    EXPECT_TRUE(
        waitUntil([&] { return countFrom(log(), "event=on_write", from) > static_cast<int>(pause - program.begin()); },
                  std::chrono::seconds(60)))
        << log().substr(from).substr(0, 8000);
    EXPECT_EQ(log().find("Stream stopped", from), std::string::npos);
    ASSERT_TRUE(resetBy(ui().pbReset));

    // A user start line of 130 characters, typed into the machine settings.
    click(ui().gCodeStart1);
    run->input().type("(" + std::string(128, 'c') + ")");
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    from = log().size();
    click(ui().pbCut);
    EXPECT_TRUE(
        waitUntil([&] { return log().find("Stream stopped.", from) != std::string::npos; }, std::chrono::seconds(20)))
        << log().substr(from);
    EXPECT_NE(log().find("mygrbl: Line ", from), std::string::npos);
    EXPECT_EQ(countFrom(log(), "event=on_write", from), 0);
    shotOfThePane("machine_simulator_line_too_long.png");
    const Exit exit = run->closeAnsweringYes(std::chrono::seconds(10));
    EXPECT_EQ(exit.code.value_or(-1), 0);
}

// The user's road on the machine page of the tests' build: connect to the
// controller emulator, unlock, see the status in the read-outs, jog, heat,
// run a guillotine cut, load the sample NACA pair and cut it; every line
// reaches the controller in order and is answered.
TEST(AppProgram, MachinePageRoadAgainstTheEmulator)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    plumex::test::GrblEmulator emulator;
    emulator.setStatus("<Alarm|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    Installation inst(PLUMEX_MACHINE_PROGRAM);
    writeMachineProject(inst, emulator.port(), false);
    const fs::path gcodeFile = inst.root / "GCode" / "naca.nc";
    const auto log = [&] { return inst.outLog(); };

    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    FormGeometry form(run.grab().size(), false);
    Ui_MainWindow& ui = form.ui();
    const auto lines = [&] { return emulator.lines(); };
    const auto shot = [&](const std::string& name) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        run.shot(name);
    };

    // Connect: the controller reports an alarm; unlock, and it is idle.
    input.click(form.tabOf(ui.pbConnect));
    const QImage before = run.grab();
    input.click(form.centre(ui.pbConnect));
    ASSERT_TRUE(waitUntil([&] { return log().find("data=Alarm, (0.0, 0.0, 0.0, 0.0, 0.0, 0.0)") != std::string::npos; },
                          std::chrono::seconds(20)))
        << log();
    EXPECT_TRUE(waitUntil([&] { return log().find("Cut enabled") != std::string::npos; }, std::chrono::seconds(10)));
    input.click(form.centre(ui.pbUnlock));
    ASSERT_TRUE(waitUntil([&] { return contains(lines(), "$X"); }, std::chrono::seconds(10))) << log();
    emulator.setStatus("<Idle|MPos:12.500,3.000,-1.250,0.000|FS:0,0>");
    ASSERT_TRUE(
        waitUntil([&] { return log().find("data=Idle, (12.5, 3.0, -1.25, 0.0, 0.0, 0.0)") != std::string::npos; },
                  std::chrono::seconds(20)));
    shot("machine_page_connected.png");
    const QImage connected = run.grab();
    for (QWidget* field : {static_cast<QWidget*>(ui.grblStatus), static_cast<QWidget*>(ui.grblXG),
                           static_cast<QWidget*>(ui.grblYG), static_cast<QWidget*>(ui.grblXD)})
        EXPECT_NE(before.copy(form.rect(field)), connected.copy(form.rect(field)))
            << field->objectName().toStdString() << " shows nothing new";

    // A jog, the heating on and off, a guillotine cut forward and back.
    std::size_t seen = lines().size();
    input.click(form.centre(ui.pbMoveUp));
    input.click(form.centre(ui.pbStartHeating));
    input.click(form.centre(ui.pbStopHeating));
    input.click(form.centre(ui.pbMoveGuillotineForward));
    input.click(form.centre(ui.pbMoveGuillotineBack));
    ASSERT_TRUE(waitUntil([&] { return lines().size() >= seen + 4 + 4 + 11 + 11; }, std::chrono::seconds(20)))
        << lines().size() - seen;
    const std::vector<std::string> all = lines();
    const std::vector<std::string> page(all.begin() + static_cast<long>(seen), all.end());
    EXPECT_EQ(std::vector<std::string>(page.begin(), page.begin() + 3),
              (std::vector<std::string>{"G21", "G91", "G94"}));
    EXPECT_EQ(page[3].rfind("G00 ", 0), 0u) << page[3];
    EXPECT_EQ(page[5], "M3");
    EXPECT_EQ(page[6], "S0");
    EXPECT_EQ(page[7], "M5");
    EXPECT_EQ(page[11], "M3") << "the guillotine heats";
    EXPECT_EQ(page[18], "M5");
    EXPECT_EQ(page.back(), "M5");
    shot("machine_page_guillotine.png");

    // The sample NACA pair, its program saved, then cut.
    ASSERT_TRUE(importSamplePair(run, form, inst));
    ASSERT_TRUE(pressAndChoose(run, form, ui.pbSaveGcode, "Save Gcode", gcodeFile));
    ASSERT_TRUE(waitUntil([&] { return fs::is_regular_file(gcodeFile); }, std::chrono::seconds(10)));
    const std::vector<std::string> program = programLines(readFile(gcodeFile));
    ASSERT_GT(program.size(), 100u);

    emulator.setStatus("<Idle|MPos:20.000,5.000,20.000,5.000|FS:0,0>");
    ASSERT_TRUE(
        waitUntil([&] { return log().find("data=Idle, (20.0, 5.0, 20.0, 5.0, 0.0, 0.0)") != std::string::npos; },
                  std::chrono::seconds(20)));
    input.click(form.tabOf(ui.pbCut));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const QImage beforeCut = run.grab();
    seen = lines().size();
    input.click(form.centre(ui.pbCut));
    ASSERT_TRUE(waitUntil([&] { return lines().size() >= seen + program.size(); }, std::chrono::seconds(60)))
        << lines().size() - seen << " of " << program.size() << " lines";
    emulator.setStatus("<Run|MPos:20.000,5.000,20.000,5.000|FS:120,0>");
    ASSERT_TRUE(
        waitUntil([&] { return log().find("data=Run, (20.0, 5.0, 20.0, 5.0, 120.0, 0.0)") != std::string::npos; },
                  std::chrono::seconds(20)));
    shot("machine_cut_tab_cutting.png");
    EXPECT_NE(beforeCut.copy(form.rect(ui.pbCutCancel)), run.grab().copy(form.rect(ui.pbCutCancel)))
        << "the cancel button is enabled while running";
    input.click(form.tabOf(ui.pbConnect));
    shot("machine_page_cutting.png");
    const std::vector<std::string> afterCut = lines();
    const std::vector<std::string> cut(afterCut.begin() + static_cast<long>(seen), afterCut.end());
    EXPECT_EQ(cut, program) << "the whole program, in order";
    EXPECT_FALSE(emulator.overflowed()) << "the receive buffer never overflowed";
    EXPECT_EQ(log().find("event=on_error"), std::string::npos);
    emulator.setStatus("<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    // Every line was answered: the next command goes straight out.
    seen = lines().size();
    input.click(form.centre(ui.pbSetPosition));
    EXPECT_TRUE(waitUntil([&] { return contains(lines(), "G28.1"); }, std::chrono::seconds(10)))
        << "a command waits while a program line is unanswered";
    EXPECT_EQ(log().find("unprocessed bytes"), std::string::npos);

    // Quit while connected: the closing question, then every thread ends.
    const Exit exit = run.closeAnsweringYes(std::chrono::seconds(10));
    EXPECT_TRUE(exit.asked) << "no closing question";
    EXPECT_EQ(exit.code.value_or(-1), 0);
    EXPECT_LT(exit.took.count(), 1500) << "ended " << exit.took.count() << " ms after the answer";
    const std::string errLog = inst.errLog();
    EXPECT_EQ(errLog.find("failed"), std::string::npos) << errLog;
    std::cout << "Screenshots of the machine page: " << PLUMEX_SCREENSHOT_DIR << "/machine_*.png\n";
}

// The same cut against a real GRBL-family firmware, the grblHAL simulator of
// ../shared/peers/: every line of the NACA program is written and answered
// without an error (a command after it goes out only once no program line
// waits for its answer).
TEST(AppProgram, MachinePageCutAgainstTheSimulator)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    std::string why;
    // Twenty times real time: the cut's moves and dwells take seconds.
    const auto sim = plumex::test::startSimulator(why, "20");
    if (!sim)
        GTEST_SKIP() << why;
    Installation inst(PLUMEX_MACHINE_PROGRAM);
    writeMachineProject(inst, sim->port(), true);
    const fs::path gcodeFile = inst.root / "GCode" / "naca_sim.nc";
    const auto log = [&] { return inst.outLog(); };

    ProgramRun run(inst, display);
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    if (!run.takesTestInput())
        GTEST_SKIP() << "the X server has no test extension";
    const TestInput input = run.input();
    FormGeometry form(run.grab().size(), false);
    Ui_MainWindow& ui = form.ui();

    input.click(form.tabOf(ui.pbConnect));
    input.click(form.centre(ui.pbConnect));
    ASSERT_TRUE(waitUntil([&] { return log().find("data=Idle, (") != std::string::npos; }, std::chrono::seconds(60)))
        << (sim->ended().empty() ? log() : sim->ended());

    // A jog, and the heating on and off: each answered.
    std::size_t from = log().size();
    input.click(form.centre(ui.pbMoveUp));
    input.click(form.centre(ui.pbStartHeating));
    input.click(form.centre(ui.pbStopHeating));
    EXPECT_TRUE(waitUntil([&] { return countFrom(log(), "event=on_write", from) >= 8; }, std::chrono::seconds(30)));

    ASSERT_TRUE(pressAndChoose(run, form, ui.pbSaveGcode, "Save Gcode", gcodeFile));
    ASSERT_TRUE(waitUntil([&] { return fs::is_regular_file(gcodeFile); }, std::chrono::seconds(10)));
    const std::vector<std::string> program = programLines(readFile(gcodeFile));
    ASSERT_GT(program.size(), 100u);

    from = log().size();
    input.click(form.centre(ui.pbCut));
    // The program pauses (M0) until the user presses the machine's cycle
    // start; the test presses it every two seconds, which a running machine
    // ignores (and which also wakes the simulator's known stall).
    const auto allWritten = [&] {
        return countFrom(log(), "event=on_write", from) >= static_cast<int>(program.size());
    };
    const auto writeLimit = Clock::now() + std::chrono::seconds(300);
    while (!allWritten() && Clock::now() < writeLimit) {
        if (log().find("data=Hold:0", from) != std::string::npos)
            run.shot("machine_simulator_paused.png");
        sim->press("~");
        waitUntil(allWritten, std::chrono::seconds(2));
    }
    ASSERT_TRUE(allWritten()) << countFrom(log(), "event=on_write", from) << " of " << program.size()
                              << " lines written\n"
                              << log().substr(from).substr(0, 12000);
    run.shot("machine_simulator_cut_written.png");

    // Once every program line is answered, the stored position goes out.
    input.click(form.tabOf(ui.pbSetPosition));
    const auto until = Clock::now() + std::chrono::seconds(300);
    bool stored = false;
    while (!stored && Clock::now() < until) {
        sim->press("~");
        input.click(form.centre(ui.pbSetPosition));
        stored =
            waitUntil([&] { return log().find("data=G28.1", from) != std::string::npos; }, std::chrono::seconds(2));
    }
    EXPECT_TRUE(stored) << "a program line stayed unanswered";
    run.shot("machine_simulator_after_cut.png");
    const std::string after = log().substr(from);
    EXPECT_EQ(after.find("event=on_error"), std::string::npos) << after.substr(0, 4000);
    EXPECT_EQ(after.find("Connection lost"), std::string::npos);
    // Every line in order.
    std::vector<std::string> written;
    const std::string mark = "event=on_write" + std::string(22, ' ') + " data=";
    for (std::size_t at = after.find(mark); at != std::string::npos; at = after.find(mark, at + 1)) {
        const std::size_t start = at + mark.size();
        written.push_back(after.substr(start, after.find('\n', start) - start));
    }
    ASSERT_GE(written.size(), program.size());
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + static_cast<long>(program.size())), program);

    // The project was not changed: no question.
    const Exit exit = run.closeAnsweringYes(std::chrono::seconds(0));
    EXPECT_FALSE(exit.asked);
    EXPECT_EQ(exit.code.value_or(-1), 0);
    EXPECT_LT(exit.took.count(), 1500);
}

} // namespace plumex::test::program
