// The spar and slot command line: one capital letter for the form, then
// pairs of numbers (root value; tip value) for its angle, its insertion
// length and its dimensions, all separated by ";".
//
//   "L; angle;angle; length;length"                       line
//   "C; angle;angle; length;length; diameter;diameter"    circle
//   "D; angle;angle; length;length; side;side"            diamond
//   "R; ... ; width;width; height;height"                 rectangle
//   "T; ... ; leg1;leg1; leg2;leg2"                       triangle
//
// A tip field written exactly "=" repeats the root value before it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace plumex {

struct SparCommand {
    char form = 0;              // 'L', 'C', 'D', 'R' or 'T'
    std::vector<double> values; // root, tip, root, tip, ... in field order
};

// The command of the line, or nothing when the line is not one valid
// command: an unknown or lower-case letter, a wrong number of fields, a
// field that is not a decimal number (blanks around it are allowed), an "="
// in a root field or written with blanks. Infinities and not-a-number texts
// are refused. No range is checked.
std::optional<SparCommand> parseSparCommand(std::string_view line);

} // namespace plumex
