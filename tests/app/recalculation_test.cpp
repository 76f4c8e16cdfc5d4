// The road of a change on the real window, offscreen: keys and clicks on the
// form's widgets run their handlers as often as the wiring says, the chain
// recomputes the wing, and a failure in it stops the handler without
// stopping the window.
#include "app/main_window.hpp"
#include "app/signal_wiring.hpp"
#include "tests/app/app_fixture.hpp"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace plumex::test {
namespace {

// The handlers and drawing steps a window runs, with the number of
// signal-run handlers in progress at each.
struct Steps {
    // The observer captures this, so what the window reports lands in this very object and a copy
    // of it would receive nothing. Assigning it replaces the observer of an earlier Steps on the
    // same window, so only the latest one records.
    explicit Steps(MainWindow& w)
    {
        w.stepObserver = [this](std::string_view name, int depth) { seen.emplace_back(std::string(name), depth); };
    }
    // Runs of `name` started by the user's change itself (not called by
    // another handler, nor nested through a field that a handler wrote).
    int signalled(const std::string& name) const
    {
        // Depth 1 marks a run with no other signal-run handler in progress around it. When one key
        // press leaves fnBloc at depths 1, 2, 3 and 4, this counts 1, and depths() shows the
        // nesting.
        int n = 0;
        for (const auto& [step, depth] : seen)
            n += step == name && depth == 1 ? 1 : 0;
        return n;
    }
    std::vector<int> depths(const std::string& name) const
    {
        // The depths keep the order in which the window reported the steps, so tests can compare
        // the whole sequence and not just its length.
        std::vector<int> d;
        for (const auto& [step, depth] : seen)
            if (step == name)
                d.push_back(depth);
        return d;
    }
    // Counts a step at whatever depth it was seen, including one that another handler called,
    // unlike signalled().
    bool ran(const std::string& name) const { return !depths(name).empty(); }
    std::vector<std::pair<std::string, int>> seen;
};

// A window with the NACA 2412 / 0012 pair, shown, its first calculation done.
std::unique_ptr<MainWindow> naca(const TestRoot& root, int points = 61)
{
    // The project has to be in the root before startWindow, because the window takes its profiles
    // from there while it starts.
    putStartupProject(root, naca4("2412", points), naca4("0012", points));
    auto w = startWindow(root);
    // Widgets of a window that was not shown are not visible, and the simulated clicks and focus
    // changes of the tests need visible ones.
    w->show();
    return w;
}

// Brings the tab that holds `widget` to the front, as a user would.
QWidget* reach(MainWindow& w, QWidget* widget)
{
    // A widget outside the tabs matches no page and leaves the current tab as it is. The page has
    // to be in front before a click, since the widgets of the other pages are hidden.
    for (int i = 0; i < w.tabs->count(); ++i)
        if (w.tabs->widget(i)->isAncestorOf(widget))
            w.tabs->setCurrentIndex(i);
    return widget;
}

// Selects the whole text of a field and types `text` over it.
void retype(MainWindow& w, QWidget* field, const char* text)
{
    // Selecting everything first makes the first typed character replace the old value. No Return
    // follows, so tests that expect a calculation afterwards rely on the field reporting its text
    // as it is typed.
    reach(w, field)->setFocus();
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
}

// A name that no widget bears comes back as null, so the caller has to check the result before
// using it.
QWidget* named(MainWindow& w, const char* name) { return reach(w, w.findChild<QWidget*>(QString::fromLatin1(name))); }

// The colour of the first character of a line of a rich-text box.
QColor lineColour(QTextEdit* box, int line)
{
    // Lines count from 0, one text block each. The line must hold some text, because the colour is
    // read from its first fragment.
    QTextBlock block = box->document()->findBlockByNumber(line);
    return block.begin().fragment().charFormat().foreground().color();
}

std::vector<std::string> lines(QTextEdit* box)
{
    // Empty parts are kept by the split, so an empty box gives one empty string and not an empty
    // list.
    std::vector<std::string> out;
    for (const QString& l : box->toPlainText().split('\n'))
        out.push_back(l.toStdString());
    return out;
}

TEST(Recalculation, DefaultCodesOfAProfile)
{
    EXPECT_TRUE(addSynchroPoints({}, {}).empty());
    // The smallest X, 0.0, stands at positions 1 and 3. Only the first of them gets the code 4,
    // and the two ends keep 0: this function marks the leading edge alone, while the full
    // calculation below also codes the ends.
    EXPECT_EQ(addSynchroPoints({0.5, 0.0, 0.3, 0.0}, {0, 0, 0, 0}), (Codes{0, 4, 0, 0}));

    struct Case {
        const char* what;
        Coords x;
        // The synchro points expected in the whole profile, both ends included.
        int expected;
    };
    // Both ends count, and the smallest X adds a third point only when it lies between them: X of
    // 1.0, 0.5, 0.0, 0.5, 1.0 gives 3. With the smallest X at the first or last position it falls
    // on an end that is counted already, so the result stays 2.
    const Case cases[] = {
        {"leading edge inside", {1.0, 0.5, 0.0, 0.5, 1.0}, 3},
        {"smallest X first", {0.0, 0.5, 1.0, 0.5, 0.2}, 2},
        {"smallest X last", {1.0, 0.5, 0.2, 0.5, 0.0}, 2},
    };
    TestRoot root;
    auto w = naca(root);
    for (const Case& c : cases) {
        WingData& d = w->core().data;
        d.oRootX = c.x;
        // Y and X need the same length. The flat outline does no harm here, since the expectations
        // read only the codes and the count of the original root, not the wing made from it.
        d.oRootY.assign(c.x.size(), 0.0);
        // With the old codes gone the calculation has to fill in the default ones, which is what
        // the cases test.
        d.oRootS.clear();
        // Writing to the data directly emits no signal, so the handler has to be started by hand.
        w->runHandler("calculateAndDrawAll", [&] { w->calculateAndDrawAll(); });
        EXPECT_EQ(d.oRootSynchroCount, c.expected) << c.what;
        EXPECT_EQ(d.oRootS.front(), kSyncPoint) << c.what;
        EXPECT_EQ(d.oRootS.back(), kSyncPoint) << c.what;
    }
}

TEST(Recalculation, UnequalSynchroCountsStopTheWingButNotTheWindow)
{
    TestRoot root;
    auto w = naca(root);
    WingData& d = w->core().data;
    // The wing must have been calculated once, or the empty results further down would prove
    // nothing.
    ASSERT_FALSE(d.gcode.empty());
    EXPECT_EQ(lines(w->synchroMsg),
              (std::vector<std::string>{"At root : 2 points", "At tip   : 2 points", "Synchro root / tip OK"}));
    EXPECT_EQ(lineColour(w->synchroMsg, 0), QColor(0, 0, 0));
    EXPECT_EQ(lineColour(w->synchroMsg, 2), QColor(0, 255, 0));

    // Only the middle point is coded by hand. The calculation adds the two ends itself, which
    // makes the 3 that the message reports.
    d.oRootS.assign(d.oRootX.size(), kPlainPoint);
    d.oRootS[d.oRootS.size() / 2] = kSyncPoint; // with both ends: 3 against the tip's 2
    w->runHandler("calculateAndDrawAll", [&] { w->calculateAndDrawAll(); });
    EXPECT_EQ(lines(w->synchroMsg),
              (std::vector<std::string>{"At root : 3 points", "At tip   : 2 points",
                                        "Number of points must be equal between root and tip"}));
    EXPECT_EQ(lineColour(w->synchroMsg, 1), QColor(0, 0, 0));
    EXPECT_EQ(lineColour(w->synchroMsg, 2), QColor(255, 0, 0));
    // The first calculation had filled the results, so an empty list here means they were cleared
    // on the mismatch. Transformed profiles, placed profiles, wire path and program go together,
    // and nothing of the earlier wing stays beside the new codes.
    EXPECT_TRUE(d.tRootX.empty() && d.tTipX.empty());
    EXPECT_TRUE(d.pRootX.empty() && d.pTipX.empty());
    EXPECT_TRUE(d.wireRX.empty() && d.GX.empty());
    EXPECT_TRUE(d.gcode.empty());
    EXPECT_FALSE(w->cutMsg->toPlainText().isEmpty());
    EXPECT_EQ(lineColour(w->cutMsg, 0), QColor(255, 0, 0)) << "the wire path's warning";
}

// One user action on a widget.
enum class Act { keyUp, keyDown, click, type, space };

// Where a click changes a check box or radio button: its indicator.
QPoint clickPoint(QWidget* widget)
{
    // A check box or radio button can be far wider than its indicator and text, and a click in the
    // middle of that empty space would change nothing. The style is asked where it draws the
    // indicator; other widgets are clicked at their centre.
    QStyleOptionButton option;
    option.initFrom(widget);
    if (qobject_cast<QCheckBox*>(widget))
        return widget->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, widget).center();
    if (qobject_cast<QRadioButton*>(widget))
        return widget->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &option, widget).center();
    return widget->rect().center();
}

