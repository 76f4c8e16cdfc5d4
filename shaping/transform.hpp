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

// The shape fields of one side.
struct SideShape {
    double thickness = 100.0; // percent of the loaded thickness
    double teThickness = 0.0; // added trailing-edge thickness (mm)
    double chord = 0.0;       // mm
    bool invert = false;      // vertical mirror
    double incidence = 0.0;   // degrees, clockwise
};

// Every field the transform reads, read once.
struct TransformSettings {
    SideShape root;
    SideShape tip;
    bool reducePoints = false;
    double reduceCriteria = 0.0;
    double covering = 0.0;
    bool refinePoints = false;
    int refineCount = 0;
    double refineRepartition = 1.0;
};

// The fields as the main window holds them now.
TransformSettings readTransformSettings(const FormFields& f);

// applyTransform on settings already read.
void transformProfiles(WingData& d, const TransformSettings& t);

// The profile scaled to `chord` along its X extent and moved into transformed
// coordinates: the first point at X = 0, X reversed, Y = 0 halfway between the
// first and the last point. Throws CalcError for an empty profile or one
// without X extent.
XYProfile normaliseArrayProfil(const Coords& aX, const Coords& aY, double chord);

} // namespace plumex
