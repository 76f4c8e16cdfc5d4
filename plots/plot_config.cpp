/*
 * Holds the one set of plot options, built on first use and replaced whole by setConfigOptions.
 */
#include "plots/plot_config.hpp"

namespace plumex {

namespace {
PlotConfigOptions& current()
{
    static PlotConfigOptions options;
    return options;
}
} // namespace

void setConfigOptions(const PlotConfigOptions& options) { current() = options; }

const PlotConfigOptions& configOptions() { return current(); }

} // namespace plumex
