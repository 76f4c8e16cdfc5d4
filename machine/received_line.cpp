/*
 * Sorts one received line into a kind without keeping any state; several tests overlap, so their
 * order is part of the result.
 */
#include "machine/received_line.hpp"

namespace plumex {

ReceivedLine classifyReceivedLine(std::string_view line)
{
    // Must come first: front() below is undefined on an empty view.
    if (line.empty())
        return ReceivedLine::empty;
    if (line.front() == '<')
        return ReceivedLine::statusReport;
    if (line == "ok")
        return ReceivedLine::ok;
    // Has to precede the "error" test, which this text would match too.
    if (line.find("Com port receive error") != std::string_view::npos)
        return ReceivedLine::receiveError;
    if (line.front() == '[')
        return ReceivedLine::message;
    if (line.find("ALARM") != std::string_view::npos)
        return ReceivedLine::alarm;
    if (line.find("error") != std::string_view::npos)
        return ReceivedLine::error;
    if (line.find("Grbl ") != std::string_view::npos)
        return ReceivedLine::banner;
    return ReceivedLine::other;
}

} // namespace plumex
