// Console lines of the machine link: whole lines on standard output, which
// the application's log receives; lines from different threads never mix.
#pragma once

#include <string_view>

namespace plumex {

void consoleLine(std::string_view text);

} // namespace plumex
