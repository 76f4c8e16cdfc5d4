// The library with its plain passes: built as Ferrovec64Reference.so from
// the library's sources, with these in place of the faster ones, so
// that the benchmarks can time every export before and after in one run.
#include "tests/toolkit/reference_passes.hpp"
#include "toolkit/path_list.hpp"
#include "toolkit/path_nesting.hpp"

namespace ferrovec {

void OrderPathsByDistance(PathRecord** chain, double x0, double y0) { reference::OrderPathsByDistance(chain, x0, y0); }

void SimplifyPath(PathRecord& path, double tolerance) { reference::SimplifyPath(path, tolerance); }

void SimplifyPassPath(PathRecord& path, double tolerance)
{
    reference::SimplifyPath(path, tolerance, path.first == nullptr || !PassNodes::madeInOpenPass(path.first));
}

// The area measured in a walk of its own (the box with it), then the plain
// simplification.
void MeasureAndSimplifyPassPath(PathRecord& path, double tolerance)
{
    MeasurePath(path);
    SimplifyPassPath(path, tolerance);
}

std::vector<Survivor> corridorScan(const std::vector<CorridorPoint>& points, float tolerance, CorridorRules rules)
{
    return reference::corridorScan(points, tolerance, rules);
}

} // namespace ferrovec
