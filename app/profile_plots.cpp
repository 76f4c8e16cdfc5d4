// The main window's profile drawing steps: the form's switches and chords,
// and the drawing functions of the plots.
#include "app/main_window.hpp"
#include "plots/profile_drawing.hpp"

namespace plumex {

void MainWindow::drawOProfiles()
{
    step("drawOProfiles");
    plumex::drawOProfiles(plots_, core_->data);
}

void MainWindow::drawTProfiles()
{
    step("drawTProfiles");
    plumex::drawTProfiles(plots_, core_->data, cbShowPoints->isChecked());
}

void MainWindow::scaleOProfiles()
{
    step("scaleOProfiles");
    plumex::scaleOProfiles(plots_, core_->data, cbScaleProfiles->isChecked(), cRoot->value(), cTip->value());
}

} // namespace plumex
