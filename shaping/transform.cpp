/*
 * Shapes the loaded root and tip profiles for the cut. The form is read once into a settings
 * value; the loaded lists are then copied to the output lists, and each step edits those copies in
 * place through references. A step finishes both sides before the next one starts. Order matters:
 * up to the chord scaling the steps work in the units of the loaded profile, after it in
 * millimetres with X reversed.
 */
#include "shaping/transform.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/edge_finders.hpp"
#include "shaping/offset_curve.hpp"
#include "shaping/resample.hpp"
#include "shaping/simplify.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace plumex {

namespace {

// The form fields of one side, and where the lower-side run of the added
// trailing-edge thickness starts: one point after the lowest point at the
// root, right after it at the tip.
struct SideFields {
    const char* thickness;
    const char* teThickness;
    const char* chord;
    const char* invert;
    const char* incidence;
    std::size_t lowerRunSkip;
};

// Initialised by position, so the order must follow the members of SideFields. With the lowest
// point at index 40, the lowered run starts at 42 for the root and at 41 for the tip.
constexpr SideFields kRootFields{"thicknessRoot", "TEthicknessRoot", "cRoot", "vInvertRoot", "incidenceRoot", 1};
constexpr SideFields kTipFields{"thicknessTip", "TEthicknessTip", "cTip", "vInvertTip", "incidenceTip", 0};

SideShape readSide(const FormFields& f, const SideFields& names)
{
    SideShape side;
    side.thickness = f.value(names.thickness);
    side.teThickness = f.value(names.teThickness);
    side.chord = f.value(names.chord);
    side.invert = f.isChecked(names.invert);
    side.incidence = f.value(names.incidence);
    return side;
}

struct Side {
    const SideShape& shape;
    std::size_t lowerRunSkip;
    Coords& x;
    Coords& y;
    Codes& s;
};

// The share of the added thickness at one point: the chordwise distance from
// the extreme point relative to that point's distance to X = 1, to the power
// 1.3. A point on the wrong side of the extreme point, or an extreme point at
// X = 1, has no defined share; it is left where it is.
double trailingEdgeShare(double x, double xExtreme)
{
    // With the extreme point at 0.3, a point at 0.65 gives 0.5 and a share of about 0.41; at X = 1
    // the share is 1. The negated test also catches the NaN of 0/0.
    const double base = (x - xExtreme) / (1.0 - xExtreme);
    if (!(base >= 0.0) || !std::isfinite(base))
        return 0.0;
    return std::pow(base, 1.3);
}

void addTrailingEdgeThickness(Side& p, double k)
{
    // Both extremes are found before any Y changes, so the added thickness cannot shift the limits
    // of the two runs. Of equal extremes the first counts.
    std::size_t iMax = 0;
    std::size_t iMin = 0;
    for (std::size_t i = 1; i < p.y.size(); ++i) {
        if (p.y[i] > p.y[iMax])
            iMax = i;
        if (p.y[i] < p.y[iMin])
            iMin = i;
    }
    for (std::size_t i = 0; i < p.y.size(); ++i) {
        if (i < iMax)
            p.y[i] += k * trailingEdgeShare(p.x[i], p.x[iMax]);
        else if (i > iMin + p.lowerRunSkip)
            p.y[i] -= k * trailingEdgeShare(p.x[i], p.x[iMin]);
    }
}

void mirrorVertically(Side& p)
{
    // Negating Y alone would swap the upper and lower runs within the list. Reversing the order
    // swaps them back, and the codes turn round too so that each stays with its point.
    std::reverse(p.x.begin(), p.x.end());
    std::reverse(p.y.begin(), p.y.end());
    std::reverse(p.s.begin(), p.s.end());
    for (double& v : p.y)
        v = -v;
}

// Clockwise by `degrees` about the centre of the bounding box.
void rotateClockwise(Side& p, double degrees)
{
    const auto [minX, maxX] = std::minmax_element(p.x.begin(), p.x.end());
    const auto [minY, maxY] = std::minmax_element(p.y.begin(), p.y.end());
    // Taken as plain numbers before the loop, because the iterators point into the lists being
    // rotated. The negative angle turns clockwise: at 90 degrees a point 1 to the right of the
    // centre ends 1 below it.
    const double cx = (*minX + *maxX) / 2.0;
    const double cy = (*minY + *maxY) / 2.0;
    const double a = -degrees * std::numbers::pi / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (std::size_t i = 0; i < p.x.size(); ++i) {
        const double dx = p.x[i] - cx;
        const double dy = p.y[i] - cy;
        p.x[i] = cx + dx * c - dy * s;
        p.y[i] = cy + dx * s + dy * c;
    }
}

void assign(Side& p, CodedProfile&& r)
{
    p.x = std::move(r.x);
    p.y = std::move(r.y);
    p.s = std::move(r.s);
}

} // namespace

