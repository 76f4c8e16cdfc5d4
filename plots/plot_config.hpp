#pragma once
// Global options that every plot widget takes when it is built.

#include <QColor>

namespace plumex {

struct PlotConfigOptions {
    QColor background{Qt::white};
    bool antialias = false;
    // A new view box starts in pan mode when on, in rectangle-zoom mode when off.
    bool leftButtonPan = true;
};

// Set before the plots are built; plots already built keep what they took.
void setConfigOptions(const PlotConfigOptions& options);
const PlotConfigOptions& configOptions();

} // namespace plumex
