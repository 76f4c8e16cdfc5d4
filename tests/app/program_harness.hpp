// The harness of the tests of the built program on a virtual X server, as a
// user meets it: the program copied into a fresh installation root, started
// from a folder of its own, its window found by its title, driven with the X
// server's test keyboard and mouse at the places the form gives its widgets,
// its file dialogs answered, its window grabbed into PNG files and closed as
// a window manager closes it. Runs under xvfb-run.
//
// Include this header last: Xlib's macros clash with Qt's and GoogleTest's
// names.
#pragma once

#include "form/hot_wire_ui.hpp"
#include "shaping/form_fields.hpp"

#include <QImage>
#include <QMainWindow>
#include <QPoint>
#include <QPushButton>
#include <QRect>
#include <QSize>

#include <gtest/gtest.h>

// Xlib last: its macros (None, Bool, Status) clash with GoogleTest's names.
#include <X11/Xlib.h>
#include <X11/keysym.h>
#undef None
#undef Bool
#undef Status

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace plumex::test::program {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline constexpr const char* kTitle = "Corvane Plumex v1.0.1.0";

std::string readFile(const fs::path& path);

// `name` in the screenshot folder, which is made when missing.
std::string screenshotPath(const std::string& name);

// A fresh installation root with the program, its toolkit library and the
// French texts, and a separate folder to start it from.
struct Installation {
    fs::path base;
    fs::path root = base / "root";
    fs::path run = base / "run";
    fs::path program = root / "bin" / "CorvanePlumex_x32";

    // The program as shipped, or the tests' build with the machine page.
    explicit Installation(const char* built = PLUMEX_PROGRAM);
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    // The program's logs, written into the folder it was started from.
    std::string errLog() const { return readFile(run / "stderr.log"); }
    std::string outLog() const { return readFile(run / "stdout.log"); }
};

// A start-up project in the installation with the NACA 2412 / 0012 pair of
// `points` points each (none with 0); `change` sets fields of its form before
// it is saved.
void putStartupProject(const Installation& inst, const std::function<void(FormFields&)>& change = {}, int points = 61);

class Display {
public:
    Display();
    ~Display();
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;
    ::Display* get() const { return d_; }

    // Gives the keyboard to a window, as a window manager would.
    void focus(Window w) const;
    // The window with that title, within `limit`.
    std::optional<Window> waitFor(const std::string& wanted, std::chrono::milliseconds limit) const;
    std::string title(Window w) const;
    // The top-level window with that title, once it is on screen.
    std::optional<Window> findViewable(const std::string& wanted) const;
    QImage grab(Window w) const;
    // What a window manager sends when the user closes the window.
    void requestClose(Window w) const;

private:
    ::Display* d_;
};

// Where the form puts its widgets in a window of that size: the same form,
// laid out in this process on the offscreen platform.
class FormGeometry {
public:
    // `hideOld`: the pages the program hides are hidden (the tests' build
    // with the machine page shows them).
    explicit FormGeometry(QSize size, bool hideOld = true);
    // The centre of the tab that holds `widget`, then of the widget itself
    // once that tab is current.
    QPoint tabOf(QWidget* widget);
    QPoint centre(QWidget* widget) const { return widget->mapTo(&window_, widget->rect().center()); }
    QRect rect(QWidget* widget) const { return QRect(widget->mapTo(&window_, QPoint(0, 0)), widget->size()); }
    Ui_MainWindow& ui() { return ui_; }

private:
    QMainWindow window_;
    Ui_MainWindow ui_;
};

// The X server's test devices: the pointer and the keyboard as a user moves
// and presses them.
class TestInput {
public:
    TestInput(::Display* d, Window w) : d_(d), w_(w) {}
    bool available() const;
    void click(QPoint at) const;
    void key(KeySym sym, bool control = false) const;
    // The pointer to `at` (window pixels); button `button` (1 left, 3
    // right) down or up there.
    void moveTo(QPoint at) const;
    void button(unsigned int button, bool down) const;
    // Types printable ASCII text into the window that has the focus.
    void type(const std::string& text) const;

private:
    void settle() const;
    ::Display* d_;
    Window w_;
};

// How the program ended after its window was closed: its exit status (none
// when it was still running 5 s later and had to be killed), the time from
// the close (or from the answer to the closing question) to its end, and
// whether the closing question came.
struct Exit {
    std::optional<int> code;
    std::chrono::milliseconds took{0};
    bool asked = false;
};

// The program started and waited for with its window and its first paint;
// without a window it is ended at once. A program still running when the
// test leaves is killed.
class ProgramRun {
public:
    ProgramRun(const Installation& inst, const Display& display);
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // True when the X server takes test input; otherwise the program is
    // closed again, for the test to skip.
    bool takesTestInput();

    std::optional<Window> window;
    const Display& display() const { return display_; }
    TestInput input() const { return TestInput(display_.get(), *window); }
    QImage grab() const { return display_.grab(*window); }
    // The window saved as `name` in the screenshot folder; its path.
    std::string shot(const std::string& name) const;

    // Closes the window as a window manager does and waits for the end.
    Exit close();
    // The same, and answers Yes (Return) when the closing question comes
    // within `ask`, saved first as `questionShot` when one is named.
    Exit closeAnsweringYes(std::chrono::milliseconds ask, const std::string& questionShot = {});
    // Ends the program at once.
    void kill();

private:
    Exit waitExit();
    const Display& display_;
    pid_t pid_ = 0;
};

// Chooses `path` in the file dialog titled `title`: typed into its file
// name field, then Return (twice when the completion took the first).
bool chooseInDialog(const Display& display, const std::string& title, const std::string& path);

// Presses `button` on its page and chooses `path` in the file dialog titled
// `title` that it opens.
::testing::AssertionResult pressAndChoose(const ProgramRun& run, FormGeometry& form, QPushButton* button,
                                          const std::string& title, const fs::path& path);

// The two sample profiles of the installation imported through the real
// file dialogs: NACA 2412 at the root, NACA 0012 at the tip.
::testing::AssertionResult importSamplePair(const ProgramRun& run, FormGeometry& form, const Installation& inst);

// The program's lines but its date line and its project line.
std::string withoutDateAndProject(const std::string& program);

} // namespace plumex::test::program
