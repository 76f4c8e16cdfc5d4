// Text files that the imports read line by line, and the coordinate pairs
// of profile text files.
//
// Files are Windows-1252: the bytes that the code page does not define are
// dropped, and CR LF, LF and CR each end a line. Lines stay Windows-1252
// bytes until a text of them is shown.
#pragma once

#include "shaping/wing_data.hpp"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::string> readFileBytes(const std::string& path);

// The bytes without those the code page does not define.
std::string droppedUndefinedBytes(std::string_view bytes);

struct TextLine {
    std::string_view text; // without its line end
    bool ended = false;    // false only for a last line without a line end
};

// The lines of a text; an empty text has none, and a line end at the very
// end starts no further line.
std::vector<TextLine> splitTextLines(std::string_view text);

struct CoordinatePair {
    double x = 0.0;
    double y = 0.0;
};

// The leftmost coordinate pair of a line: a number, white space, a number.
// A number is an optional sign, digits with an optional decimal point (no
// trailing point), an optional exponent; it starts at the line's start or
// after white space, so "1,5 2,5" holds no pair. Whatever follows the
// second number is ignored. A number beyond the range of double is none.
std::optional<CoordinatePair> findCoordinatePair(std::string_view line);

// A profile text file: its first line is skipped; every later line gives a
// point or, without a pair, an error line (UTF-8, without its line end).
struct TextProfile {
    Coords x;
    Coords y;
    std::vector<std::string> errors;
};
TextProfile readTextProfile(std::string_view fileBytes);

} // namespace plumex
