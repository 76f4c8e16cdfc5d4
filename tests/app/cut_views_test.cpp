// The cut view, the block side views and the two simulation spin boxes on the
// real window, offscreen, driven by key and mouse events as a user drives
// them; and screenshots of every view with the sample NACA pair.
#include "plots/my_plot_widget.hpp"
#include "plots/plot_item.hpp"
#include "tests/app/app_fixture.hpp"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace plumex::test {
namespace {

// The sample pair on a shown window whose start-up fitting of the views is
// over.
std::unique_ptr<MainWindow> nacaPair(const TestRoot& root, int points = 161)
{
    putStartupProject(root, naca4("2412", points), naca4("0012", points));
    auto w = startWindow(root);
    w->resize(1280, 900);
    w->show();
    for (int i = 0; i < 50 && w->redraw; ++i)
        QTest::qWait(100);
    return w;
}

// Brings the page that holds `widget` to the front and gives it the focus.
template <class Widget>
Widget* reach(MainWindow& w, Widget* widget)
{
    for (int i = 0; i < w.tabs->count(); ++i)
        if (w.tabs->widget(i)->isAncestorOf(widget))
            w.tabs->setCurrentIndex(i);
    widget->setFocus();
    return widget;
}

// A radio button or check box changed from the keyboard.
void press(MainWindow& w, QAbstractButton* button) { QTest::keyClick(reach(w, button), Qt::Key_Space); }

// The whole text of a spin box typed over, digit by digit.
void typeInto(MainWindow& w, QDoubleSpinBox* box, const char* text)
{
    QTest::keyClick(reach(w, box), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(box, text);
}

template <class Item>
int itemsOn(PlotWidget* plot)
{
    int n = 0;
    for (int i = 0; i < plot->itemCount(); ++i)
        n += qobject_cast<Item*>(plot->item(i)) != nullptr;
    return n;
}

std::vector<std::pair<double, double>> pointsOf(const Curve* c)
{
    std::vector<std::pair<double, double>> out;
    const auto x = c->xData(), y = c->yData();
    for (std::size_t i = 0; i < x.size(); ++i)
        out.emplace_back(x[i], y[i]);
    return out;
}

QStringList legend(MainWindow& w) { return w.plotCutView->plotItem().legendNames(); }

// Saved beside the test program, to be looked at.
void screenshot(MainWindow& w, const QString& name)
{
    QDir().mkpath("screenshots");
    for (auto* plot : w.findChildren<PlotWidget*>())
        plot->replot();
    QApplication::processEvents();
    ASSERT_TRUE(w.grab().save(QStringLiteral("screenshots/%1.png").arg(name)));
}

// Values of a spin box seen by each run of its handler, as the run starts.
struct Runs {
    Runs(MainWindow& w, const char* handler, QDoubleSpinBox* box)
    {
        w.stepObserver = [=, this](std::string_view step, int) {
            if (step == handler)
                values.push_back(box->value());
        };
    }
    std::vector<double> values;
};

TEST(CutViews, TheFirstRedrawShowsTheTopViewAndBothBlockFaces)
{
    TestRoot root;
    auto w = nacaPair(root);
    EXPECT_EQ(legend(*w), QStringList({"Table", "Bloc", "Leading", "Trailing", "Left axis", "Right axis"}));
    EXPECT_EQ(w->plotCutView->plotItem().listDataItems().size(), 6u);
    EXPECT_TRUE(w->gbCutSpar->isHidden());
    EXPECT_FALSE(w->gbViewType->isHidden());
    EXPECT_FALSE(w->cutViewToclear);
    EXPECT_EQ(itemsOn<TextItem>(w->plotCutView), 7);
    EXPECT_EQ(pointsOf(w->plotsView().linePlotCutViewTable),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 500}, {560, 500}, {560, 0}, {0, 0}}));

    PlotsWindow& p = w->plotsView();
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewRootBloc),
              (std::vector<std::pair<double, double>>{{0, 0}, {215, 0}, {215, 50}, {0, 50}, {0, 0}}));
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewTipBloc).at(1), (std::pair<double, double>{165, 0}));
    const WingData& d = w->core().data;
    ASSERT_GT(d.oSimRX.size(), 1u);
    EXPECT_EQ(p.linePlotBlocSideViewRootWire->xData().size(), d.oSimRX.size() + 2);
    EXPECT_EQ(p.linePlotBlocSideViewRootWire->xData().front(), d.oSimRX.front() - 1);
    for (PlotWidget* plot :
         {static_cast<PlotWidget*>(w->plotBlocSideViewRoot), static_cast<PlotWidget*>(w->plotBlocSideViewTip)}) {
        EXPECT_EQ(itemsOn<TextItem>(plot), 4);
        EXPECT_EQ(itemsOn<CurveArrow>(plot), 1);
    }
    EXPECT_EQ(pointsOf(p.pointWireRoot), (std::vector<std::pair<double, double>>{{d.oSimRX[0], d.oSimRY[0]}}));

    // A field change redraws both without a new set-up: same curves, same texts' count.
    Curve* bloc = p.linePlotCutViewBloc;
    QTest::keyClick(reach(*w, w->blocHZ), Qt::Key_Up);
    EXPECT_EQ(p.linePlotCutViewBloc.data(), bloc);
    EXPECT_EQ(itemsOn<TextItem>(w->plotCutView), 7);
    EXPECT_EQ(pointsOf(p.linePlotBlocSideViewRootBloc).at(2), (std::pair<double, double>{215, 51}));
    EXPECT_EQ(itemsOn<TextItem>(w->plotBlocSideViewTip), 4);
}

