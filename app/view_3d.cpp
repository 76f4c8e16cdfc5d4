// The 3D preview dialog of the main window: built hidden at start, drawn and
// shown by the "3D View" button, and drawn again after every recalculation
// while it is shown.
#include "app/main_window.hpp"
#include "plots/dialog_3d_view.hpp"

namespace plumex {

void MainWindow::create3DView()
{
    if (!dlg)
        dlg = new Dialog3DView(this);
}

bool MainWindow::is3DViewShown() const { return dlg && dlg->isVisible(); }

void MainWindow::fill3DView()
{
    step("fill3DView");
    if (dlg)
        dlg->fillAndDraw(*core_);
}

void MainWindow::show3DView()
{
    step("show3DView");
    if (dlg)
        dlg->show();
}

} // namespace plumex
