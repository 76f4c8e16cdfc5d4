// The real main window, offscreen, for the benchmarks of the application:
// one application object and a window on a private installation root with the
// NACA 2412 / 0012 pair calculated and shown.
#pragma once

#include "app/main_window.hpp"
#include "tests/support/naca.hpp"

#include <QApplication>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

namespace plumex::bench {

inline QApplication& offscreenApp()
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

} // namespace plumex::bench
