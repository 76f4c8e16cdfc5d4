// The machine link's one event callback: an event name and the event's
// values ("on_stateupdate" with a state text and six numbers, "on_log" with
// a log record, "on_msg" with a received line, ...).
#pragma once

#include "machine/log.hpp"

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace plumex {

using EventValue =
    std::variant<std::string, long long, double, std::vector<double>, std::vector<std::string>, LogRecord>;
using EventValues = std::vector<EventValue>;
using EventCallback = std::function<void(const std::string& event, const EventValues& values)>;

} // namespace plumex
