// Leading- and trailing-edge indexes of a profile.
#pragma once

#include <vector>

namespace plumex {

// The first index holding the largest X (values at or below -10000 and NaN
// never win); 0 for an empty list.
int findLE(const std::vector<double>& x);

// The last index: the lower trailing-edge point; -1 for an empty list.
int findTE(const std::vector<double>& x);

} // namespace plumex
