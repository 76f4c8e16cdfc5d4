// Drawing steps and commands of the main window that later work fills in:
// the block side and cut views, the 3D preview, the simulation sliders, the
// file commands and the machine link. Until then each step only reports that
// it ran, so that the road of a change through the window stays whole and can
// be watched.
#include "app/main_window.hpp"

namespace plumex {

void MainWindow::drawBlocSideView() { step("drawBlocSideView"); }

void MainWindow::setupCutView() { step("setupCutView"); }

void MainWindow::drawCutView() { step("drawCutView"); }

void MainWindow::fill3DView() { step("fill3DView"); }

void MainWindow::show3DView() { step("show3DView"); }

void MainWindow::runSimulationBlock() { step("runSimulationBlock"); }

void MainWindow::runSimulationWing() { step("runSimulationWing"); }

} // namespace plumex
