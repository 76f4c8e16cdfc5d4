// MsgBox on a real Tk display (run under a virtual X server): every style's
// icon, buttons and answer, with the buttons pressed through Tk itself; and
// after each box, what the X server itself shows (a connection of its own,
// not Tk's bookkeeping).
#include "files/msg_box.hpp"
#include "files/tk/msg_box_tk.hpp"

#include <gtest/gtest.h>

#include <tcl.h>

// Xlib last: its macros clash with GoogleTest's names.
#include <X11/Xlib.h>
#undef None
#undef Bool
#undef Status

#include <cstdlib>
#include <string>

namespace plumex {
namespace {

bool g_interpreterBeforeAnyCall = true;

// Waits for the box, notes what it shows, then presses `button` (or closes
// the box after five seconds, so a missing box cannot hang the run).
constexpr const char* kPresser = R"tcl(
namespace eval ::test {}
proc ::test::press {button {tries 0}} {
    set w .__tk__messagebox
    if {![winfo exists $w] || ![winfo ismapped $w]} {
        if {$tries > 250} { catch {destroy $w}; return }
        after 20 [list ::test::press $button [incr tries]]
        return
    }
    set buttons {}
    foreach child [winfo children $w] {
        if {[winfo class $child] eq "TButton"} { lappend buttons [winfo name $child] }
    }
    set ::test::seen [list [wm title $w] [$w.msg cget -text] [$w.bitmap cget -image] $buttons [wm frame $w]]
    $w.$button invoke
}
)tcl";

// Whether the X server shows the window: asked on a connection of the
// test's own, so only what Tk has really sent counts. A window that no
// longer exists is not shown.
int ignoreXErrors(::Display*, XErrorEvent*) { return 0; }

bool viewableOnServer(unsigned long window)
{
    ::Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) {
        ADD_FAILURE() << "no X display";
        return false;
    }
    XSetErrorHandler(ignoreXErrors);
    XWindowAttributes a{};
    const bool viewable = XGetWindowAttributes(d, static_cast<Window>(window), &a) != 0 && a.map_state == IsViewable;
    XCloseDisplay(d);
    return viewable;
}

std::string evalScript(const std::string& script)
{
    Tcl_Interp* interp = tk::interpreter();
    EXPECT_EQ(Tcl_Eval(interp, script.c_str()), TCL_OK) << Tcl_GetStringResult(interp);
    return Tcl_GetStringResult(interp);
}

class MsgBoxOnScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        tk::ensureHiddenWindow();
        evalScript(kPresser);
        evalScript("set ::test::seen {}");
    }
    void press(const std::string& button) { evalScript("after 0 [list ::test::press " + button + "]"); }
    // What the last box showed: 0 title, 1 message, 2 icon, 3 buttons,
    // 4 its top-level X window.
    std::string seen(int field) { return evalScript("lindex $::test::seen " + std::to_string(field)); }
    void expectNoWindowLeft()
    {
        EXPECT_EQ(evalScript("winfo exists .__tk__messagebox"), "0");
        EXPECT_EQ(evalScript("wm state ."), "withdrawn");
        EXPECT_EQ(evalScript("winfo ismapped ."), "0");
        EXPECT_EQ(evalScript("winfo children ."), "");
        // The X server agrees: neither the box nor the hidden window shows.
        if (const std::string box = seen(4); !box.empty()) {
            EXPECT_FALSE(viewableOnServer(std::stoul(box, nullptr, 16))) << "the answered box is still on screen";
        }
        EXPECT_FALSE(viewableOnServer(std::stoul(evalScript("wm frame ."), nullptr, 16)));
    }
};

struct StyleCase {
    int style;
    const char* press;
    const char* icon;
    const char* buttons;
    MsgBoxAnswer answer;
};

TEST_F(MsgBoxOnScreen, EachStyleShowsItsIconAndButtonsAndAnswers)
{
    const StyleCase cases[] = {
        {0, "ok", "::tk::icons::information", "ok", std::string("ok")},
        {1, "ok", "::tk::icons::warning", "ok", std::string("ok")},
        {2, "ok", "::tk::icons::error", "ok", std::string("ok")},
        {3, "yes", "::tk::icons::question", "yes no", std::string("yes")},
        {3, "no", "::tk::icons::question", "yes no", std::string("no")},
        {4, "yes", "::tk::icons::question", "yes no", true},
        {4, "no", "::tk::icons::question", "yes no", false},
        {5, "ok", "::tk::icons::question", "ok cancel", true},
        {5, "cancel", "::tk::icons::question", "ok cancel", false},
        {6, "retry", "::tk::icons::warning", "retry cancel", true},
        {6, "cancel", "::tk::icons::warning", "retry cancel", false},
    };
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.style) + " " + c.press);
        press(c.press);
        const MsgBoxAnswer answer = MsgBox("Title", "Text", c.style);
        EXPECT_EQ(answer, c.answer);
        EXPECT_EQ(seen(0), "Title");
        EXPECT_EQ(seen(1), "Text");
        EXPECT_EQ(seen(2), c.icon);
        EXPECT_EQ(seen(3), c.buttons);
        expectNoWindowLeft();
    }
}

TEST_F(MsgBoxOnScreen, TextsAreShownAsTheyAre)
{
    const std::string title = "[exit] $title {";
    const std::string text = "[exit 3] $env(HOME) {unbalanced \\ \"q\"\nsecond line";
    press("ok");
    EXPECT_EQ(MsgBox(title, text, 0), MsgBoxAnswer(std::string("ok")));
    EXPECT_EQ(seen(0), title);
    EXPECT_EQ(seen(1), text); // with its line break: two lines in the box
}

TEST_F(MsgBoxOnScreen, StylesOutsideTheTableShowNothing)
{
    for (int style : {7, -1}) {
        EXPECT_TRUE(std::holds_alternative<std::monostate>(MsgBox("t", "x", style))) << style;
        expectNoWindowLeft();
    }
}

TEST_F(MsgBoxOnScreen, CallsShareOneHiddenWindow)
{
    Tcl_Interp* const interp = tk::interpreter();
    const std::string window = evalScript("winfo id .");
    for (int i = 0; i < 2; ++i) {
        press("ok");
        MsgBox("t", "x", 1);
        EXPECT_EQ(tk::interpreter(), interp);
        EXPECT_EQ(evalScript("winfo id ."), window);
        expectNoWindowLeft();
    }
}

TEST(MsgBoxStart, NoInterpreterUntilTheFirstCall) { EXPECT_FALSE(g_interpreterBeforeAnyCall); }

TEST(MsgBoxStartDeathTest, WithoutDisplayTheCallFailsAndALaterOneCanStart)
{
    // A fresh process, so that no interpreter exists yet.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const char* display = std::getenv("DISPLAY");
            const std::string kept = display != nullptr ? display : "";
            unsetenv("DISPLAY");
            bool failed = false;
            try {
                MsgBox("t", "x", 0);
            } catch (const MsgBoxError&) {
                failed = true;
            }
            setenv("DISPLAY", kept.c_str(), 1);
            const bool started = failed && tk::interpreter() == nullptr && tk::ensureHiddenWindow() != nullptr;
            std::exit(started ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace plumex

int main(int argc, char** argv)
{
    plumex::g_interpreterBeforeAnyCall = plumex::tk::interpreter() != nullptr;
    plumex::useTkMsgBox();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
