// Commands of the main window that later work fills in: the machine link. Until then each step only reports that
// it ran, so that the road of a change through the window stays whole and can
// be watched.
#include "app/main_window.hpp"

namespace plumex {

void MainWindow::refreshComList() { step("refreshComList"); }

void MainWindow::cut() { step("cut"); }

void MainWindow::connectToGrbl() { step("connectToGrbl"); }

void MainWindow::disconnectToGrbl() { step("disconnectToGrbl"); }

void MainWindow::goForward() { step("goForward"); }

void MainWindow::goBackward() { step("goBackward"); }

void MainWindow::resetGrbl() { step("resetGrbl"); }

void MainWindow::unlockGrbl() { step("unlockGrbl"); }

void MainWindow::homeGrbl() { step("homeGrbl"); }

void MainWindow::setPosGrbl() { step("setPosGrbl"); }

void MainWindow::goToPosGrbl() { step("goToPosGrbl"); }

void MainWindow::startHeating() { step("startHeating"); }

void MainWindow::stopHeating() { step("stopHeating"); }

void MainWindow::moveUp() { step("moveUp"); }

void MainWindow::moveBack() { step("moveBack"); }

void MainWindow::moveForward() { step("moveForward"); }

void MainWindow::moveDown() { step("moveDown"); }

} // namespace plumex
