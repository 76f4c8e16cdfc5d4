// The point edits of the profile editor as plain list operations: insertion
// between consecutive selected points (midpoints or a cubic spline through
// them, parameterised by the point index), thinning and deletion of a
// selection, closing or opening a profile. No widgets: the view box applies
// them to its curve.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace plumex {

struct PointLists {
    std::vector<double> x;
    std::vector<double> y;
    bool operator==(const PointLists&) const = default;
};

// Interpolating cubic spline with not-a-knot ends through (t[i], v[i]), t
// strictly increasing: the line through two points, the parabola through
// three, the single cubic through four, and from five on the piecewise cubic
// whose first two and last two intervals are one cubic each. None when a
// value is not a finite number or the knots are unusable.
std::optional<std::vector<double>> splineValuesAt(const std::vector<double>& t, const std::vector<double>& v,
                                                  const std::vector<double>& at);

// True when every selected index follows the one before it by exactly one
// (an empty or one-entry selection too); no wrap-around.
bool consecutive(const std::vector<int>& selection);

// Selected indices that address points of a curve of `count` points, in
// ascending order without repeats; the rest is dropped.
std::vector<int> validSelection(const std::vector<int>& selection, std::size_t count);

enum class InsertKind { Linear, Spline };

struct InsertResult {
    PointLists points;
    std::vector<int> selection;
    // Set when the spline could not be fitted: nothing was inserted.
    bool splineFailed = false;
};

// One new point in each gap of a consecutive selection of at least two
// points, directly behind the gap's first point; the selection grows to the
// whole enlarged run. The caller checks the selection first.
InsertResult insertBetween(const PointLists& points, const std::vector<int>& selection, InsertKind kind);

// Removes the points at the odd positions of the selection list; the kept
// selected points at their new indices.
std::pair<PointLists, std::vector<int>> thinSelection(const PointLists& points, const std::vector<int>& selection);

// The points that are not selected.
PointLists withoutSelection(const PointLists& points, const std::vector<int>& selection);

// A profile whose last point equals its first exactly loses its last point;
// any other gets a copy of its first point at its end. Fewer than two
// points: unchanged.
PointLists closedOrOpened(const PointLists& points);

} // namespace plumex
