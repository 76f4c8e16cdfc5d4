// The machine page on the real window, offscreen: the adapter against the
// controller emulator behind a pseudo-terminal, the button states row by row,
// the guillotine, heating, jog and cancel buttons clicked, the cut handed
// over, the message pane, the port list, the command thread and the quit.
#include "app/hot_wire_grbl.hpp"
#include "app/main_window.hpp"
#include "tests/app/app_fixture.hpp"
#include "tests/machine/grbl_emulator.hpp"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace plumex {
namespace {

using namespace test;
using Clock = std::chrono::steady_clock;

// Everything written to standard output while it lives.
class CapturedOutput {
public:
    CapturedOutput() : old_(std::cout.rdbuf(text_.rdbuf())) {}
    ~CapturedOutput() { std::cout.rdbuf(old_); }
    std::string text() const { return text_.str(); }
    bool has(const std::string& line) const { return ("\n" + text()).find("\n" + line + "\n") != std::string::npos; }

private:
    std::ostringstream text_;
    std::streambuf* old_;
};

// The clicked button's tab, made current so the button is on screen.
void showTabOf(MainWindow& w, QWidget* widget)
{
    for (int i = 0; i < w.tabs->count(); ++i)
        if (w.tabs->widget(i)->isAncestorOf(widget))
            w.tabs->setCurrentIndex(i);
}

void clickShown(MainWindow& w, const char* name)
{
    auto* b = w.findChild<QAbstractButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    showTabOf(w, b);
    ASSERT_TRUE(b->isEnabled()) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

// The window as the tests' build shows it: the machine page and the cut
// buttons visible, the machine page current.
struct Page {
    TestRoot root;
    std::shared_ptr<FakePorts> ports = std::make_shared<FakePorts>();
    std::unique_ptr<MainWindow> w;

    Page()
    {
        acceptAgreement(root);
        StartOptions options;
        options.ports = ports;
        options.hideOld = false;
        w = startWindowWith(root, options);
        w->tGrbl->connectWait = std::chrono::milliseconds(100);
        w->resize(1280, 1000);
        w->show();
        w->tabs->setCurrentIndex(4);
    }
    Grbl& grbl() { return *w->tGrbl; }
    QAbstractButton* button(const char* name) { return w->findChild<QAbstractButton*>(name); }
    void selectPort(const std::string& port)
    {
        w->tComPort->insertItem(0, QString::fromStdString(port));
        w->tComPort->setCurrentIndex(0);
    }
    bool waitStatus(const QString& text, int ms = 20000)
    {
        return QTest::qWaitFor([&] { return w->grblStatus->text() == text; }, ms);
    }
    // Connected through the button, the emulator's status shown.
    bool connectTo(GrblEmulator& emulator, const QString& status = "Idle")
    {
        selectPort(emulator.port());
        clickShown(*w, "pbConnect");
        return waitStatus(status);
    }
};

const std::vector<const char*> kConnectionButtons = {
    "pbDisconnect",   "pbReset",       "pbUnlock", "pbHome",     "pbSetPosition", "pbGoToPosition",
    "pbStartHeating", "pbStopHeating", "pbMoveUp", "pbMoveBack", "pbMoveForward", "pbMoveDown"};

// E enabled, D disabled, - left as it was.
std::map<std::string, char> expectedRow(char connect, char connection, char cut, char cutCancel, char guillotineForward,
                                        char guillotineBack, char moveCancel)
{
    std::map<std::string, char> row{{"pbConnect", connect},
                                    {"pbCut", cut},
                                    {"pbCutCancel", cutCancel},
                                    {"pbMoveGuillotineForward", guillotineForward},
                                    {"pbMoveGuillotineBack", guillotineBack},
                                    {"pbMoveCancel", moveCancel}};
    for (const char* name : kConnectionButtons)
        row[name] = connection;
    return row;
}

TEST(MachineButtons, EveryRowOfTheTableFromBothStartingStates)
{
    Page page;
    MainWindow& w = *page.w;
    struct Row {
        const char* status;
        bool alreadyConnected;
        std::map<std::string, char> buttons;
        bool alreadyConnectedAfter;
    };
    const Row rows[] = {
        {"Not connected", true, expectedRow('E', 'D', '-', '-', 'D', 'D', 'D'), false},
        {"Connection lost", true, expectedRow('E', 'D', '-', '-', 'D', 'D', 'D'), false},
        {"Run", false, expectedRow('D', 'E', 'D', 'E', '-', '-', '-'), false},
        {"run", true, expectedRow('D', 'E', 'D', 'E', '-', '-', '-'), true},
        {"Idle", false, expectedRow('D', 'E', 'E', 'D', '-', '-', '-'), false},
        {"idle", true, expectedRow('D', 'E', 'E', 'D', '-', '-', '-'), true},
        {"Alarm", false, expectedRow('D', 'E', 'E', 'D', 'E', '-', '-'), true},
        {"Alarm", true, expectedRow('D', 'E', 'D', 'E', '-', '-', '-'), true},
        {"IDLE", false, expectedRow('D', 'E', 'E', 'D', 'E', '-', '-'), true},
        {"RUN", true, expectedRow('D', 'E', 'D', 'E', '-', '-', '-'), true},
        {"Hold:0", true, expectedRow('D', 'E', 'D', 'E', '-', '-', '-'), true},
    };
    for (const Row& r : rows) {
        for (const bool before : {false, true}) {
            for (const auto& [name, state] : r.buttons)
                page.button(name.c_str())->setEnabled(before);
            page.grbl().alreadyConnectedState = r.alreadyConnected;
            CapturedOutput out;
            w.grblStatus->setText(r.status);
            page.grbl().updateBtnState();
            for (const auto& [name, state] : r.buttons) {
                const bool expected = state == '-' ? before : state == 'E';
                EXPECT_EQ(page.button(name.c_str())->isEnabled(), expected)
                    << r.status << (r.alreadyConnected ? " again" : " first") << ": " << name << " from "
                    << (before ? "enabled" : "disabled");
            }
            EXPECT_EQ(page.grbl().alreadyConnectedState, r.alreadyConnectedAfter) << r.status;
            const bool cutEnabled = out.has("Cut enabled");
            EXPECT_EQ(cutEnabled, !r.alreadyConnected && r.alreadyConnectedAfter) << r.status;
        }
    }
}

// The states a controller's reports lead to, one after the other.
TEST(MachineButtons, SequencesOfReports)
{
    Page page;
    MainWindow& w = *page.w;
    auto show = [&](const char* status) {
        w.grblStatus->setText(status);
        page.grbl().updateBtnState();
    };
    // The form's own states before any call.
    EXPECT_TRUE(w.pbConnect->isEnabled());
    EXPECT_FALSE(w.pbCut->isEnabled());
    EXPECT_FALSE(w.pbMoveGuillotineForward->isEnabled());

    // Idle first, then only Run and Idle: the guillotine stays disabled.
    for (const char* s : {"Idle", "Run", "Idle", "Run", "Idle"})
        show(s);
    EXPECT_FALSE(w.pbMoveGuillotineForward->isEnabled());
    EXPECT_FALSE(w.pbMoveGuillotineBack->isEnabled());
    EXPECT_TRUE(w.pbCut->isEnabled());

    // A lost connection during a cut.
    show("Run");
    show("Connection lost");
    EXPECT_FALSE(w.pbCut->isEnabled());
    EXPECT_TRUE(w.pbCutCancel->isEnabled());
    EXPECT_TRUE(w.pbConnect->isEnabled());
    for (const char* name : kConnectionButtons)
        EXPECT_FALSE(page.button(name)->isEnabled()) << name;

    // After it, the first other text counts as a first one again.
    CapturedOutput out;
    show("Alarm");
    EXPECT_TRUE(out.has("Cut enabled"));
    EXPECT_TRUE(w.pbCut->isEnabled());
    EXPECT_TRUE(w.pbMoveGuillotineForward->isEnabled());
    show("Alarm");
    EXPECT_FALSE(w.pbCut->isEnabled());
    EXPECT_TRUE(w.pbCutCancel->isEnabled());

    // A disconnect while idle leaves the cut enabled; it sends nothing.
    show("Idle");
    page.grbl().disconnectToGrbl();
    EXPECT_EQ(w.grblStatus->text(), "Not connected");
    EXPECT_TRUE(w.pbCut->isEnabled());
    CapturedOutput refused;
    clickShown(w, "pbCut");
    EXPECT_TRUE(refused.has("MY CALLBACK: event=Not possible to stream when not connected data="));
}

TEST(MachineAdapter, ConnectShowsStatusReadoutsAndMessages)
{
    GrblEmulator emulator;
    emulator.setStatus("<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    Page page;
    MainWindow& w = *page.w;
    CapturedOutput out;
    ASSERT_TRUE(page.connectTo(emulator));
    EXPECT_EQ(w.grblXG->text(), "0.0");
    for (QLineEdit* f : {w.grblYG, w.grblXD, w.grblYD, w.grblF, w.grblS})
        EXPECT_EQ(f->text(), " 0.0") << f->objectName().toStdString();
    EXPECT_FALSE(w.pbConnect->isEnabled());
    EXPECT_TRUE(w.pbDisconnect->isEnabled());
    EXPECT_TRUE(w.pbCut->isEnabled());

    emulator.setStatus("<Run|MPos:-12.500,3.000,0.000,0.000|FS:0,0>");
    ASSERT_TRUE(page.waitStatus("Run"));
    EXPECT_EQ(w.grblXG->text(), "-12.5");
    EXPECT_EQ(w.grblYG->text(), " 3.0");
    for (QLineEdit* f : {w.grblXD, w.grblYD, w.grblF, w.grblS})
        EXPECT_EQ(f->text(), " 0.0");
    EXPECT_FALSE(w.pbCut->isEnabled());
    EXPECT_TRUE(w.pbCutCancel->isEnabled());

    // Each column's fields show the axes its letters name: with "XYAZ" the
    // right column's horizontal axis is A, the report's fourth.
    w.gCodeLetters->setText("XYAZ");
    emulator.setStatus("<Idle|MPos:1.000,2.000,3.000,4.000|FS:0,0>");
    ASSERT_TRUE(page.waitStatus("Idle"));
    EXPECT_EQ(w.grblXG->text(), "1.0");
    EXPECT_EQ(w.grblYG->text(), " 2.0");
    EXPECT_EQ(w.grblXD->text(), " 4.0");
    EXPECT_EQ(w.grblYD->text(), " 3.0");

    // The banner and a bracketed message reach the pane as they came.
    emulator.send("[MSG:Caution: Unlocked]\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.teMsgBox->toPlainText().contains("[MSG:Caution: Unlocked]"); }, 20000));
    EXPECT_TRUE(w.teMsgBox->toPlainText().contains(GrblEmulator::kBanner));
    EXPECT_TRUE(out.has("MY CALLBACK: event=on_msg" + std::string(24, ' ') + " data=[MSG:Caution: Unlocked]"));
    EXPECT_TRUE(out.has("MY CALLBACK: event=on_stateupdate" + std::string(16, ' ')
                        + " data=Run, (-12.5, 3.0, 0.0, 0.0, 0.0, 0.0)"));

    clickShown(w, "pbDisconnect");
    EXPECT_EQ(w.grblStatus->text(), "Not connected");
    EXPECT_FALSE(page.grbl().engine().is_connected());
    EXPECT_TRUE(w.pbConnect->isEnabled());
}

// A report posted by one connection and handled after the next has begun
// touches nothing; nor does one handled after the disconnect.
TEST(MachineAdapter, EventsOfAnEarlierConnectionAreDropped)
{
    GrblEmulator emulator;
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator));
    const std::vector<double> far{99, 99, 99, 99, 0, 0};
    page.grbl().my_callback("on_stateupdate", {std::string("Late"), far});
    page.grbl().disconnectToGrbl();
    QTest::qWait(50);
    EXPECT_EQ(w.grblStatus->text(), "Not connected");
    EXPECT_NE(w.grblXG->text(), "99.0");

    page.grbl().my_callback("on_stateupdate", {std::string("Late"), far});
    page.grbl().my_callback("on_log", {LogRecord{"gerbil.interface", 40, "x", 1, "Error 3 Unable to read UART"}});
    page.grbl().connectToGrbl(); // the posted report and record wait behind this
    EXPECT_TRUE(page.grbl().engine().is_connected());
    QTest::qWait(50);
    EXPECT_NE(w.grblStatus->text(), "Late");
    EXPECT_NE(w.grblStatus->text(), "Connection lost");
    EXPECT_TRUE(page.grbl().engine().is_connected()) << "the old failure does not end the new connection";
    EXPECT_NE(w.grblXG->text(), "99.0");
}

TEST(MachineAdapter, OnlyTheInterfaceFailuresLoseTheConnection)
{
    GrblEmulator emulator;
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator));
    for (const char* text : {"Firmware reported error. Halting.", "ERROR", "mygrbl: refused"}) {
        page.grbl().my_callback("on_log", {LogRecord{"gerbil", 40, "machine/gerbil.cpp", 1, text}});
        QTest::qWait(30);
        EXPECT_TRUE(page.grbl().engine().is_connected()) << text;
        EXPECT_EQ(w.grblStatus->text(), "Idle") << text;
    }
    // The cable pulled: the reader's failure record ends the link.
    emulator.unplug();
    ASSERT_TRUE(page.waitStatus("Connection lost"));
    EXPECT_FALSE(page.grbl().engine().is_connected());
    EXPECT_TRUE(w.pbConnect->isEnabled());
    for (const char* name : kConnectionButtons)
        EXPECT_FALSE(page.button(name)->isEnabled()) << name;
}

