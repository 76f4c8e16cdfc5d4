// The wire path of the wing cut: from the profiles placed in the block to
// the kerf-compensated paths of both wire ends, the axis positions of both
// columns, the G-code program and the warning shown to the user.
#pragma once

#include "shaping/resample.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

enum class WingSide { Root, Tip };

// One side's path on its block face before the kerf: the wire enters at the
// block's trailing face (X = 0) below the profile's first point by the entry
// drop, runs the placed profile, cuts a notch of the nominal kerf width
// (`mRadSpNorm`) back and down from the profile's last point and leaves
// through the trailing face below that point by the exit drop. A drop is
// tan(angle) times the side's trailing margin times `cosRot`. The profile's
// last point and the notch corner start sections cut without kerf.
// Throws CalcError when the side's placed lists are empty or differ in
// length.
CodedProfile entryExitPath(const CoreWindow& w, WingSide side);

// Recomputes the wing cut from the placed profiles pRoot*/pTip* and the block
// geometry: offsetRoot*/offsetTip*, syncR*/syncT*, oSim*, wire*, the axis
// lists GX GY DX DY with `feed`, `gcode` and `warningMsg`, then shows the
// warnings in red in `cutMsg`, or "<<<<   All is ok   >>>>>" in green.
// When no program comes out, `gcode` is empty and the warning is "Unable to
// interpolate profile(s) !". Every failure of the steps stays inside.
void calculateWireProfil(CoreWindow& w);

} // namespace plumex
