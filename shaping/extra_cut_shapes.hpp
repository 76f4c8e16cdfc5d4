// The extra-cut forms: each leaves the placed root and tip profiles at a
// start point, cuts its outline and (all but the exit form) returns to the
// start point before the profile goes on.
//
// Every operation checks both start indexes (0 to the last index of each
// side) and the finiteness of every point it would insert before it changes
// anything; otherwise it throws CalcError and leaves all six placed lists as
// they were. Angles are degrees counter-clockwise from +X, lengths mm.
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex {

// Code 4 at both start points (a code 8 becomes 4); nothing inserted.
void addSync(CoreWindow& w, int ptposStartR, int ptposStartT);

// The forms. `rot` is the direction in which the form leaves the start
// point; `d` the junction length from the start point to the form.
void addLine(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT);
void addRectangle(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
                  double wR, double wT, double hR, double hT);
void addDiamond(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
                double wR, double wT);
void addTriangle(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
                 double w1R, double w1T, double w2R, double w2T);
void addCircle(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
               double wR, double wT);
void addXcut(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
             double w1R, double w1T, double h1R, double h1T, double w2R, double w2T, double h2R, double h2T, double h3R,
             double h3T);
// The exit form: no angle, no return; every section it makes is cut
// without kerf, and it ends at the block's trailing face (X = 0).
void addExit(CoreWindow& w, int ptposStartR, int ptposStartT, double dR, double dT, double hR, double hT, double lR,
             double lT);

// Turns, on each side, the `iEnd` points after the start index
// counter-clockwise by that side's angle about the start point.
void rotatePts(CoreWindow& w, int ptposR, int ptposT, double rotR, double rotT, int iEnd);

} // namespace plumex
