/*
 * Turns a start index on each side and a set of measures into points spliced into the placed root
 * and tip lists. Each form function hands a builder to addForm, which calls it once with true for
 * the root and once with false for the tip, turns both outlines and passes them to insertAfter.
 * Reading, building and checking both sides come before the first write, so a CalcError on one
 * side leaves the other unchanged. A builder gives both sides the same number of points and the
 * same codes. addSync and rotatePts bypass addForm: the first changes codes only, the second
 * coordinates only.
 */
#include "shaping/extra_cut_shapes.hpp"

#include "shaping/calc_error.hpp"

#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace plumex {

namespace {

constexpr double kHalfDiagonal = std::numbers::sqrt2 / 2; // cos 45 degrees

struct FormPoint {
    double x;
    double y;
    int code;
};
using Outline = std::vector<FormPoint>;

// The start point of one side, read before anything changes.
struct Start {
    std::size_t index;
    double x0;
    double y0;
};

// References to the wing's own lists, so writing through a const SideLists still changes them.
// They are bound to the vectors, not to elements, and so survive an insert that reallocates.
struct SideLists {
    Coords& x;
    Coords& y;
    Codes& s;
};

SideLists rootLists(WingData& d) { return {d.pRootX, d.pRootY, d.pRootS}; }
SideLists tipLists(WingData& d) { return {d.pTipX, d.pTipY, d.pTipS}; }

std::size_t checkedIndex(int index, const SideLists& p, const char* side)
{
    // The index is checked against x alone, so y and s must have the same length before it may be
    // used on them.
    if (p.y.size() != p.x.size() || p.s.size() != p.x.size())
        throw CalcError(std::string("the placed ") + side + " lists differ in length");
    if (index < 0 || static_cast<std::size_t>(index) >= p.x.size())
        throw CalcError(std::string("no point ") + std::to_string(index) + " on the " + side);
    return static_cast<std::size_t>(index);
}

Start startOf(WingData& d, int index, bool root)
{
    const SideLists p = root ? rootLists(d) : tipLists(d);
    const std::size_t i = checkedIndex(index, p, root ? "root" : "tip");
    return {i, p.x[i], p.y[i]};
}

// Counter-clockwise by `degrees` about (x0, y0).
void turnAbout(double x0, double y0, double degrees, double& x, double& y)
{
    const double theta = -degrees * std::numbers::pi / 180.0;
    const double dx = x - x0;
    const double dy = y - y0;
    x = x0 + dx * std::cos(theta) + dy * std::sin(theta);
    y = y0 - dx * std::sin(theta) + dy * std::cos(theta);
}

void requireFinite(const Outline& o)
{
    for (const FormPoint& p : o)
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            throw CalcError("an extra-cut form reaches beyond any number");
}

// The `count` points after the start point, turned about it.
Outline turnedRun(const SideLists& p, const Start& at, double degrees, int count)
{
    // Testing for a negative count first keeps the cast from wrapping. With 10 points and the
    // start at 7, a count of 2 reaches index 9 and passes, while 3 throws; 0 gives an empty run.
    if (count < 0 || at.index + static_cast<std::size_t>(count) >= p.x.size())
        throw CalcError("fewer points to turn than asked for");
    Outline o;
    for (std::size_t i = at.index + 1; i <= at.index + static_cast<std::size_t>(count); ++i) {
        FormPoint f{p.x[i], p.y[i], p.s[i]};
        turnAbout(at.x0, at.y0, degrees, f.x, f.y);
        o.push_back(f);
    }
    requireFinite(o);
    return o;
}

// Start-point codes, then the outline right after the start point: a start
// point that bounded a section hands that boundary to the point before it.
void insertAfter(const SideLists& p, const Start& at, const Outline& o)
{
    // With the start at index 2 holding kSyncPoint, point 1 becomes kSyncPoint and point 2
    // kSyncNoKerf. The old code has to be read before the next assignment overwrites it. A start
    // at index 0 has no point before it, so nothing is handed on.
    if (p.s[at.index] == kSyncPoint && at.index > 0)
        p.s[at.index - 1] = kSyncPoint;
    p.s[at.index] = kSyncNoKerf;
    const auto pos = static_cast<std::ptrdiff_t>(at.index) + 1;
    Coords xs, ys;
    Codes ss;
    for (const FormPoint& f : o) {
        xs.push_back(f.x);
        ys.push_back(f.y);
        ss.push_back(f.code);
    }
    // All three lists grow by the same count at the same place, which keeps them parallel. Points
    // behind the start move up by that count, so indexes taken earlier for them no longer fit; a
    // start at the last point appends.
    p.x.insert(p.x.begin() + pos, xs.begin(), xs.end());
    p.y.insert(p.y.begin() + pos, ys.begin(), ys.end());
    p.s.insert(p.s.begin() + pos, ss.begin(), ss.end());
}

// Builds one side's outline pointing down from its start point; `turn`
// (the form's angle + 90) points it in its direction.
template <typename Build>
void addForm(CoreWindow& w, int ptposStartR, int ptposStartT, std::optional<std::pair<double, double>> angles,
             Build build)
{
    WingData& d = w.data;
    const Start r = startOf(d, ptposStartR, true);
    const Start t = startOf(d, ptposStartT, false);
    Outline root = build(r, true);
    Outline tip = build(t, false);
    if (angles) {
        // At an angle of 0 the turn is 90 degrees: a point 5 below the start point lands 5 to its
        // right, along +X. Each side turns about its own start point.
        for (FormPoint& p : root)
            turnAbout(r.x0, r.y0, angles->first + 90.0, p.x, p.y);
        for (FormPoint& p : tip)
            turnAbout(t.x0, t.y0, angles->second + 90.0, p.x, p.y);
    }
    // Checked after the turn, since that can overflow too, and for both sides before the first
    // insert; otherwise a bad tip would leave the root with extra points.
    requireFinite(root);
    requireFinite(tip);
    insertAfter(rootLists(d), r, root);
    insertAfter(tipLists(d), t, tip);
}

} // namespace