XYProfile normaliseArrayProfil(const Coords& aX, const Coords& aY, double chord)
{
    if (aX.empty() || aX.size() != aY.size())
        throw CalcError("cannot scale an empty profile to its chord");
    const auto [minX, maxX] = std::minmax_element(aX.begin(), aX.end());
    const double ratio = chord / (*maxX - *minX);
    if (!std::isfinite(ratio))
        throw CalcError("cannot scale a profile without X extent to its chord");
    XYProfile out;
    out.x.resize(aX.size());
    out.y.resize(aY.size());
    // For X running 1, 0, 1 and a chord of 200, the new X runs 0, 200, 0, so the leading edge now
    // has the largest X. End points at Y 0.002 and 0 land at 0.2 and -0.2.
    const double x0 = aX.front() * ratio;
    const double yMid = (aY.front() * ratio + aY.back() * ratio) / 2.0;
    for (std::size_t i = 0; i < aX.size(); ++i) {
        out.x[i] = -(aX[i] * ratio - x0);
        out.y[i] = aY[i] * ratio - yMid;
    }
    return out;
}

TransformSettings readTransformSettings(const FormFields& f)
{
    TransformSettings s;
    s.root = readSide(f, kRootFields);
    s.tip = readSide(f, kTipFields);
    s.reducePoints = f.isChecked("cbReducePoints");
    s.reduceCriteria = f.value("reducePointsCriteria");
    s.covering = f.value("covering");
    s.refinePoints = f.isChecked("cbRefinePoints");
    s.refineCount = static_cast<int>(f.value("refinePointsNbr"));
    s.refineRepartition = f.value("refinePointsRepartition");
    return s;
}

void transformProfiles(WingData& d, const TransformSettings& t)
{
    // Cleared before the test, so an early return does not leave the last run's result. The counts
    // must be current by now; completeSynchroCodes sets them.
    d.tRootX.clear(), d.tRootY.clear(), d.tRootS.clear();
    d.tTipX.clear(), d.tTipY.clear(), d.tTipS.clear();
    if (d.oRootX.empty() || d.oTipX.empty() || d.oRootSynchroCount != d.oTipSynchroCount)
        return;

    d.tRootX = d.oRootX, d.tRootY = d.oRootY, d.tRootS = d.oRootS;
    d.tTipX = d.oTipX, d.tTipY = d.oTipY, d.tTipS = d.oTipS;
    Side sides[] = {{t.root, kRootFields.lowerRunSkip, d.tRootX, d.tRootY, d.tRootS},
                    {t.tip, kTipFields.lowerRunSkip, d.tTipX, d.tTipY, d.tTipS}};
    for (Side& p : sides)
        if (p.x.size() != p.y.size() || p.x.size() != p.s.size())
            throw CalcError("X, Y and codes of a loaded profile differ in length");

    for (Side& p : sides) {
        const double percent = p.shape.thickness;
        if (percent != 100.0)
            for (double& v : p.y)
                v *= percent / 100.0;
    }
    for (Side& p : sides) {
        const double added = p.shape.teThickness;
        // Half goes to each side, divided by the chord because the scaling is still to come: 1 mm
        // at a chord of 200 gives 0.0025 a side, which a unit-chord profile turns back into 0.5
        // mm.
        if (added > 0)
            addTrailingEdgeThickness(p, added / 2.0 / p.shape.chord);
    }
    for (Side& p : sides)
        if (p.shape.invert)
            mirrorVertically(p);
    for (Side& p : sides) {
        const double incidence = p.shape.incidence;
        if (incidence != 0.0)
            rotateClockwise(p, incidence);
    }
    if (t.reducePoints) {
        // In the units of the loaded profile, whatever the chord: a criterion of 0.1 becomes a
        // tolerance of 0.0005.
        const double tolerance = t.reduceCriteria / 200.0;
        for (Side& p : sides)
            assign(p, simplifyRDP_xys(p.x, p.y, p.s, tolerance));
    }
    for (Side& p : sides) {
        XYProfile scaled = normaliseArrayProfil(p.x, p.y, p.shape.chord);
        p.x = std::move(scaled.x);
        p.y = std::move(scaled.y);
    }
    const double covering = t.covering;
    if (covering != 0.0) {
        for (Side& p : sides) {
            XYProfile inner = applyOffset(p.x, p.y, covering);
            p.x = std::move(inner.x);
            p.y = std::move(inner.y);
            // The offset takes and returns no codes, so they are built anew and earlier ones are
            // not carried over. Both ends and the point findLE returns are added to the one with
            // the smallest X.
            p.s = addSynchroPoints(p.x, p.y);
            if (!p.s.empty()) {
                p.s.front() = kSyncPoint;
                p.s.back() = kSyncPoint;
                p.s[static_cast<std::size_t>(findLE(p.x))] = kSyncPoint;
            }
        }
    }
    if (t.refinePoints) {
        for (Side& p : sides)
            assign(p, changeNbrPoints(p.x, p.y, p.s, t.refineCount, t.refineRepartition));
    }
}

void applyTransform(CoreWindow& w) { transformProfiles(w.data, readTransformSettings(w.form)); }

} // namespace plumex
