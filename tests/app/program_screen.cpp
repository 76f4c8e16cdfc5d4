// The built program on a virtual X server, as a user meets it: copied into a
// fresh installation root, started from a folder of its own, its window found
// by its title, the start page saved as a PNG, then the window closed as a
// window manager closes it; and a value typed into a field of the running
// program with the X server's test keyboard and mouse, recalculated on screen.
// Runs under xvfb-run.
#include "files/project_file.hpp"
#include "form/form_look.hpp"
#include "form/hot_wire_ui.hpp"
#include "gcode/calculation_chain.hpp"
#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "plots/profile_drawing.hpp"
#include "plumex_config.hpp"
#include "tests/files/settings_window.hpp"
#include "tests/machine/grbl_emulator.hpp"
#include "tests/machine/grblhal_sim.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTabBar>

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with GoogleTest's names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <tuple>

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr const char* kTitle = "Corvane Plumex v1.0.1.0";

std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A fresh installation root with the program, its toolkit library and the
// French texts, and a separate folder to start it from.
struct Installation {
    fs::path base = fs::temp_directory_path() / ("plumex-program-" + std::to_string(getpid()));
    fs::path root = base / "root";
    fs::path run = base / "run";
    fs::path program = root / "bin" / "CorvanePlumex_x32";

