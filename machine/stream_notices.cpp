/*
 * Picks the few events that deserve a message line. An error event gets a sentence built from its
 * values, a log record is matched by its text, and anything else gives nothing.
 */
#include "machine/stream_notices.hpp"

#include "machine/event_text.hpp"

namespace plumex {

namespace {

std::string halted() { return std::string(kFirmwareHalting) + " " + std::string(kPressReset); }

} // namespace

std::optional<std::string> streamStopNotice(std::string_view event, const EventValues& values)
{
    if (event == "on_error") {
        // The received line, the program line it answers and its number
        // (-1 when it answers no program line).
        const std::vector<std::string> texts = eventValueTexts(values);
        std::string line = texts.empty() ? std::string("error") : texts[0];
        const auto* number = values.size() > 2 ? std::get_if<long long>(&values[2]) : nullptr;
        if (number && *number >= 0 && texts.size() > 1)
            line += " at line " + texts[2] + ": " + texts[1];
        return line + ". " + halted();
    }
    if (event != "on_log" || values.empty())
        return std::nullopt;
    const auto* record = std::get_if<LogRecord>(&values.front());
    if (!record)
        return std::nullopt;
    const std::string& text = record->message;
    // Only this exact text gains the reset hint; the records matched below are passed on
    // unchanged.
    if (text == kFirmwareHalting)
        return halted();
    if (text.ends_with(kStreamStopped) || text.find(kStreamRefused) != std::string::npos
        || text.find("Error") != std::string::npos)
        return text;
    return std::nullopt;
}

} // namespace plumex
