// The switches fixed when the program is built.
#pragma once

#include "plumex_config.hpp"

namespace plumex {

// Debug trace: diagnostics on the console, no log files, and the data under
// the "dist" folder beside the program.
inline constexpr bool _debugZeq = false;

// Hides the machine-control page, the credits page, the port group and the
// cut buttons: the G-code goes to files.
inline constexpr bool _hideOld = true;

inline constexpr std::string_view _version = kPlumexVersion;

} // namespace plumex
