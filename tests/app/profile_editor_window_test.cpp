// The profile editor in the real window, offscreen: edits made with the
// mouse in the profile plots reach the profile lists and the whole chain,
// clicks on points toggle synchronisation marks or set the start point, and
// the menu's reversal and export act on the right profile. Screenshots of
// the editor are saved beside the test program.
#include "app/synchro_points.hpp"
#include "plots/my_plot_widget.hpp"
#include "tests/app/app_fixture.hpp"
#include "tests/plots/plot_fixture.hpp"

#include <QCheckBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace plumex::test {
namespace {

namespace fs = std::filesystem;

// Codes 4 at the given indices besides the ends.
Airfoil marked(Airfoil a, std::initializer_list<int> marks)
{
    for (int i : marks)
        a.s[static_cast<std::size_t>(i)] = kSyncPoint;
    return a;
}

struct EditorWindow {
    EditorWindow(const Airfoil& rootProfile, const Airfoil& tipProfile)
    {
        testApp();
        putStartupProject(root, rootProfile, tipProfile);
        fs::copy_file(fs::path(PLUMEX_ROOT_DIR) / "Ferrovec64.so", root / "Ferrovec64.so");
        acceptAgreement(root);
        StartOptions options;
        options.fileDialogs = dialogs;
        w = startWindowWith(root, options);
        w->resize(1280, 900);
        w->show();
        for (int i = 0; i < w->tabs->count(); ++i)
            if (w->tabs->widget(i)->isAncestorOf(w->plotORoot))
                w->tabs->setCurrentIndex(i);
        QApplication::processEvents();
    }
    WingData& d() { return w->core().data; }
    static QPointF pixel(MyPlotWidget* plot, double x, double y) { return pixelOf(*plot, x, y); }
    // The pixel of point i of the root or tip profile.
    QPointF rootPoint(std::size_t i) { return pixel(w->plotORoot, d().oRootX[i], d().oRootY[i]); }
    QPointF tipPoint(std::size_t i) { return pixel(w->plotOTip, d().oTipX[i], d().oTipY[i]); }
    // A spot of the plot's data area away from the profile.
    static QPointF empty(MyPlotWidget* plot) { return plot->axisRect()->rect().topLeft() + QPointF(30, 30); }
    std::optional<QStringList> menu(MyPlotWidget* plot, const QString& choice)
    {
        return chooseFromMenu(*plot, empty(plot), choice);
    }
    // Selects root point i alone with a small rectangle around it.
    void selectRootPoint(std::size_t i)
    {
        ASSERT_TRUE(menu(w->plotORoot, "Select / unselect"));
        const QPointF p = rootPoint(i);
        Mouse(*w->plotORoot).drag(Qt::RightButton, p - QPointF(3, 3), p + QPointF(3, 3));
        ASSERT_EQ(w->plotORoot->getViewBox()->selectedPts, std::vector<int>{static_cast<int>(i)});
    }
    std::string synchroText() const { return w->synchroMsg->toPlainText().toStdString(); }
    bool synchroRed() const { return w->synchroMsg->toHtml().contains("#ff0000"); }
    void screenshot(const char* name)
    {
        QDir().mkpath("screenshots");
        w->plotORoot->replot();
        w->plotOTip->replot();
        ASSERT_TRUE(w->grab().save(QStringLiteral("screenshots/%1.png").arg(name)));
    }

