// The harness of the tests of the built program: the installation, the X
// server, the form's geometry, the test input, the program's start and end
// and its file dialogs.
#include "files/project_file.hpp"
#include "form/form_look.hpp"
#include "form/hot_wire_ui.hpp"
#include "plumex_config.hpp"
#include "shaping/form_fields.hpp"
#include "tests/files/settings_window.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QTabBar>

#include <gtest/gtest.h>

// Xlib last: its macros clash with Qt's and GoogleTest's names.
#include <X11/XKBlib.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

// After Xlib: the harness takes its clashing macros away again.
#include "tests/app/program_harness.hpp"

#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace plumex::test::program {

// A file that cannot be opened gives an empty string, since the iterators meet the end at once, so
// a log can be polled before the program has created it. Binary mode keeps carriage returns as
// they are on disk.
std::string readFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string screenshotPath(const std::string& name)
{
    const fs::path dir = PLUMEX_SCREENSHOT_DIR;
    fs::create_directories(dir);
    return (dir / name).string();
}

// --- the installation ------------------------------------------------------------

Installation::Installation(const char* built)
    : base(fs::temp_directory_path() / ("plumex-program-" + std::to_string(getpid())))
{
    // The folder name carries only the process id, which the system may hand out again. A leftover
    // tree would make the copies below throw, as copy_file refuses an existing target.
    fs::remove_all(base);
    // Every target folder has to exist before the copies, because copy_file makes no parent
    // folders.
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
    std::ofstream(root / "agreement.txt", std::ios::binary) << "Agreement accepted by user on 2026-01-01 00:00:00)\r\n";
}

Installation::~Installation()
{
    // The overload with an error code reports a failed removal there instead of throwing, which in
    // a destructor would end the test process.
    std::error_code ec;
    fs::remove_all(base, ec);
}

// With `points` at 0 the wing data stay as SettingsWindow made them. `change` runs after the
// profiles are set and before the save, so its edits reach startup.ini; an empty function is
// skipped, as calling it would throw.
void putStartupProject(const Installation& inst, const std::function<void(FormFields&)>& change, int points)
{
    plumex::test::SettingsWindow project;
    if (points > 0) {
        const plumex::test::Airfoil root = plumex::test::naca4("2412", points);
        const plumex::test::Airfoil tip = plumex::test::naca4("0012", points);
        plumex::WingData& d = project.core.data;
        d.nameRoot = "NACA 2412", d.nameTip = "NACA 0012";
        d.oRootX = root.x, d.oRootY = root.y, d.oRootS = root.s;
        d.oTipX = tip.x, d.oTipY = tip.y, d.oTipS = tip.s;
    }
    if (change)
        change(project.form);
    plumex::saveProjectToFile(project.w, inst.root / "startup.ini");
}

// --- the X server ------------------------------------------------------------------

namespace {

// A window that goes while it is looked at (a program that has just ended)
// is no failure of the test: Xlib's own handler would end the process.
int ignoreXErrors(::Display*, XErrorEvent*) { return 0; }

} // namespace

// A null name takes the server from DISPLAY. The connection stays null when there is none, and
// tests check get() before they use any other method. The error handler holds for the whole
// process, so failed requests show only in return values.
Display::Display() : d_(XOpenDisplay(nullptr)) { XSetErrorHandler(ignoreXErrors); }

Display::~Display()
{
    if (d_)
        XCloseDisplay(d_);
}

