// Linear interpolation of a polyline at normalised cumulative length.
//
// The one re-sampling routine of the core: the section re-sampling of the
// profile transform and the section synchronisation of the wire path both
// place new points with it.
#pragma once

#include <span>
#include <vector>

namespace plumex {

// The parameter of every point: cumulative length of the straight segments
// from the first point, divided by the total length; 0 at the first point,
// exactly 1 at the last. Throws CalcError when the total length is zero or
// not finite.
std::vector<double> normalisedLengths(const std::vector<double>& x, const std::vector<double>& y);

// The same from the running lengths themselves (0 at the first point, then
// the cumulative length at each point, summed in order): each divided by the
// last, the last made exactly 1. Throws CalcError as above.
std::vector<double> normalisedRunningLengths(std::vector<double> running);

// The points of the polyline at the parameters `stations` (each in [0, 1]),
// by linear interpolation between the two consecutive points whose
// parameters enclose the station. A zero-length step (two consecutive equal
// points) takes no share of the parameter, so the equal points share one
// station and the rest is re-sampled as if one of them were absent.
// Throws CalcError for fewer than two points or a zero total length.
void interpolateAtStations(const std::vector<double>& x, const std::vector<double>& y,
                           const std::vector<double>& stations, std::vector<double>& outX, std::vector<double>& outY);

// The same with the polyline's parameters `u` (normalisedLengths of x and y)
// known already. Throws CalcError when u, x and y differ in length or hold
// fewer than two points.
void interpolateAtParameters(const std::vector<double>& x, const std::vector<double>& y, const std::vector<double>& u,
                             const std::vector<double>& stations, std::vector<double>& outX, std::vector<double>& outY);

// The same on a part of longer lists: the points at the stations go to
// outX[0 .. stations.size()) and outY[0 .. stations.size()). Throws as above.
void interpolateInto(std::span<const double> x, std::span<const double> y, std::span<const double> u,
                     std::span<const double> stations, double* outX, double* outY);

} // namespace plumex
