#include "gcode/calculation_chain.hpp"

#include "gcode/calc_guard.hpp"
#include "gcode/spar_cut.hpp"
#include "gcode/wire_path.hpp"
#include "shaping/block_placement.hpp"
#include "shaping/transform.hpp"

namespace plumex {

namespace {

void clearTransformed(WingData& d)
{
    d.tRootX.clear(), d.tRootY.clear(), d.tRootS.clear();
    d.tTipX.clear(), d.tTipY.clear(), d.tTipS.clear();
}

// The transform lets its failures pass; a half-transformed profile must
// not be placed and cut, nor may an older program stay on show.
void transformOrClear(CoreWindow& w)
{
    if (!runGuarded(w.data, "Unable to transform profiles : ", [&w] { applyTransform(w); }))
        clearTransformed(w.data);
}

} // namespace

void calculateAll(CoreWindow& w)
{
    transformOrClear(w);
    setProfilesInBloc(w);
    calculateWireProfil(w);
    calculateSparSlot(w);
}

} // namespace plumex