void addSync(CoreWindow& w, int ptposStartR, int ptposStartT)
{
    WingData& d = w.data;
    // Both indexes are checked before either code is written, so a bad tip index leaves the root
    // as it was.
    const std::size_t r = checkedIndex(ptposStartR, rootLists(d), "root");
    const std::size_t t = checkedIndex(ptposStartT, tipLists(d), "tip");
    d.pRootS[r] = kSyncPoint;
    d.pTipS[t] = kSyncPoint;
}

void addLine(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT)
{
    // Out and back along one path. The start point and the far end both carry kSyncNoKerf; the
    // return point carries kSyncPoint, which closes the form.
    addForm(w, ptposStartR, ptposStartT, std::pair{rotR, rotT}, [&](const Start& p, bool root) {
        const double dd = root ? dR : dT;
        return Outline{{p.x0, p.y0 - dd, kSyncNoKerf}, {p.x0, p.y0, kSyncPoint}};
    });
}

void addRectangle(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
                  double wR, double wT, double hR, double hT)
{
    // The junction meets the near side in its middle. With d 5, w 10 and h 4, that side lies 5
    // below the start point, from 5 left to 5 right, and the far side lies 9 below. The junction's
    // end appears twice: first as kSyncPoint, where the outline begins, then as kSyncNoKerf, where
    // the way back begins.
    addForm(w, ptposStartR, ptposStartT, std::pair{rotR, rotT}, [&](const Start& p, bool root) {
        const double dd = root ? dR : dT, ww = root ? wR : wT, hh = root ? hR : hT;
        const double jy = p.y0 - dd;
        return Outline{{p.x0, jy, kSyncPoint},
                       {p.x0 - ww / 2, jy, kSyncPoint},
                       {p.x0 - ww / 2, jy - hh, kSyncPoint},
                       {p.x0 + ww / 2, jy - hh, kSyncPoint},
                       {p.x0 + ww / 2, jy, kSyncPoint},
                       {p.x0, jy, kSyncNoKerf},
                       {p.x0, p.y0, kSyncPoint}};
    });
}

void addDiamond(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
                double wR, double wT)
{
    addForm(w, ptposStartR, ptposStartT, std::pair{rotR, rotT}, [&](const Start& p, bool root) {
        const double jy = p.y0 - (root ? dR : dT);
        // The width is the side of a square standing on its corner, not its diagonal. A width of
        // 10 gives 7.07, so the far corner lies 14.14 below the junction's end.
        const double half = (root ? wR : wT) * kHalfDiagonal;
        return Outline{{p.x0, jy, kSyncPoint},
                       {p.x0 - half, jy - half, kSyncPoint},
                       {p.x0, jy - 2 * half, kSyncPoint},
                       {p.x0 + half, jy - half, kSyncPoint},
                       {p.x0, jy, kSyncNoKerf},
                       {p.x0, p.y0, kSyncPoint}};
    });
}