    // The program as shipped, or the tests' build with the machine page.
    explicit Installation(const char* built = PLUMEX_PROGRAM)
    {
        fs::remove_all(base);
        for (const char* sub : {"bin", "_bin"})
            fs::create_directories(root / sub);
        for (std::string_view sub : plumex::kDataFolders)
            fs::create_directories(root / sub);
        fs::create_directories(run);
        fs::copy_file(built, program);
        fs::copy_file(fs::path(PLUMEX_ROOT_DIR) / "Ferrovec64.so", root / "Ferrovec64.so");
        fs::copy_file(fs::path(PLUMEX_ROOT_DIR) / "_bin" / "Corvane_main_fr.qm", root / "_bin" / "Corvane_main_fr.qm");
        for (const char* profile : {"NACA2412.dat", "NACA0012.dat"})
            fs::copy_file(fs::path(PLUMEX_ROOT_DIR) / "Profiles" / profile, root / "Profiles" / profile);
        // The agreement notice was seen at an earlier start.
        std::ofstream(root / "agreement.txt", std::ios::binary)
            << "Agreement accepted by user on 2026-01-01 00:00:00)\r\n";
    }
    ~Installation()
    {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
};

// A window that goes while it is looked at (a program that has just ended)
// is no failure of the test: Xlib's own handler would end the process.
int ignoreXErrors(::Display*, XErrorEvent*) { return 0; }

class Display {
public:
    Display() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreXErrors); }
    // Gives the keyboard to a window, as a window manager would.
    void focus(Window w) const
    {
        XSetInputFocus(d_, w, RevertToParent, CurrentTime);
        XSync(d_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    // The window with that title, within `limit`.
    std::optional<Window> waitFor(const std::string& wanted, std::chrono::milliseconds limit) const
    {
        const auto until = Clock::now() + limit;
        std::optional<Window> w;
        while (!(w = findViewable(wanted)) && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return w;
    }
    ~Display()
    {
        if (d_)
            XCloseDisplay(d_);
    }
    ::Display* get() const { return d_; }

    std::string title(Window w) const
    {
        Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
        Atom netName = XInternAtom(d_, "_NET_WM_NAME", False);
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        std::string t;
        if (XGetWindowProperty(d_, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success
            && data) {
            t.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        return t;
    }

    // The top-level window with that title, once it is on screen.
    std::optional<Window> findViewable(const std::string& wanted) const
    {
        Window rootWindow, parent;
        Window* children = nullptr;
        unsigned int n = 0;
        std::optional<Window> found;
        if (!XQueryTree(d_, DefaultRootWindow(d_), &rootWindow, &parent, &children, &n))
            return found;
        for (unsigned int i = 0; i < n && !found; ++i) {
            XWindowAttributes a;
            if (XGetWindowAttributes(d_, children[i], &a) && a.map_state == IsViewable && title(children[i]) == wanted)
                found = children[i];
        }
        if (children)
            XFree(children);
        return found;
    }

    QImage grab(Window w) const
    {
        XWindowAttributes a;
        XGetWindowAttributes(d_, w, &a);
        XImage* image = XGetImage(d_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
        if (!image)
            return {};
        QImage copy(a.width, a.height, QImage::Format_RGB32);
        for (int y = 0; y < a.height; ++y)
            for (int x = 0; x < a.width; ++x)
                copy.setPixel(x, y, XGetPixel(image, x, y) | 0xff000000u);
        XDestroyImage(image);
        return copy;
    }

    // What a window manager sends when the user closes the window.
    void requestClose(Window w) const
    {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w;
        e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(d_, w, False, NoEventMask, &e);
        XFlush(d_);
    }

private:
    ::Display* d_;
};

// Where the form puts its widgets in a window of that size: the same form,
// laid out in this process on the offscreen platform.
class FormGeometry {
public:
    explicit FormGeometry(QSize size, bool hideOld = true) : window_((app(), nullptr))
    {
        ui_.setupUi(&window_);
        // As the program hides them.
        if (hideOld) {
            ui_.tabs->setTabVisible(4, false);
            ui_.tabs->setTabVisible(6, false);
        }
        window_.resize(size);
        window_.show();
    }
    // The centre of the tab that holds `widget`, then of the widget itself
    // once that tab is current.
    QPoint tabOf(QWidget* widget)
    {
        for (int i = 0; i < ui_.tabs->count(); ++i) {
            if (ui_.tabs->widget(i)->isAncestorOf(widget)) {
                ui_.tabs->setCurrentIndex(i);
                // A page shown for the first time is laid out now.
                QApplication::processEvents();
                QTabBar* bar = ui_.tabs->tabBar();
                return bar->mapTo(&window_, bar->tabRect(i).center());
            }
        }
        return {};
    }
    QPoint centre(QWidget* widget) const { return widget->mapTo(&window_, widget->rect().center()); }
    QRect rect(QWidget* widget) const { return QRect(widget->mapTo(&window_, QPoint(0, 0)), widget->size()); }
    Ui_MainWindow& ui() { return ui_; }

private:
    static QApplication& app()
    {
        static int argc = 1;
        static char name[] = "test_app_program";
        static char* argv[] = {name, nullptr};
        static QApplication* instance = [] {
            qputenv("QT_QPA_PLATFORM", "offscreen");
            auto* a = new QApplication(argc, argv);
            // The program's own font and style, so the places match.
            plumex::form::installFormLook();
            return a;
        }();
        return *instance;
    }
    QMainWindow window_;
    Ui_MainWindow ui_;
};

// The X server's test devices: the pointer and the keyboard as a user moves
// and presses them.
class TestInput {
public:
    TestInput(::Display* d, Window w) : d_(d), w_(w) {}
    bool available() const
    {
        int event, error, major, minor;
        return XTestQueryExtension(d_, &event, &error, &major, &minor);
    }
    void click(QPoint at) const
    {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), at.x(), at.y(), &x, &y, &child);
        XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, 0);
        XTestFakeButtonEvent(d_, 1, True, 0);
        XTestFakeButtonEvent(d_, 1, False, 0);
        settle();
    }
    void key(KeySym sym, bool control = false) const
    {
        const KeyCode ctrl = XKeysymToKeycode(d_, XK_Control_L);
        if (control)
            XTestFakeKeyEvent(d_, ctrl, True, 0);
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), True, 0);
        XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), False, 0);
        if (control)
            XTestFakeKeyEvent(d_, ctrl, False, 0);
        settle();
    }

    // The pointer to `at` (window pixels); button `button` (1 left, 3
    // right) down or up there.
    void moveTo(QPoint at) const
    {
        int x = 0, y = 0;
        Window child;
        XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), at.x(), at.y(), &x, &y, &child);
        XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, 0);
        settle();
    }
    void button(unsigned int button, bool down) const
    {
        XTestFakeButtonEvent(d_, button, down ? True : False, 0);
        settle();
    }

    // Types printable ASCII text into the window that has the focus.
    void type(const std::string& text) const
    {
        const KeyCode shift = XKeysymToKeycode(d_, XK_Shift_L);
        for (char c : text) {
            const KeySym sym = static_cast<unsigned char>(c);
            const KeyCode code = XKeysymToKeycode(d_, sym);
            const bool shifted = XkbKeycodeToKeysym(d_, code, 0, 0) != sym;
            if (shifted)
                XTestFakeKeyEvent(d_, shift, True, 0);
            XTestFakeKeyEvent(d_, code, True, 0);
            XTestFakeKeyEvent(d_, code, False, 0);
            if (shifted)
                XTestFakeKeyEvent(d_, shift, False, 0);
            XSync(d_, False);
        }
        settle();
    }

private:
    void settle() const
    {
        XSync(d_, False);
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
    }
    ::Display* d_;
    Window w_;
};

