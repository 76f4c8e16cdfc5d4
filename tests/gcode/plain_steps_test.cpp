// The quicker steps of the wire path against their plain forms, kept here:
// the interpolation at stations, the section synchronisation, the kerf
// offset and the pair simplification must give the same doubles, bit for
// bit, over many random paths. The paths are drawn on coarse grids as well,
// so that equal lengths, equal stations, repeated points and moves of
// exactly the limit turn up.
#include "gcode/kerf_law.hpp"
#include "gcode/kerf_offset.hpp"
#include "gcode/synchronise.hpp"
#include "shaping/calc_error.hpp"
#include "shaping/polyline.hpp"
#include "tests/support/fake_fields.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace plumex {
namespace {

// The bits of every value, so that -0 and 0 or two NaNs are told apart.
std::vector<std::uint64_t> bits(const Coords& v)
{
    std::vector<std::uint64_t> out;
    out.reserve(v.size());
    for (double d : v)
        out.push_back(std::bit_cast<std::uint64_t>(d));
    return out;
}

std::vector<int> codes(const Codes& s) { return std::vector<int>(s.begin(), s.end()); }

// ---- the plain forms ------------------------------------------------------

void plainInterpolate(const Coords& x, const Coords& y, const Coords& stations, Coords& outX, Coords& outY)
{
    // Takes the point at the station by a fresh binary search each time, so the result does not
    // depend on the order of the stations. The path parameters in u rise from 0 and repeat where
    // points repeat.
    const Coords u = normalisedLengths(x, y);
    outX.resize(stations.size());
    outY.resize(stations.size());
    const std::size_t last = u.size() - 1;
    for (std::size_t j = 0; j < stations.size(); ++j) {
        // Stations outside [0, 1] give the end points. A NaN passes through clamp unchanged; no
        // entry of u is greater than it, so the search ends past the last index and the last point
        // is returned.
        const double t = std::clamp(stations[j], 0.0, 1.0);
        // upper_bound finds the first parameter strictly above t, so u[lo] <= t < u[hi] and the
        // division below never has a zero divisor, even among repeated points. With u = {0, 0.25,
        // 0.25, 1} and t = 0.25, hi is 3, lo is 2 and f is 0, which gives point 2 itself.
        const auto hi = static_cast<std::size_t>(std::upper_bound(u.begin(), u.end(), t) - u.begin());
        if (hi > last) {
            outX[j] = x[last];
            outY[j] = y[last];
            continue;
        }
        const std::size_t lo = hi - 1;
        const double f = (t - u[lo]) / (u[hi] - u[lo]);
        outX[j] = x[lo] + f * (x[hi] - x[lo]);
        outY[j] = y[lo] + f * (y[hi] - y[lo]);
    }
}

Coords plainNormalise(Coords cumul)
{
    // A zero total leaves the list as it is, all zeros for a side that stands still, instead of
    // filling it with NaN. Otherwise the last entry becomes exactly 1, being divided by itself.
    const double total = cumul.empty() ? 0.0 : cumul.back();
    if (total != 0.0)
        for (double& c : cumul)
            c /= total;
    return cumul;
}

// Gives both sides the same number of points by evaluating each at the union of the two sets of
// normalised stations. Root lengths {0, 1, 4} and tip lengths {0, 2, 4} become {0, 0.25, 1} and
// {0, 0.5, 1}, so both sides come out with four points, at 0, 0.25, 0.5 and 1.
SyncedPaths plainSynchroOneSection(const XYProfile& root, const XYProfile& tip)
{
    const Coords rootCumul = cumulLength(root.x, root.y);
    const Coords tipCumul = cumulLength(tip.x, tip.y);
    if (rootCumul.empty() || tipCumul.empty())
        throw CalcError("a section needs at least two points on each side");
    // Must come before the normalisation: dividing by an infinite or NaN length would put NaN
    // among the stations, and sort needs values it can order.
    if (!std::isfinite(rootCumul.back()) || !std::isfinite(tipCumul.back()))
        throw CalcError("a section has no finite length");
    Coords stations = plainNormalise(rootCumul);
    const Coords tipStations = plainNormalise(tipCumul);
    stations.insert(stations.end(), tipStations.begin(), tipStations.end());
    std::sort(stations.begin(), stations.end());
    // Only exactly equal stations merge. Two that differ in the last bit both stay and give two
    // points almost on top of each other, so the quicker form has to compute its stations with the
    // same roundings.
    stations.erase(std::unique(stations.begin(), stations.end()), stations.end());
    if (stations.front() > 0.0)
        stations.insert(stations.begin(), 0.0);
    // A side of zero length has no parameters to interpolate over, so its first point is repeated
    // once per station. That keeps it paired with the moving side. If both sides stand still, the
    // only station is 0 and each gets one point.
    const auto side = [&stations](const XYProfile& p, bool zero, XYProfile& out) {
        if (zero) {
            out.x.assign(stations.size(), p.x.front());
            out.y.assign(stations.size(), p.y.front());
        } else {
            plainInterpolate(p.x, p.y, stations, out.x, out.y);
        }
    };
    SyncedPaths out;
    side(root, rootCumul.back() == 0.0, out.root);
    side(tip, tipCumul.back() == 0.0, out.tip);
    return out;
}

// Section i of the root with section i of the tip, each pair on its own
// copies, appended in order.
SyncedPaths plainSynchrAllSections(const CodedProfile& root, const CodedProfile& tip)
{
    const std::vector<SectionRange> rootSections = sectionsIdx(root.s);
    const std::vector<SectionRange> tipSections = sectionsIdx(tip.s);
    // Sections are paired by index, so each root section needs a tip section. Surplus tip sections
    // are left out of the result without an error.
    if (tipSections.size() < rootSections.size())
        throw CalcError("the tip path has fewer sections than the root path");
    // A section's last index is inclusive, hence the + 1 for the end iterator.
    const auto slice = [](const Coords& v, const SectionRange& r) {
        return Coords(v.begin() + static_cast<std::ptrdiff_t>(r.first),
                      v.begin() + static_cast<std::ptrdiff_t>(r.last) + 1);
    };
    SyncedPaths all;
    for (std::size_t i = 0; i < rootSections.size(); ++i) {
        const SectionRange& r = rootSections[i];
        const SectionRange& t = tipSections[i];
        const SyncedPaths one =
            plainSynchroOneSection({slice(root.x, r), slice(root.y, r)}, {slice(tip.x, t), slice(tip.y, t)});
        // Both sides of `one` hold one point per station, so appending all four lists section by
        // section keeps root and tip of equal length, with equal indices still facing each other.
        // Points at the section joints are not merged.
        for (auto [to, from] : {std::pair(&all.root.x, &one.root.x), std::pair(&all.root.y, &one.root.y),
                                std::pair(&all.tip.x, &one.tip.x), std::pair(&all.tip.y, &one.tip.y)})
            to->insert(to->end(), from->begin(), from->end());
    }
    return all;
}

// Works on m segments and m + 1 points, with one offset per segment and one code per point; at
// least one segment is needed. The two ends give one point each, an inner plain point one, and any
// other inner point two with the same code. Codes {sync, plain, sync, sync} over three segments
// give 1 + 1 + 2 + 1 = 5 points.
OffsetPath plainCalculateOffset(const Coords& x, const Coords& y, const Coords& r, const Codes& s)
{
    OffsetPath out;
    const std::size_t m = r.size();
    const auto append = [&out](double px, double py, int code) {
        out.x.push_back(px);
        out.y.push_back(py);
        out.s.push_back(code);
    };
    const ShiftedSegment first = offset1Segment(x[0], x[1], y[0], y[1], r[0]);
    append(first.x1, first.y1, s[0]);
    for (std::size_t k = 1; k < m; ++k) {
        if (s[k] == kPlainPoint) {
            // A plain point is joined with the offset of the segment that ends there; r[k] is not
            // read. Only the corner in the other branch takes the offsets of both neighbouring
            // segments.
            const OffsetPoint p = offset2Segment(x[k - 1], x[k], x[k + 1], y[k - 1], y[k], y[k + 1], r[k - 1]);
            append(p.x, p.y, kPlainPoint);
        } else {
            const SyncCorner c =
                offsetASynchroPoint(x[k - 1], x[k], x[k + 1], y[k - 1], y[k], y[k + 1], r[k - 1], r[k]);
            append(c.first.x, c.first.y, s[k]);
            append(c.second.x, c.second.y, s[k]);
        }
    }
    const ShiftedSegment last = offset1Segment(x[m - 1], x[m], y[m - 1], y[m], r[m - 1]);
    append(last.x2, last.y2, s.back());
    return out;
}

SyncedPaths plainSimplifyProfiles(const XYProfile& root, const XYProfile& tip)
{
    SyncedPaths kept;
    const auto keep = [&](std::size_t i) {
        kept.root.x.push_back(root.x[i]);
        kept.root.y.push_back(root.y[i]);
        kept.tip.x.push_back(tip.x[i]);
        kept.tip.y.push_back(tip.y[i]);
    };
    // Distances are measured from the last kept pair, not from the previous point, so a run of
    // short moves adds up until it counts. With moves of 0.06 along X on both sides, point 1 at
    // 0.06 is dropped and point 2 at 0.12 is kept and becomes the new reference.
    std::size_t ref = 0;
    keep(0);
    for (std::size_t i = 1; i < root.x.size(); ++i) {
        const double dR = std::hypot(root.x[i] - root.x[ref], root.y[i] - root.y[ref]);
        const double dT = std::hypot(tip.x[i] - tip.x[ref], tip.y[i] - tip.y[ref]);
        // One side moving far enough keeps the point on both, which holds the pairs together. The
        // comparison is strict, so a distance of exactly 0.1 is dropped. The last point has to
        // pass the same test.
        if (dR > 0.1 || dT > 0.1) {
            keep(i);
            ref = i;
        }
    }
    return kept;
}

// ---- random paths ---------------------------------------------------------

class Paths {
public:
    explicit Paths(std::uint64_t seed) : random_(seed) {}

