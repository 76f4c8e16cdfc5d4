// One field change on the real window, offscreen, end to end, as the user
// waits for it: a key press in the root chord field, its handler, the whole
// chain, and every replot it queued run and painted. Typing stays fluid while
// this stays under half a 60 Hz frame (8 ms) for 2,000 points and under 3 ms
// for the usual 160-point pair, with the points shown and without.
#include "bench/bench_window.hpp"
#include "plots/my_plot_widget.hpp"

#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QTest>

#include <benchmark/benchmark.h>

#include <string>

namespace {

using namespace plumex;
using bench::Window;

// Counts the paints that reach a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

constexpr int kWalk = 8;

// Arguments: the points of each profile, and whether the points are shown.
void fieldChange(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    MainWindow& w = *window.w;
    if (!QTest::qWaitForWindowExposed(&w))
        state.SkipWithError("the window was not shown");
    w.cbShowPoints->setChecked(state.range(1) != 0);
    QCoreApplication::sendPostedEvents();
    QDoubleSpinBox* chord = w.cRoot;
    int runs = 0;
    w.stepObserver = [&runs](std::string_view step, int) { runs += step == "fnBloc"; };
    // The transformed profiles (the tab in front) and the cut view (behind).
    int replots[2] = {0, 0};
    QObject::connect(w.plotTRoot, &QCustomPlot::afterReplot, [&replots] { ++replots[0]; });
    QObject::connect(w.plotCutView, &QCustomPlot::afterReplot, [&replots] { ++replots[1]; });
    PaintCounter painted(w.plotTRoot);
    // The chord walks eight steps up and eight back down: as when a user
    // holds an arrow key, a press seldom finds the views as the press before
    // the last left them (the axes keep their last results).
    int step = 0;
    for (auto _ : state) {
        QTest::keyClick(chord, step < kWalk ? Qt::Key_Up : Qt::Key_Down);
        // The queued replots, then the paint requests they post, until none is left.
        QCoreApplication::sendPostedEvents();
        step = (step + 1) % (2 * kWalk);
    }
    const int n = static_cast<int>(state.iterations());
    if (runs != n)
        state.SkipWithError("a key press did not run the chain once");
    else if (replots[0] < n || replots[1] < n)
        state.SkipWithError("a key press did not replot the views");
    else if (painted.paints < n)
        state.SkipWithError("a key press did not paint the transformed root");
    state.counters["points"] = static_cast<double>(w.core().data.pRootX.size());
}

BENCHMARK(fieldChange)
    ->ArgsProduct({{160, 2000}, {0, 1}})
    ->ArgNames({"points", "showPoints"})
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace
