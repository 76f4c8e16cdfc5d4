/*
 * Resets the window data and brings the profile codes into the state the transform expects, along
 * with the synchronisation counts it compares.
 */
#include "shaping/wing_data.hpp"

#include <algorithm>

namespace plumex {

void initData(WingData& data)
{
    WingData fresh;
    // Whatever is not carried over here falls back to its default, so a new WingData field that
    // must survive a reset needs a line too.
    fresh.debugZeq = data.debugZeq;
    fresh.CorvanePlumex = data.CorvanePlumex;
    fresh.lastProjectFileName = data.lastProjectFileName;
    data = std::move(fresh);
}

Codes addSynchroPoints(const Coords& x, const Coords& /*y*/)
{
    Codes codes(x.size(), kPlainPoint);
    if (!x.empty())
        codes[static_cast<std::size_t>(std::min_element(x.begin(), x.end()) - x.begin())] = kSyncPoint;
    return codes;
}

namespace {

// X values 1, 0.5, 0, 0.5, 1 without codes get 4, 0, 4, 0, 4 and a count of 3. A list that already
// has codes keeps its inner ones.
int completeCodes(const Coords& x, const Coords& y, Codes& s)
{
    if (s.empty())
        s = addSynchroPoints(x, y);
    if (!s.empty()) {
        s.front() = kSyncPoint;
        s.back() = kSyncPoint;
    }
    return static_cast<int>(std::count(s.begin(), s.end(), kSyncPoint));
}

} // namespace

bool completeSynchroCodes(WingData& data)
{
    if (data.oRootX.size() < 2 || data.oTipX.size() < 2)
        return false;
    data.oRootSynchroCount = completeCodes(data.oRootX, data.oRootY, data.oRootS);
    data.oTipSynchroCount = completeCodes(data.oTipX, data.oTipY, data.oTipS);
    return true;
}

} // namespace plumex
