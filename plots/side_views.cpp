/*
 * Fills the curves of the views along the wire from the form's values and the computed wing data.
 * drawSideView sets the table and axis lines, works out the block's heights and offsets, and
 * passes each face to helpers that fill its curves or empty them. The root-and-tip view runs both
 * face branches and then adds the column paths and markers, which can change the caller's
 * simulation index.
 */
#include "plots/side_views.hpp"

#include "plots/view_items.hpp"

namespace plumex {

namespace {

// The closed outline of a block face from its trailing to its leading side.
void drawBloc(Curve* curve, double trailing, double leading, double low, double high)
{
    setFinitePoints(curve, {trailing, trailing, leading, leading, trailing}, {low, high, high, low, low});
}

Coords shifted(const Coords& values, double by)
{
    Coords out;
    out.reserve(values.size());
    for (double v : values)
        out.push_back(v + by);
    return out;
}

// A placed profile moved into table coordinates and its wire path, or both
// emptied when they make no line.
void drawFace(Curve* profile, Curve* wire, const Coords& px, const Coords& py, const Coords& wx, const Coords& wy,
              double dx, double dy)
{
    // The product is 0 when either list is empty and 1 when both hold a single point; one point
    // against two gives 2 and is drawn.
    if (px.size() * wx.size() <= 1) {
        clearPoints(profile);
        clearPoints(wire);
        return;
    }
    // Only the profile is moved. The wire points go in as they are, so they must already be in
    // table coordinates.
    setFinitePoints(profile, shifted(px, dx), shifted(py, dy));
    setFinitePoints(wire, wx, wy);
}

void drawToolPaths(PlotsWindow& p, const WingData& d, int& cutSimPtWing)
{
    Curve* items[] = {p.linePlotCutViewWireLeft, p.linePlotCutViewWireRight,
                      p.pointWireLeft,           p.pointWireRight,
                      p.pointAxisLeft,           p.pointAxisRight};
    // One empty list among the four makes the product 0, so all six items are emptied together and
    // no stale path stays on screen.
    if (d.pRootX.size() * d.pTipX.size() * d.wireRX.size() * d.wireTX.size() <= 1) {
        for (Curve* item : items)
            clearPoints(item);
        return;
    }
    setFinitePoints(p.linePlotCutViewWireLeft, d.GX, d.GY);
    setFinitePoints(p.linePlotCutViewWireRight, d.DX, d.DY);
    if (d.GX.empty()) {
        // Wire positions without column positions: no marker, and the index
        // stays a position.
        for (Curve* item : {p.pointWireLeft, p.pointWireRight, p.pointAxisLeft, p.pointAxisRight})
            clearPoints(item);
        return;
    }
    const long long last = static_cast<long long>(d.GX.size()) - 1;
    // With 200 positions an index of 250 becomes 199, and the caller's variable changes with it.
    if (cutSimPtWing > last)
        cutSimPtWing = static_cast<int>(last);
    const long long k = cutSimPtWing;
    setPointAt(p.pointWireLeft, d.wireRX, d.wireRY, k);
    setPointAt(p.pointWireRight, d.wireTX, d.wireTY, k);
    setPointAt(p.pointAxisLeft, d.GX, d.GY, k);
    setPointAt(p.pointAxisRight, d.DX, d.DY, k);
}

} // namespace

void drawSideView(PlotsWindow& p, const FormFields& f, const WingData& d, int& cutSimPtWing)
{
    setFinitePoints(p.linePlotCutViewTable, {0.0, f.value("cMaxY")}, {0.0, 0.0});
    setFinitePoints(p.linePlotCutViewLeft, {0.0, 0.0}, {0.0, f.value("cMaxZ")});

    const bool rotated = f.isChecked("cbRotDelta");
    const double bHL = f.value("hOffset");
    // With hOffset 20 and blocHZ 50 the top lies at 70, or at 120 when cbCutBoth counts the height
    // twice.
    const double bHH = bHL + f.value("blocHZ") * (f.isChecked("cbCutBoth") ? 2 : 1);
    const double bTR = f.value("blocToTableTrailingRoot");
    const double bTT = rotated ? bTR : d.blocToTableTrailingTip;
    // Moves the tip block's trailing side only, not the tip profile: chords of 200 and 120 with
    // cosRot 0.9 give 72.
    const double dTT = rotated ? (f.value("cRoot") - f.value("cTip")) * d.cosRot : 0.0;
    const bool both = f.isChecked("rbRootTipView");

    if (both || f.isChecked("rbRootView")) {
        drawBloc(p.linePlotCutViewBlocRoot, bTR, d.blocToTableLeadingRoot, bHL, bHH);
        drawFace(p.linePlotCutViewRoot, p.linePlotCutViewWireRoot, d.pRootX, d.pRootY, d.wireRX, d.wireRY, bTR, bHL);
    }
    if (both || f.isChecked("rbTipView")) {
        drawBloc(p.linePlotCutViewBlocTip, bTT + dTT, d.blocToTableLeadingTip, bHL, bHH);
        drawFace(p.linePlotCutViewTip, p.linePlotCutViewWireTip, d.pTipX, d.pTipY, d.wireTX, d.wireTY, bTT, bHL);
    }
    if (both)
        drawToolPaths(p, d, cutSimPtWing);
}

} // namespace plumex
