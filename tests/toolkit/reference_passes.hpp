// The plain versions of the path ordering, the path simplification and the
// corridor scan: every path tried at every choice, every window scanned
// node by node. The library's faster versions must give the same result
// byte for byte; the differential tests and the benchmarks compare them.
#pragma once

#include "toolkit/corridor_scan.hpp"
#include "toolkit/path_record.hpp"

#include <vector>

namespace ferrovec::reference {

void OrderPathsByDistance(PathRecord** chain, double x0, double y0);

void SimplifyPath(PathRecord& path, double tolerance);

std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules);

} // namespace ferrovec::reference
