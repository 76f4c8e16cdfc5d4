/*
 * Thins profiles by leaving out points that lie close enough to a straight segment between kept
 * ones. The simplifyRDP functions set one keep flag per point, splitting ranges at their farthest
 * point through subdivide, and kept then copies the flagged entries of each list.
 * simplifyOneProfile instead walks forward from point to point, as far as lookNextPoint and
 * lookNextSynchro let it. Distances stay squared throughout and are compared with the squared
 * tolerance, which saves the square roots.
 */
#include "shaping/simplify.hpp"

#include "shaping/calc_error.hpp"

#include <algorithm>
#include <utility>

namespace plumex {

// Squared distance from (px, py) to the segment from a to b, not to the endless line through them.
// For the point (5, 3) and the segment (0, 0) to (2, 0), t = 10 / 4 is clamped to 1, the nearest
// point is (2, 0) and the result is 9 + 9 = 18, where the line would give 9.
double point_line_distance(double px, double py, double xa, double ya, double xb, double yb)
{
    const double dx = xb - xa;
    const double dy = yb - ya;
    const double len2 = dx * dx + dy * dy;
    // Equal ends, as in a closed profile, have no direction to project on; the distance to that
    // one point is used.
    if (len2 == 0.0)
        return (px - xa) * (px - xa) + (py - ya) * (py - ya);
    const double t = std::clamp(((px - xa) * dx + (py - ya) * dy) / len2, 0.0, 1.0);
    const double qx = xa + t * dx;
    const double qy = ya + t * dy;
    return (px - qx) * (px - qx) + (py - qy) * (py - qy);
}

// Takes the three X first and then the three Y; the middle point is the one measured against the
// segment between the outer two.
double distPoint2(double x1, double x2, double x3, double y1, double y2, double y3)
{
    return point_line_distance(x2, y2, x1, y1, x3, y3);
}

namespace {

using Range = std::pair<std::size_t, std::size_t>;

// Subdivides (0, n - 1) with a list of pending ranges instead of recursion,
// so that nesting as deep as the point count cannot exhaust the stack. The
// set of flags does not depend on the order in which ranges are handled.
// `measure(i, start, end)` gives the squared distance of interior index i,
// or a negative value for an index that is flagged at once and skipped.
template <typename Measure, typename Flag>
void subdivide(std::size_t n, double epsilon, Measure measure, Flag flag)
{
    const double limit = epsilon * epsilon;
    // n must not be 0, or n - 1 would wrap around; callers check this with requireNonEmpty. For n
    // = 1 the range is (0, 0) and is dropped at once.
    std::vector<Range> pending{{0, n - 1}};
    while (!pending.empty()) {
        const auto [start, end] = pending.back();
        pending.pop_back();
        if (end <= start + 1)
            continue;
        // An index that measures -1 is not above this start value, so it can never be chosen as a
        // split. Among equal distances the first index wins.
        double maxDist = -1.0;
        std::size_t chosen = start;
        bool found = false;
        for (std::size_t i = start + 1; i < end; ++i) {
            const double d = measure(i, start, end);
            if (d > maxDist) {
                maxDist = d;
                chosen = i;
                found = true;
            }
        }
        // A point at exactly epsilon is not kept. The chosen index becomes an end of both halves,
        // so later distances are taken against kept points.
        if (found && maxDist > limit) {
            flag(chosen);
            pending.emplace_back(chosen, end);
            pending.emplace_back(start, chosen);
        }
    }
}

void requireNonEmpty(std::size_t n)
{
    if (n == 0)
        throw CalcError("index 0 is out of range for an empty profile");
}

template <typename T>
std::vector<T> kept(const std::vector<T>& v, const std::vector<char>& keep)
{
    std::vector<T> out;
    for (std::size_t i = 0; i < v.size(); ++i)
        if (keep[i])
            out.push_back(v[i]);
    return out;
}

// Keep flags for one profile, both ends set. `s` may be null for a profile without codes.
std::vector<char> rdpSingle(const Coords& x, const Coords& y, const Codes* s, double epsilon)
{
    const std::size_t n = x.size();
    if (y.size() != n || (s && s->size() != n))
        throw CalcError("the sequences of a profile differ in length");
    requireNonEmpty(n);
    std::vector<char> keep(n, 0);
    keep.front() = keep.back() = 1;
    subdivide(
        n, epsilon,
        [&](std::size_t i, std::size_t a, std::size_t b) {
            // A coded point is kept but does not split the range, so its neighbours are still
            // measured against the chord from a to b.
            if (s && (*s)[i] > 0) {
                keep[i] = 1;
                return -1.0;
            }
            return point_line_distance(x[i], y[i], x[a], y[a], x[b], y[b]);
        },
        [&](std::size_t i) { keep[i] = 1; });
    return keep;
}

} // namespace

CodedProfile simplifyRDP_xys(const Coords& x, const Coords& y, const Codes& s, double epsilon)
{
    const std::vector<char> keep = rdpSingle(x, y, &s, epsilon);
    return {kept(x, keep), kept(y, keep), kept(s, keep)};
}

XYProfile simplifyRDP_xy(const Coords& x, const Coords& y, double epsilon)
{
    const std::vector<char> keep = rdpSingle(x, y, nullptr, epsilon);
    return {kept(x, keep), kept(y, keep)};
}

std::vector<SeqProfile> simplifyRDP_n_profiles(const std::vector<SeqProfile>& profiles, double epsilon, int keep_every,
                                               bool global_)
{
    for (const SeqProfile& p : profiles) {
        // Comes before front() is used, so that a profile without sequences is refused first. In
        // global mode every sequence is compared with the first one of the first profile.
        if (p.size() < 2 || p.size() > 3)
            throw CalcError("a profile has two or three sequences");
        const std::size_t expected = global_ ? profiles.front().front().size() : p.front().size();
        for (const auto& seq : p)
            if (seq.size() != expected)
                throw CalcError(global_ ? "All profiles must have the same number of points !"
                                        : "Arrays in a profile must all have the same length !");
    }
    // The global branch below reads profiles.front(); without global_, an empty list simply gives
    // an empty result.
    if (global_ && profiles.empty())
        requireNonEmpty(0);

    std::vector<std::vector<char>> keep;
    for (const SeqProfile& p : profiles) {
        const std::size_t n = p.front().size();
        requireNonEmpty(n);
        keep.emplace_back(n, 0);
        keep.back().front() = keep.back().back() = 1;
    }

    if (global_) {
        subdivide(
            profiles.front().front().size(), epsilon,
            [&](std::size_t i, std::size_t a, std::size_t b) {
                // The smallest distance over the profiles decides, so a split needs the index to
                // be beyond epsilon in all of them. With squared distances 0.09 and 0.0001 and
                // epsilon 0.05, 0.0001 is below the limit 0.0025 and nothing is split.
                double smallest = 0.0;
                for (std::size_t k = 0; k < profiles.size(); ++k) {
                    const Coords& x = profiles[k][0];
                    const Coords& y = profiles[k][1];
                    const double d = point_line_distance(x[i], y[i], x[a], y[a], x[b], y[b]);
                    smallest = k == 0 ? d : std::min(smallest, d);
                }
                return smallest;
            },
            [&](std::size_t i) {
                for (auto& flags : keep)
                    flags[i] = 1;
            });
    } else {
        for (std::size_t k = 0; k < profiles.size(); ++k) {
            const Coords& x = profiles[k][0];
            const Coords& y = profiles[k][1];
            subdivide(
                x.size(), epsilon,
                [&](std::size_t i, std::size_t a, std::size_t b) {
                    return point_line_distance(x[i], y[i], x[a], y[a], x[b], y[b]);
                },
                [&](std::size_t i) { keep[k][i] = 1; });
        }
    }

    std::vector<SeqProfile> out;
    for (std::size_t k = 0; k < profiles.size(); ++k) {
        std::vector<char>& flags = keep[k];
        // Zero or less turns this off; a step of zero would never end. With keep_every = 3 and 8
        // points, indices 0, 3 and 6 are kept.
        if (keep_every > 0)
            for (std::size_t i = 0; i < flags.size(); i += static_cast<std::size_t>(keep_every))
                flags[i] = 1;
        // Codes are added after the subdivision and only to their own profile. Unlike in
        // rdpSingle, a coded point can therefore also have served as a split.
        if (profiles[k].size() == 3)
            for (std::size_t i = 0; i < flags.size(); ++i)
                if (profiles[k][2][i] > 0)
                    flags[i] = 1;
        SeqProfile result;
        for (const auto& seq : profiles[k])
            result.push_back(kept(seq, flags));
        out.push_back(std::move(result));
    }
    return out;
}

// The farthest end that can be joined to i with all points between within the limit, or n when no
// end fails. Each new end moves the chord, so all points between are measured again. For (0, 0),
// (1, 0), (2, 0), (2, 1) from i = 0 with limit2 = 0.01, the end at index 3 leaves (1, 0) at 0.2,
// so 2 is returned.
std::size_t lookNextPoint(const Coords& x, const Coords& y, std::size_t i, double limit2)
{
    const std::size_t n = x.size();
    for (std::size_t e = i + 2; e < n; ++e)
        for (std::size_t k = i + 1; k < e; ++k)
            if (distPoint2(x[i], x[k], x[e], y[i], y[k], y[e]) > limit2)
                return e - 1;
    return n;
}

std::size_t lookNextSynchro(const Codes& s, std::size_t i)
{
    for (std::size_t k = i + 1; k < s.size(); ++k)
        if (s[k] > 0)
            return k;
    return s.size();
}

CodedProfile simplifyOneProfile(const Coords& x, const Coords& y, const Codes& s, double errorMax)
{
    CodedProfile out;
    const std::size_t n = x.size();
    // Tested before the lengths, so an empty X gives an empty result whatever the other lists
    // hold.
    if (n == 0)
        return out;
    if (y.size() != n || s.size() != n)
        throw CalcError("the sequences of a profile differ in length");
    std::size_t i = 0;
    for (;;) {
        out.x.push_back(x[i]);
        out.y.push_back(y[i]);
        out.s.push_back(s[i]);
        // The nearer of the two wins, so no coded point is jumped over. Both results are greater
        // than i, so the walk always advances, and both give n when they find nothing, which ends
        // it.
        i = std::min(lookNextPoint(x, y, i, errorMax * errorMax), lookNextSynchro(s, i));
        if (i >= n)
            break;
    }
    return out;
}

} // namespace plumex
