#include "shaping/wing_data.hpp"

#include <algorithm>

namespace plumex {

void initData(WingData& data)
{
    WingData fresh;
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

} // namespace plumex