    TestRoot root;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    RecordedBoxes boxes;
    std::unique_ptr<MainWindow> w;
};

long count4(const Codes& s) { return std::count(s.begin(), s.end(), kSyncPoint); }

TEST(ProfileEditorWindow, DraggingARootPointRecalculatesWithDefaultMarks)
{
    // Point 30 is the leading edge: both profiles carry the default marks.
    EditorWindow e(marked(naca4("2412", 61), {30}), marked(naca4("0012", 61), {30}));
    // A mark set by hand on the root: the counts differ, no program.
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(20));
    ASSERT_EQ(count4(e.d().oRootS), 4);
    EXPECT_TRUE(e.synchroRed());
    EXPECT_TRUE(e.d().gcode.empty());
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(20));
    ASSERT_EQ(count4(e.d().oRootS), 3);
    const WingData before = e.d();
    ASSERT_FALSE(before.gcode.empty());
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(20));
    ASSERT_EQ(count4(e.d().oRootS), 4);

    const std::size_t k = 12;
    e.selectRootPoint(k);
    e.screenshot("editor_selection");
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Drag selection"));
    // 40 pixels up and to the left, in two steps; shot while under way.
    Mouse mouse(*e.w->plotORoot);
    const QPointF from = e.rootPoint(k);
    mouse.press(Qt::RightButton, from);
    mouse.move(from + QPointF(-10, -10));
    mouse.move(from + QPointF(-40, -40));
    mouse.move(from + QPointF(-40, -41));
    e.screenshot("editor_drag");
    mouse.release(from + QPointF(-40, -41));
    QApplication::processEvents();

    const WingData& d = e.d();
    const QPointF offset = e.w->plotORoot->getViewBox()->dragOffset;
    EXPECT_NEAR(d.oRootX[k], before.oRootX[k] + offset.x(), 1e-12);
    EXPECT_NEAR(d.oRootY[k], before.oRootY[k] + offset.y(), 1e-12);
    EXPECT_LT(d.oRootX[k], before.oRootX[k]);
    EXPECT_GT(d.oRootY[k], before.oRootY[k]);
    for (std::size_t i = 0; i < d.oRootX.size(); ++i)
        if (i != k) {
            EXPECT_EQ(d.oRootX[i], before.oRootX[i]) << i;
        }
    // Only the defaults are left: first, smallest-x and last point.
    const auto le = std::min_element(d.oRootX.begin(), d.oRootX.end()) - d.oRootX.begin();
    Codes expected(d.oRootX.size(), 0);
    expected.front() = expected.back() = expected[static_cast<std::size_t>(le)] = kSyncPoint;
    EXPECT_EQ(d.oRootS, expected);
    EXPECT_EQ(d.oTipS, before.oTipS) << "the tip keeps its marks";
    EXPECT_NE(e.synchroText().find("At root : 3 points"), std::string::npos) << e.synchroText();
    EXPECT_NE(e.synchroText().find("Synchro root / tip OK"), std::string::npos);
    EXPECT_FALSE(e.synchroRed());
    // The whole chain ran again: the root changed at the moved point only.
    ASSERT_EQ(d.tRootX.size(), before.tRootX.size());
    EXPECT_NE(d.tRootX[k], before.tRootX[k]);
    EXPECT_EQ(d.tRootX[k + 5], before.tRootX[k + 5]);
    EXPECT_EQ(d.tTipX, before.tTipX);
    ASSERT_FALSE(d.pRootY.empty());
    EXPECT_NE(d.pRootY, before.pRootY);
    ASSERT_FALSE(d.gcode.empty());
    EXPECT_NE(d.gcode, before.gcode);
    EXPECT_TRUE(e.w->dataChanged);
}

TEST(ProfileEditorWindow, ClicksOnPointsSetAndClearMarksButNotTheEnds)
{
    EditorWindow e(naca4("2412", 61), naca4("0012", 61));
    const long rootMarks = count4(e.d().oRootS);
    ASSERT_EQ(rootMarks, count4(e.d().oTipS));
    EXPECT_FALSE(e.synchroRed());

    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(15));
    EXPECT_EQ(e.d().oRootS[15], kSyncPoint);
    EXPECT_EQ(count4(e.d().oRootS), rootMarks + 1);
    EXPECT_TRUE(e.synchroRed());
    Mouse(*e.w->plotOTip).click(Qt::LeftButton, e.tipPoint(15));
    EXPECT_EQ(count4(e.d().oTipS), rootMarks + 1);
    EXPECT_FALSE(e.synchroRed());
    EXPECT_NE(e.synchroText().find("Synchro root / tip OK"), std::string::npos);

    // A click on a mark clears it; on the mark of an end it comes back.
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(15));
    EXPECT_EQ(e.d().oRootS[15], 0);
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(0));
    EXPECT_EQ(e.d().oRootS.front(), kSyncPoint);
    EXPECT_EQ(count4(e.d().oRootS), rootMarks);
}

// The selection's rings lie over the points they mark; a click there still
// reaches the profile: it sets and clears a mark, and it sets the start point.
TEST(ProfileEditorWindow, ClicksOnSelectedPointsReachTheProfile)
{
    EditorWindow e(naca4("2412", 61), naca4("0012", 61));
    e.selectRootPoint(15);
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(15));
    EXPECT_EQ(e.d().oRootS[15], kSyncPoint) << "a click on a selected point sets its mark";
    EXPECT_TRUE(e.synchroRed());
    e.screenshot("editor_selected_point_marked");
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(15));
    EXPECT_EQ(e.d().oRootS[15], 0) << "and a second one clears it";
    EXPECT_FALSE(e.synchroRed());

    const Coords x = e.d().oRootX;
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Unselect all"));
    e.selectRootPoint(20);
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Change start point"));
    Mouse(*e.w->plotORoot).click(Qt::LeftButton, e.rootPoint(20));
    EXPECT_FALSE(e.w->isSelectingStartPt) << "the choice is made, not left armed";
    EXPECT_EQ(e.d().oRootX[0], x[20]);
    EXPECT_EQ(e.d().oRootX[40], x[60]);
}

