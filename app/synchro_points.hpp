// Point-list side of the synchronisation marks and of the start point: a
// click on a profile point, given by its exact coordinates, changes the code
// of that point or makes it the profile's first point.
#pragma once

#include "shaping/profile.hpp"

namespace plumex {

struct ProfileLists {
    Coords x;
    Coords y;
    Codes s;
};

// Gives the first point at exactly (px, py) the code `code`; later points
// at the same place keep theirs. No such point, or no code for it: the
// lists are returned as they are.
ProfileLists updateSynchroPoints(ProfileLists lists, double px, double py, int code);

// Makes the first point at exactly (px, py) the profile's first point, the
// cyclic order kept; a closed profile (last point equal to the first) stays
// closed at its new start. The codes are dropped (the recalculation gives
// the defaults). No such point: the lists are returned as they are.
ProfileLists updateStartPoint(ProfileLists lists, double px, double py);

} // namespace plumex