void Display::focus(Window w) const
{
    XSetInputFocus(d_, w, RevertToParent, CurrentTime);
    // XSync waits until the server has handled the request, not until the program has. The pause
    // gives the program time to take the focus before keys follow.
    XSync(d_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

std::optional<Window> Display::waitFor(const std::string& wanted, std::chrono::milliseconds limit) const
{
    const auto until = Clock::now() + limit;
    std::optional<Window> w;
    // The search comes before the look at the clock, so a limit of 0 still searches once, and a
    // window found by the last search is returned even when the limit has passed.
    while (!(w = findViewable(wanted)) && Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return w;
}

std::string Display::title(Window w) const
{
    Atom utf8 = XInternAtom(d_, "UTF8_STRING", False);
    Atom netName = XInternAtom(d_, "_NET_WM_NAME", False);
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    std::string t;
    // The length counts 32-bit units, so 1024 reads up to 4096 bytes. A window without this
    // property still answers Success but leaves the data null, and the title is then empty.
    if (XGetWindowProperty(d_, w, netName, 0, 1024, False, utf8, &type, &format, &count, &after, &data) == Success
        && data) {
        t.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
    }
    return t;
}

// Only direct children of the root window are looked at, so this relies on no window manager
// having put the program's window inside a frame. When several windows share the title, the lowest
// in the stacking order wins.
std::optional<Window> Display::findViewable(const std::string& wanted) const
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

QImage Display::grab(Window w) const
{
    XWindowAttributes a;
    XGetWindowAttributes(d_, w, &a);
    // The server gives no image for a window that has gone or is not on screen; the caller then
    // gets a null QImage.
    XImage* image = XGetImage(d_, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap);
    if (!image)
        return {};
    QImage copy(a.width, a.height, QImage::Format_RGB32);
    // Format_RGB32 expects the top byte to be 0xff, and the server's pixel may leave it 0:
    // 0x00336699 is stored as 0xff336699.
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            copy.setPixel(x, y, XGetPixel(image, x, y) | 0xff000000u);
    XDestroyImage(image);
    return copy;
}

void Display::requestClose(Window w) const
{
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(d_, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(d_, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window. Nothing is awaited here: the program may end, or ask a question first.
    XSendEvent(d_, w, False, NoEventMask, &e);
    XFlush(d_);
}

// --- the form's geometry -----------------------------------------------------------

namespace {

QApplication& offscreenApp()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does, hence
    // static.
    static int argc = 1;
    static char name[] = "test_app_program";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = [] {
        // The platform is read when QApplication is constructed, so it has to be set before. The
        // value also stays in this process's environment, which a started program would inherit;
        // start() overrides it in the child.
        qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* a = new QApplication(argc, argv);
        // The program's own font and style, so the places match.
        plumex::form::installFormLook();
        return a;
    }();
    return *instance;
}

} // namespace

// The comma expression creates the QApplication before the window, because Qt aborts when a widget
// is constructed without one.
FormGeometry::FormGeometry(QSize size, bool hideOld) : window_((offscreenApp(), nullptr))
{
    ui_.setupUi(&window_);
    // As the program hides them.
    if (hideOld) {
        // Hiding a tab keeps its index, so page 6 is still 6 after page 4 is hidden.
        ui_.tabs->setTabVisible(4, false);
        ui_.tabs->setTabVisible(6, false);
    }
    window_.resize(size);
    window_.show();
}

QPoint FormGeometry::tabOf(QWidget* widget)
{
    // The search also switches this copy of the form to the page it finds, so call tabOf() before
    // centre() or rect() on the same widget. A widget on none of the pages gives the point (0, 0).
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

// --- the test input ----------------------------------------------------------------

bool TestInput::available() const
{
    int event, error, major, minor;
    return XTestQueryExtension(d_, &event, &error, &major, &minor);
}

void TestInput::click(QPoint at) const
{
    int x = 0, y = 0;
    Window child;
    // The test pointer moves in screen coordinates: with the window at (100, 50), the point (20,
    // 30) becomes (120, 80). The position is asked for at each click, so a moved window is still
    // hit.
    XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), at.x(), at.y(), &x, &y, &child);
    XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, 0);
    XTestFakeButtonEvent(d_, 1, True, 0);
    XTestFakeButtonEvent(d_, 1, False, 0);
    settle();
}

void TestInput::key(KeySym sym, bool control) const
{
    // Control goes down before the key and up after it, so the key arrives with the modifier set.
    // The keys go to whichever window has the focus, not to w_, and a key left down would stay
    // down for the whole server.
    const KeyCode ctrl = XKeysymToKeycode(d_, XK_Control_L);
    if (control)
        XTestFakeKeyEvent(d_, ctrl, True, 0);
    XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), True, 0);
    XTestFakeKeyEvent(d_, XKeysymToKeycode(d_, sym), False, 0);
    if (control)
        XTestFakeKeyEvent(d_, ctrl, False, 0);
    settle();
}

void TestInput::moveTo(QPoint at) const
{
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d_, w_, DefaultRootWindow(d_), at.x(), at.y(), &x, &y, &child);
    XTestFakeMotionEvent(d_, DefaultScreen(d_), x, y, 0);
    settle();
}

void TestInput::button(unsigned int button, bool down) const
{
    // The button acts where the pointer was left, so a drag is button down, moveTo(), button up.
    XTestFakeButtonEvent(d_, button, down ? True : False, 0);
    settle();
}