TEST(CutViews, ViewButtonsAndCutTypeChosenByTheUser)
{
    TestRoot root;
    auto w = nacaPair(root);
    struct Step {
        QWidget* widget;
        Qt::Key key;
        QStringList legend;
        int texts;
        bool sparShown;
        bool simulationEnabled;
    };
    const QStringList top = {"Table", "Bloc", "Leading", "Trailing", "Left axis", "Right axis"};
    const QStringList both = {"Table",    "Vertical axis", "Root bloc", "Root profile",       "Root wire",
                              "Tip bloc", "Tip profile",   "Tip wire",  "Left axis toolpath", "Right axis toolpath"};
    const QStringList spar = {"Spar root", "Spar Tip", "Wire root", "Wire tip", "Foam level"};
    const Step steps[] = {
        {w->rbFrontView, Qt::Key_Space, {"Table", "Bloc", "Left axis", "Right axis"}, 0, false, false},
        {w->rbTopView, Qt::Key_Space, top, 7, false, false},
        {w->rbRootView,
         Qt::Key_Space,
         {"Table", "Vertical axis", "Root bloc", "Root profile", "Root wire"},
         0,
         false,
         false},
        {w->rbTipView,
         Qt::Key_Space,
         {"Table", "Vertical axis", "Tip bloc", "Tip profile", "Tip wire"},
         0,
         false,
         false},
        {w->rbRootTipView, Qt::Key_Space, both, 0, false, true},
        {w->cbCutType, Qt::Key_Down, spar, 0, true, true},
        {w->cbCutType, Qt::Key_Up, both, 0, false, true},
        {w->rbTopView, Qt::Key_Space, top, 7, false, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.widget->objectName().toStdString());
        QTest::keyClick(reach(*w, s.widget), s.key);
        EXPECT_EQ(legend(*w), s.legend);
        EXPECT_EQ(itemsOn<TextItem>(w->plotCutView), s.texts);
        EXPECT_EQ(w->gbCutSpar->isVisible(), s.sparShown);
        EXPECT_EQ(w->gbViewType->isVisible(), !s.sparShown);
        EXPECT_EQ(w->pbSimuWing->isEnabled(), s.simulationEnabled);
    }
    // The spar view with an unreadable command: only the foam level.
    QTest::keyClick(reach(*w, w->cbCutType), Qt::Key_Down);
    w->sparCommand->clear();
    QTest::keyClicks(reach(*w, w->sparCommand), "nonsense");
    EXPECT_TRUE(w->plotsView().linePlotCutViewSparRoot->xData().empty());
    EXPECT_EQ(pointsOf(w->plotsView().linePlotCutViewSparFoam),
              (std::vector<std::pair<double, double>>{{-30, 0}, {30, 0}}));
    EXPECT_EQ(legend(*w), spar);

    // After a set-up the crosshair follows the pointer in the cut view.
    MyPlotWidgetLite* plot = w->plotCutView;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(plot, &enter);
    ASSERT_TRUE(plot->vLine && plot->hLine);
    EXPECT_TRUE(plot->vLine->visible() && plot->hLine->visible());
    const QPoint at = plot->axisRect()->rect().center();
    QTest::mouseMove(plot, at);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(plot, &move);
    EXPECT_NEAR(plot->vLine->pos(), plot->xAxis->pixelToCoord(at.x()), 1e-6);
    EXPECT_NEAR(plot->hLine->pos(), plot->yAxis->pixelToCoord(at.y()), 1e-6);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(plot, &leave);
    EXPECT_FALSE(plot->vLine->visible());
}

