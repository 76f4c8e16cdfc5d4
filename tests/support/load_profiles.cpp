/*
 * Copies the points and codes of both profiles into the wing data and recounts the sync points, so
 * that the counts match the codes just loaded.
 */
#include "tests/support/load_profiles.hpp"

#include <algorithm>

namespace plumex::test {

namespace {

int syncCount(const Codes& s) { return static_cast<int>(std::count(s.begin(), s.end(), kSyncPoint)); }

} // namespace

void loadProfiles(WingData& d, const CodedProfile& root, const CodedProfile& tip)
{
    d.oRootX = root.x, d.oRootY = root.y, d.oRootS = root.s;
    d.oTipX = tip.x, d.oTipY = tip.y, d.oTipS = tip.s;
    d.oRootSynchroCount = syncCount(root.s);
    d.oTipSynchroCount = syncCount(tip.s);
}

} // namespace plumex::test
