// The 3D preview on the real window, offscreen: the "3D View" button opens
// it with the cut drawn, a recalculation redraws it only while it is shown,
// it is the window's child, and its preset views of the NACA pair are saved
// as screenshots.
#include "app/main_window.hpp"
#include "plots/dialog_3d_view.hpp"
#include "plots/scene_3d.hpp"
#include "tests/app/app_fixture.hpp"

#include <QDir>
#include <QDoubleSpinBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace plumex::test {
namespace {

std::unique_ptr<MainWindow> nacaWindow(const TestRoot& root)
{
    putStartupProject(root, naca4("2412", 61), naca4("0012", 61));
    auto w = startWindow(root);
    w->show();
    return w;
}

// Brings the tab that holds `widget` to the front and clicks it.
void clickOnTab(MainWindow& w, QWidget* widget)
{
    for (int i = 0; i < w.tabs->count(); ++i)
        if (w.tabs->widget(i)->isAncestorOf(widget))
            w.tabs->setCurrentIndex(i);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void press(Dialog3DView& dlg, const char* name)
{
    QPushButton* b = dlg.findChild<QPushButton*>(name);
    ASSERT_NE(b, nullptr) << name;
    QTest::mouseClick(b, Qt::LeftButton);
}

int layerCount(const Dialog3DView& dlg, int layer)
{
    int n = 0;
    for (const Element3D& e : dlg.axes3d->elements())
        n += e.layer == layer ? 1 : 0;
    return n;
}

TEST(View3D, TheButtonOpensTheDialogWithTheCutDrawn)
{
    TestRoot root;
    auto w = nacaWindow(root);
    ASSERT_NE(w->dlg, nullptr);
    EXPECT_EQ(w->dlg->parent(), w.get());
    EXPECT_FALSE(w->dlg->isVisible());
    EXPECT_TRUE(w->dlg->axes3d->elements().empty()) << "drawn before it was opened";

    const WingData before = w->core().data;
    clickOnTab(*w, w->pbDialog3DView);
    ASSERT_TRUE(w->dlg->isVisible());
    EXPECT_EQ(w->dlg->findChild<QDoubleSpinBox*>("sbElev")->value(), 40);
    EXPECT_EQ(w->dlg->findChild<QDoubleSpinBox*>("sbAzim")->value(), 50);
    const WingData& d = w->core().data;
    EXPECT_EQ(layerCount(*w->dlg, kLayerWires), static_cast<int>(d.GX.size()));
    EXPECT_GT(layerCount(*w->dlg, kLayerWing), 100);
    EXPECT_EQ(layerCount(*w->dlg, kLayerProfiles), 4);
    EXPECT_EQ(layerCount(*w->dlg, kLayerColumnPaths), 2);
    // Drawing read the window's lists and changed none.
    EXPECT_EQ(d.wireRX, before.wireRX);
    EXPECT_EQ(d.GX, before.GX);
    EXPECT_EQ(d.pTipY, before.pTipY);
}

TEST(View3D, ARecalculationRedrawsItOnlyWhileItIsShown)
{
    TestRoot root;
    auto w = nacaWindow(root);
    clickOnTab(*w, w->pbDialog3DView);
    Dialog3DView& dlg = *w->dlg;
    press(dlg, "pbRRight");
    press(dlg, "pbZoomPlus");
    press(dlg, "pbUp");

    // A new working length: drawn again at once, angles kept, zoom gone.
    w->tableYD->setFocus();
    QTest::keyClick(w->tableYD, Qt::Key_Up);
    EXPECT_EQ(dlg.azim, 40);
    EXPECT_EQ(dlg.axes3d->bounds(Axes3D::Y), std::make_pair(0.0, 559.0));
    EXPECT_EQ(dlg.axes3d->bounds(Axes3D::Z), std::make_pair(0.0, w->cMaxZ->value()));

    // The spar command alone recomputes only the spar cut: no new drawing.
    press(dlg, "pbZoomPlus");
    const auto zoomedShown = dlg.axes3d->bounds(Axes3D::Y);
    std::vector<std::string> steps;
    w->stepObserver = [&steps](std::string_view step, int) { steps.emplace_back(step); };
    clickOnTab(*w, w->sparCommand);
    QTest::keyClicks(w->sparCommand, "x");
    w->stepObserver = nullptr;
    EXPECT_NE(std::find(steps.begin(), steps.end(), "fnSpar"), steps.end());
    EXPECT_EQ(std::find(steps.begin(), steps.end(), "fill3DView"), steps.end());
    EXPECT_EQ(dlg.axes3d->bounds(Axes3D::Y), zoomedShown);

    // Closed with Escape: hidden, kept, and not drawn while hidden.
    QTest::keyClick(&dlg, Qt::Key_Escape);
    ASSERT_FALSE(dlg.isVisible());
    press(dlg, "pbZoomPlus");
    const auto zoomed = dlg.axes3d->bounds(Axes3D::Y);
    QTest::keyClick(w->tableYD, Qt::Key_Up);
    EXPECT_EQ(dlg.axes3d->bounds(Axes3D::Y), zoomed);
    // Opened again: drawn anew.
    clickOnTab(*w, w->pbDialog3DView);
    EXPECT_EQ(dlg.axes3d->bounds(Axes3D::Y), std::make_pair(0.0, 558.0));
    EXPECT_EQ(dlg.azim, 40);
}

TEST(View3D, ClosingTheWindowWhileTheDialogIsOpenEndsTheProgram)
{
    TestRoot root;
    auto w = nacaWindow(root);
    clickOnTab(*w, w->pbDialog3DView);
    ASSERT_TRUE(w->dlg->isVisible());
    ASSERT_TRUE(QApplication::quitOnLastWindowClosed());
    int lastClosed = 0;
    const auto c = QObject::connect(qApp, &QGuiApplication::lastWindowClosed, [&lastClosed] { ++lastClosed; });
    // The user closes the window while the event loop runs; the loop must
    // end by itself (the fallback ends it with 2).
    QTimer::singleShot(0, w.get(), [&w] { w->close(); });
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    fallback.start(5000);
    const int code = QApplication::exec();
    QObject::disconnect(c);
    EXPECT_EQ(code, 0);
    // The open dialog does not count as a window that keeps the program.
    EXPECT_GE(lastClosed, 1);
}

TEST(View3D, PresetViewsOfTheNacaPair)
{
    TestRoot root;
    auto w = nacaWindow(root);
    clickOnTab(*w, w->pbDialog3DView);
    Dialog3DView& dlg = *w->dlg;
    const QString folder = QDir::current().absoluteFilePath("screenshots");
    QDir().mkpath(folder);
    for (const char* preset : {"pbHome", "pbTopView", "pbFrontView", "pbRightView", "pbLeftView"}) {
        press(dlg, preset);
        const QImage shot = dlg.grab().toImage();
        ASSERT_FALSE(shot.isNull());
        const QString file = folder + "/view3d_" + QString(preset).mid(2) + ".png";
        ASSERT_TRUE(shot.save(file));
        std::cout << "Screenshot of the 3D preview, " << preset << ": " << file.toStdString() << '\n';
        // The canvas shows the scene's colours, not a blank area.
        const QImage canvas = dlg.canvas->grab().toImage();
        std::set<QRgb> colours;
        for (int y = 0; y < canvas.height(); y += 3)
            for (int x = 0; x < canvas.width(); x += 3)
                colours.insert(canvas.pixel(x, y));
        EXPECT_GT(colours.size(), 8u) << preset;
    }
}

} // namespace
} // namespace plumex::test
