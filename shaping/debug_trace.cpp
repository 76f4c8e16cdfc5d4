/*
 * Writes the given text and a newline to standard output while debugZeq is set.
 */
#include "shaping/debug_trace.hpp"

#include <cstdio>

namespace plumex {

void debugTrace(const WingData& data, std::string_view line)
{
    if (!data.debugZeq)
        return;
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

} // namespace plumex
