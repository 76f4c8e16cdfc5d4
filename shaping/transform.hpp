// The profile transform: loaded root and tip profiles to transformed ones.
#pragma once

#include "shaping/profile.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Replaces tRoot*/tTip* by the loaded profiles with the shape fields applied:
// thickness, added trailing-edge thickness, vertical mirror, rotation,
// simplification, chord scaling, covering and re-sampling, in that order.
// The outputs stay empty when either profile is empty or the two have
// different numbers of synchronisation points. Errors pass to the caller
// with the outputs as far as they got.
void applyTransform(CoreWindow& w);

// The profile scaled to `chord` along its X extent and moved into transformed
// coordinates: the first point at X = 0, X reversed, Y = 0 halfway between the
// first and the last point. Throws CalcError for an empty profile or one
// without X extent.
XYProfile normaliseArrayProfil(const Coords& aX, const Coords& aY, double chord);

} // namespace plumex
