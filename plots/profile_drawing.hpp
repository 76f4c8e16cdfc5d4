// The profile drawing of the main window: the loaded or edited profiles on
// the two profile plots, the transformed profiles on the scale-and-modify
// plots, and the axis scaling of the profile plots.
#pragma once

#include "plots/plots_window.hpp"
#include "shaping/wing_data.hpp"

namespace plumex {

// Both profiles as loaded or edited: curves, name fields, synchronisation
// markers (points coded 4) and one arrow per profile at its first point,
// pointing the way the cut runs. Lists it cannot draw (fewer than 2 points,
// X and Y of different lengths, a value that is not a finite number) leave
// both plots as they were.
void drawOProfiles(PlotsWindow& plots, const WingData& data);

// The synchronisation markers of one profile: a symbol at every point coded 4.
void drawMarkers(Curve& curve, const Coords& x, const Coords& y, const Codes& codes);

// Empties both transformed plots, then, when both transformed profiles can be
// drawn, shows them (with dots when `showPoints`) with their "Edges pts"
// labels: first point, leading edge and trailing edge indices.
void drawTProfiles(PlotsWindow& plots, const WingData& data, bool showPoints);

// The axis scales of the two profile plots: in millimetres of the chord
// entered for each profile (ticks every 10) when `toChord`, else in units of
// the profile's X extent (ticks every 0.1). Changes nothing while a profile
// has fewer than 2 points or no X extent to scale.
void scaleOProfiles(PlotsWindow& plots, const WingData& data, bool toChord, double rootChord, double tipChord);

} // namespace plumex
