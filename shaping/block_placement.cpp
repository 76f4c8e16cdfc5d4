/*
 * Works out where the foam block stands on the table and where both profiles sit inside it, from
 * the form fields and the transformed profiles. setProfilesInBloc empties the placed lists and
 * runs placeBlock under a catch. placeBlock settles rotation and distances first, because
 * placeProfiles needs cosRot for the margins, and goes on only when both profiles have points.
 * placeProfiles then builds the placed lists as shifted copies.
 */
#include "shaping/block_placement.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/debug_trace.hpp"
#include "shaping/delta_wing.hpp"
#include "shaping/extra_cuts.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <string>

namespace plumex {

namespace {

void clearPlaced(WingData& d)
{
    d.pRootX.clear(), d.pTipX.clear();
    d.pRootY.clear(), d.pTipY.clear();
    d.pRootS.clear(), d.pTipS.clear();
}

// The height of the reference point chosen in cbAlignProfiles above the
// middle of the trailing edge.
double referenceHeight(int alignment, const RelativeHeights& h)
{
    switch (alignment) {
    case 1:
        return h.leading; // "leading edges"
    case 2:
        return h.highest; // "upper sides"
    case 3:
        return h.lowest; // "lower sides"
    default:
        return 0.0; // "trailing edges"
    }
}

Coords shifted(const Coords& v, double by)
{
    Coords out(v.size());
    std::transform(v.begin(), v.end(), out.begin(), [by](double a) { return a + by; });
    return out;
}

void placeProfiles(CoreWindow& w)
{
    const FormFields& f = w.form;
    WingData& d = w.data;
    const auto started = std::chrono::steady_clock::now();

    const RelativeHeights root = calculateRelativeHeigths(w, d.tRootX, d.tRootY);
    const RelativeHeights tip = calculateRelativeHeigths(w, d.tTipX, d.tTipY);
    const int alignment = f.currentIndex("cbAlignProfiles");
    // Subtracting the reference height puts the chosen point at the entered height: with
    // hProfileRoot 50, upper sides aligned and highest 8, the trailing edge lies at 42 and the
    // upper side at 50.
    d.hTrailingRoot = f.value("hProfileRoot") - referenceHeight(alignment, root);
    d.hTrailingTip = f.value("hProfileTip") - referenceHeight(alignment, tip);
    d.hLeadingRoot = d.hTrailingRoot + root.leading;
    d.hLeadingTip = d.hTrailingTip + tip.leading;
    // Foam left above the profile: with blocHZ 100, trailing edge 42 and highest 8, 50 remain.
    d.hMaxRoot = f.value("blocHZ") - d.hTrailingRoot - root.highest;
    d.hMaxTip = f.value("blocHZ") - d.hTrailingTip - tip.highest;
    d.hMinRoot = d.hTrailingRoot + root.lowest;
    d.hMinTip = d.hTrailingTip + tip.lowest;

    d.pRootX = shifted(d.tRootX, f.value("mTrailingRoot") * d.cosRot);
    d.pTipX = shifted(d.tTipX, f.value("mTrailingTip") * d.cosRot);
    d.pRootY = shifted(d.tRootY, d.hTrailingRoot);
    d.pTipY = shifted(d.tTipY, d.hTrailingTip);
    d.pRootS = d.tRootS;
    d.pTipS = d.tTipS;
    // Runs after all six lists are filled, since the rotation rejects lists of unequal length and
    // replaces them with re-sampled ones; the extra cuts therefore come last.
    if (f.isChecked("cbRotDelta"))
        rotateDeltaWing(w);
    if (f.isChecked("gbExtraCutCmdsActive"))
        addExtraCuttings(w);

    if (d.debugZeq) {
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        debugTrace(d, "setProfilesInBloc done in " + formatFixed(took.count(), 3) + " seconds");
    }
}

void placeBlock(CoreWindow& w)
{
    FormFields& f = w.form;
    const bool delta = f.isChecked("cbRotDelta");

    // Block rotation of a delta wing.
    {
        WingData& d = w.data;
        if (delta) {
            d.span = f.value("blocLX");
            d.sweep = f.value("fLeading");
            d.rotBlock = std::atan(d.sweep / d.span);
            d.sinRot = std::sin(d.rotBlock);
            d.cosRot = std::cos(d.rotBlock);
        } else {
            d.rotBlock = 0.0;
            // Set here only for the straight block; with the delta option rotateDeltaWing stores
            // newSpan from the measured tip chord.
            d.newSpan = f.value("blocLX");
            d.sinRot = 0.0;
            d.cosRot = 1.0;
        }
    }
    // Copied before the field writes below, which may rerun the calculation and rewrite w.data.
    const double sinRot = w.data.sinRot;
    const double cosRot = w.data.cosRot;

    f.setValue("fTrailing", f.value("cTip") + f.value("fLeading") - f.value("cRoot"));

    // Lateral distances: left + wing length + right make up the working
    // length. The write may run a whole recalculation of the main window.
    const double working = f.value("tableYY") - f.value("tableYG") - f.value("tableYD");
    // Width across the table once the block is turned: blocLX 400 and fLeading 300 give cosRot 0.8
    // and sinRot 0.6, so with cTip 100 the width is 500 + 60 = 560.
    const double wing = delta ? f.value("blocLX") / cosRot + f.value("cTip") * sinRot : f.value("blocLX");
    if (f.isChecked("rbTableToBlockLeft"))
        f.setValue("blocToTableRight", working - wing - f.value("blocToTableLeft"));
    else
        f.setValue("blocToTableLeft", working - wing - f.value("blocToTableRight"));

    // Longitudinal distances, with the sweep as its field holds it.
    WingData& d = w.data;
    const double trailingRoot = f.value("blocToTableTrailingRoot");
    const double rootBlock = f.value("cRoot") + f.value("mTrailingRoot") + f.value("mLeadingRoot");
    const double tipBlock = f.value("cTip") + f.value("mTrailingTip") + f.value("mLeadingTip");
    if (!delta) {
        d.blocToTableTrailingTip = trailingRoot - f.value("fTrailing");
        d.blocToTableLeadingRoot = trailingRoot + rootBlock;
        d.blocToTableLeadingTip = d.blocToTableTrailingTip + tipBlock;
    } else {
        // In the turned block root and tip share one leading distance, and the tip's trailing
        // distance is measured back from it.
        d.blocToTableLeadingRoot = trailingRoot + rootBlock * cosRot;
        d.blocToTableLeadingTip = d.blocToTableLeadingRoot;
        d.blocToTableTrailingTip = d.blocToTableLeadingRoot - tipBlock * cosRot;
    }

    // Without profiles the distances above are still written, and the placed lists stay empty.
    if (d.tRootX.empty() || d.tTipX.empty())
        return;
    placeProfiles(w);
}

} // namespace

RelativeHeights calculateRelativeHeigths(const CoreWindow& /*w*/, const Coords& pX, const Coords& pY)
{
    if (pX.empty() || pX.size() != pY.size())
        throw CalcError("heights of an empty profile");
    const double mid = (pY.front() + pY.back()) / 2.0;
    const auto [lowest, highest] = std::minmax_element(pY.begin(), pY.end());
    // Offsets are signed: a lowest point under the trailing-edge middle gives a negative value.
    RelativeHeights h{*highest - mid, *lowest - mid, 0.0};
    const double largestX = *std::max_element(pX.begin(), pX.end());
    const auto leading = std::find(pX.begin(), pX.end(), largestX);
    // A NaN that comes out as the largest X equals no entry, so the search can reach the end;
    // leading then stays 0.
    if (leading != pX.end())
        h.leading = pY[static_cast<std::size_t>(leading - pX.begin())] - mid;
    return h;
}

void setProfilesInBloc(CoreWindow& w)
{
    clearPlaced(w.data);
    try {
        placeBlock(w);
    } catch (const std::exception& e) {
        // The error may come after some lists were filled, so they are emptied again.
        clearPlaced(w.data);
        debugTrace(w.data, std::string("setProfilesInBloc error :  ") + e.what());
    }
}

} // namespace plumex