TEST(MachineAdapter, PortThatCannotOpenOrBlankPort)
{
    Page page;
    MainWindow& w = *page.w;
    page.grbl().connectWait = std::chrono::milliseconds(1000);
    CapturedOutput out;
    page.selectPort("   ");
    const auto from = Clock::now();
    page.grbl().connectToGrbl();
    EXPECT_GE(Clock::now() - from, std::chrono::milliseconds(1000)) << "the wait of a second";
    QTest::qWait(50);
    EXPECT_EQ(w.grblStatus->text(), "Not connected") << "a blank port changes nothing";
    EXPECT_EQ(out.text(), "");

    w.tComPort->setCurrentIndex(w.tComPort->findText("Select port"));
    page.grbl().connectWait = std::chrono::milliseconds(10);
    clickShown(w, "pbConnect");
    ASSERT_TRUE(page.waitStatus("Connection lost"));
    EXPECT_NE(out.text().find("Error 1 Serial Select port not open"), std::string::npos) << out.text();
    EXPECT_TRUE(w.pbConnect->isEnabled());
    EXPECT_FALSE(w.pbDisconnect->isEnabled());
}

TEST(MachineAdapter, ResetWhileDisconnectedOnlyPrints)
{
    Page page;
    CapturedOutput out;
    page.grbl().resetGrbl();
    const std::string text = out.text();
    const auto reset = text.find("we will do a reset of grbl\n");
    ASSERT_NE(reset, std::string::npos) << text;
    EXPECT_NE(text.find("Grbl is not connected. Can not make a soft reset.", reset), std::string::npos) << text;
    EXPECT_EQ(text.find("write x18"), std::string::npos);
}

