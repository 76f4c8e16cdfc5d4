// The even-odd test of InsideOutline for many points against one outline:
// the outline's edges kept in bands along y, so a point meets only the
// edges of its band (and the few edges too tall for a band, or not finite).
// Every answer is InsideOutline's: the same edges counted by the same rule.
#pragma once

#include "toolkit/path_record.hpp"

#include <cstddef>
#include <vector>

namespace ferrovec {

class OutlineBands {
public:
    explicit OutlineBands(const PathRecord& outline);

    // As InsideOutline(px, py, outline).
    bool inside(double px, double py) const;

private:
    struct Edge {
        double ax;
        double ay;
        double cx;
        double cy;
    };

    static bool crossesRight(const Edge& e, double px, double py);

    double low_ = 0.0;
    double perBand_ = 0.0;
    std::vector<std::size_t> start_; // where each band's edges start
    std::vector<Edge> edges_;
    std::vector<Edge> always_;
};

} // namespace ferrovec
