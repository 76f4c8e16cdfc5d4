// The main window's drawing of the block side views and the cut view, and
// the two simulation spin boxes that step their markers along the cut.
#include "app/main_window.hpp"
#include "plots/bloc_side_views.hpp"
#include "plots/cut_view.hpp"

#include <QCheckBox>
#include <QDoubleSpinBox>

#include <algorithm>

namespace plumex {

namespace {

// Holds the spin box below `count` (at 0 for nothing to step along); setting
// it changes its text, which runs its handler again, nested, with the value
// held.
void holdBelow(QDoubleSpinBox& box, std::size_t count)
{
    if (box.value() >= static_cast<double>(count))
        box.setValue(static_cast<double>(count) - 1.0);
}

} // namespace

void MainWindow::drawBlocSideView()
{
    step("drawBlocSideView");
    plumex::drawBlocSideView(plots_, core_->form, core_->data, cutSimPtWire);
}

void MainWindow::setupCutView()
{
    step("setupCutView");
    plumex::setupCutView(plots_, core_->form);
}

void MainWindow::drawCutView()
{
    step("drawCutView");
    // The set-up as a step of its own; a view that fails to draw leaves it
    // pending for the next call.
    if (cutViewToclear)
        setupCutView();
    bool setUp = false;
    plumex::drawCutView(plots_, core_->form, core_->data, setUp, cutSimPtWing);
    cutViewToclear = false;
}

void MainWindow::runSimulationBlock()
{
    step("runSimulationBlock");
    const WingData& d = core_->data;
    holdBelow(*pbSimuWire, cbShowWire->isChecked() ? d.oSimRX.size() : std::max(d.pRootX.size(), d.pTipX.size()));
    cutSimPtWire = static_cast<int>(pbSimuWire->value());
    drawBlocSideView();
}

void MainWindow::runSimulationWing()
{
    step("runSimulationWing");
    holdBelow(*pbSimuWing, core_->data.GX.size());
    cutSimPtWing = static_cast<int>(pbSimuWing->value());
    drawCutView();
}

} // namespace plumex
