// The texts the machine adapter makes of the engine's events: every value as
// text, the console line of each event, and the six read-outs of a status.
#pragma once

#include "machine/events.hpp"

#include <string>
#include <string_view>
#include <vector>

namespace plumex {

// A text unchanged, a whole number in decimal, a floating-point number as the
// shortest text that reads back the same ("10.0", "-2.5"), a tuple of numbers
// or texts as "(a, b, ...)", a log record as its text form.
std::string eventValueText(const EventValue& value);

// The texts of every value, in order.
std::vector<std::string> eventValueTexts(const EventValues& values);

// The texts joined with the separator between them.
std::string joinTexts(const std::vector<std::string>& texts, std::string_view separator);

// "MY CALLBACK: event=<name filled to 30 characters> data=<texts joined by ", ">".
std::string callbackLine(std::string_view event, const EventValues& values);

// The tuple's text with every "(" and ")" removed, split at every ",": the
// pieces are not trimmed ("0.0", " 0.0", ...).
std::vector<std::string> readoutTexts(std::string_view tupleText);

// The six read-outs in the order of the page's fields (left horizontal,
// left vertical, right horizontal, right vertical, feed, heating). The
// controller reports its axes in the order X, Y, Z, A; when the four axis
// letters name each of these once, every column's field shows the axis its
// letter names, else the report's order stands.
std::vector<std::string> readoutsByLetters(std::vector<std::string> pieces, std::string_view letters);

} // namespace plumex