// While the start-up fitting runs, a view whose range is still far too wide
// brings its page to the front and both views are drawn again.
TEST(CutViews, TheStartUpFittingRedrawsThePageItBringsForward)
{
    TestRoot root;
    auto w = nacaPair(root);
    ASSERT_FALSE(w->redraw);
    w->plotCutView->getViewBox()->setXRange(0, 5000);
    std::vector<std::string> steps;
    w->stepObserver = [&](std::string_view step, int) { steps.emplace_back(step); };
    w->redraw = true;
    QTest::qWait(300);
    EXPECT_EQ(w->tabs->currentIndex(), 5);
    ASSERT_GE(steps.size(), 2u);
    EXPECT_EQ(steps[0], "drawBlocSideView");
    EXPECT_EQ(steps[1], "drawCutView");
    // Fitted to its data again, the view ends the fitting on the first page.
    w->plotCutView->getViewBox()->enableAutoRange(true, true);
    for (int i = 0; i < 20 && w->redraw; ++i)
        QTest::qWait(100);
    EXPECT_FALSE(w->redraw);
    EXPECT_EQ(w->tabs->currentIndex(), 0);
}

// A wire path of 350 points on both faces, in place of the calculated one.
void wirePathOf350(WingData& d)
{
    d.oSimRX.clear(), d.oSimRY.clear(), d.oSimTX.clear(), d.oSimTY.clear();
    for (int i = 0; i < 350; ++i) {
        d.oSimRX.push_back(i * 0.5), d.oSimRY.push_back(20 + i * 0.01);
        d.oSimTX.push_back(i * 0.4), d.oSimTY.push_back(25 + i * 0.01);
    }
}

TEST(SimulationSliders, TheBlockMarkerStopsAtTheLastWirePoint)
{
    TestRoot root;
    auto w = nacaPair(root);
    WingData& d = w->core().data;
    wirePathOf350(d);
    {
        Runs runs(*w, "runSimulationBlock", w->pbSimuWire);
        typeInto(*w, w->pbSimuWire, "150");
        EXPECT_EQ(runs.values, (std::vector<double>{1, 15, 150})) << "one run a keystroke";
        EXPECT_EQ(w->cutSimPtWire, 150);
    }
    Runs runs(*w, "runSimulationBlock", w->pbSimuWire);
    typeInto(*w, w->pbSimuWire, "500");
    EXPECT_EQ(runs.values, (std::vector<double>{5, 50, 500, 349})) << "500 is held at 349, which runs again";
    EXPECT_EQ(w->pbSimuWire->value(), 349);
    EXPECT_EQ(w->cutSimPtWire, 349);
    PlotsWindow& p = w->plotsView();
    EXPECT_EQ(pointsOf(p.pointWireRoot), (std::vector<std::pair<double, double>>{{d.oSimRX[349], d.oSimRY[349]}}));
    EXPECT_EQ(pointsOf(p.pointWireTip), (std::vector<std::pair<double, double>>{{d.oSimTX[349], d.oSimTY[349]}}));
    // N - 1 stays.
    runs.values.clear();
    QTest::keyClick(w->pbSimuWire, Qt::Key_Up);
    EXPECT_EQ(runs.values, (std::vector<double>{350, 349}));
    QTest::keyClick(w->pbSimuWire, Qt::Key_Down);
    EXPECT_EQ(w->pbSimuWire->value(), 348);
    EXPECT_EQ(w->cutSimPtWire, 348);

    // Wire hidden: the bound is the longer placed profile.
    press(*w, w->cbShowWire);
    ASSERT_FALSE(w->cbShowWire->isChecked());
    const std::size_t longer = std::max(d.pRootX.size(), d.pTipX.size());
    ASSERT_LT(longer, 348u);
    EXPECT_EQ(w->cutSimPtWire, 348) << "the switch does not hold the index";
    typeInto(*w, w->pbSimuWire, "400");
    EXPECT_EQ(w->pbSimuWire->value(), static_cast<double>(longer - 1));
    EXPECT_EQ(pointsOf(p.pointWireRoot),
              (std::vector<std::pair<double, double>>{{d.pRootX[longer - 1], d.pRootY[longer - 1]}}));
}

