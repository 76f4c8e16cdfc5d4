// One field change on the real window, offscreen, end to end: a key press in
// the root chord field, its handler, the whole chain and every view redrawn.
// Typing stays fluid while this stays under half a 60 Hz frame (8 ms) for the
// usual 160-point pair.
#include "app/main_window.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QTest>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using namespace plumex;

QApplication& offscreenApp()
{
    static int argc = 1;
    static char name[] = "plumex_bench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return std::make_unique<QApplication>(argc, argv);
    }();
    return *app;
}

// A window on a private installation root with the NACA 2412 / 0012 pair.
struct Window {
    explicit Window(int points)
    {
        offscreenApp();
        char pattern[] = "/tmp/plumex-bench-XXXXXX";
        if (!mkdtemp(pattern))
            throw std::runtime_error("no temporary folder");
        root = pattern;
        std::filesystem::create_directories(root / "bin");
        StartOptions options;
        options.programFolder = (root / "bin").string();
        w = std::make_unique<MainWindow>(options);
        const test::Airfoil r = test::naca4("2412", points);
        const test::Airfoil t = test::naca4("0012", points);
        WingData& d = w->core().data;
        d.oRootX = r.x, d.oRootY = r.y, d.oRootS = r.s;
        d.oTipX = t.x, d.oTipY = t.y, d.oTipS = t.s;
        w->runHandler("calculateAndDrawAll", [this] { w->calculateAndDrawAll(); });
        if (d.gcode.empty())
            throw std::runtime_error("the chain made no program");
        w->show();
        w->tabs->setCurrentWidget(w->tabTransform);
        w->cRoot->setFocus();
    }
    ~Window()
    {
        w.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    std::filesystem::path root;
    std::unique_ptr<MainWindow> w;
};

void fieldChange(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    QDoubleSpinBox* chord = window.w->cRoot;
    int runs = 0;
    window.w->stepObserver = [&runs](std::string_view step, int) { runs += step == "fnBloc"; };
    bool up = true;
    for (auto _ : state) {
        QTest::keyClick(chord, up ? Qt::Key_Up : Qt::Key_Down);
        up = !up;
    }
    if (runs != static_cast<int>(state.iterations()))
        state.SkipWithError("a key press did not run the chain once");
    state.counters["points"] = static_cast<double>(window.w->core().data.pRootX.size());
}

BENCHMARK(fieldChange)->Arg(160)->Arg(2000)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
