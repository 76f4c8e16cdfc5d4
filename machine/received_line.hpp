// What a line received from the controller is, by the first rule that
// matches, in this order; the tests are exact and case-sensitive.
#pragma once

#include <string_view>

namespace plumex {

enum class ReceivedLine {
    empty,        // nothing to do
    statusReport, // starts with "<"
    ok,           // exactly "ok"
    receiveError, // contains "Com port receive error": the reading ends
    message,      // starts with "["
    alarm,        // contains "ALARM"
    error,        // contains "error"
    banner,       // contains "Grbl " (the controller has just started)
    other,        // ignored: settings lines, "OK", the wake-up text
};

ReceivedLine classifyReceivedLine(std::string_view line);

} // namespace plumex