void addTriangle(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
                 double w1R, double w1T, double w2R, double w2T)
{
    addForm(w, ptposStartR, ptposStartT, std::pair{rotR, rotT}, [&](const Start& p, bool root) {
        const double jy = p.y0 - (root ? dR : dT);
        // w1 and w2 are the lengths of the two sides that leave the junction's end at 45 degrees
        // left and right, with a right angle between them. A w1 of 10 ends 7.07 left and 7.07
        // down.
        const double a = (root ? w1R : w1T) * kHalfDiagonal;
        const double b = (root ? w2R : w2T) * kHalfDiagonal;
        return Outline{{p.x0, jy, kSyncPoint},
                       {p.x0 - a, jy - a, kSyncPoint},
                       {p.x0 + b, jy - b, kSyncPoint},
                       {p.x0, jy, kSyncNoKerf},
                       {p.x0, p.y0, kSyncPoint}};
    });
}

void addCircle(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
               double wR, double wT)
{
    addForm(w, ptposStartR, ptposStartT, std::pair{rotR, rotT}, [&](const Start& p, bool root) {
        const double radius = (root ? wR : wT) / 2;
        const double cy = p.y0 - (root ? dR : dT) - radius;
        Outline o;
        // 24 steps of 15 degrees from the junction's end all the way round.
        for (int n = 0; n <= 24; ++n) {
            // Step 0 stands at 90 degrees, the top of the circle, where the junction ends. Step 24
            // stands at 450, the same spot but for rounding, and takes kSyncNoKerf because the way
            // back starts there.
            const double a = (90 + 15 * n) * std::numbers::pi / 180.0;
            o.push_back({p.x0 + radius * std::cos(a), cy + radius * std::sin(a), n < 24 ? kSyncPoint : kSyncNoKerf});
        }
        o.push_back({p.x0, p.y0, kSyncPoint});
        return o;
    });
}

void addXcut(CoreWindow& w, int ptposStartR, int ptposStartT, double rotR, double rotT, double dR, double dT,
             double w1R, double w1T, double h1R, double h1T, double w2R, double w2T, double h2R, double h2T, double h3R,
             double h3T)
{
    addForm(w, ptposStartR, ptposStartT, std::pair{rotR, rotT}, [&](const Start& p, bool root) {
        const double jy = p.y0 - (root ? dR : dT);
        // The three heights are all measured from the junction's end, not from each other: with h1
        // 3 and h3 8 the left edge is 5 long. The widths go to either side, so the far edge is w1
        // + w2 long.
        const double w1 = root ? w1R : w1T, h1 = root ? h1R : h1T;
        const double w2 = root ? w2R : w2T, h2 = root ? h2R : h2T;
        const double h3 = root ? h3R : h3T;
        return Outline{{p.x0, jy, kSyncPoint},           {p.x0 - w1, jy - h1, kSyncPoint},
                       {p.x0 - w1, jy - h3, kSyncPoint}, {p.x0 + w2, jy - h3, kSyncPoint},
                       {p.x0 + w2, jy - h2, kSyncPoint}, {p.x0, jy, kSyncNoKerf},
                       {p.x0, p.y0, kSyncPoint}};
    });
}

void addExit(CoreWindow& w, int ptposStartR, int ptposStartT, double dR, double dT, double hR, double hT, double lR,
             double lT)
{
    // Without angles addForm skips the turn, so the offsets apply as written, with positive
    // heights going up. Both dd and ll count from the start point's X, whereas the last point's X
    // is absolute.
    addForm(w, ptposStartR, ptposStartT, std::nullopt, [&](const Start& p, bool root) {
        const double dd = root ? dR : dT, hh = root ? hR : hT, ll = root ? lR : lT;
        // 5 mm above the start point, then straight to the block's trailing face.
        return Outline{{p.x0 + dd, p.y0, kSyncNoKerf},
                       {p.x0 + dd, p.y0 + hh, kSyncNoKerf},
                       {p.x0 + ll, p.y0 + hh, kSyncNoKerf},
                       {p.x0 + ll, p.y0 + 5, kSyncNoKerf},
                       {0.0, p.y0, kSyncNoKerf}};
    });
}

void rotatePts(CoreWindow& w, int ptposR, int ptposT, double rotR, double rotT, int iEnd)
{
    WingData& d = w.data;
    const Start r = startOf(d, ptposR, true);
    const Start t = startOf(d, ptposT, false);
    // Both runs are computed into copies before anything is written back, so a count too large for
    // the tip also leaves the root unturned. The codes in the copies are not used.
    const Outline root = turnedRun(rootLists(d), r, rotR, iEnd);
    const Outline tip = turnedRun(tipLists(d), t, rotT, iEnd);
    for (auto [lists, start, run] : {std::tuple{rootLists(d), r, &root}, std::tuple{tipLists(d), t, &tip}})
        for (std::size_t i = 0; i < run->size(); ++i) {
            lists.x[start.index + 1 + i] = (*run)[i].x;
            lists.y[start.index + 1 + i] = (*run)[i].y;
        }
}

} // namespace plumex
