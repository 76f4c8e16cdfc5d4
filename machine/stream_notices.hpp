// Why a stream stopped, or was refused, in the engine's own words: the texts
// of its log records and the message-pane line the adapter makes of them.
#pragma once

#include "machine/events.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plumex {

// A line about to be written while the controller's error holds the stream.
inline constexpr std::string_view kFirmwareHalting = "Firmware reported error. Halting.";
// The end of the record of a line too long for the controller.
inline constexpr std::string_view kStreamStopped = "Stream stopped.";
// In the record of a stream asked for while the controller restarts.
inline constexpr std::string_view kStreamRefused = "Stream refused:";
// What ends a halt after a controller error: the soft reset's banner.
inline constexpr std::string_view kPressReset = "Press Reset to continue.";

// The pane's line for an event that stops or refuses a stream: a controller
// error ("on_error": its line, the program line it answers, and the halt),
// the halt's refusal of a later line, a line too long, a stream refused
// before the controller's banner and the serial port's failure records
// ("Error ..."). None for any other event.
std::optional<std::string> streamStopNotice(std::string_view event, const EventValues& values);

} // namespace plumex
