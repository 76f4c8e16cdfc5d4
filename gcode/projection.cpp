/*
 * Carries two paired wire paths from the profile planes out to the machine's columns and times
 * every move. projectionAll checks its input, reads the limits once and runs three steps in order:
 * projectToColumns fills the axis positions, feedsAndSpeeds reads them back to get axis speeds,
 * and limitWarnings turns the collected extremes into text. A passed limit only adds a warning
 * line; positions and feeds are returned all the same. The functions projection and extension are
 * plane geometry helpers that share no state with that chain.
 */
#include "gcode/projection.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/numbers.hpp"

#include <cmath>

namespace plumex {

namespace {

// The machine's and the foam's limits, read once per projection.
struct Limits {
    double vCut;
    double speedMin;
    double speedMax;
    double tableYY;
    double maxDiag;
    // The horizontal limits come from the form fields ending in Y and the vertical ones from those
    // ending in Z, while the rest of this code calls these axes X and Y.
    double travelX;
    double travelY;
    double speedX;
    double speedY;
    double toTableLeft;
    double toTableRight;
    bool rotDelta;

    explicit Limits(const FormFields& f)
        : vCut(f.value("vCut")), speedMin(f.value("mSpeedMin")), speedMax(f.value("mSpeedMax")),
          tableYY(f.value("tableYY")), maxDiag(f.value("MaxDiag")), travelX(f.value("cMaxY")),
          travelY(f.value("cMaxZ")), speedX(f.value("vMaxY")), speedY(f.value("vMaxZ")),
          toTableLeft(f.value("blocToTableLeft")), toTableRight(f.value("blocToTableRight")),
          rotDelta(f.isChecked("cbRotDelta"))
    {
    }
};

// Smallest and largest position of one axis.
struct Extent {
    double min;
    double max;

    explicit Extent(double start) : min(start), max(start) {}
    void take(double v)
    {
        if (v < min)
            min = v;
        if (v > max)
            max = v;
    }
};

// A NaN compares false and so leaves the maximum as it was.
void raise(double& top, double v)
{
    if (v > top)
        top = v;
}

// Counts consecutive moves of one side below the foam's lowest good speed;
// once it has reached kSlowRun it keeps its count.
class SlowRun {
public:
    static constexpr int kSlowRun = 5;

