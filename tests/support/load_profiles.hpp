// Puts two profiles in as the loaded root and tip, as opening them does.
#pragma once

#include "shaping/wing_data.hpp"

namespace plumex::test {

// oRoot*/oTip* become `root` and `tip`; each side's synchronisation count is
// the number of its code-4 points.
void loadProfiles(WingData& d, const CodedProfile& root, const CodedProfile& tip);

} // namespace plumex::test
