// The profile plots of the real window, offscreen: the sample NACA pair drawn
// at start, the point and scale switches clicked as a user clicks them, and
// screenshots of the two pages.
#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "tests/app/app_fixture.hpp"

#include <QCheckBox>
#include <QDir>
#include <QStyleOptionButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace plumex::test {
namespace {

// The root gets the cambered 2412 and the tip the symmetric 0012, so a plot fed with the wrong
// profile of the two shows up in a comparison.
std::unique_ptr<MainWindow> nacaPair(const TestRoot& root)
{
    // Must come before startWindow: the tests expect the pair to be loaded already when the window
    // comes up.
    putStartupProject(root, naca4("2412", 121), naca4("0012", 121));
    auto w = startWindow(root);
    w->resize(1280, 900);
    w->show();
    return w;
}

// Finds the page by ancestry, so callers need no tab index; if no page holds the widget, the
// current page simply stays.
void showPage(MainWindow& w, QWidget* inside)
{
    for (int i = 0; i < w.tabs->count(); ++i)
        if (w.tabs->widget(i)->isAncestorOf(inside))
            w.tabs->setCurrentIndex(i);
    QApplication::processEvents();
}

// Aims at the indicator as the style places it, since a check box can be wider than the part that
// reacts to clicks. The box's page must be showing first.
void clickBox(QCheckBox* box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    QTest::mouseClick(box, Qt::LeftButton, {},
                      box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center());
}

// Saved beside the test program, to be looked at.
void screenshot(MainWindow& w, const char* name)
{
    QDir().mkpath("screenshots");
    for (auto* plot : w.findChildren<PlotWidget*>())
        plot->replot();
    // A failed ASSERT here leaves only this helper; the calling test runs on.
    ASSERT_TRUE(w.grab().save(QStringLiteral("screenshots/%1.png").arg(name)));
}

TEST(ProfilePlots, TheLoadedPairIsDrawnOnBothPages)
{
    testApp();
    // Declared before the window, so it is destroyed after it.
    TestRoot root;
    auto w = nacaPair(root);
    PlotsWindow& p = w->plotsView();
    const WingData& d = w->core().data;

    EXPECT_EQ(p.linePlotORoot->xData(), d.oRootX);
    EXPECT_EQ(p.linePlotOTip->yData(), d.oTipY);
    const auto marked = std::count(d.oRootS.begin(), d.oRootS.end(), kSyncPoint);
    // Without this, no marks and an empty synchro line would agree as 0 == 0.
    EXPECT_GE(marked, 1);
    EXPECT_EQ(static_cast<long>(p.linePlotORootSynchro->xData().size()), marked);
    ASSERT_TRUE(p.arrowORoot && p.arrowOTip);
    EXPECT_EQ(p.linePlotTRoot->xData(), d.tRootX);
    ASSERT_TRUE(p.ptsListRootText);
    // Index of the first largest x. For x = 0, 0.5, 1, 0.5, 0 it is 2, and the text must read "0
    // -> 2 -> 4".
    const auto le = std::max_element(d.tRootX.begin(), d.tRootX.end()) - d.tRootX.begin();
    EXPECT_EQ(p.ptsListRootText->text(), QString("Edges pts : 0 -> %1 -> %2").arg(le).arg(d.tRootX.size() - 1));
    // The root's transformed view follows its data; the tip's shows the same.
    EXPECT_TRUE(w->plotTRoot->getViewBox()->autoRangeX());
    EXPECT_TRUE(w->plotTRoot->getViewBox()->autoRangeY());
    showPage(*w, w->plotORoot);
    screenshot(*w, "profiles_page");
    showPage(*w, w->plotTRoot);
    screenshot(*w, "transformed_page");
    // Checked again because showing and redrawing the pages must not switch auto range off.
    EXPECT_TRUE(w->plotTRoot->getViewBox()->autoRangeX());
    EXPECT_TRUE(w->plotTRoot->getViewBox()->autoRangeY());
}

TEST(ProfilePlots, ShowPointsAndScaleSwitchesClickedOnTheForm)
{
    testApp();
    TestRoot root;
    auto w = nacaPair(root);
    PlotsWindow& p = w->plotsView();

    showPage(*w, w->cbShowPoints);
    // Read, not assumed, so the test holds for either default: if shown is true, the symbol goes
    // Circle, None, Circle.
    const bool shown = w->cbShowPoints->isChecked();
    EXPECT_EQ(p.linePlotTRoot->symbol(), shown ? Symbol::Circle : Symbol::None);
    clickBox(w->cbShowPoints);
    EXPECT_EQ(p.linePlotTRoot->symbol(), shown ? Symbol::None : Symbol::Circle);
    EXPECT_EQ(p.linePlotTTip->symbol(), p.linePlotTRoot->symbol());
    // Hiding the points changes the symbol only; the line keeps its data.
    EXPECT_FALSE(p.linePlotTRoot->xData().empty());
    clickBox(w->cbShowPoints);
    EXPECT_EQ(p.linePlotTRoot->symbol(), shown ? Symbol::Circle : Symbol::None);
    EXPECT_EQ(p.linePlotTRoot->options().symbolSize, 5);

    showPage(*w, w->cbScaleProfiles);
    // A click toggles, so the box must start off for the first click to turn scaling on.
    ASSERT_FALSE(w->cbScaleProfiles->isChecked());
    clickBox(w->cbScaleProfiles);
    const WingData& d = w->core().data;
    const auto [lo, hi] = std::minmax_element(d.oRootX.begin(), d.oRootX.end());
    // Chord over x extent: a chord of 200 over an extent of 1 gives 200, and 1 once switched off.
    // The iterators are used again below, so oRootX must not be reallocated by the clicks.
    EXPECT_DOUBLE_EQ(w->plotORoot->plotItem().getAxis("bottom").scale(), w->cRoot->value() / (*hi - *lo));
    clickBox(w->cbScaleProfiles);
    EXPECT_DOUBLE_EQ(w->plotORoot->plotItem().getAxis("bottom").scale(), 1.0 / (*hi - *lo));
}

} // namespace
} // namespace plumex::test