TEST(ProfileEditorWindow, StartPointChosenOnOnePlotMovesTheClickedProfileAndUndoes)
{
    EditorWindow e(naca4("2412", 61), naca4("0012", 61));
    const Coords rootX = e.d().oRootX;
    const Coords tipX = e.d().oTipX;
    const Coords tipY = e.d().oTipY;
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Change start point"));
    EXPECT_TRUE(e.w->isSelectingStartPt);
    // A click on an empty spot leaves the choice pending.
    Mouse(*e.w->plotOTip).click(Qt::LeftButton, EditorWindow::empty(e.w->plotOTip));
    EXPECT_TRUE(e.w->isSelectingStartPt);

    Mouse(*e.w->plotOTip).click(Qt::LeftButton, e.tipPoint(20));
    EXPECT_FALSE(e.w->isSelectingStartPt);
    ASSERT_EQ(e.d().oTipX.size(), tipX.size());
    EXPECT_EQ(e.d().oTipX[0], tipX[20]);
    EXPECT_EQ(e.d().oTipX[40], tipX[60]);
    EXPECT_EQ(e.d().oTipX[41], tipX[0]);
    EXPECT_EQ(e.d().oRootX, rootX);

    ASSERT_TRUE(e.menu(e.w->plotOTip, "Undo last modification"));
    EXPECT_EQ(e.d().oTipX, tipX);
    EXPECT_EQ(e.d().oTipY, tipY);
}

TEST(ProfileEditorWindow, ReversalKeepsTheMarksOnTheirPointsAndTwiceRestores)
{
    EditorWindow e(marked(naca4("2412", 61), {20}), naca4("0012", 61));
    const WingData before = e.d();
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Reverse cutting direction"));
    EXPECT_EQ(e.d().oRootX.front(), before.oRootX.back());
    EXPECT_EQ(e.d().oRootS[40], kSyncPoint) << "the mark stays on its point";
    EXPECT_EQ(e.d().oTipX, before.oTipX);
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Reverse cutting direction"));
    EXPECT_EQ(e.d().oRootX, before.oRootX);
    EXPECT_EQ(e.d().oRootY, before.oRootY);
    EXPECT_EQ(e.d().oRootS, before.oRootS);
}

TEST(ProfileEditorWindow, ExportWritesTheTipWithItsNameAndChordOrSaysWhyNot)
{
    EditorWindow e(naca4("2412", 61), naca4("0012", 61));
    e.w->cbScaleProfiles->setChecked(true);
    e.w->cTip->setValue(150);
    const fs::path dat = e.root / "Profiles" / "tip.dat";
    e.dialogs->answer(dat.string());
    ASSERT_TRUE(e.menu(e.w->plotOTip, "Export as dat, dxf, etc."));
    ASSERT_EQ(e.dialogs->requests.back().title, "Save profile");
    std::ifstream in(dat);
    std::string first;
    std::getline(in, first);
    EXPECT_NE(first.find("NACA 0012"), std::string::npos) << first;
    // A drawing file holds the tip at its chord in millimetres.
    const fs::path dxf = e.root / "Profiles" / "tip.dxf";
    e.dialogs->answer(dxf.string());
    ASSERT_TRUE(e.menu(e.w->plotOTip, "Export as dat, dxf, etc."));
    std::ifstream drawing(dxf);
    double xMax = 0;
    for (std::string code, value; std::getline(drawing, code) && std::getline(drawing, value);)
        if (QString::fromStdString(code).trimmed() == "10")
            xMax = std::max(xMax, std::stod(value));
    EXPECT_NEAR(xMax, 150.0, 0.01);
    EXPECT_TRUE(e.boxes.boxes.empty());

    // A plotter file is offered but cannot be written: the user is told.
    const fs::path plt = e.root / "Profiles" / "tip.plt";
    e.dialogs->answer(plt.string());
    ASSERT_TRUE(e.menu(e.w->plotOTip, "Export as dat, dxf, etc."));
    EXPECT_FALSE(fs::exists(plt));
    ASSERT_EQ(e.boxes.boxes.size(), 1u);
    EXPECT_EQ(e.boxes.boxes[0].title, "File error");
}

