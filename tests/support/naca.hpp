// NACA four-digit airfoils from the published thickness and camber equations,
// for fixtures: unit chord, trailing edge first, upper side first.
#pragma once

#include "shaping/profile.hpp"

#include <string_view>

namespace plumex::test {

// Codes 4 at the first and the last point, 0 elsewhere.
using Airfoil = CodedProfile;

// `digits` such as "2412"; `points` in all (at least 3): the upper side from
// x = 1 to the leading edge at x = 0 on cosine spacing, then the lower side
// back to x = 1.
Airfoil naca4(std::string_view digits, int points);

} // namespace plumex::test
