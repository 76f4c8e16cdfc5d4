/*
 * Picks the edge indexes from the X list alone: a forward scan finds the nose, the list length
 * gives the tail.
 */
#include "shaping/edge_finders.hpp"

namespace plumex {

int findLE(const std::vector<double>& x)
{
    double best = -10000.0;
    int bestIndex = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        if (x[i] > best) {
            best = x[i];
            bestIndex = static_cast<int>(i);
        }
    }
    return bestIndex;
}

int findTE(const std::vector<double>& x) { return static_cast<int>(x.size()) - 1; }

} // namespace plumex