// Lines the emulator received from `from` on.
std::vector<std::string> linesFrom(const GrblEmulator& emulator, std::size_t from)
{
    const auto all = emulator.lines();
    return std::vector<std::string>(all.begin() + static_cast<long>(std::min(from, all.size())), all.end());
}

TEST(MachineAdapter, GuillotineHeatingJogsAndCancelReachTheController)
{
    GrblEmulator emulator;
    emulator.setStatus("<Alarm|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator, "Alarm"));
    emulator.setStatus("<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    ASSERT_TRUE(page.waitStatus("Idle"));
    ASSERT_TRUE(w.pbMoveGuillotineForward->isEnabled()) << "the first report of the other kind enabled it";

    w.gUseFoamParam->setChecked(false);
    w.gCodeLetters->setText("XYAZ");
    w.rbGuillotineVertical->setChecked(true);
    w.gVDist->setValue(10);
    w.rbGuillotineBoth->setChecked(true);
    w.gHeating->setValue(50);
    w.tPreHeat->setValue(5);
    w.gCuttingSpeed->setValue(2);
    w.tPostHeat->setValue(2);

    std::size_t seen = emulator.lines().size();
    clickShown(w, "pbMoveGuillotineForward");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 11; }));
    EXPECT_EQ(linesFrom(emulator, seen),
              (std::vector<std::string>{"G21", "G91", "G94", "M3", "S50", "G04P5.0", "F120.0", "G01", "Y10.0Z10.0",
                                        "G04P2.0", "M5"}));
    EXPECT_FALSE(w.pbMoveGuillotineForward->isEnabled());
    EXPECT_TRUE(w.pbMoveGuillotineBack->isEnabled());
    EXPECT_TRUE(w.pbMoveCancel->isEnabled());

    // The guillotine's cancel soft-resets the controller, like the cut's.
    const int resets = emulator.count('\x18');
    clickShown(w, "pbMoveCancel");
    EXPECT_TRUE(emulator.waitFor([&] { return emulator.count('\x18') == resets + 1; }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.teMsgBox->toPlainText().count(GrblEmulator::kBanner) >= 2; }, 20000));

    // Only forward heats: back is a rapid move.
    w.rbGuillotineForward->setChecked(true);
    seen = emulator.lines().size();
    clickShown(w, "pbMoveGuillotineBack");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 5; }));
    EXPECT_EQ(linesFrom(emulator, seen), (std::vector<std::string>{"G21", "G91", "G94", "G00", "Y-10.0Z-10.0"}));
    EXPECT_TRUE(w.pbMoveGuillotineForward->isEnabled());
    EXPECT_FALSE(w.pbMoveGuillotineBack->isEnabled());
    EXPECT_FALSE(w.pbMoveCancel->isEnabled());

    // Heating with 0.5 %: "S0" then "M3"; off: "S0" then "M5".
    w.gHeating->setValue(0.5);
    seen = emulator.lines().size();
    clickShown(w, "pbStartHeating");
    clickShown(w, "pbStopHeating");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 4; }));
    EXPECT_EQ(linesFrom(emulator, seen), (std::vector<std::string>{"S0", "M3", "S0", "M5"}));

    // A jog of the right column up 2.5 mm, then both columns back.
    w.rbMoveRightAxis->setChecked(true);
    w.gMoveDist->setValue(2.5);
    seen = emulator.lines().size();
    clickShown(w, "pbMoveUp");
    w.rbMoveBothAxis->setChecked(true);
    clickShown(w, "pbMoveBack");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 8; }));
    EXPECT_EQ(linesFrom(emulator, seen),
              (std::vector<std::string>{"G21", "G91", "G94", "G00 Z2.5", "G21", "G91", "G94", "G00 X-2.5A-2.5"}));

    // An inclined cut with the letters in the other order.
    w.gCodeLetters->setText("XYZA");
    w.rbGuillotineInclined->setChecked(true);
    w.gHDist->setValue(20);
    w.rbGuillotineBackward->setChecked(true);
    seen = emulator.lines().size();
    clickShown(w, "pbMoveGuillotineForward");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 5; }));
    EXPECT_EQ(linesFrom(emulator, seen).back(), "Y10.0X20.0A10.0Z20.0");

    // Three letters: nothing is sent and the buttons stay.
    w.gCodeLetters->setText("XYZ");
    EXPECT_TRUE(emulator.sync());
    seen = emulator.lines().size();
    CapturedOutput out;
    clickShown(w, "pbMoveGuillotineBack");
    clickShown(w, "pbMoveUp");
    EXPECT_TRUE(emulator.sync());
    EXPECT_EQ(emulator.lines().size(), seen);
    EXPECT_TRUE(w.pbMoveGuillotineBack->isEnabled());
    EXPECT_NE(out.text().find("need four characters"), std::string::npos);

    // Reset, unlock, home, store and go to the position, once the moves
    // are answered (commands wait for a running program).
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.grbl().engine().jobState().job_finished; }, 20000));
    const int before = emulator.count('\x18');
    seen = emulator.lines().size();
    clickShown(w, "pbUnlock");
    clickShown(w, "pbHome");
    clickShown(w, "pbSetPosition");
    clickShown(w, "pbGoToPosition");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 4; }));
    EXPECT_EQ(linesFrom(emulator, seen), (std::vector<std::string>{"$X", "$H", "G28.1", "G28"}));
    clickShown(w, "pbReset");
    EXPECT_TRUE(emulator.waitFor([&] { return emulator.count('\x18') == before + 1; }));
    EXPECT_FALSE(emulator.overflowed());
}

