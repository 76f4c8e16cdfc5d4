// Diagnostic lines on the standard output, written only while the main
// window's debug switch is on (the shell sends them to its log).
#pragma once

#include "shaping/wing_data.hpp"

#include <string_view>

namespace plumex {

void debugTrace(const WingData& data, std::string_view line);

} // namespace plumex