pid_t start(const Installation& inst)
{
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(inst.run.c_str()) != 0)
            _exit(126);
        // On the X server, whatever platform the test run gives its own tests.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(inst.program.c_str(), inst.program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

// Starts the program and waits for its window and its first paint; when no
// window comes, the program is ended and nothing is given.
std::optional<Window> startShown(const Installation& inst, const Display& display, pid_t& pid)
{
    pid = start(inst);
    const std::optional<Window> w = display.waitFor(kTitle, std::chrono::seconds(30));
    if (!w) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return w;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // first paint
    return w;
}

// The exit status within `limit`, or nothing (the process is then killed).
std::optional<int> waitExit(pid_t pid, std::chrono::milliseconds limit, std::chrono::milliseconds* took)
{
    const auto from = Clock::now();
    int status = 0;
    while (Clock::now() - from < limit) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            *took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    return std::nullopt;
}

struct RunResult {
    bool windowShown = false;
    std::optional<int> exitCode;
    std::chrono::milliseconds closeTook{0};
};

RunResult startShowAndClose(const Installation& inst, const Display& display, const std::string& screenshot)
{
    RunResult r;
    pid_t pid = 0;
    const std::optional<Window> w = startShown(inst, display, pid);
    r.windowShown = w.has_value();
    if (!w)
        return r;
    if (!screenshot.empty()) {
        fs::create_directories(fs::path(screenshot).parent_path());
        display.grab(*w).save(QString::fromStdString(screenshot));
    }
    display.requestClose(*w);
    r.exitCode = waitExit(pid, std::chrono::seconds(5), &r.closeTook);
    return r;
}

TEST(AppProgram, StartsShowsAndCloses)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    const std::string shot = std::string(PLUMEX_SCREENSHOT_DIR) + "/start_page.png";

    const RunResult first = startShowAndClose(inst, display, shot);
    ASSERT_TRUE(first.windowShown) << "no window titled " << kTitle;
    ASSERT_TRUE(first.exitCode.has_value()) << "still running 5 s after the window was closed";
    EXPECT_EQ(*first.exitCode, 0);
    EXPECT_LT(first.closeTook.count(), 1000) << "closing took " << first.closeTook.count() << " ms";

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
    const std::string errLog = readFile(inst.run / "stderr.log");
    ASSERT_TRUE(fs::is_regular_file(inst.run / "stdout.log"));
    std::istringstream lines(errLog);
    const std::regex stamped(R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d : .*)");
    for (std::string line; std::getline(lines, line);)
        EXPECT_TRUE(std::regex_match(line, stamped)) << line;

    // A second run appends to the same logs.
    const RunResult second = startShowAndClose(inst, display, "");
    ASSERT_TRUE(second.windowShown);
    EXPECT_EQ(second.exitCode.value_or(-1), 0);
    const std::string errLog2 = readFile(inst.run / "stderr.log");
    EXPECT_EQ(errLog2.compare(0, errLog.size(), errLog), 0);
    EXPECT_GE(errLog2.size(), errLog.size());
}

// Starts the program for a test that types and clicks: Ready with its
// window; otherwise the program is ended again.
enum class Start { Ready, NoWindow, NoTestInput };
Start startForInput(const Installation& inst, const Display& display, pid_t& pid, std::optional<Window>& w)
{
    w = startShown(inst, display, pid);
    if (!w)
        return Start::NoWindow;
    if (!TestInput(display.get(), *w).available()) {
        display.requestClose(*w);
        std::chrono::milliseconds took{};
        waitExit(pid, std::chrono::seconds(5), &took);
        return Start::NoTestInput;
    }
    return Start::Ready;
}

// A start-up project in the installation with the NACA 2412 / 0012 pair (61
// points each); `change` sets fields of its form before it is saved.
void putNacaStartupProject(const Installation& inst, const std::function<void(plumex::FormFields&)>& change = {})
{
    plumex::test::SettingsWindow project;
    const plumex::test::Airfoil root = plumex::test::naca4("2412", 61);
    const plumex::test::Airfoil tip = plumex::test::naca4("0012", 61);
    plumex::WingData& d = project.core.data;
    d.nameRoot = "NACA 2412", d.nameTip = "NACA 0012";
    d.oRootX = root.x, d.oRootY = root.y, d.oRootS = root.s;
    d.oTipX = tip.x, d.oTipY = tip.y, d.oTipS = tip.s;
    if (change)
        change(project.form);
    plumex::saveProjectToFile(project.w, inst.root / "startup.ini");
}