TEST(MachineAdapter, CutHandsTheChosenProgramOver)
{
    GrblEmulator emulator;
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator));
    w.cbCutType->setCurrentIndex(0);
    w.core().data.gcode = "G21\nG90\nG1 X1 Y1 Z1 A1 F100";
    w.core().data.sparGcode.clear();
    std::size_t seen = emulator.lines().size();
    clickShown(w, "pbCut");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 3; }));
    EXPECT_EQ(linesFrom(emulator, seen), (std::vector<std::string>{"G21", "G90", "G1 X1 Y1 Z1 A1 F100"}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return page.grbl().engine().jobState().job_finished; }, 20000))
        << "every line answered";

    // Before any spar program, the empty text is handed on as it is.
    w.cbCutType->setCurrentIndex(1);
    w.core().data.sparGcode.clear();
    const int lines = page.grbl().engine().jobState().buffer_size;
    clickShown(w, "pbCut");
    EXPECT_EQ(page.grbl().engine().jobState().buffer_size, lines + 1);
    EXPECT_EQ(page.grbl().engine().jobState().buffer.back(), "");
}

// `count` cut lines of about 20 characters: a few fill the controller's
// receive buffer.
std::string cutLines(int count)
{
    std::string program;
    for (int i = 0; i < count; ++i)
        program += "G1 X" + std::to_string(i) + " Y1 Z1 A1 F100\n";
    return program;
}

