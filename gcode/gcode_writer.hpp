// The G-code program of a cut: header comments, set-up words, heating, the
// moves with inverse-time feeds and the end block, for a four-axis machine.
#pragma once

#include "shaping/wing_data.hpp"

#include <ctime>
#include <functional>
#include <string>

namespace plumex {

// Gives the local date and time written in the program's header.
using LocalClock = std::function<std::tm()>;

// The local time now.
std::tm currentLocalTime();

// Writes the program for the axis positions and feeds of a projected path:
// point 0 is the origin, points 1 and 2 the approach, 3 to n - 3 the cut,
// n - 2 and n - 1 the return. The wing program (`sparFlag` false) rapids
// through the approach and return points; the spar program (`sparFlag` true)
// rises 5 mm above the working origin instead, before and after the cut.
//
// Fewer than two points give the empty text. Throws CalcError, with no text,
// for lists of different lengths, paths of two to five points, axis letters
// that are not four distinct letters of X Y Z A B C U V W, and any position
// or feed that is not finite (or a feed that is not positive).
std::string generateGcode(const CoreWindow& w, const Coords& GX, const Coords& DX,
                          const Coords& GY, const Coords& DY, const Coords& feedRate,
                          bool sparFlag, const LocalClock& clock = currentLocalTime);

} // namespace plumex