TEST(ProfileEditorWindow, MenuShotAndAThinningToOnePointStopsTheChain)
{
    EditorWindow e(naca4("2412", 21), naca4("0012", 21));
    // The menu open over the root plot, grabbed while it is shown.
    QTimer::singleShot(0, [&e] {
        if (auto* menu = QApplication::activePopupWidget()) {
            QDir().mkpath("screenshots");
            QPixmap shot = e.w->grab();
            QPainter painter(&shot);
            painter.drawPixmap(e.w->mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
            painter.end();
            shot.save("screenshots/editor_menu.png");
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    Mouse(*e.w->plotORoot).click(Qt::RightButton, e.rootPoint(5));
    QApplication::processEvents();
    EXPECT_TRUE(QImage("screenshots/editor_menu.png").width() > 0);

    // Two points selected, thinned: one point is left; its lists are taken,
    // but nothing is recalculated.
    const WingData before = e.d();
    // Shrink the root to two points first.
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Select / unselect"));
    Mouse(*e.w->plotORoot)
        .drag(Qt::RightButton, e.w->plotORoot->axisRect()->rect().topLeft() + QPointF(2, 2),
              e.w->plotORoot->axisRect()->rect().bottomRight() - QPointF(2, 2));
    ASSERT_EQ(e.w->plotORoot->getViewBox()->selectedPts.size(), 21u);
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Select / unselect"));
    Mouse(*e.w->plotORoot).drag(Qt::RightButton, e.rootPoint(0) - QPointF(3, 3), e.rootPoint(0) + QPointF(3, 3));
    // The two ends of the trailing edge lie within the same few pixels.
    ASSERT_EQ(e.w->plotORoot->getViewBox()->selectedPts.size(), 19u);
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Delete selection"));
    ASSERT_EQ(e.d().oRootX.size(), 2u);
    const std::string gcode = e.d().gcode;
    e.w->dataChanged = false;
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Select / unselect"));
    Mouse(*e.w->plotORoot)
        .drag(Qt::RightButton, e.w->plotORoot->axisRect()->rect().topLeft() + QPointF(2, 2),
              e.w->plotORoot->axisRect()->rect().bottomRight() - QPointF(2, 2));
    ASSERT_TRUE(e.menu(e.w->plotORoot, "Simplify selection"));
    EXPECT_EQ(e.d().oRootX.size(), 1u);
    EXPECT_EQ(e.d().oRootS.size(), 1u);
    EXPECT_EQ(e.d().gcode, gcode);
    EXPECT_FALSE(e.w->dataChanged);
}

TEST(SynchroPoints, StartPointKeepsTheCyclicOrderAndAClosedProfileClosed)
{
    struct Case {
        Coords x;
        double clicked;
        Coords expected;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 4}, 3, {3, 4, 0, 1, 2}},
        {{0, 1, 2, 3, 4, 0}, 2, {2, 3, 4, 0, 1, 2}},
        {{0, 1, 2, 3, 4, 0}, 0, {0, 1, 2, 3, 4, 0}}, // either end: the old order
        {{0, 1, 2, 3, 4}, 7, {0, 1, 2, 3, 4}},       // no such point
    };
    for (const Case& c : cases) {
        const Coords y(c.x.begin(), c.x.end());
        const ProfileLists r = updateStartPoint({c.x, y, Codes(c.x.size(), 4)}, c.clicked, c.clicked);
        EXPECT_EQ(r.x, c.expected);
        EXPECT_EQ(r.y, c.expected);
        EXPECT_EQ(r.s.empty(), c.clicked != 7) << "codes go unless nothing matched";
    }
}

TEST(SynchroPoints, OnlyTheFirstOfTwoEqualPointsIsMarked)
{
    const ProfileLists r = updateSynchroPoints({{0, 1, 1}, {0, 2, 2}, {0, 0, 0}}, 1, 2, 4);
    EXPECT_EQ(r.s, (Codes{0, 4, 0}));
    // Codes shorter than the points are not written past their end.
    const ProfileLists shorter = updateSynchroPoints({{0, 1, 2}, {0, 0, 0}, {4}}, 2, 0, 4);
    EXPECT_EQ(shorter.s, (Codes{4}));
}

} // namespace
} // namespace plumex::test
