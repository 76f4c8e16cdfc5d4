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

} // namespace

ProjectionResult projectionAll(const CoreWindow& w, const Coords& x1, const Coords& x2,
                               const Coords& y1, const Coords& y2, double lg, double l, double ld)
{
    const std::size_t n = x1.size();
    if (x2.size() != n || y1.size() != n || y2.size() != n)
        throw CalcError("projection: wire ends of different lengths");

    ProjectionResult r;
    if (n == 0) {
        r.warning = "Unable to generate toolpath !\n";
        return r;
    }
    if (!(l > 0) || !std::isfinite(l))
        throw CalcError("projection: the profile planes are not apart");

    const Limits lim(w.form);

    r.GX.resize(n);
    r.DX.resize(n);
    r.GY.resize(n);
    r.DY.resize(n);
    r.feed.assign(n, 0.0);

    Extent gx(x1[0]), dx(x2[0]), gy(y1[0]), dy(y2[0]);
    for (std::size_t i = 0; i < n; ++i) {
        r.GX[i] = (x1[i] - x2[i]) / l * lg + x1[i];
        r.DX[i] = (x2[i] - x1[i]) / l * (l + ld) + x1[i];
        r.GY[i] = (y1[i] - y2[i]) / l * lg + y1[i];
        r.DY[i] = (y2[i] - y1[i]) / l * (l + ld) + y1[i];
        gx.take(r.GX[i]);
        dx.take(r.DX[i]);
        gy.take(r.GY[i]);
        dy.take(r.DY[i]);
    }

    double diagonal = 0.0;
    double speedGX = 0.0, speedGY = 0.0, speedDX = 0.0, speedDY = 0.0;
    SlowRun slowLeft, slowRight;
    for (std::size_t i = 1; i < n; ++i) {
        const double ex = x2[i] - x1[i];
        const double ey = y2[i] - y1[i];
        raise(diagonal, std::sqrt(ex * ex + ey * ey + lim.tableYY * lim.tableYY));

        const double d1 = planeLength(x1[i - 1], y1[i - 1], x1[i], y1[i]);
        const double d2 = planeLength(x2[i - 1], y2[i - 1], x2[i], y2[i]);
        if (d1 == 0.0 && d2 == 0.0)
            throw CalcError("projection: a move of zero length on both sides");

        // The longer side runs at the cutting speed; a tie goes to the left.
        const bool leftLong = d1 >= d2;
        const double longest = leftLong ? d1 : d2;
        const double speedLeft = leftLong ? lim.vCut : lim.vCut * d1 / d2;
        const double speedRight = leftLong ? lim.vCut * d2 / d1 : lim.vCut;

        raise(speedGX, lim.vCut * std::fabs(r.GX[i] - r.GX[i - 1]) / longest);
        raise(speedGY, lim.vCut * std::fabs(r.GY[i] - r.GY[i - 1]) / longest);
        raise(speedDX, lim.vCut * std::fabs(r.DX[i] - r.DX[i - 1]) / longest);
        raise(speedDY, lim.vCut * std::fabs(r.DY[i] - r.DY[i - 1]) / longest);

        double f = lim.vCut / longest * 60.0;
        if (std::isnan(f) || f == 0.0)
            f = 0.05;
        r.feed[i] = f;

        slowLeft.add(speedLeft, lim.speedMin);
        slowRight.add(speedRight, lim.speedMin);
    }

    std::string& t = r.warning;
    warnIf(t, lim.toTableLeft < 0, "Wing exceeds left table side", lim.toTableLeft, 1);
    warnIf(t, lim.toTableRight < 0, "Wing exceeds right table side", lim.toTableRight, 1);
    warnIf(t, gx.min < 0, "Left X axis precedes origin", gx.min, 1);
    warnIf(t, gy.min < 0, "Left Y axis precedes origin", gy.min, 1);
    warnIf(t, dx.min < 0, "Right X axis precedes origin", dx.min, 1);
    warnIf(t, dy.min < 0, "Right Y axis precedes origin", dy.min, 1);
    warnIf(t, gx.max > lim.travelX, "Left X axis exceeds max travel", gx.max, 1);
    warnIf(t, gy.max > lim.travelY, "Left Y axis exceeds max travel", gy.max, 1);
    warnIf(t, dx.max > lim.travelX, "Right X axis exceeds max travel", dx.max, 1);
    warnIf(t, dy.max > lim.travelY, "Right Y axis exceeds max travel", dy.max, 1);
    warnIf(t, diagonal > lim.maxDiag, "Max wire diagonal exceeded", diagonal, 1);
    warnIf(t, speedGX > lim.speedX, "Left X axis speed too high", speedGX, 3);
    warnIf(t, speedGY > lim.speedY, "Left Y axis speed too high", speedGY, 3);
    warnIf(t, speedDX > lim.speedX, "Right X axis speed too high", speedDX, 3);
    warnIf(t, speedDY > lim.speedY, "Right Y axis speed too high", speedDY, 3);
    if (lim.vCut > lim.speedMax)
        t += "Cutting speed exceeds max speed\n";
    if (slowLeft.reached() && !lim.rotDelta)
        t += "Left side cutting speed localy too low\n";
    if (slowRight.reached() && !lim.rotDelta)
        t += "Right side cutting speed localy too low\n";
    return r;
}

std::pair<double, double> projection(double x1, double x2, double y1, double y2,
                                     double x3, double y3)
{
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    const double squared = ux * ux + uy * uy;
    if (squared == 0.0)
        return {x3, y3};
    const double t = (ux * (x3 - x2) + uy * (y3 - y2)) / squared;
    return {x2 + ux * t, y2 + uy * t};
}

std::pair<double, double> extension(double pX, double pY, double x1, double x2,
                                    double y1, double y2, double o)
{
    const double ux = x2 - x1;
    const double uy = y2 - y1;
    const double length = std::sqrt(ux * ux + uy * uy);
    if (length == 0.0)
        return {pX, pY};
    return {x2 + o * ux / length, y2 + o * uy / length};
}

} // namespace plumex