// A cut of 20 lines running, its rest waiting for room, then Cancel pressed;
// the controller answers nothing and holds its banner back. The lines
// written before the reset.
std::size_t cancelRunningCut(Page& page, GrblEmulator& emulator)
{
    MainWindow& w = *page.w;
    emulator.setSilent(true);
    emulator.setQuietReset(true);
    w.cbCutType->setCurrentIndex(0);
    w.core().data.gcode = cutLines(20);
    clickShown(w, "pbCut");
    emulator.setStatus("<Run|MPos:0.000,0.000,0.000,0.000|FS:100,0>");
    EXPECT_TRUE(page.waitStatus("Run"));
    EXPECT_TRUE(emulator.sync());
    const std::size_t written = emulator.lines().size();
    EXPECT_LT(written, 20u) << "part of the cut waits for room";
    clickShown(w, "pbCutCancel");
    return written;
}

// The user cancels a cut while the controller's "ok" to a line is on its
// way: the soft reset has emptied the controller, and no line of the
// cancelled program may follow it (the controller would run it, or answer
// it with an error that holds back every later stream).
TEST(MachineAdapter, NoLineOfTheCancelledProgramFollowsTheReset)
{
    GrblEmulator emulator;
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator));
    const std::size_t written = cancelRunningCut(page, emulator);
    ASSERT_TRUE(emulator.sync());
    // The answer to the first line, then a message: once the message is in
    // the pane, the engine has handled the answer.
    emulator.send("ok\r\n[MSG:after the answer]\r\n");
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.teMsgBox->toPlainText().contains("[MSG:after the answer]"); }, 20000));
    ASSERT_TRUE(emulator.sync());
    EXPECT_EQ(emulator.lines().size(), written) << "a line went out after the reset: " << emulator.lines().back();

    // The controller's banner ends the reset; the next cut starts at its own
    // first line.
    emulator.setSilent(false);
    emulator.send(std::string("\r\n") + GrblEmulator::kBanner + "\r\n");
    emulator.setStatus("<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    ASSERT_TRUE(page.waitStatus("Idle"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return page.grbl().engine().jobState().job_finished; }, 20000));
    const std::size_t before = emulator.lines().size();
    clickShown(w, "pbCut");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= before + 20; }));
    EXPECT_EQ(linesFrom(emulator, before).front(), "G1 X0 Y1 Z1 A1 F100");
}

