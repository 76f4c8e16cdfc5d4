#include "shaping/delta_wing.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/debug_trace.hpp"
#include "shaping/numbers.hpp"
#include "shaping/resample.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace plumex {

namespace {

// Points per side of the re-sampled root; the tip gets points in proportion
// to its chord, so both have about the same spacing.
constexpr int kRootSidePoints = 1001;
// Points at each end that are marked for the wire's entry and exit.
constexpr std::size_t kEndMarks = kRootSidePoints / 20;
// The removals that equalise the counts start this far before their mark.
constexpr long kRemovalLead = 100;

// A profile in the turned frame: X' from the leading edge towards the
// trailing edge, Y as placed, Z across the block.
struct Turned {
    Coords xp, y, z;
    Codes s;
    std::size_t size() const { return xp.size(); }
};

void requirePlaced(const Coords& x, const Coords& y, const Codes& s, const char* which)
{
    if (x.empty() || x.size() != y.size() || x.size() != s.size())
        throw CalcError(std::string("the placed ") + which + " is empty or its lists differ in length");
}

// Code 4 at the first point, the last point and the leading edge (`iLE`).
Codes boundaryCodes(std::size_t n, std::size_t iLE)
{
    Codes s(n, kPlainPoint);
    s.front() = kSyncPoint;
    s.back() = kSyncPoint;
    s[iLE] = kSyncPoint;
    return s;
}

Turned turn(const CodedProfile& p, double maxX, double cosRot, double sinRot, double zShift)
{
    Turned t;
    t.y = p.y;
    t.s = p.s;
    t.xp.reserve(p.x.size());
    t.z.reserve(p.x.size());
    for (double x : p.x) {
        t.xp.push_back((maxX - x) * cosRot);
        t.z.push_back((maxX - x) * sinRot + zShift);
    }
    return t;
}

// Removes `count` points, one at a time, at `pos` of the list as it is at
// each removal; a negative position counts from the end (-1 the last point).
// So the removals take one run of consecutive points, forwards from a
// positive position and backwards from a negative one.
void removeRun(Turned& p, long pos, long count)
{
    if (count <= 0)
        return;
    const long n = static_cast<long>(p.size());
    const long first = pos >= 0 ? pos : n + pos - (count - 1);
    if (first < 0 || first + count > n)
        throw CalcError("cannot equalise the point counts of root and tip");
    auto cut = [first, count](auto& list) { list.erase(list.begin() + first, list.begin() + first + count); };
    cut(p.xp), cut(p.y), cut(p.z), cut(p.s);
}

void traceSyncPoints(const WingData& d, const Coords& x, const Codes& s)
{
    if (!d.debugZeq)
        return;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (s[i] == kSyncPoint)
            debugTrace(d, "  " + std::to_string(i) + " " + formatFixed(x[i], 1) + " " + std::to_string(s[i]));
}

void traceCounts(const WingData& d, const char* step, std::size_t root, std::size_t tip)
{
    debugTrace(d, std::string(step) + ": root " + std::to_string(root) + " points, tip " + std::to_string(tip));
}

// Step 1: extents, chords and their projections in the turned frame, and
// how many points each side gets.
struct Geometry {
    double maxXR, maxXT;    // leading-edge X of root and tip
    double chT;             // tip chord
    double chXR, chXT;      // chords along the turned X
    double chZR, chZT;      // chords across the block; the tip's behind the span
    double luYR, ldYR;      // root's first and last Y
    double luYT, ldYT;      // tip's first and last Y
    int nptsR, nptsT;       // points per side
    std::size_t iLER, iLET; // leading-edge indices
};

Geometry measure(const WingData& d)
{
    Geometry g{};
    const double sinRot = d.sinRot;
    const double cosRot = d.cosRot;
    const double span = d.span;
    const auto rootLE = std::max_element(d.pRootX.begin(), d.pRootX.end());
    const auto tipLE = std::max_element(d.pTipX.begin(), d.pTipX.end());
    g.maxXR = *rootLE;
    const double minXR = *std::min_element(d.pRootX.begin(), d.pRootX.end());
    g.maxXT = *tipLE;
    const double minXT = *std::min_element(d.pTipX.begin(), d.pTipX.end());
    const double chR = g.maxXR - minXR;
    g.chT = g.maxXT - minXT;
    g.chXR = chR * cosRot;
    g.chXT = g.chT * cosRot;
    g.chZR = chR * sinRot;
    g.chZT = g.chT * sinRot + span / cosRot;
    g.luYR = d.pRootY.front(), g.ldYR = d.pRootY.back();
    g.luYT = d.pTipY.front(), g.ldYT = d.pTipY.back();
    const double tipShare = kRootSidePoints * g.chT / chR;
    if (!(chR > 0.0) || !std::isfinite(tipShare) || !std::isfinite(g.chZT))
        throw CalcError("the delta-wing rotation needs a root with a chord");
    g.nptsR = kRootSidePoints;
    // A tip with more points a side than the root leaves root points short
    // for the pairing.
    if (tipShare >= g.nptsR + 1)
        throw CalcError("the tip chord exceeds the root chord: root and tip cannot be paired");
    g.nptsT = static_cast<int>(tipShare);
    if (g.nptsT % 2 == 0)
        ++g.nptsT;
    g.iLER = static_cast<std::size_t>(rootLE - d.pRootX.begin());
    g.iLET = static_cast<std::size_t>(tipLE - d.pTipX.begin());
    if (g.iLER == 0 || g.iLER + 1 == d.pRootX.size() || g.iLET == 0 || g.iLET + 1 == d.pTipX.size())
        throw CalcError("the delta-wing rotation needs a leading edge between the trailing-edge points");
    return g;
}

struct Resampled {
    CodedProfile root;
    CodedProfile tip;
};

// Step 2: fresh codes at both ends and the leading edge, then re-sampling.
Resampled resample(const WingData& d, const Geometry& g)
{
    Resampled out;
    out.root = changeNbrPoints(d.pRootX, d.pRootY, boundaryCodes(d.pRootX.size(), g.iLER), g.nptsR, 1.0);
    out.tip = changeNbrPoints(d.pTipX, d.pTipY, boundaryCodes(d.pTipX.size(), g.iLET), g.nptsT, 1.0);
    if (out.root.x.size() != 2 * static_cast<std::size_t>(g.nptsR) - 1
        || out.tip.x.size() != 2 * static_cast<std::size_t>(g.nptsT) - 1)
        throw CalcError("the re-sampled profiles do not have two sides");
    return out;
}

// Step 3: the root points that lie one tip chord behind the root's leading
// edge, one on each side, become synchronisation points.
void markTipChordEnd(CodedProfile& root, const Geometry& g)
{
    const double tipChordEnd = g.maxXR - g.chT;
    const std::size_t rootLast = root.x.size() - 1;
    bool upper = false;
    bool lower = false;
    for (std::size_t i = 1; i <= static_cast<std::size_t>(g.nptsR - 2) && !(upper && lower); ++i) {
        if (!upper && root.x[i] >= tipChordEnd) {
            root.s[i] = kSyncPoint;
            upper = true;
        }
        if (!lower && root.x[rootLast + 1 - i] >= tipChordEnd) {
            root.s[rootLast + 1 - i] = kSyncPoint;
            lower = true;
        }
    }
}

// Step 4: into the turned frame, the tip's face behind the root's by the
// span.
Turned turnRoot(const WingData& d, const CodedProfile& root, const Geometry& g)
{
    return turn(root, g.maxXR, d.cosRot, d.sinRot, 0.0);
}

Turned turnTip(const WingData& d, const CodedProfile& tip, const Geometry& g)
{
    return turn(tip, g.maxXT, d.cosRot, d.sinRot, d.span / d.cosRot);
}

// How many points step 5 put in front of the tip and behind it.
struct Extension {
    long indexUp;
    long indexDn;
};

// Step 5: the tip extended along the trailing-edge line as far back as the
// root.
Extension extendTip(const Turned& r, Turned& t, const Geometry& g)
{
    const double tipFirst = t.xp.front();
    const double tipLast = t.xp.back();
    auto onTrailingEdgeLine = [&g](double xp, double yTip, double yRoot, Turned& into) {
        const double run = g.chXR - g.chXT;
        if (run == 0.0)
            throw CalcError("root and tip chords are equal: no trailing-edge line to extend the tip along");
        into.xp.push_back(xp);
        into.y.push_back(yTip - (xp - g.chXT) * (yTip - yRoot) / run);
        into.z.push_back(g.chZT - (xp - g.chXT) * (g.chZT - g.chZR) / run);
        into.s.push_back(kPlainPoint);
    };
    Turned front; // found from the leading edge backwards
    Turned back;
    for (int i = 1; i <= g.nptsR - 2; ++i) {
        const auto up = static_cast<std::size_t>(g.nptsR - i);
        if (r.xp[up] > tipFirst)
            onTrailingEdgeLine(r.xp[up], g.luYT, g.luYR, front);
        const auto dn = static_cast<std::size_t>(g.nptsR - 1 + i);
        if (r.xp[dn] > tipLast)
            onTrailingEdgeLine(r.xp[dn], g.ldYT, g.ldYR, back);
    }
    const Extension added{static_cast<long>(front.size()), static_cast<long>(back.size())};
    auto extend = [](auto& list, auto& before, const auto& after) {
        list.insert(list.begin(), before.rbegin(), before.rend());
        list.insert(list.end(), after.begin(), after.end());
    };
    extend(t.xp, front.xp, back.xp), extend(t.y, front.y, back.y);
    extend(t.z, front.z, back.z), extend(t.s, front.s, back.s);
    return added;
}

// Step 6: equal counts: root points go where the tip has none to pair with.
void equaliseCounts(const WingData& d, Turned& r, const Turned& t, const Geometry& g, const Extension& e)
{
    const long removeDn = g.nptsR - g.nptsT - e.indexDn;
    const long removeUp = g.nptsR - g.nptsT - e.indexUp;
    debugTrace(d,
               "removals " + std::to_string(removeDn + 1) + " " + std::to_string(removeUp + 1) + " indexDn "
                   + std::to_string(e.indexDn) + " indexUp " + std::to_string(e.indexUp));
    if (removeDn < 0 || removeUp < 0)
        throw CalcError("the tip reaches beyond the root: root and tip cannot be paired");
    removeRun(r, 2L * g.nptsR - e.indexDn - kRemovalLead, removeDn);
    removeRun(r, e.indexUp - kRemovalLead, removeUp);
    traceCounts(d, "equalised", r.size(), t.size());
    traceSyncPoints(d, r.xp, r.s);
    if (r.size() != t.size())
        throw CalcError("root and tip cannot be paired point by point");
}

// Step 7: entry and exit marks.
void markEntryAndExit(Turned& r, Turned& t)
{
    for (Turned* p : {&r, &t}) {
        const std::size_t marks = std::min(kEndMarks, p->size());
        std::fill(p->s.begin(), p->s.begin() + static_cast<long>(marks), kSyncPoint);
        std::fill(p->s.end() - static_cast<long>(marks), p->s.end(), kSyncPoint);
    }
}

struct FaceHeights {
    Coords root;
    Coords tip;
};

// Step 8: heights where the line through each pair meets the two faces.
FaceHeights faceHeights(const Turned& r, const Turned& t, double chZT)
{
    FaceHeights h{Coords(r.size()), Coords(r.size())};
    for (std::size_t i = 0; i < r.size(); ++i) {
        const double slope = (r.y[i] - t.y[i]) / (r.z[i] - 1.001 * t.z[i]);
        if (!std::isfinite(slope))
            throw CalcError("a root and tip pair has no line across the block");
        h.root[i] = r.y[i] + (0.0 - r.z[i]) * slope;
        h.tip[i] = r.y[i] + (chZT - r.z[i]) * slope;
    }
    return h;
}

// Step 9: back to placed X, both relative to the root's leading edge, and
// the face sections stored.
void storeSections(WingData& d, Turned&& r, Turned&& t, FaceHeights&& h, const Geometry& g)
{
    const double leadingX = g.maxXR * d.cosRot;
    auto placedX = [leadingX](const Coords& xp) {
        Coords x(xp.size());
        std::transform(xp.begin(), xp.end(), x.begin(), [leadingX](double v) { return leadingX - v; });
        return x;
    };
    d.pRootX = placedX(r.xp);
    d.pTipX = placedX(t.xp);
    d.pRootS = std::move(r.s);
    d.pTipS = std::move(t.s);
    d.newChord = g.chXR;
    d.newSpan = g.chZT;
    d.pRootY = std::move(h.root);
    d.pTipY = std::move(h.tip);
}

} // namespace

void rotateDeltaWing(CoreWindow& w)
{
    WingData& d = w.data;
    requirePlaced(d.pRootX, d.pRootY, d.pRootS, "root");
    requirePlaced(d.pTipX, d.pTipY, d.pTipS, "tip");
    debugTrace(d, "---- rotateDeltaWing ----");

    const Geometry g = measure(d);
    Resampled sides = resample(d, g);
    markTipChordEnd(sides.root, g);
    traceCounts(d, "re-sampled", sides.root.x.size(), sides.tip.x.size());
    traceSyncPoints(d, sides.root.x, sides.root.s);

    Turned r = turnRoot(d, sides.root, g);
    Turned t = turnTip(d, sides.tip, g);
    const Extension added = extendTip(r, t, g);
    traceCounts(d, "tip extended", r.size(), t.size());
    equaliseCounts(d, r, t, g, added);
    markEntryAndExit(r, t);
    traceCounts(d, "marked", r.size(), t.size());
    FaceHeights heights = faceHeights(r, t, g.chZT);
    storeSections(d, std::move(r), std::move(t), std::move(heights), g);
}

} // namespace plumex