    // Uniform over 0 to n - 1; n must be at least 1, since the distribution needs an ordered
    // range.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
    double between(double a, double b) { return std::uniform_real_distribution<double>(a, b)(random_); }

    // A wandering path of `n` points with steps up to `step` long; on a grid
    // of `grid` (0: none), with some points repeated.
    XYProfile path(std::size_t n, double step, double grid)
    {
        XYProfile p;
        double x = between(-100, 100), y = between(-100, 100);
        for (std::size_t i = 0; i < n; ++i) {
            // One point in eight stays where the last one was. On a grid more repeats arise when a
            // small step rounds back to the same node.
            if (i > 0 && below(8) != 0) {
                x += between(-step, step);
                y += between(-step, step);
            }
            // Only the stored copy is rounded; x and y walk on unrounded, so steps smaller than
            // the grid still add up over several points.
            p.x.push_back(grid > 0 ? std::round(x / grid) * grid : x);
            p.y.push_back(grid > 0 ? std::round(y / grid) * grid : y);
        }
        return p;
    }

    double grid()
    {
        // The leading 0.0 means no grid, so about one path in six keeps its raw coordinates.
        const double grids[] = {0.0, 0.05, 0.025, 0.1, 1.0, 0.125};
        return grids[below(6)];
    }

private:
    std::mt19937_64 random_;
};

// Runs `step`, and gives its result or the text of the CalcError it threw.
template <class F>
auto outcome(F step) -> std::pair<std::optional<decltype(step())>, std::string>
{
    try {
        return {step(), {}};
    } catch (const CalcError& e) {
        return {std::nullopt, e.what()};
    }
}

void expectSame(const SyncedPaths& a, const SyncedPaths& b, const std::string& where)
{
    EXPECT_EQ(bits(a.root.x), bits(b.root.x)) << where;
    EXPECT_EQ(bits(a.root.y), bits(b.root.y)) << where;
    EXPECT_EQ(bits(a.tip.x), bits(b.tip.x)) << where;
    EXPECT_EQ(bits(a.tip.y), bits(b.tip.y)) << where;
}

TEST(PlainSteps, InterpolationAtStations)
{
    Paths random(1);
    for (int c = 0; c < 3000; ++c) {
        const XYProfile p = random.path(2 + static_cast<std::size_t>(random.below(60)), 5.0, random.grid());
        // Stations in order with repeats, the polyline's own parameters (ties
        // with every point), some out of [0, 1], and now and then out of
        // order or not a number.
        Coords stations;
        const int count = random.below(80);
        // About one station in ten is rounded to a quarter, 0, 0.25 and so on up to 1, which
        // produces exact repeats and exact ends. The rest reach 0.1 past either end to exercise
        // the clamping.
        for (int i = 0; i < count; ++i)
            stations.push_back(random.below(10) == 0 ? std::round(random.between(0, 4)) / 4
                                                     : random.between(-0.1, 1.1));
        if (random.below(3) == 0) {
            // A path whose points all coincide has no length to normalise by, so the call is
            // wrapped and its stations are added only if it succeeds.
            const auto ok = outcome([&] { return normalisedLengths(p.x, p.y); });
            if (ok.first)
                stations.insert(stations.end(), ok.first->begin(), ok.first->end());
        }
        if (random.below(4) != 0)
            std::sort(stations.begin(), stations.end());
        // The NaN is put in after the sort on purpose: NaN has no place in the ordering that sort
        // requires.
        if (random.below(10) == 0 && !stations.empty())
            stations[static_cast<std::size_t>(random.below(static_cast<int>(stations.size())))] =
                std::numeric_limits<double>::quiet_NaN();
        const std::string where = "case " + std::to_string(c);
        const auto plain = outcome([&] {
            Coords x, y;
            plainInterpolate(p.x, p.y, stations, x, y);
            return std::pair(x, y);
        });
        const auto quick = outcome([&] {
            Coords x, y;
            interpolateAtStations(p.x, p.y, stations, x, y);
            return std::pair(x, y);
        });
        // Equal texts mean that both forms threw or neither did, so the quick result can be
        // dereferenced once the plain one is known to exist. That is why this check stops the
        // test.
        ASSERT_EQ(plain.second, quick.second) << where;
        if (plain.first) {
            EXPECT_EQ(bits(plain.first->first), bits(quick.first->first)) << where;
            EXPECT_EQ(bits(plain.first->second), bits(quick.first->second)) << where;
        }
    }
}

TEST(PlainSteps, SectionSynchronisation)
{
    Paths random(2);
    for (int c = 0; c < 3000; ++c) {
        const double grid = random.grid();
        // Sizes start at one point, so the refusal of sections that are too short is compared as
        // well as the results.
        const XYProfile root = random.path(1 + static_cast<std::size_t>(random.below(40)), 3.0, grid);
        XYProfile tip = random.path(1 + static_cast<std::size_t>(random.below(40)), 3.0, grid);
        switch (random.below(5)) {
        case 0: // the same shape elsewhere: every station twice
            tip = root;
            for (double& v : tip.x)
                v += 50.0;
            break;
        case 1: // one side of zero length
            tip.x.assign(tip.x.size() + 1, tip.x.front());
            tip.y.assign(tip.y.size() + 1, tip.y.front());
            break;
        default:
            break;
        }
        const std::string where = "case " + std::to_string(c);
        const auto plain = outcome([&] { return plainSynchroOneSection(root, tip); });
        const auto quick = outcome([&] { return synchroOneSection(root, tip); });
        ASSERT_EQ(plain.second, quick.second) << where;
        if (plain.first)
            expectSame(*plain.first, *quick.first, where);
    }
}

TEST(PlainSteps, AllSectionsSynchronisation)
{
    test::FakeFields form;
    const CoreWindow w{form};
    Paths random(5);
    for (int c = 0; c < 2000; ++c) {
        // Coded paths as the kerf offset leaves them: sections of one to
        // many points, boundaries doubled, now and then a section of one
        // point or of zero length, and tips with fewer or more sections.
        const double grid = random.grid();
        const auto coded = [&](int sections) {
            CodedProfile p;
            for (int k = 0; k < sections; ++k) {
                // One section in ten is a single point; the others have 2 to 31.
                const std::size_t n = static_cast<std::size_t>(random.below(10) == 0 ? 1 : 2 + random.below(30));
                XYProfile part = random.path(n, 3.0, grid);
                if (random.below(10) == 0)
                    part = XYProfile{Coords(n, part.x.front()), Coords(n, part.y.front())};
                for (std::size_t i = 0; i < n; ++i) {
                    p.x.push_back(part.x[i]);
                    p.y.push_back(part.y[i]);
                    // The sync code goes on the last point of each section, while the next section
                    // opens with a plain point of its own.
                    p.s.push_back(i + 1 == n ? kSyncPoint : kPlainPoint);
                }
            }
            return p;
        };
        const int sections = 1 + random.below(8);
        const CodedProfile root = coded(sections);
        // In one case out of six the tip gets one section fewer, the same number or one more than
        // the root. A root of one section can thus meet an empty tip path.
        const CodedProfile tip = coded(random.below(6) == 0 ? sections - 1 + random.below(3) : sections);
        const std::string where = "case " + std::to_string(c);
        const auto plain = outcome([&] { return plainSynchrAllSections(root, tip); });
        const auto quick = outcome([&] { return synchrAllSections(w, root, tip); });
        ASSERT_EQ(plain.second, quick.second) << where;
        if (plain.first)
            expectSame(*plain.first, *quick.first, where);
    }
}

TEST(PlainSteps, KerfOffset)
{
    Paths random(3);
    for (int c = 0; c < 3000; ++c) {
        // Short steps on a grid meet the one-decimal point test and the
        // near-parallel joins; repeated points give zero-length segments.
        const double step = random.below(2) == 0 ? 0.3 : 10.0;
        const XYProfile p = random.path(2 + static_cast<std::size_t>(random.below(50)), step, random.grid());
        Codes s(p.x.size(), kPlainPoint);
        for (auto& code : s)
            code = random.below(4) == 0 ? (random.below(3) == 0 ? kSyncNoKerf : kSyncPoint) : kPlainPoint;
        // The path has to begin and end on a sync point whatever was drawn above. It also makes
        // the loop below draw a fresh offset for the first segment.
        s.front() = kSyncPoint;
        s.back() = kSyncPoint;
        // One offset per section as the kerf law gives them, or any offset
        // per segment.
        Coords r(p.x.size() - 1);
        const bool perSegment = random.below(3) == 0;
        double offset = random.between(-2, 2);
        for (std::size_t k = 0; k < r.size(); ++k) {
            // Without perSegment the offset changes only where a non-plain point starts a segment:
            // codes {sync, plain, sync, sync} give offsets {a, a, b}. A fifth of the draws are
            // exactly 0, the case of a segment that is not shifted.
            if (s[k] != kPlainPoint || perSegment)
                offset = random.below(5) == 0 ? 0.0 : random.between(-2, 2);
            r[k] = offset;
        }
        const std::string where = "case " + std::to_string(c);
        const OffsetPath plain = plainCalculateOffset(p.x, p.y, r, s);
        // Runs the call both without segment lengths and with lengths worked out beforehand; the
        // two must match the plain form to the bit.
        for (const OffsetPath& quick :
             {calculateOffset(p.x, p.y, r, s), calculateOffset(p.x, p.y, r, s, lengthSegment(p.x, p.y))}) {
            EXPECT_EQ(bits(plain.x), bits(quick.x)) << where;
            EXPECT_EQ(bits(plain.y), bits(quick.y)) << where;
            EXPECT_EQ(codes(plain.s), codes(quick.s)) << where;
        }
    }
}

TEST(PlainSteps, PairSimplification)
{
    Paths random(4);
    for (int c = 0; c < 3000; ++c) {
        // Steps around the 0.1 mm limit; on the 0.05 and 0.025 grids many
        // moves are exactly 0.1 along an axis or (0.06, 0.08)-like.
        const std::size_t n = 1 + static_cast<std::size_t>(random.below(200));
        // Root and tip share the point count because they are compared index by index. The extra
        // 0.02 grid makes moves such as (0.06, 0.08), whose length lies at the limit, so that
        // rounding alone decides whether the point is kept.
        const double grid = random.below(3) == 0 ? 0.02 : random.grid();
        const double step = random.between(0.02, 0.2);
        const XYProfile root = random.path(n, step, grid);
        const XYProfile tip = random.path(n, step, grid);
        const std::string where = "case " + std::to_string(c);
        expectSame(plainSimplifyProfiles(root, tip), simplifyProfiles(root, tip), where);
    }
}

} // namespace
} // namespace plumex