bool paneHas(MainWindow& w, const QString& text, int ms = 20000)
{
    return QTest::qWaitFor([&] { return w.teMsgBox->toPlainText().contains(text); }, ms);
}

// A cut that stops before its end says why in the message pane, in the
// console's words: a line the controller cannot take, an error it reports,
// the cable pulled.
TEST(MachineAdapter, TheMessagePaneSaysWhyACutStopped)
{
    const std::string program = cutLines(30);
    const std::string tooLong = "(" + std::string(128, 'c') + ")";
    using Step = std::function<void(GrblEmulator&)>;
    struct Case {
        const char* name;
        std::string program;
        Step before, after;
        QString pane;
        QString status;
    };
    const Case cases[] = {
        {"a line too long", "G1 X0\nG1 X1\nG1 X2\n" + tooLong + "\n" + program, [](GrblEmulator&) {},
         [](GrblEmulator&) {},
         "mygrbl: Line 4 has 130 characters, more than the controller can take (127). Stream stopped.", "Idle"},
        {"a controller error", program, [](GrblEmulator& e) { e.setReply("G1 X2 Y1 Z1 A1 F100", "error:22"); },
         [](GrblEmulator&) {},
         "error:22 at line 3: G1 X2 Y1 Z1 A1 F100. Firmware reported error. Halting. Press Reset to continue.", "Idle"},
        {"the cable pulled", program, [](GrblEmulator& e) { e.setSilent(true); }, [](GrblEmulator& e) { e.unplug(); },
         "Error 3 Unable to read UART", "Connection lost"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GrblEmulator emulator;
        Page page;
        MainWindow& w = *page.w;
        ASSERT_TRUE(page.connectTo(emulator));
        c.before(emulator);
        w.cbCutType->setCurrentIndex(0);
        w.core().data.gcode = c.program;
        clickShown(w, "pbCut");
        c.after(emulator);
        EXPECT_TRUE(paneHas(w, c.pane)) << w.teMsgBox->toPlainText().toStdString();
        EXPECT_TRUE(page.waitStatus(c.status));
        EXPECT_FALSE(emulator.overflowed());
        for (const std::string& line : emulator.lines())
            EXPECT_NE(line, "G1 X29 Y1 Z1 A1 F100") << "nothing behind the stop";
    }
}

// An error the controller reports (here Home on a machine without homing)
// holds back every later stream until Reset, and the pane says so each time.
TEST(MachineAdapter, AControllerErrorHaltsEveryStreamUntilReset)
{
    GrblEmulator emulator;
    emulator.setReply("$H", "error:5");
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator));
    w.gCodeLetters->setText("XYAZ");
    clickShown(w, "pbHome");
    ASSERT_TRUE(paneHas(w, "error:5. Firmware reported error. Halting. Press Reset to continue."))
        << w.teMsgBox->toPlainText().toStdString();

    const std::size_t seen = emulator.lines().size();
    for (const char* jog : {"pbMoveUp", "pbStartHeating"}) {
        const int before = w.teMsgBox->toPlainText().count("Halting. Press Reset to continue.");
        clickShown(w, jog);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return w.teMsgBox->toPlainText().count("Halting. Press Reset to continue.") == before + 1; }, 20000))
            << jog;
        ASSERT_TRUE(emulator.sync());
        EXPECT_EQ(emulator.lines().size(), seen) << jog << " went out: " << emulator.lines().back();
    }
    EXPECT_TRUE(w.teMsgBox->toPlainText().endsWith("\nFirmware reported error. Halting. Press Reset to continue."));

    clickShown(w, "pbReset");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !page.grbl().engine().jobState()._error; }, 20000));
    clickShown(w, "pbMoveUp");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= seen + 4; }));
    EXPECT_EQ(linesFrom(emulator, seen), (std::vector<std::string>{"G21", "G91", "G94", "G00 Y10.0Z10.0"}))
        << "only the new jog, once reset";
}