TEST(SimulationSliders, TheWingMarkersStopAtTheLastToolPathPosition)
{
    TestRoot root;
    auto w = nacaPair(root);
    EXPECT_FALSE(w->pbSimuWing->isEnabled());
    press(*w, w->rbRootTipView);
    ASSERT_TRUE(w->pbSimuWing->isEnabled());
    WingData& d = w->core().data;
    // Tool paths of 350 positions, each list's values its own thousands.
    double thousands = 0;
    for (Coords* list : {&d.wireRX, &d.wireRY, &d.wireTX, &d.wireTY, &d.GX, &d.GY, &d.DX, &d.DY}) {
        list->clear();
        for (int i = 0; i < 350; ++i)
            list->push_back(thousands + i);
        thousands += 1000;
    }
    Runs runs(*w, "runSimulationWing", w->pbSimuWing);
    typeInto(*w, w->pbSimuWing, "2000");
    EXPECT_EQ(runs.values, (std::vector<double>{2, 20, 200, 2000, 349}));
    EXPECT_EQ(w->pbSimuWing->value(), 349);
    EXPECT_EQ(w->cutSimPtWing, 349);
    PlotsWindow& p = w->plotsView();
    EXPECT_EQ(pointsOf(p.pointWireLeft), (std::vector<std::pair<double, double>>{{d.wireRX[349], d.wireRY[349]}}));
    EXPECT_EQ(pointsOf(p.pointWireRight), (std::vector<std::pair<double, double>>{{d.wireTX[349], d.wireTY[349]}}));
    EXPECT_EQ(pointsOf(p.pointAxisLeft), (std::vector<std::pair<double, double>>{{d.GX[349], d.GY[349]}}));
    EXPECT_EQ(pointsOf(p.pointAxisRight), (std::vector<std::pair<double, double>>{{d.DX[349], d.DY[349]}}));
    EXPECT_EQ(w->pbSimuWing->maximum(), 2000) << "indices past 2000 cannot be entered";

    press(*w, w->rbTopView);
    EXPECT_FALSE(w->pbSimuWing->isEnabled());
}

// Every view with the sample pair, to be looked at.
TEST(CutViews, Screenshots)
{
    TestRoot root;
    auto w = nacaPair(root);
    reach(*w, w->plotBlocSideViewRoot);
    screenshot(*w, "block_side_views");
    reach(*w, w->plotCutView);
    screenshot(*w, "cut_top_left_wing");
    struct Shot {
        QAbstractButton* button;
        const char* name;
    };
    for (const Shot& s : {Shot{w->rbFrontView, "cut_front"}, Shot{w->rbRootView, "cut_root"},
                          Shot{w->rbTipView, "cut_tip"}, Shot{w->rbRootTipView, "cut_root_and_tip"}}) {
        press(*w, s.button);
        screenshot(*w, s.name);
    }
    typeInto(*w, w->pbSimuWing, "60");
    screenshot(*w, "cut_root_and_tip_at_60");
    press(*w, w->rbTopView);
    press(*w, w->rbRightWing);
    ASSERT_TRUE(w->rbRightWing->isChecked());
    reach(*w, w->plotCutView);
    screenshot(*w, "cut_top_right_wing");
    press(*w, w->cbRotDelta);
    ASSERT_TRUE(w->cbRotDelta->isChecked());
    reach(*w, w->plotCutView);
    screenshot(*w, "cut_top_delta_right_wing");
    press(*w, w->rbFrontView);
    screenshot(*w, "cut_front_delta");
    reach(*w, w->plotBlocSideViewRoot);
    screenshot(*w, "block_side_views_delta");
    QTest::keyClick(reach(*w, w->cbCutType), Qt::Key_Down);
    screenshot(*w, "cut_spar");
}

} // namespace
} // namespace plumex::test
