// The plots of the main window's form as the drawing functions see them: its
// seven plot widgets, the two profile name fields and the cut page's two view
// groups, before any curve is made.
#pragma once

#include "form/hot_wire_ui.hpp"
#include "plots/plots_window.hpp"

namespace plumex {

inline void takeWindowPlots(PlotsWindow& plots, Ui_MainWindow& ui)
{
    plots.plotORoot = ui.plotORoot;
    plots.plotOTip = ui.plotOTip;
    plots.plotTRoot = ui.plotTRoot;
    plots.plotTTip = ui.plotTTip;
    plots.plotBlocSideViewRoot = ui.plotBlocSideViewRoot;
    plots.plotBlocSideViewTip = ui.plotBlocSideViewTip;
    plots.plotCutView = ui.plotCutView;
    plots.rootProfileName = ui.rootProfileName;
    plots.tipProfileName = ui.tipProfileName;
    plots.gbViewType = ui.gbViewType;
    plots.gbCutSpar = ui.gbCutSpar;
}

} // namespace plumex
