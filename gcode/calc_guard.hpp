// The failure guard of a calculation step: whatever the step raises stays
// here, traced for the debug log, and the caller learns only that it failed.
#pragma once

#include "shaping/debug_trace.hpp"
#include "shaping/wing_data.hpp"

#include <exception>
#include <string>
#include <string_view>

namespace plumex {

// Runs `step`; false when it raised anything, after tracing `context`
// followed by the reason.
template <class Step>
bool runGuarded(const WingData& data, std::string_view context, Step&& step)
{
    try {
        step();
        return true;
    } catch (const std::exception& e) {
        debugTrace(data, std::string(context) + e.what());
    } catch (...) {
        debugTrace(data, std::string(context) + "unknown failure");
    }
    return false;
}

} // namespace plumex
