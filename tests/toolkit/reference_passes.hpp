// The plain versions of the path ordering, the area sort before it, the
// path simplification and the corridor scan: every path tried at every choice, every window scanned
// node by node. The library's faster versions must give the same result
// byte for byte; the differential tests and the benchmarks compare them.
#pragma once

#include "toolkit/corridor_scan.hpp"
#include "toolkit/path_record.hpp"

#include <vector>

namespace ferrovec::reference {

void OrderPathsByDistance(PathRecord** chain, double x0, double y0);

// Measures, sorts by box area with a stable sort that compares the areas
// themselves, nests and orders, as the sort-and-nest step does.
void SortAndNestPaths(PathRecord** chain);

// The nodes dropped are released only with `release` (nodes of a pass that
// is still open belong to the pass).
void SimplifyPath(PathRecord& path, double tolerance, bool release = true);

std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules);

} // namespace ferrovec::reference