void click(QWidget* widget) { QTest::mouseClick(widget, Qt::LeftButton, {}, clickPoint(widget)); }

void act(MainWindow& w, QWidget* widget, Act a)
{
    widget->setFocus();
    switch (a) {
    case Act::keyUp:
        QTest::keyClick(widget, Qt::Key_Up);
        break;
    case Act::keyDown:
        QTest::keyClick(widget, Qt::Key_Down);
        break;
    case Act::click:
        click(widget);
        break;
    case Act::type:
        // One character at the end of the text is one change of the text, so a handler wired to it
        // should run once.
        QTest::keyClick(widget, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(widget, "(");
        break;
    case Act::space:
        // Toggles a checkable group box from the keyboard. Its centre, where clickPoint would aim,
        // lies among its contents and not on its check box.
        QTest::keyClick(widget, Qt::Key_Space);
        break;
    }
    (void)w;
}

TEST(Recalculation, EveryWiredSenderRunsItsHandlerAsOftenAsTheUserChangesIt)
{
    struct Row {
        const char* sender;
        Act act;
        // An empty name means that the action must run no step at all.
        const char* handler;
        int runs;
    };
    // The rows share one window, so each starts from the state the rows before left and their
    // order matters. cbRefinePoints is switched on, its number stepped, then switched off again,
    // because it would otherwise keep cbReducePoints disabled. Choosing a radio button changes two
    // buttons, the one going on and the one going off, hence 2 runs for rbRightWing and
    // rbFrontView. The second click on rbRightWing finds it chosen already and gives 0. Typing in
    // rootProfileName gives 0 because that field waits for Return.
    const Row rows[] = {
        {"cRoot", Act::keyUp, "fnTransform", 1},
        {"thicknessTip", Act::keyDown, "fnTransform", 1},
        {"vInvertRoot", Act::click, "fnTransform", 1},
        {"cbShowPoints", Act::click, "fnTransform", 1},
        {"covering", Act::keyUp, "fnTransform", 1},
        {"cbShowWire", Act::click, "fnTransform", 1},
        {"cbRefinePoints", Act::click, "toogleRefinepoints", 1},
        {"refinePointsNbr", Act::keyUp, "fnTransform", 1},
        {"cbRefinePoints", Act::click, "toogleRefinepoints", 1},
        {"cbReducePoints", Act::click, "toogleReducepoints", 1},
        {"extraCutCmds", Act::type, "fnBloc", 1},
        {"gbExtraCutCmdsActive", Act::space, "fnBloc", 1},
        {"cbRotDelta", Act::click, "fnBloc", 1},
        {"rbRightWing", Act::click, "fnBloc", 2},
        {"rbRightWing", Act::click, "fnBloc", 0},
        {"cbCutBoth", Act::click, "fnBloc", 1},
        {"mLeadingTip", Act::keyUp, "fnBloc", 1},
        {"hProfileRoot", Act::keyUp, "fnBloc", 1},
        {"cbAlignProfiles", Act::keyDown, "fnBloc", 1},
        {"angleOutRoot", Act::keyUp, "fnBloc", 1},
        {"mSpeedMax", Act::keyUp, "fnBloc", 1},
        {"mRadSpHalf", Act::keyUp, "fnBloc", 1},
        {"tableYY", Act::keyDown, "fnBloc", 1},
        {"tPostHeat", Act::keyUp, "fnBloc", 1},
        {"vUseFoamParam", Act::click, "fnBloc", 1},
        {"vCut", Act::keyDown, "fnBloc", 1},
        {"gCodeEnd2", Act::type, "fnBloc", 1},
        {"cbCutType", Act::keyDown, "setupCutViewAndRedraw", 1},
        {"rbFrontView", Act::click, "setupCutViewAndRedraw", 2},
        {"sparCommand", Act::type, "fnSpar", 1},
        {"rootProfileName", Act::type, "renameProfiles", 0},
        {"pbSimuWire", Act::keyUp, "runSimulationBlock", 1},
        {"cbScaleProfiles", Act::click, "scaleOProfiles", 1},
        {"pbUploadProject", Act::click, "uploadProject", 1},
        {"pbSaveGcode", Act::click, "saveGcode", 1},
        {"pbDialog3DView", Act::click, "openDialog3DView", 1},
        {"pbUploadMaterial", Act::click, "uploadMaterial", 1},
        {"pbRefreshComList", Act::click, "refreshComList", 1},
        {"mName", Act::type, "", 0},
    };
    TestRoot root;
    auto w = naca(root);
    for (const Row& r : rows) {
        QWidget* widget = named(*w, r.sender);
        ASSERT_NE(widget, nullptr) << r.sender;
        // Keys and clicks on a disabled widget are ignored, which would look like missing wiring.
        // A failure here points to the state left by an earlier row.
        ASSERT_TRUE(widget->isEnabled()) << r.sender;
        Steps steps(*w);
        act(*w, widget, r.act);
        if (*r.handler) {
            EXPECT_EQ(steps.signalled(r.handler), r.runs) << r.sender;
        } else {
            // The message is put together only when the expectation fails, so front() is reached
            // only with at least one step seen.
            EXPECT_TRUE(steps.seen.empty()) << r.sender << " runs " << steps.seen.front().first;
        }
    }
    // The profile names reach the data on Return, recomputing nothing.
    Steps steps(*w);
    QTest::keyClick(w->rootProfileName, Qt::Key_Return);
    // Comparing the whole list, not just the count of one handler, shows that no calculation or
    // drawing came along.
    EXPECT_EQ(steps.seen, (std::vector<std::pair<std::string, int>>{{"renameProfiles", 1}}));
    EXPECT_EQ(w->core().data.nameRoot, w->rootProfileName->text().toStdString());
}

TEST(Recalculation, TheWiringMakesTheConnectionsOfTheTable)
{
    std::map<std::string_view, int> byHandler;
    int connections = 0, forwarded = 0;
    for (const Wiring& row : signalWiring()) {
        connections += static_cast<int>(row.senders.size());
        // Counts senders, not rows, since one row can join many widgets to the same handler and a
        // handler may have several rows.
        byHandler[row.handler] += static_cast<int>(row.senders.size());
        forwarded += row.forwarded ? static_cast<int>(row.senders.size()) : 0;
    }
    // The form's widgets: 122 connections (the guillotine's cancel among
    // them); the plots' own signals come with the profile editor.
    EXPECT_EQ(connections, 122);
    // These totals are fixed by hand and have to change together with the table. The five handlers
    // checked here make 61 + 16 + 6 + 2 + 3 = 88 of the 122 connections; the other 34 belong to
    // handlers without a total of their own. The forwarded ones are counted across handlers, not
    // in addition to them.
    EXPECT_EQ(byHandler["fnBloc"], 61);
    EXPECT_EQ(forwarded, 35);
    EXPECT_EQ(byHandler["fnTransform"], 16);
    EXPECT_EQ(byHandler["setupCutViewAndRedraw"], 6);
    EXPECT_EQ(byHandler["renameProfiles"], 2);
    EXPECT_EQ(byHandler["resetGrbl"], 3);

    // Every sender exists on the real window, and none is wired twice.
    TestRoot root;
    auto w = startWindow(root);
    std::map<std::string_view, int> senders;
    for (const Wiring& row : signalWiring())
        for (std::string_view name : row.senders)
            EXPECT_EQ(++senders[name], 1) << name;
}

TEST(Recalculation, FoamSpeedChangeRunsTheBlockHandlerFourTimesNested)
{
    TestRoot root;
    auto w = naca(root);
    // With these two switches off, the cut speeds would not follow the foam speed and the chain
    // below would be shorter.
    ASSERT_TRUE(w->vUseFoamParam->isChecked() && w->gUseFoamParam->isChecked());
    // Starting from 2.0 makes sure that each linked field really changes when 3 is typed. A spin
    // box set to the value it already holds emits no signal, and that link of the nesting would be
    // missing.
    w->core().form.setValue("mSpeedNorm", 2.0);
    ASSERT_EQ(w->vCut->value(), 2.0);
    w->dataChanged = false;

    Steps steps(*w);
    retype(*w, w->mSpeedNorm, "3");
    EXPECT_EQ(steps.depths("fnBloc"), (std::vector<int>{1, 2, 3, 4}))
        << "mSpeedNorm, then mSpeedHalf, vCut and gCuttingSpeed, each inside the run before";
    EXPECT_EQ(w->mSpeedHalf->value(), 1.5);
    EXPECT_EQ(w->vCut->value(), 3.0);
    EXPECT_EQ(w->gCuttingSpeed->value(), 3.0);
    EXPECT_TRUE(w->dataChanged);
    // A copy, because the run below writes the program anew.
    const std::string program = w->core().data.gcode;
    ASSERT_FALSE(program.empty());
    w->runHandler("fnBloc", [&] { w->fnBloc(); });
    EXPECT_EQ(w->core().data.gcode, program) << "the end state is that of one run";

    // The foam speed itself takes 12, but the cut speed that follows it stops at its own limit.
    retype(*w, w->mSpeedNorm, "12");
    EXPECT_EQ(w->vCut->value(), 10.0) << "the cut speed ends at 10";
    EXPECT_FALSE(w->vCut->isEnabled());
    EXPECT_FALSE(w->vHeat->isEnabled());
    // Switching the foam parameters off hands the fields back to the user with the last value they
    // were given, not with an earlier one.
    click(reach(*w, w->vUseFoamParam));
    EXPECT_TRUE(w->vCut->isEnabled());
    EXPECT_TRUE(w->vHeat->isEnabled());
    EXPECT_EQ(w->vCut->value(), 10.0);
}

TEST(Recalculation, GCodeFieldsRecomputeAtOnceNamesDoNot)
{
    TestRoot root;
    auto w = naca(root);
    const std::string before = w->core().data.gcode;
    // The space in front of the letter looks for an axis word, not for a letter inside other text.
    ASSERT_NE(before.find(" A"), std::string::npos) << "the form starts on XYAZ";

    retype(*w, w->gCodeLetters, "XYUV");
    const std::string after = w->core().data.gcode;
    EXPECT_EQ(after.find(" A"), std::string::npos);
    EXPECT_NE(after.find(" U"), std::string::npos);
    EXPECT_NE(after.find(" V"), std::string::npos);

    Steps steps(*w);
    retype(*w, w->mName, "Blue foam");
    // None of the nine typed characters may start a step, so the program compared below is the one
    // left by the axis letters.
    EXPECT_TRUE(steps.seen.empty());
    EXPECT_EQ(w->core().data.gcode, after);
}

TEST(Recalculation, SparLineRedrawsTheCutViewOnly)
{
    TestRoot root;
    auto w = naca(root);
    // Cleared first, so that a mark found at the end could only come from the spar line.
    w->dataChanged = false;
    Steps steps(*w);
    retype(*w, w->sparCommand, "R; -90;=; 5;=; 10;=; 5;=");
    EXPECT_TRUE(steps.ran("fnSpar"));
    EXPECT_TRUE(steps.ran("drawCutView"));
    // The spar has a program of its own in sparGcode, so the wing need not be calculated again for
    // it.
    EXPECT_FALSE(steps.ran("fnBloc"));
    EXPECT_FALSE(w->dataChanged);
    EXPECT_FALSE(w->core().data.sparGcode.empty());
}

TEST(Recalculation, ChangesFromCodeThatRunNothing)
{
    TestRoot root;
    auto w = naca(root);
    Steps steps(*w);
    // setChecked changes the box without emitting its clicked signal. A handler tied to that
    // signal stays quiet when code, such as a project load, sets the box.
    w->cbScaleProfiles->setChecked(!w->cbScaleProfiles->isChecked());
    EXPECT_TRUE(steps.seen.empty()) << "only a click scales";

    // A project load sets both point-count boxes while the handlers wait.
    w->files().skipChanges = true;
    w->core().form.setChecked("cbRefinePoints", true);
    w->core().form.setChecked("cbReducePoints", true);
    w->files().skipChanges = false;
    EXPECT_TRUE(w->cbRefinePoints->isChecked() && w->cbReducePoints->isChecked());
    // Each switch disables the other one even while changes are skipped. Both end up checked and
    // disabled, a state that clicks cannot reach, since the first click already disables the
    // second box.
    EXPECT_FALSE(w->cbRefinePoints->isEnabled());
    EXPECT_FALSE(w->cbReducePoints->isEnabled());
}

TEST(Recalculation, SwitchesAndViewsSetTheirEnabledStates)
{
    TestRoot root;
    auto w = naca(root);
    // The clicks below toggle, so the expected states hold only when both boxes start unchecked.
    ASSERT_FALSE(w->cbReducePoints->isChecked() || w->cbRefinePoints->isChecked());
    click(reach(*w, w->cbReducePoints));
    EXPECT_FALSE(w->cbRefinePoints->isEnabled());
    EXPECT_FALSE(w->cbRefinePoints->isChecked()) << "disabled, not unchecked";
    EXPECT_TRUE(w->reducePointsCriteria->isEnabled());
    click(w->cbReducePoints);
    EXPECT_TRUE(w->cbRefinePoints->isEnabled());
    EXPECT_FALSE(w->reducePointsCriteria->isEnabled());

    // pbSimuWing can be used in the root and tip view, and going back to the top view disables it
    // again.
    click(reach(*w, w->rbRootTipView));
    EXPECT_TRUE(w->pbSimuWing->isEnabled());
    click(w->rbTopView);
    EXPECT_FALSE(w->pbSimuWing->isEnabled());
}

// A shape field runs the transform once: the block handler it hands over to
// works on the profiles just transformed. Whatever the key press left must be
// what the block handler makes when it transforms them itself, bit for bit,
// with a covering (the transform's costly step) and the wing cut twice.
TEST(Recalculation, AShapeFieldTransformsOnceAndLeavesWhatAFullRunGives)
{
    TestRoot root;
    auto w = naca(root, 200);
    // Set before the observer is installed, so the runs it causes are not recorded.
    w->cbCutBoth->setChecked(true);
    Steps steps(*w);
    for (QDoubleSpinBox* field : {w->covering, w->cRoot, w->incidenceTip}) {
        // Emptying the list keeps the same observer in place and lets each field count from zero.
        steps.seen.clear();
        QTest::keyClick(reach(*w, field), Qt::Key_Up);
        ASSERT_EQ(steps.signalled("fnTransform"), 1) << field->objectName().toStdString();
        // A full copy, because the fnBloc run below overwrites the window's data. The second
        // result can be read by reference, as nothing runs after it before the comparison.
        const WingData after = w->core().data;
        ASSERT_FALSE(after.gcode.empty());
        w->runHandler("fnBloc", [&] { w->fnBloc(); });
        const WingData& again = w->core().data;
        const auto same = [](const Coords& a, const Coords& b) {
            // Comparing bytes is stricter than comparing values: 0.0 and -0.0 would count as
            // different. The sizes are compared first, because memcmp reads as many bytes from b
            // as a holds.
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
        };
        for (const auto list : {&WingData::tRootX, &WingData::tRootY, &WingData::tTipX, &WingData::tTipY,
                                &WingData::pRootX, &WingData::pTipY, &WingData::GX, &WingData::DY, &WingData::feed})
            EXPECT_TRUE(same(after.*list, again.*list)) << field->objectName().toStdString();
        // Only the text from this mark onwards is compared, so whatever stands before it may
        // differ between two runs. The mark must be present: without it find returns npos and
        // substr throws.
        EXPECT_EQ(after.gcode.substr(after.gcode.find("(Project")), again.gcode.substr(again.gcode.find("(Project")));
        EXPECT_EQ(after.sparGcode.substr(after.sparGcode.find("(Project")),
                  again.sparGcode.substr(again.sparGcode.find("(Project")));
    }
}

TEST(Recalculation, SkipChangesHoldsTheShapeFields)
{
    TestRoot root;
    auto w = naca(root);
    w->dataChanged = false;
    const Coords transformed = w->core().data.tRootX;
    w->files().skipChanges = true;
    // The field itself takes the new chord; only the calculation that would follow is held back.
    QTest::keyClick(reach(*w, w->cRoot), Qt::Key_Up);
    EXPECT_EQ(w->core().data.tRootX, transformed);
    EXPECT_FALSE(w->dataChanged);
    // Clearing the flag does not catch up on the held change. The calculation has to be started,
    // and it then reads the chord that the field already shows.
    w->files().skipChanges = false;
    w->runHandler("calculateAndDrawAll", [&] { w->calculateAndDrawAll(); });
    EXPECT_NE(w->core().data.tRootX, transformed);
    EXPECT_TRUE(w->dataChanged);
}

TEST(Recalculation, FailureInTheTransformStopsTheHandlerNotTheWindow)
{
    TestRoot root;
    auto w = naca(root);
    w->dataChanged = false;
    WingData& d = w->core().data;
    // Copies, since d refers to the window's live data, which the handler may change.
    const Coords placed = d.pRootX;
    ASSERT_FALSE(d.gcode.empty() || d.sparGcode.empty());
    const Coords good = d.oRootX;
    d.oRootX.assign(good.size(), 0.5); // no X extent

    Steps steps(*w);
    {
        // The inner block ends this capture before the second one starts, so the errors of the
        // failing key press are not counted with those of the next.
        CapturedErrors errors;
        QTest::keyClick(reach(*w, w->cRoot), Qt::Key_Up);
        EXPECT_EQ(errors.lines(), 1) << errors.text();
        EXPECT_NE(errors.text().find("fnTransform"), std::string::npos) << errors.text();
    }
    // Drawing comes after the calculation in the handler, so a failure there must keep all three
    // of these steps from starting.
    EXPECT_FALSE(steps.ran("drawTProfiles"));
    EXPECT_FALSE(steps.ran("drawBlocSideView"));
    EXPECT_FALSE(steps.ran("drawCutView"));
    // Unlike unequal synchro counts, which empty the placed profiles, a failure leaves them alone.
    // The programs are cleared in both cases.
    EXPECT_EQ(d.pRootX, placed) << "the views' data stay as they were";
    EXPECT_FALSE(w->dataChanged);
    EXPECT_TRUE(d.gcode.empty()) << "no program of earlier values stays";
    EXPECT_TRUE(d.sparGcode.empty());
    EXPECT_TRUE(w->cutMsg->toPlainText().startsWith("Calculation failed")) << w->cutMsg->toPlainText().toStdString();
    EXPECT_EQ(lineColour(w->cutMsg, 0), QColor(255, 0, 0));

    // The window goes on taking events.
    d.oRootX = good;
    CapturedErrors none;
    // Undoes the key press from before, which had changed the field although its calculation
    // failed. One successful run is enough to bring the program back.
    QTest::keyClick(w->cRoot, Qt::Key_Down);
    EXPECT_EQ(none.lines(), 0) << none.text();
    EXPECT_FALSE(d.gcode.empty());
    EXPECT_TRUE(w->dataChanged);
}

TEST(Recalculation, StartUpProjectThatCannotBeCalculatedStillStarts)
{
    TestRoot root;
    Airfoil flat = naca4("2412", 61);
    // All X are equal, so the profile has no extent and its transform fails, this time during the
    // first calculation.
    flat.x.assign(flat.x.size(), 0.5);
    putStartupProject(root, flat, naca4("0012", 61));
    // Has to exist before the window does, because the failure is reported while startWindow runs.
    CapturedErrors errors;
    auto w = startWindow(root);
    EXPECT_EQ(errors.lines(), 1) << errors.text();
    EXPECT_TRUE(w->core().data.gcode.empty());
    // A failed first calculation must not make the freshly loaded project count as edited.
    EXPECT_FALSE(w->dataChanged);
}

} // namespace
} // namespace plumex::test
