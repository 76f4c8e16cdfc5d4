// The forms of the spar and slot cut, built on the root and the tip side in
// the spar frame: origin at the working origin where the wire touches the
// foam, Y up, the foam below. Each form runs from the origin down an
// insertion line of length d, round the form counter-clockwise and back up
// the insertion line; the insertion line is cut without kerf (code 8), the
// form's own segments with it (code 4). Then the form is turned to the
// command's angle (-90 leaves it pointing down).
//
// Each operation replaces sparRX/sparRY/sparRS and sparTX/sparTY/sparTS; the
// arguments are pairs of root value then tip value: angle (degrees),
// insertion length, dimensions (mm).
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex {

// The insertion line alone, down and back.
void addSparLine(CoreWindow& w, double rotR, double rotT, double dR, double dT);

// A circle of diameter w touching the end of the insertion line with its top
// point, drawn as 24 chords of 15 degrees.
void addSparCircle(CoreWindow& w, double rotR, double rotT, double dR, double dT, double wR, double wT);

// A square of side w standing on a corner at the end of the insertion line.
void addSparDiamond(CoreWindow& w, double rotR, double rotT, double dR, double dT, double wR, double wT);

// A rectangle of width w across the insertion line, centred on it, and of
// height h beyond its end.
void addSparRectangle(CoreWindow& w, double rotR, double rotT, double dR, double dT, double wR, double wT, double hR,
                      double hT);

// A right triangle with its right angle at the end of the insertion line,
// leg w1 at 45 degrees towards -X and leg w2 at 45 degrees towards +X.
void addSparTriangle(CoreWindow& w, double rotR, double rotT, double dR, double dT, double w1R, double w1T, double w2R,
                     double w2T);

// Turns every point of the root shape after the first counter-clockwise
// about the first by rotR + 90 degrees, and the tip shape by rotT + 90.
void rotateSparPts(CoreWindow& w, double rotR, double rotT);

} // namespace plumex
