/*
 * Turns the root and tip paths of a cut into kerf offsets in stages: segment lengths are summed
 * into sections, matching sections are compared as signed ratios, each ratio picks two offsets
 * from the calibration line, and these are spread back over the segments. The sign bit of a ratio
 * carries which side is longer from compareLength to calculateRadiance, so it must survive even at
 * zero. The heating law stands apart and shares only the form's fields.
 */
#include "gcode/kerf_law.hpp"

#include "shaping/calc_error.hpp"

#include <algorithm>
#include <cstdio>
#include <string>

namespace plumex {

namespace {

// The line of the kerf calibration through (mSpeedHalf, mRadSpHalf) and
// (mSpeedNorm, mRadSpNorm), read once for every speed asked of it.
class KerfLine {
public:
    explicit KerfLine(const FormFields& f)
    {
        const double speedNorm = f.value("mSpeedNorm");
        speedHalf_ = f.value("mSpeedHalf");
        const double kerfNorm = f.value("mRadSpNorm");
        kerfHalf_ = f.value("mRadSpHalf");
        if (speedHalf_ == speedNorm)
            throw CalcError("the kerf calibration needs two different speeds");
        // With 1.6 mm at speed 2 and 1.2 mm at speed 4 the slope is -0.2, so offsetAt(3) gives 0.5
        // * (1.6 - 0.2) = 0.7 mm.
        slope_ = (kerfHalf_ - kerfNorm) / (speedHalf_ - speedNorm);
    }

    // Half the kerf width at `speed`.
    double offsetAt(double speed) const { return 0.5 * (slope_ * (speed - speedHalf_) + kerfHalf_); }

private:
    double speedHalf_ = 0.0;
    double kerfHalf_ = 0.0;
    double slope_ = 0.0;
};

} // namespace

Coords lengthSegment(const Coords& x, const Coords& y)
{
    if (x.size() != y.size())
        throw CalcError("X and Y of a path differ in length");
    Coords lengths;
    if (x.size() < 2)
        return lengths;
    lengths.reserve(x.size() - 1);
    for (std::size_t i = 1; i < x.size(); ++i)
        lengths.push_back(std::hypot(x[i] - x[i - 1], y[i] - y[i - 1]));
    return lengths;
}

Coords printDistance(const Coords& x, const Coords& y) { return lengthSegment(x, y); }

Coords lengthSection(const Codes& s, const Coords& lengths)
{
    Coords sections;
    const std::size_t n = s.size();
    if (n < 2)
        return sections;
    if (lengths.size() < n - 1)
        throw CalcError("fewer segment lengths than segments");
    std::size_t i = 0;
    while (i < n - 1) {
        double length = lengths[i];
        ++i;
        // Adds segments until a coded point closes the section: codes 1 0 1 1 with lengths 2 3 4
        // give 5 and 4. The check inside comes before lengths[i] is read, so a plain last point
        // throws instead of running past the end.
        while (s[i] == kPlainPoint) {
            if (i >= n - 1)
                throw CalcError("the last section of the path has no end");
            length += lengths[i];
            ++i;
        }
        sections.push_back(length);
    }
    return sections;
}

Coords compareLength(const Coords& root, const Coords& tip)
{
    Coords ratios;
    if (root.empty() || root.size() != tip.size())
        return ratios;
    ratios.reserve(root.size());
    for (std::size_t k = 0; k < root.size(); ++k) {
        const double r = root[k];
        const double t = tip[k];
        // Two empty sections would divide 0 by 0; the ratio 1 lets both sides run at full speed.
        if (r + t == 0.0)
            ratios.push_back(1.0);
        else if (r >= t)
            ratios.push_back(t / r);
        else
            ratios.push_back(-r / t); // -0 for an empty root section
    }
    return ratios;
}

SectionOffsets calculateRadiance(CoreWindow& w, const Coords& compLength, double speedMax)
{
    SectionOffsets offsets;
    if (compLength.empty())
        return offsets;
    const KerfLine kerf(w.form);
    const double atFullSpeed = kerf.offsetAt(speedMax);
    offsets.root.reserve(compLength.size());
    offsets.tip.reserve(compLength.size());
    for (const double c : compLength) {
        // The sign only names the side, so it is dropped here: a root of 40 against a tip of 50
        // gives -0.8, and at speedMax 5 the root's offset is taken at 4, the tip's at 5.
        const double slower = kerf.offsetAt(speedMax * std::fabs(c));
        if (tipSideRatio(c)) {
            offsets.root.push_back(slower);
            offsets.tip.push_back(atFullSpeed);
        } else {
            offsets.root.push_back(atFullSpeed);
            offsets.tip.push_back(slower);
        }
    }
    return offsets;
}

double radiance(CoreWindow& w, double speed) { return KerfLine(w.form).offsetAt(speed); }

Coords createRadiance(const Codes& s, const Coords& r, bool trace)
{
    Coords perSegment;
    if (s.size() < 2)
        return perSegment;
    perSegment.reserve(s.size() - 1);
    double current = 0.0;
    std::size_t k = 0;
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        // The code of a segment's start point decides whether a new section begins; a plain point
        // keeps the current offset.
        if (s[i] > kPlainPoint) {
            const bool noKerf = s[i] > kSyncPoint;
            if (!noKerf && k >= r.size()) {
                if (trace) {
                    const std::string line =
                        "Unable to create radiance : no kerf offset for section " + std::to_string(k + 1) + "\n";
                    std::fputs(line.c_str(), stdout);
                }
                return perSegment;
            }
            current = noKerf ? 0.0 : r[k];
            // Sections without kerf use up an entry of r too, which keeps k in step with the
            // section numbers: codes 1 0 5 4 1 with r = 0.7 0.6 0.5 give 0.7 0.7 0 0.5.
            ++k;
        }
        perSegment.push_back(current);
    }
    return perSegment;
}

double calculateHeating(CoreWindow& w, double speed, double heatAtMinSpeed)
{
    const double speedMin = w.form.value("mSpeedMin");
    const double speedNorm = w.form.value("mSpeedNorm");
    const double heatNorm = w.form.value("mHeatSpNorm");
    double heat = 0.0;
    if (speedNorm != speedMin)
        heat = heatAtMinSpeed + (heatNorm - heatAtMinSpeed) * (speed - speedMin) / (speedNorm - speedMin);
    // The floor of 1 also lifts the 0 left by equal speeds. The cap comes last, so a tHeatingMax
    // below 1 wins over the floor.
    heat = std::max(heat, 1.0);
    return std::min(heat, w.form.value("tHeatingMax"));
}

} // namespace plumex