// The value typed into the material's speed reaches the chain at once: the
// derived half speed and the cut tab's speed follow it on screen.
TEST(AppProgram, TypedValueIsRecalculatedOnScreen)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    putNacaStartupProject(inst, [](plumex::FormFields& form) {
        form.setValue("mSpeedNorm", 2.0);
        form.setValue("vCut", 2.0);
    });
    pid_t pid = 0;
    std::optional<Window> w;
    switch (startForInput(inst, display, pid, w)) {
    case Start::NoWindow:
        FAIL() << "no window titled " << kTitle;
    case Start::NoTestInput:
        GTEST_SKIP() << "the X server has no test extension";
    case Start::Ready:
        break;
    }
    const TestInput input(display.get(), *w);

    const QImage start = display.grab(*w);
    FormGeometry form(start.size());
    Ui_MainWindow& ui = form.ui();
    input.click(form.tabOf(ui.mSpeedNorm));
    const QImage before = display.grab(*w);
    input.click(form.centre(ui.mSpeedNorm));
    input.key(XK_a, true);
    input.key(XK_3);
    input.key(XK_Return);
    const QImage after = display.grab(*w);
    const std::string shot = std::string(PLUMEX_SCREENSHOT_DIR) + "/typed_speed.png";
    fs::create_directories(fs::path(shot).parent_path());
    after.save(QString::fromStdString(shot));
    before.save(QString::fromStdString(std::string(PLUMEX_SCREENSHOT_DIR) + "/before_typed_speed.png"));
    start.save(QString::fromStdString(std::string(PLUMEX_SCREENSHOT_DIR) + "/startup_project.png"));
    std::cout << "Screenshot after typing 3 into the foam speed: " << shot << '\n';

    // The half speed shows the new value: its box changed, the page's
    // unrelated fields did not.
    const QRect half = form.rect(ui.mSpeedHalf);
    const QRect unrelated = form.rect(ui.mName);
    EXPECT_NE(before.copy(half), after.copy(half)) << "mSpeedHalf did not change on screen";
    EXPECT_EQ(before.copy(unrelated), after.copy(unrelated));

    // The project changed: closing asks, and Return answers Yes.
    display.requestClose(*w);
    const std::optional<Window> question = display.waitFor("Project not saved", std::chrono::seconds(10));
    ASSERT_TRUE(question.has_value()) << "no closing question";
    display.grab(*question).save(QString::fromStdString(std::string(PLUMEX_SCREENSHOT_DIR) + "/closing_question.png"));
    display.focus(*question);
    TestInput(display.get(), *question).key(XK_Return);
    std::chrono::milliseconds took{};
    EXPECT_EQ(waitExit(pid, std::chrono::seconds(5), &took).value_or(-1), 0);
    const std::string errLog = readFile(inst.run / "stderr.log");
    EXPECT_EQ(errLog.find("failed"), std::string::npos) << errLog;
}