void TestInput::type(const std::string& text) const
{
    const KeyCode shift = XKeysymToKeycode(d_, XK_Shift_L);
    for (char c : text) {
        // For printable ASCII the X key symbol has the same number as the character.
        const KeySym sym = static_cast<unsigned char>(c);
        const KeyCode code = XKeysymToKeycode(d_, sym);
        // Level 0 is what the key gives without Shift. For 'A' (0x41) that is 'a' (0x61), so Shift
        // is held; for 'a' the two agree and it is not.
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

void TestInput::settle() const
{
    // The server has taken the input after XSync, but the program handles it in its own time,
    // hence the pause.
    XSync(d_, False);
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
}

// --- the program's start and end ---------------------------------------------------

namespace {

pid_t start(const Installation& inst)
{
    const pid_t pid = fork();
    if (pid == 0) {
        // The logs are read from this folder, so the program must be started inside it. _exit
        // leaves without running the exit handlers or flushing the buffers copied from the test
        // process; 126 marks a failed folder change, 127 a failed start.
        if (chdir(inst.run.c_str()) != 0)
            _exit(126);
        // On the X server, whatever platform the test run gives its own tests.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(inst.program.c_str(), inst.program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}

} // namespace

ProgramRun::ProgramRun(const Installation& inst, const Display& display) : display_(display), pid_(start(inst))
{
    window = display.waitFor(kTitle, std::chrono::seconds(30));
    // `window` stays empty here, and input(), grab() and close() all dereference it, so a test
    // must check it first.
    if (!window) {
        kill();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(700)); // first paint
}

ProgramRun::~ProgramRun() { kill(); }

bool ProgramRun::takesTestInput()
{
    if (input().available())
        return true;
    close();
    return false;
}

std::string ProgramRun::shot(const std::string& name) const
{
    const std::string path = screenshotPath(name);
    grab().save(QString::fromStdString(path));
    return path;
}

// The exit status within 5 s, or nothing (the process is then killed).
Exit ProgramRun::waitExit()
{
    Exit e;
    const auto from = Clock::now();
    int status = 0;
    // The process is polled every 5 ms, which bounds how finely `took` is measured. After the
    // limit the code stays empty and `took` stays 0.
    while (Clock::now() - from < std::chrono::seconds(5)) {
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            // Once reaped, the process id can belong to another process; clearing it keeps kill()
            // and the destructor from hitting that one.
            pid_ = 0;
            e.took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from);
            // An end by a signal is given as a shell gives it: signal 9 becomes 137, so it cannot
            // pass for exit status 0.
            e.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return e;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    kill();
    return e;
}

Exit ProgramRun::close()
{
    display_.requestClose(*window);
    return waitExit();
}

Exit ProgramRun::closeAnsweringYes(std::chrono::milliseconds ask, const std::string& questionShot)
{
    display_.requestClose(*window);
    // With `ask` at 0 the question is still looked for once.
    const std::optional<Window> question = display_.waitFor("Project not saved", ask);
    if (question) {
        if (!questionShot.empty())
            display_.grab(*question).save(QString::fromStdString(questionShot));
        display_.focus(*question);
        TestInput(display_.get(), *question).key(XK_Return);
    }
    // The clock starts inside waitExit(), so the wait for the question and the pause after Return
    // are not part of `took`.
    Exit e = waitExit();
    e.asked = question.has_value();
    return e;
}

void ProgramRun::kill()
{
    // Process id 0 would signal the test's own process group and -1 every process it may signal.
    // The check also makes a second call do nothing.
    if (pid_ <= 0)
        return;
    ::kill(pid_, SIGKILL);
    // SIGKILL cannot be caught, so this wait is short; it collects the ended child, which would
    // otherwise remain as a zombie.
    waitpid(pid_, nullptr, 0);
    pid_ = 0;
}

// --- the file dialogs --------------------------------------------------------------

bool chooseInDialog(const Display& display, const std::string& title, const std::string& path)
{
    const std::optional<Window> dialog = display.waitFor(title, std::chrono::seconds(10));
    if (!dialog)
        return false;
    display.focus(*dialog);
    const TestInput input(display.get(), *dialog);
    input.type(path);
    input.key(XK_Return);
    // The dialog gets up to 20 looks, 100 ms apart, to go. The second Return is sent once, at the
    // fourth look, and only if the dialog is still there.
    for (int i = 0; i < 20 && display.findViewable(title); ++i) {
        if (i == 3)
            input.key(XK_Return);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !display.findViewable(title);
}

::testing::AssertionResult pressAndChoose(const ProgramRun& run, FormGeometry& form, QPushButton* button,
                                          const std::string& title, const fs::path& path)
{
    const TestInput input = run.input();
    // The order matters: tabOf() turns both the program and the local form to the button's page,
    // and only then does centre() give the place where the button is shown.
    input.click(form.tabOf(button));
    input.click(form.centre(button));
    if (!chooseInDialog(run.display(), title, path.string()))
        return ::testing::AssertionFailure() << "\"" << title << "\" did not take " << path;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult importSamplePair(const ProgramRun& run, FormGeometry& form, const Installation& inst)
{
    Ui_MainWindow& ui = form.ui();
    // When the root import fails, its message is returned and the tip is not tried.
    if (auto r = pressAndChoose(run, form, ui.pbSelectRootProfile, "Select root profile",
                                inst.root / "Profiles" / "NACA2412.dat");
        !r)
        return r;
    return pressAndChoose(run, form, ui.pbSelectTipProfile, "Select tip profile",
                          inst.root / "Profiles" / "NACA0012.dat");
}

std::string withoutDateAndProject(const std::string& program)
{
    std::istringstream lines(program);
    // regex_match must cover the whole line, so the pattern allows text on both sides of a date
    // such as 2026-01-01.
    const std::regex stamped(R"(.*\d{4}-\d\d-\d\d.*)");
    std::string kept;
    // The project line is recognised by its start only, whatever path follows. Each kept line ends
    // with a line feed, even when the last one had none, so that difference vanishes in a
    // comparison.
    for (std::string line; std::getline(lines, line);)
        if (!std::regex_match(line, stamped) && line.rfind("(Project : ", 0) != 0)
            kept += line + "\n";
    return kept;
}

} // namespace plumex::test::program