// Between Cancel and the controller's banner a jog, heating or cut is
// refused with a word in the pane, and no line of the cancelled cut goes
// out; after the banner the next jog goes out alone.
TEST(MachineAdapter, AStreamBeforeTheResetsBannerIsRefusedAloud)
{
    GrblEmulator emulator;
    Page page;
    MainWindow& w = *page.w;
    ASSERT_TRUE(page.connectTo(emulator));
    w.gCodeLetters->setText("XYAZ");
    const std::size_t written = cancelRunningCut(page, emulator);
    // The controller is idle again; its banner has not come yet.
    emulator.setStatus("<Idle|MPos:0.000,0.000,0.000,0.000|FS:0,0>");
    ASSERT_TRUE(page.waitStatus("Idle"));
    for (const char* button : {"pbMoveUp", "pbStartHeating"})
        clickShown(w, button);
    clickShown(w, "pbCut");
    // Answers to lines sent before the reset, still on their way, make room.
    emulator.send("ok\r\nok\r\n[MSG:answered]\r\n");
    ASSERT_TRUE(paneHas(w, "[MSG:answered]"));
    ASSERT_TRUE(emulator.sync());
    EXPECT_EQ(emulator.lines().size(), written) << "a line went out after the reset: " << emulator.lines().back();
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return w.teMsgBox->toPlainText().count("mygrbl: Stream refused: the controller has not started again "
                                                   "since its reset. Try again.")
                == 3;
        },
        20000))
        << w.teMsgBox->toPlainText().toStdString();

    emulator.setSilent(false);
    // The banner, then a message that the banner's boot handling comes before.
    emulator.send(std::string("\r\n") + GrblEmulator::kBanner + "\r\n\r\n[MSG:booted]\r\n");
    ASSERT_TRUE(paneHas(w, "[MSG:booted]"));
    clickShown(w, "pbMoveUp");
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() >= written + 4; }));
    EXPECT_EQ(linesFrom(emulator, written), (std::vector<std::string>{"G21", "G91", "G94", "G00 Y10.0Z10.0"}));
}

TEST(MachineLink, PortListKeptGoneOrEmptyAndThePresenceField)
{
    Page page;
    MainWindow& w = *page.w;
    page.ports->set({"/dev/ttyUSB0", "/dev/ttyACM3"});
    clickShown(w, "pbRefreshComList");
    EXPECT_EQ(w.tComPort->count(), 2);
    EXPECT_EQ(w.tComPort->currentText(), "/dev/ttyUSB0") << "the noted Select port is gone: the first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.connected->text() == "ON"; }, 3000));

    w.tComPort->setCurrentIndex(1);
    page.ports->set({"/dev/ttyS0", "/dev/ttyACM3"});
    clickShown(w, "pbRefreshComList");
    EXPECT_EQ(w.tComPort->currentText(), "/dev/ttyACM3") << "the selected port stays";
    EXPECT_EQ(w.tComPort->itemText(0), "/dev/ttyS0");

    page.ports->set({"/dev/ttyS0"});
    clickShown(w, "pbRefreshComList");
    EXPECT_EQ(w.tComPort->currentText(), "/dev/ttyS0") << "gone: the first listed";

    page.ports->set({});
    clickShown(w, "pbRefreshComList");
    EXPECT_EQ(w.tComPort->count(), 0);
    EXPECT_EQ(w.tComPort->currentText(), "");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.connected->text() == "OFF"; }, 3000));
}

TEST(MachineLink, ControllerMessagesArePlainTextParagraphs)
{
    Page page;
    MainWindow& w = *page.w;
    w.periodicCall();
    EXPECT_EQ(w.teMsgBox->toPlainText(), "") << "no message, nothing appended";
    const std::vector<std::string> messages = {"[MSG:<b>bold</b> & <i>not</i>]", "Grbl 1.1f ['$' for help]",
                                               "<img src=x>", "[GC:G0 G54 G17]", "&amp;"};
    for (const std::string& m : messages)
        w.queueTkGetMsg.put(m);
    w.periodicCall();
    EXPECT_EQ(w.queueTkGetMsg.size(), 0u);
    QTextDocument* doc = w.teMsgBox->document();
    ASSERT_EQ(doc->blockCount(), 5);
    int i = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next(), ++i) {
        EXPECT_EQ(b.text().toStdString(), messages[i]);
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().fontWeight() > QFont::Normal) << messages[i];
            EXPECT_FALSE(it.fragment().charFormat().isImageFormat()) << messages[i];
        }
    }
    w.queueTkGetMsg.put("ok");
    w.periodicCall();
    EXPECT_EQ(doc->blockCount(), 6);
    EXPECT_EQ(doc->lastBlock().text(), "ok");
}