// Chooses `path` in the file dialog titled `title`: typed into its file
// name field, then Return (twice when the completion took the first).
bool chooseInDialog(const Display& display, const std::string& title, const std::string& path)
{
    const std::optional<Window> dialog = display.waitFor(title, std::chrono::seconds(10));
    if (!dialog)
        return false;
    display.focus(*dialog);
    const TestInput input(display.get(), *dialog);
    input.type(path);
    input.key(XK_Return);
    for (int i = 0; i < 20 && display.findViewable(title); ++i) {
        if (i == 3)
            input.key(XK_Return);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !display.findViewable(title);
}

// The program's lines but its date line and its project line.
std::string withoutDateAndProject(const std::string& program)
{
    std::istringstream lines(program);
    const std::regex stamped(R"(.*\d{4}-\d\d-\d\d.*)");
    std::string kept;
    for (std::string line; std::getline(lines, line);)
        if (!std::regex_match(line, stamped) && line.rfind("(Project : ", 0) != 0)
            kept += line + "\n";
    return kept;
}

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
    const std::string shots = PLUMEX_SCREENSHOT_DIR;
    fs::create_directories(shots);

    auto run = [&](const std::function<void(const TestInput&, FormGeometry&, Window)>& road) {
        pid_t pid = 0;
        const std::optional<Window> w = startShown(inst, display, pid);
        if (!w) {
            ADD_FAILURE() << "no window titled " << kTitle;
            return;
        }
        const TestInput input(display.get(), *w);
        if (!input.available()) {
            display.requestClose(*w);
            std::chrono::milliseconds took{};
            waitExit(pid, std::chrono::seconds(5), &took);
            GTEST_SKIP() << "the X server has no test extension";
        }
        FormGeometry form(display.grab(*w).size());
        road(input, form, *w);
        display.requestClose(*w);
        std::chrono::milliseconds took{};
        EXPECT_EQ(waitExit(pid, std::chrono::seconds(5), &took).value_or(-1), 0)
            << "a saved project closes without a question";
    };

    run([&](const TestInput& input, FormGeometry& form, Window w) {
        Ui_MainWindow& ui = form.ui();
        input.click(form.tabOf(ui.pbSelectRootProfile));
        input.click(form.centre(ui.pbSelectRootProfile));
        ASSERT_TRUE(chooseInDialog(display, "Select root profile", (inst.root / "Profiles" / "NACA2412.dat").string()));
        input.click(form.centre(ui.pbSelectTipProfile));
        ASSERT_TRUE(chooseInDialog(display, "Select tip profile", (inst.root / "Profiles" / "NACA0012.dat").string()));
        input.click(form.centre(ui.pbSaveProject));
        ASSERT_TRUE(chooseInDialog(display, "Save project", project.string()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display.grab(w).save(QString::fromStdString(shots + "/road_project_saved.png"));
        input.click(form.tabOf(ui.pbSaveGcode));
        input.click(form.centre(ui.pbSaveGcode));
        ASSERT_TRUE(chooseInDialog(display, "Save Gcode", first.string()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display.grab(w).save(QString::fromStdString(shots + "/road_gcode_saved.png"));
    });
    ASSERT_TRUE(fs::is_regular_file(project));
    ASSERT_TRUE(fs::is_regular_file(first));
    const std::string settings = readFile(inst.root / "application.ini");
    EXPECT_NE(settings.find("userpathproject = " + (inst.root / "Projects").string() + "\r\n"), std::string::npos)
        << settings;

    run([&](const TestInput& input, FormGeometry& form, Window w) {
        Ui_MainWindow& ui = form.ui();
        input.click(form.tabOf(ui.pbUploadProject));
        input.click(form.centre(ui.pbUploadProject));
        ASSERT_TRUE(chooseInDialog(display, "Select project file", project.string()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        display.grab(w).save(QString::fromStdString(shots + "/road_project_reopened.png"));
        input.click(form.tabOf(ui.pbSaveGcode));
        input.click(form.centre(ui.pbSaveGcode));
        ASSERT_TRUE(chooseInDialog(display, "Save Gcode", second.string()));
    });
    ASSERT_TRUE(fs::is_regular_file(second));
    const std::string a = readFile(first);
    const std::string b = readFile(second);
    ASSERT_GT(a.size(), 1000u) << "a whole program";
    EXPECT_EQ(withoutDateAndProject(a), withoutDateAndProject(b));
    EXPECT_NE(a.find("(Project : )"), std::string::npos) << "made before the project was saved";
    EXPECT_NE(b.find("(Project : " + project.string() + ")"), std::string::npos)
        << "made after the project was opened, so it names it";
    std::cout << "Screenshots of the file road: " << shots << "/road_*.png\n";
}

// True when the X server takes test input; otherwise the program is closed.
bool takesTestInput(const TestInput& input, const Display& display, Window w, pid_t pid)
{
    if (input.available())
        return true;
    display.requestClose(w);
    std::chrono::milliseconds took{};
    waitExit(pid, std::chrono::seconds(5), &took);
    return false;
}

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

// The views of the cut on screen: the top view after the start, the root and
// tip view chosen with the mouse and its markers stepped from the keyboard,
// and the two block side views.
TEST(AppProgram, CutViewsOnScreen)
{
    Display display;
    if (!display.get())
        GTEST_SKIP() << "no X display: run under xvfb-run";
    Installation inst;
    {
        plumex::test::SettingsWindow project;
        plumex::WingData& d = project.core.data;
        for (auto [digits, x, y, s] :
             {std::tuple{"2412", &d.oRootX, &d.oRootY, &d.oRootS}, std::tuple{"0012", &d.oTipX, &d.oTipY, &d.oTipS}}) {
            const plumex::test::Airfoil airfoil = plumex::test::naca4(digits, 161);
            *x = airfoil.x, *y = airfoil.y, *s = airfoil.s;
        }
        plumex::saveProjectToFile(project.w, inst.root / "startup.ini");
    }
    pid_t pid = 0;
    const std::optional<Window> w = startShown(inst, display, pid);
    ASSERT_TRUE(w.has_value()) << "no window titled " << kTitle;
    const TestInput input(display.get(), *w);
    if (!takesTestInput(input, display, *w, pid))
        GTEST_SKIP() << "the X server has no test extension";
    // The start-up fitting of the views turns the pages for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    FormGeometry form(display.grab(*w).size());
    Ui_MainWindow& ui = form.ui();
    const std::string shots = PLUMEX_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const auto shot = [&](const QRect& area, const char* name) {
        const QImage image = display.grab(*w);
        image.save(QString::fromStdString(shots + "/" + name + ".png"));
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
    const QImage tipFace = display.grab(*w).copy(form.rect(ui.plotBlocSideViewTip));
    EXPECT_GT(pixelsOf(rootFace, true, false, false), 200) << "the root face in red";
    EXPECT_EQ(pixelsOf(rootFace, false, false, true), 0);
    EXPECT_GT(pixelsOf(tipFace, false, false, true), 200) << "the tip face in blue";
    std::cout << "Screenshots of the cut views: " << shots << "/screen_*.png\n";

    // Looking at the views changes nothing of the project: no closing question.
    display.requestClose(*w);
    std::chrono::milliseconds took{};
    EXPECT_EQ(waitExit(pid, std::chrono::seconds(5), &took).value_or(-1), 0);
    EXPECT_EQ(readFile(inst.run / "stderr.log").find("failed"), std::string::npos);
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
    putNacaStartupProject(inst);
    pid_t pid = 0;
    std::optional<Window> w;
    switch (startForInput(inst, display, pid, w)) {
    case Start::NoWindow:
        FAIL() << "no window titled " << kTitle;
    case Start::NoTestInput:
        GTEST_SKIP() << "the X server has no test extension";
    case Start::Ready:
        break;
    }
    const TestInput input(display.get(), *w);
    FormGeometry form(display.grab(*w).size());
    Ui_MainWindow& ui = form.ui();
    // The project cut hides the spar group, as on screen.
    ui.gbCutSpar->hide();
    input.click(form.tabOf(ui.pbDialog3DView));
    input.click(form.centre(ui.pbDialog3DView));
    const std::optional<Window> preview = display.waitFor("3d view", std::chrono::seconds(10));
    if (!preview) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        FAIL() << "no window titled 3d view";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // first paint
    const QImage shot = display.grab(*preview);
    const std::string file = std::string(PLUMEX_SCREENSHOT_DIR) + "/preview3d_program.png";
    fs::create_directories(fs::path(file).parent_path());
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

    display.requestClose(*w);
    std::chrono::milliseconds took{};
    EXPECT_EQ(waitExit(pid, std::chrono::seconds(5), &took).value_or(-1), 0)
        << "the open preview kept the program running";
}


// Where a point of the root profile lies in the program's window: the same
// form at the same size, its plots set up and the profiles drawn as the
// program draws them, then the plot's own data-to-pixel mapping.
QPoint rootPointOnScreen(FormGeometry& form, const plumex::WingData& data, std::size_t i)
{
    Ui_MainWindow& ui = form.ui();
    form.tabOf(ui.plotORoot);
    plumex::PlotsWindow plots;
    plots.plotORoot = ui.plotORoot;
    plots.plotOTip = ui.plotOTip;
    plots.plotTRoot = ui.plotTRoot;
    plots.plotTTip = ui.plotTTip;
    plots.plotBlocSideViewRoot = ui.plotBlocSideViewRoot;
    plots.plotBlocSideViewTip = ui.plotBlocSideViewTip;
    plots.plotCutView = ui.plotCutView;
    plots.rootProfileName = ui.rootProfileName;
    plots.tipProfileName = ui.tipProfileName;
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
    const std::string shots = PLUMEX_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const std::size_t k = 12;

    pid_t pid = 0;
    const std::optional<Window> w = startShown(inst, display, pid);
    ASSERT_TRUE(w) << "no window titled " << kTitle;
    const TestInput input(display.get(), *w);
    if (!input.available()) {
        display.requestClose(*w);
        std::chrono::milliseconds took{};
        waitExit(pid, std::chrono::seconds(5), &took);
        GTEST_SKIP() << "the X server has no test extension";
    }
    FormGeometry form(display.grab(*w).size());
    Ui_MainWindow& ui = form.ui();
    auto save = [&](QPushButton* button, const char* title, const fs::path& file) {
        input.click(form.tabOf(button));
        input.click(form.centre(button));
        ASSERT_TRUE(chooseInDialog(display, title, file.string()));
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    };
    input.click(form.tabOf(ui.pbSelectRootProfile));
    input.click(form.centre(ui.pbSelectRootProfile));
    ASSERT_TRUE(chooseInDialog(display, "Select root profile", (inst.root / "Profiles" / "NACA2412.dat").string()));
    input.click(form.centre(ui.pbSelectTipProfile));
    ASSERT_TRUE(chooseInDialog(display, "Select tip profile", (inst.root / "Profiles" / "NACA0012.dat").string()));
    save(ui.pbSaveProject, "Save project", before);
    save(ui.pbSaveGcode, "Save Gcode", gBefore);

    // Back on the profiles page: select point k, then drag it.
    const plumex::test::SettingsWindow first = projectFrom(before);
    ASSERT_GT(first.core.data.oRootX.size(), k + 5);
    input.click(form.tabOf(ui.plotORoot));
    const QPoint p = rootPointOnScreen(form, first.core.data, k);
    rootMenu(input, form, 1); // "Select / unselect"
    rightDrag(input, p - QPoint(4, 4), p + QPoint(4, 4));
    display.grab(*w).save(QString::fromStdString(shots + "/program_selection.png"));
    rootMenu(input, form, 3); // "Drag selection"
    rightDrag(input, p, p + QPoint(-30, -30),
              [&] { display.grab(*w).save(QString::fromStdString(shots + "/program_drag.png")); });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    display.grab(*w).save(QString::fromStdString(shots + "/program_dragged.png"));
    save(ui.pbSaveProject, "Save project", after);
    save(ui.pbSaveGcode, "Save Gcode", gAfter);
    display.requestClose(*w);
    std::chrono::milliseconds took{};
    EXPECT_EQ(waitExit(pid, std::chrono::seconds(5), &took).value_or(-1), 0);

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
    std::cout << "Screenshots of the profile drag: " << shots << "/program_*.png\n";
}


// --- the machine page ----------------------------------------------------------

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
    plumex::test::SettingsWindow project;
    project.form.insertItem("tComPort", 0, port);
    project.form.setCurrentIndex("tComPort", 0);
    if (profiles) {
        const plumex::test::Airfoil root = plumex::test::naca4("2412", 61);
        const plumex::test::Airfoil tip = plumex::test::naca4("0012", 61);
        plumex::WingData& d = project.core.data;
        d.nameRoot = "NACA 2412", d.nameTip = "NACA 0012";
        d.oRootX = root.x, d.oRootY = root.y, d.oRootS = root.s;
        d.oTipX = tip.x, d.oTipY = tip.y, d.oTipS = tip.s;
    }
    plumex::saveProjectToFile(project.w, inst.root / "startup.ini");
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

// The tests' build of the program started and shown, ready for the X
// server's test input; `skip` says why a test cannot go on without it.
struct MachineProgram {
    const Display& display;
    pid_t pid = 0;
    std::optional<Window> window;
    std::string skip;
    int exitCode = -1;

    MachineProgram(const Installation& inst, const Display& d) : display(d)
    {
        window = startShown(inst, d, pid);
        if (window && !TestInput(d.get(), *window).available()) {
            d.requestClose(*window);
            std::chrono::milliseconds took{};
            waitExit(pid, std::chrono::seconds(5), &took);
            skip = "the X server has no test extension";
        }
    }

    // Closes the window as a window manager does and answers Yes when the
    // closing question comes within `ask`; `took` is the time from then to
    // the program's end. True when the question came.
    bool closeAnsweringYes(std::chrono::seconds ask, std::chrono::milliseconds& took)
    {
        display.requestClose(*window);
        const std::optional<Window> question = display.waitFor("Project not saved", ask);
        if (question) {
            display.focus(*question);
            TestInput(display.get(), *question).key(XK_Return);
        }
        exitCode = waitExit(pid, std::chrono::seconds(5), &took).value_or(-1);
        return question.has_value();
    }
};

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
    const std::string shots = PLUMEX_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const fs::path gcodeFile = inst.root / "GCode" / "naca.nc";
    const auto log = [&] { return readFile(inst.run / "stdout.log"); };

    MachineProgram run(inst, display);
    if (!run.skip.empty())
        GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    const std::optional<Window> w = run.window;
    const TestInput input(display.get(), *w);
    FormGeometry form(display.grab(*w).size(), false);
    Ui_MainWindow& ui = form.ui();
    const auto lines = [&] { return emulator.lines(); };
    const auto shot = [&](const std::string& name) {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        display.grab(*w).save(QString::fromStdString(shots + "/" + name));
    };

    // Connect: the controller reports an alarm; unlock, and it is idle.
    input.click(form.tabOf(ui.pbConnect));
    const QImage before = display.grab(*w);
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
    const QImage connected = display.grab(*w);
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
    input.click(form.tabOf(ui.pbSelectRootProfile));
    input.click(form.centre(ui.pbSelectRootProfile));
    ASSERT_TRUE(chooseInDialog(display, "Select root profile", (inst.root / "Profiles" / "NACA2412.dat").string()));
    input.click(form.centre(ui.pbSelectTipProfile));
    ASSERT_TRUE(chooseInDialog(display, "Select tip profile", (inst.root / "Profiles" / "NACA0012.dat").string()));
    input.click(form.tabOf(ui.pbSaveGcode));
    input.click(form.centre(ui.pbSaveGcode));
    ASSERT_TRUE(chooseInDialog(display, "Save Gcode", gcodeFile.string()));
    ASSERT_TRUE(waitUntil([&] { return fs::is_regular_file(gcodeFile); }, std::chrono::seconds(10)));
    const std::vector<std::string> program = programLines(readFile(gcodeFile));
    ASSERT_GT(program.size(), 100u);

    emulator.setStatus("<Idle|MPos:20.000,5.000,20.000,5.000|FS:0,0>");
    ASSERT_TRUE(
        waitUntil([&] { return log().find("data=Idle, (20.0, 5.0, 20.0, 5.0, 0.0, 0.0)") != std::string::npos; },
                  std::chrono::seconds(20)));
    input.click(form.tabOf(ui.pbCut));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const QImage beforeCut = display.grab(*w);
    seen = lines().size();
    input.click(form.centre(ui.pbCut));
    ASSERT_TRUE(waitUntil([&] { return lines().size() >= seen + program.size(); }, std::chrono::seconds(60)))
        << lines().size() - seen << " of " << program.size() << " lines";
    emulator.setStatus("<Run|MPos:20.000,5.000,20.000,5.000|FS:120,0>");
    ASSERT_TRUE(
        waitUntil([&] { return log().find("data=Run, (20.0, 5.0, 20.0, 5.0, 120.0, 0.0)") != std::string::npos; },
                  std::chrono::seconds(20)));
    shot("machine_cut_tab_cutting.png");
    EXPECT_NE(beforeCut.copy(form.rect(ui.pbCutCancel)), display.grab(*w).copy(form.rect(ui.pbCutCancel)))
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
    std::chrono::milliseconds took{};
    EXPECT_TRUE(run.closeAnsweringYes(std::chrono::seconds(10), took)) << "no closing question";
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(took.count(), 1500) << "ended " << took.count() << " ms after the answer";
    const std::string errLog = readFile(inst.run / "stderr.log");
    EXPECT_EQ(errLog.find("failed"), std::string::npos) << errLog;
    std::cout << "Screenshots of the machine page: " << shots << "/machine_*.png\n";
}

// Occurrences of `text` in `log` from `from` on.
int countFrom(const std::string& log, const std::string& text, std::size_t from)
{
    int n = 0;
    for (std::size_t at = log.find(text, from); at != std::string::npos; at = log.find(text, at + text.size()))
        ++n;
    return n;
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
    const std::string shots = PLUMEX_SCREENSHOT_DIR;
    fs::create_directories(shots);
    const auto log = [&] { return readFile(inst.run / "stdout.log"); };

    MachineProgram run(inst, display);
    if (!run.skip.empty())
        GTEST_SKIP() << run.skip;
    ASSERT_TRUE(run.window.has_value()) << "no window titled " << kTitle;
    const std::optional<Window> w = run.window;
    const TestInput input(display.get(), *w);
    FormGeometry form(display.grab(*w).size(), false);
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

    input.click(form.tabOf(ui.pbSaveGcode));
    input.click(form.centre(ui.pbSaveGcode));
    ASSERT_TRUE(chooseInDialog(display, "Save Gcode", gcodeFile.string()));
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
            display.grab(*w).save(QString::fromStdString(shots + "/machine_simulator_paused.png"));
        sim->press("~");
        waitUntil(allWritten, std::chrono::seconds(2));
    }
    ASSERT_TRUE(allWritten()) << countFrom(log(), "event=on_write", from) << " of " << program.size()
                              << " lines written\n"
                              << log().substr(from).substr(0, 12000);
    display.grab(*w).save(QString::fromStdString(shots + "/machine_simulator_cut_written.png"));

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
    display.grab(*w).save(QString::fromStdString(shots + "/machine_simulator_after_cut.png"));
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
    std::chrono::milliseconds took{};
    EXPECT_FALSE(run.closeAnsweringYes(std::chrono::seconds(0), took));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_LT(took.count(), 1500);
}

} // namespace