    // Four slow moves followed by a good one start again from 0; a fifth slow move in a row makes
    // the result stick, so one bad stretch anywhere in the path is still known at the end.
    void add(double speed, double minimum)
    {
        if (speed < minimum)
            ++count_;
        else if (count_ < kSlowRun)
            count_ = 0;
    }
    bool reached() const { return count_ >= kSlowRun; }

private:
    int count_ = 0;
};

void warnIf(std::string& text, bool condition, const char* head, double value, int decimals)
{
    if (!condition)
        return;
    text += head;
    text += " (";
    text += formatFixed(value, decimals);
    text += ")\n";
}

double planeLength(double xa, double ya, double xb, double yb)
{
    const double dx = xa - xb;
    const double dy = ya - yb;
    return std::sqrt(dx * dx + dy * dy);
}

// Step 1: the wire through each pair of points extended to the two column
// planes.
struct ColumnExtents {
    Extent gx, dx, gy, dy;
};

// Needs at least one point, because the extents start from element 0; projectionAll returns early
// on empty input.
ColumnExtents projectToColumns(ProjectionResult& r, const Coords& x1, const Coords& x2, const Coords& y1,
                               const Coords& y2, double lg, double l, double ld)
{
    const std::size_t n = x1.size();
    r.GX.resize(n);
    r.DX.resize(n);
    r.GY.resize(n);
    r.DY.resize(n);
    ColumnExtents e{Extent(x1[0]), Extent(x2[0]), Extent(y1[0]), Extent(y2[0])};
    for (std::size_t i = 0; i < n; ++i) {
        // Both columns lie on the straight line through the two profile points. With x1 = 10, x2 =
        // 20, l = 100 and lg = ld = 50, the left column gets -10 / 100 * 50 + 10 = 5 and the right
        // one 10 / 100 * 150 + 10 = 25.
        r.GX[i] = (x1[i] - x2[i]) / l * lg + x1[i];
        r.DX[i] = (x2[i] - x1[i]) / l * (l + ld) + x1[i];
        r.GY[i] = (y1[i] - y2[i]) / l * lg + y1[i];
        r.DY[i] = (y2[i] - y1[i]) / l * (l + ld) + y1[i];
        e.gx.take(r.GX[i]);
        e.dx.take(r.DX[i]);
        e.gy.take(r.GY[i]);
        e.dy.take(r.DY[i]);
    }
    return e;
}

// What the moves ask of the machine and the foam.
struct MoveDemands {
    double diagonal = 0.0;
    double speedGX = 0.0, speedGY = 0.0, speedDX = 0.0, speedDY = 0.0;
    SlowRun slowLeft, slowRight;
};

// Step 2: the feed of every move (the longer side at the cutting speed), the
// longest wire, the fastest axis speeds and the slow runs of each side.
MoveDemands feedsAndSpeeds(ProjectionResult& r, const Coords& x1, const Coords& x2, const Coords& y1, const Coords& y2,
                           const Limits& lim)
{
    const std::size_t n = x1.size();
    // Element 0 keeps its 0, since no move ends at the first point; a path of one point has no
    // moves at all.
    r.feed.assign(n, 0.0);
    MoveDemands m;
    for (std::size_t i = 1; i < n; ++i) {
        const double ex = x2[i] - x1[i];
        const double ey = y2[i] - y1[i];
        // The wire's length is the space diagonal over the full table width tableYY, not over the
        // distance between the profile planes.
        raise(m.diagonal, std::sqrt(ex * ex + ey * ey + lim.tableYY * lim.tableYY));

        const double d1 = planeLength(x1[i - 1], y1[i - 1], x1[i], y1[i]);
        const double d2 = planeLength(x2[i - 1], y2[i - 1], x2[i], y2[i]);
        // This check keeps the divisions below sound: past it the longer side is not 0, and only
        // the longer side is ever a divisor. One side standing still is allowed and gets speed 0.
        if (d1 == 0.0 && d2 == 0.0)
            throw CalcError("projection: a move of zero length on both sides");

        // The longer side runs at the cutting speed; a tie goes to the left.
        const bool leftLong = d1 >= d2;
        const double longest = leftLong ? d1 : d2;
        // Both sides must finish a move together, so the shorter one slows in proportion: with
        // vCut = 2, d1 = 10 and d2 = 5 the left side runs at 2 and the right side at 1.
        const double speedLeft = leftLong ? lim.vCut : lim.vCut * d1 / d2;
        const double speedRight = leftLong ? lim.vCut * d2 / d1 : lim.vCut;

        // A move lasts longest / vCut, so an axis speed is its own travel divided by that time. A
        // column may travel farther than either profile and so run faster than vCut.
        raise(m.speedGX, lim.vCut * std::fabs(r.GX[i] - r.GX[i - 1]) / longest);
        raise(m.speedGY, lim.vCut * std::fabs(r.GY[i] - r.GY[i - 1]) / longest);
        raise(m.speedDX, lim.vCut * std::fabs(r.DX[i] - r.DX[i - 1]) / longest);
        raise(m.speedDY, lim.vCut * std::fabs(r.DY[i] - r.DY[i - 1]) / longest);

        // The feed is the inverse of the move's duration in minutes: 10 mm at 2 mm/s takes 5 s,
        // which gives 2 / 10 * 60 = 12. A cutting speed of 0 would give feed 0, a move that never
        // ends, so 0.05 (twenty minutes) takes its place.
        double f = lim.vCut / longest * 60.0;
        if (std::isnan(f) || f == 0.0)
            f = 0.05;
        r.feed[i] = f;

        m.slowLeft.add(speedLeft, lim.speedMin);
        m.slowRight.add(speedRight, lim.speedMin);
    }
    return m;
}

// Step 3: one line for every limit the cut goes beyond.
std::string limitWarnings(const Limits& lim, const ColumnExtents& e, const MoveDemands& m)
{
    // The comparisons are strict, so a value exactly on its limit gives no line.
    std::string t;
    warnIf(t, lim.toTableLeft < 0, "Wing exceeds left table side", lim.toTableLeft, 1);
    warnIf(t, lim.toTableRight < 0, "Wing exceeds right table side", lim.toTableRight, 1);
    warnIf(t, e.gx.min < 0, "Left X axis precedes origin", e.gx.min, 1);
    warnIf(t, e.gy.min < 0, "Left Y axis precedes origin", e.gy.min, 1);
    warnIf(t, e.dx.min < 0, "Right X axis precedes origin", e.dx.min, 1);
    warnIf(t, e.dy.min < 0, "Right Y axis precedes origin", e.dy.min, 1);
    warnIf(t, e.gx.max > lim.travelX, "Left X axis exceeds max travel", e.gx.max, 1);
    warnIf(t, e.gy.max > lim.travelY, "Left Y axis exceeds max travel", e.gy.max, 1);
    warnIf(t, e.dx.max > lim.travelX, "Right X axis exceeds max travel", e.dx.max, 1);
    warnIf(t, e.dy.max > lim.travelY, "Right Y axis exceeds max travel", e.dy.max, 1);
    warnIf(t, m.diagonal > lim.maxDiag, "Max wire diagonal exceeded", m.diagonal, 1);
    warnIf(t, m.speedGX > lim.speedX, "Left X axis speed too high", m.speedGX, 3);
    warnIf(t, m.speedGY > lim.speedY, "Left Y axis speed too high", m.speedGY, 3);
    warnIf(t, m.speedDX > lim.speedX, "Right X axis speed too high", m.speedDX, 3);
    warnIf(t, m.speedDY > lim.speedY, "Right Y axis speed too high", m.speedDY, 3);
    if (lim.vCut > lim.speedMax)
        t += "Cutting speed exceeds max speed\n";
    // With cbRotDelta checked, slow runs are still counted but not reported.
    if (m.slowLeft.reached() && !lim.rotDelta)
        t += "Left side cutting speed localy too low\n";
    if (m.slowRight.reached() && !lim.rotDelta)
        t += "Right side cutting speed localy too low\n";
    return t;
}

} // namespace

ProjectionResult projectionAll(const CoreWindow& w, const Coords& x1, const Coords& x2, const Coords& y1,
                               const Coords& y2, double lg, double l, double ld)
{
    const std::size_t n = x1.size();
    if (x2.size() != n || y1.size() != n || y2.size() != n)
        throw CalcError("projection: wire ends of different lengths");

    ProjectionResult r;
    if (n == 0) {
        r.warning = "Unable to generate toolpath !\n";
        return r;
    }
    // Written as a negation so that NaN is refused too. It comes after the empty check, so empty
    // input gets its warning whatever `l` is.
    if (!(l > 0) || !std::isfinite(l))
        throw CalcError("projection: the profile planes are not apart");

    const Limits lim(w.form);
    const ColumnExtents extents = projectToColumns(r, x1, x2, y1, y2, lg, l, ld);
    const MoveDemands demands = feedsAndSpeeds(r, x1, x2, y1, y2, lim);
    r.warning = limitWarnings(lim, extents, demands);
    return r;
}

std::pair<double, double> projection(double x1, double x2, double y1, double y2, double x3, double y3)
{
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    const double squared = ux * ux + uy * uy;
    if (squared == 0.0)
        return {x3, y3};
    // The parameter t counts from the second point in units of the segment. For the line (0,
    // 0)-(10, 0) and the point (4, 3), t = 10 * (4 - 10) / 100 = -0.6, which gives (4, 0). It is
    // not clamped, so the foot may lie outside the segment.
    const double t = (ux * (x3 - x2) + uy * (y3 - y2)) / squared;
    return {x2 + ux * t, y2 + uy * t};
}

std::pair<double, double> extension(double pX, double pY, double x1, double x2, double y1, double y2, double o)
{
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    const double length = std::sqrt(ux * ux + uy * uy);
    if (length == 0.0)
        return {pX, pY};
    // A negative `o` goes back towards the first point. From (0, 0) to (3, 4) with o = 5 the
    // result is (6, 8).
    return {x2 + o * ux / length, y2 + o * uy / length};
}

} // namespace plumex