TEST(MachineLink, StartUpFittingEndsAfterBoundedTicks)
{
    Page page;
    MainWindow& w = *page.w;
    ASSERT_FALSE(w.redraw) << "both views within bounds: the first tick ended it";

    // A cut view that never comes within its bound.
    w.redraw = true;
    w.fittingTicks = 0;
    std::vector<std::string> steps;
    w.stepObserver = [&](std::string_view step, int) { steps.emplace_back(step); };
    const double bound = 1.5 * w.tableYY->value();
    int ticks = 0;
    while (w.redraw && ticks < 1000) {
        w.plotCutView->getViewBox()->setXRange(0, 10 * bound, 0);
        w.periodicCall();
        ++ticks;
        if (w.redraw) {
            EXPECT_EQ(w.tabs->currentIndex(), 5);
        }
    }
    EXPECT_EQ(ticks, MainWindow::kMaxFittingTicks + 1);
    EXPECT_EQ(w.tabs->currentIndex(), 0);
    EXPECT_EQ(std::count(steps.begin(), steps.end(), "drawCutView"), MainWindow::kMaxFittingTicks)
        << "every fitting tick redraws";

    // The bound itself is within (strict comparison). The cut view keeps its
    // aspect locked, which would widen the range set here: unlocked for the
    // check (a tick that ends the fitting draws nothing).
    w.redraw = true;
    w.fittingTicks = 0;
    w.tabs->setCurrentIndex(3);
    w.plotCutView->getViewBox()->setAspectLocked(false);
    w.plotCutView->getViewBox()->setXRange(0, bound, 0);
    ASSERT_EQ(w.plotCutView->getViewBox()->viewRange().x.upper, bound);
    w.plotBlocSideViewRoot->getViewBox()->setXRange(0, 1, 0);
    w.periodicCall();
    EXPECT_FALSE(w.redraw);
    EXPECT_EQ(w.tabs->currentIndex(), 0);
}

TEST(MachineLink, CommandThreadConnectsWhileTheWindowStaysResponsive)
{
    GrblEmulator emulator;
    Page page;
    MainWindow& w = *page.w;
    page.grbl().connectWait = std::chrono::milliseconds(1000);
    page.selectPort(emulator.port());
    w.queueTkSendMsg.put("Connecting");
    w.queueTkSendMsg.put("Connect");
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(50);
    const auto from = Clock::now();
    ASSERT_TRUE(page.waitStatus("Idle"));
    EXPECT_GE(Clock::now() - from, std::chrono::milliseconds(900)) << "polling starts after the wait";
    EXPECT_GE(ticks, 10) << "the GUI ran during the command thread's wait";
    EXPECT_FALSE(w.pbConnect->isEnabled());

    w.queueTkSendMsg.put("Disconnect");
    ASSERT_TRUE(page.waitStatus("Not connected"));
    EXPECT_FALSE(page.grbl().engine().is_connected());
    EXPECT_TRUE(w.pbConnect->isEnabled());
}

int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

// The count once the kernel has caught up with threads just joined: a
// thread may stay listed for a moment after its join has returned (longer
// on a loaded machine).
int threadCountSettlingAt(int expected)
{
    const auto until = Clock::now() + std::chrono::milliseconds(500);
    int n = threadCount();
    while (n != expected && Clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        n = threadCount();
    }
    return n;
}

TEST(MachineLink, QuittingWhileConnectedEndsEveryThreadWithinASecond)
{
    GrblEmulator emulator;
    auto page = std::make_unique<Page>();
    MainWindow& w = *page->w;
    const int before = threadCount();
    ASSERT_TRUE(page->connectTo(emulator));
    EXPECT_EQ(threadCount(), before + 3) << "reader, engine and polling threads";
    // A connection under way on the command thread too.
    page->grbl().connectWait = std::chrono::milliseconds(10000);
    w.queueTkSendMsg.put("Connect");
    QTest::qWait(200);
    const auto from = Clock::now();
    w.stopThreads();
    const auto took = Clock::now() - from;
    EXPECT_LT(took, std::chrono::milliseconds(1000))
        << std::chrono::duration_cast<std::chrono::milliseconds>(took).count() << " ms";
    EXPECT_FALSE(page->grbl().engine().is_connected());
    EXPECT_EQ(threadCountSettlingAt(before - 2), before - 2)
        << "the link's, the port watcher's and the command thread's all ended";
    page.reset();
}

} // namespace
} // namespace plumex
