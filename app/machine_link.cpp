// The main window's side of the machine link: the present ports and the port
// list, the cut handed to the adapter, and the machine buttons' commands.
#include "app/hot_wire_grbl.hpp"
#include "app/main_window.hpp"
#include "app/port_watcher.hpp"

namespace plumex {

// ports_ is set late in the window's construction; until then the list is empty.
std::vector<std::string> MainWindow::comGet() { return ports_ ? ports_->list() : std::vector<std::string>(); }

void MainWindow::refreshComList()
{
    step("refreshComList");
    // Noted before clear(), which loses the selection. The adapter follows the box's text changes,
    // so its cached port changes along with the refill.
    const QString noted = tComPort->currentText();
    const std::vector<std::string> names = comGet();
    tComPort->clear();
    for (const std::string& name : names)
        tComPort->addItem(QString::fromStdString(name));
    // The whole name must match, so "COM1" does not select "COM10". A port that has gone gives -1,
    // and the selection stays where the refill left it.
    const int again = tComPort->findText(noted, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (again >= 0)
        tComPort->setCurrentIndex(again);
    tComPort->update();
}

void MainWindow::cut()
{
    step("cut");
    // Handed over as it is: the adapter refuses it while disconnected.
    tGrbl->stream(chosenProgram());
}

void MainWindow::connectToGrbl()
{
    step("connectToGrbl");
    // Called directly, so the adapter's connectWait is spent on the calling thread; the "Connect"
    // command goes through execCmd on the command thread instead.
    tGrbl->connectToGrbl();
}

void MainWindow::disconnectToGrbl()
{
    step("disconnectToGrbl");
    tGrbl->disconnectToGrbl();
}

void MainWindow::goForward()
{
    step("goForward");
    tGrbl->goForward();
}

void MainWindow::goBackward()
{
    step("goBackward");
    tGrbl->goBackward();
}

void MainWindow::resetGrbl()
{
    step("resetGrbl");
    tGrbl->resetGrbl();
}

void MainWindow::unlockGrbl()
{
    step("unlockGrbl");
    tGrbl->unlockGrbl();
}

void MainWindow::homeGrbl()
{
    step("homeGrbl");
    tGrbl->homeGrbl();
}

void MainWindow::setPosGrbl()
{
    step("setPosGrbl");
    tGrbl->setPosGrbl();
}

void MainWindow::goToPosGrbl()
{
    step("goToPosGrbl");
    // Travels to the position last stored through setPosGrbl.
    tGrbl->goToPosGrbl();
}

void MainWindow::startHeating()
{
    step("startHeating");
    tGrbl->startHeating();
}

void MainWindow::stopHeating()
{
    step("stopHeating");
    tGrbl->stopHeating();
}

void MainWindow::moveUp()
{
    step("moveUp");
    tGrbl->moveUp();
}

void MainWindow::moveBack()
{
    step("moveBack");
    tGrbl->moveBack();
}

void MainWindow::moveForward()
{
    step("moveForward");
    tGrbl->moveForward();
}

void MainWindow::moveDown()
{
    step("moveDown");
    // As with the other three jogs, the distance comes from gMoveDist, and nothing is sent without
    // four axis letters.
    tGrbl->moveDown();
}

} // namespace plumex
