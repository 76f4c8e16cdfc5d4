/*
 * Edits profile point lists by returning new ones; the arguments are not changed. Insertion takes
 * the selected indices as knots and runs splineValuesAt once for x and once for y, so a profile
 * may turn back in x. splineValuesAt checks its input, then uses a line, a parabola or the cubic
 * built from notAKnotMoments. The edits use selection entries directly as subscripts, so a
 * selection must fit the same points, as validSelection leaves it, and must also pass consecutive
 * before an insertion.
 */
#include "plots/point_edits.hpp"

#include <algorithm>
#include <cmath>
#include <set>

namespace plumex {

namespace {

bool allFinite(const std::vector<double>& v)
{
    return std::all_of(v.begin(), v.end(), [](double a) { return std::isfinite(a); });
}

// Index of the interval [t[k], t[k + 1]] that holds `a` (the end intervals
// carry what lies outside).
std::size_t intervalOf(const std::vector<double>& t, double a)
{
    // Only the inner knots are searched, which keeps the result within 0 .. n - 2. With knots 0,
    // 1, 2, 3 the value -5 gives 0, 9 gives 2, and 1, lying on a knot, gives the interval to its
    // right, 1.
    const auto it = std::upper_bound(t.begin() + 1, t.end() - 1, a);
    return static_cast<std::size_t>(it - t.begin()) - 1;
}

// Second derivatives at the knots of the not-a-knot cubic through at least
// four points: the interior ones from a tridiagonal system whose first and
// last rows carry the not-a-knot conditions (the third derivative is
// continuous at the second and the last but one knot), then the two ends.
std::optional<std::vector<double>> notAKnotMoments(const std::vector<double>& t, const std::vector<double>& v)
{
    const std::size_t n = t.size();
    std::vector<double> h(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i)
        h[i] = t[i + 1] - t[i];
    // The two end moments stay out of the system because the end conditions express them through
    // their neighbours; row r therefore stands for knot r + 1.
    const std::size_t m = n - 2; // unknowns M1 .. M(n-2)
    std::vector<double> sub(m, 0.0), diag(m, 0.0), sup(m, 0.0), rhs(m, 0.0);
    for (std::size_t r = 0; r < m; ++r) {
        const std::size_t i = r + 1;
        sub[r] = h[i - 1];
        diag[r] = 2.0 * (h[i - 1] + h[i]);
        sup[r] = h[i];
        rhs[r] = 6.0 * ((v[i + 1] - v[i]) / h[i] - (v[i] - v[i - 1]) / h[i - 1]);
    }
    // M0 = (1 + h0/h1) M1 - (h0/h1) M2, put into the first row.
    const double a = h[0] / h[1];
    // With an even spacing of 1, a is 1: the first row's 4 and 1 become 6 and 0, so M1 is the
    // right-hand side over 6.
    diag[0] += h[0] * (1.0 + a);
    sup[0] -= h[0] * a;
    // M(n-1) = (1 + h(n-2)/h(n-3)) M(n-2) - (h(n-2)/h(n-3)) M(n-3), into the last.
    const double b = h[n - 2] / h[n - 3];
    diag[m - 1] += h[n - 2] * (1.0 + b);
    sub[m - 1] -= h[n - 2] * b;
    // Thomas elimination.
    for (std::size_t r = 1; r < m; ++r) {
        // A zero pivot ends the fit with no result, as dividing by it would carry infinities into
        // the rows below.
        if (diag[r - 1] == 0.0)
            return std::nullopt;
        const double f = sub[r] / diag[r - 1];
        diag[r] -= f * sup[r - 1];
        rhs[r] -= f * rhs[r - 1];
    }
    std::vector<double> M(n, 0.0);
    for (std::size_t r = m; r-- > 0;) {
        if (diag[r] == 0.0)
            return std::nullopt;
        // The last row has no right-hand neighbour among the unknowns: its sup entry was already
        // folded into diag and sub above.
        const double next = r + 1 < m ? sup[r] * M[r + 2] : 0.0;
        M[r + 1] = (rhs[r] - next) / diag[r];
    }
    M[0] = (1.0 + a) * M[1] - a * M[2];
    M[n - 1] = (1.0 + b) * M[n - 2] - b * M[n - 3];
    return M;
}

} // namespace

std::optional<std::vector<double>> splineValuesAt(const std::vector<double>& t, const std::vector<double>& v,
                                                  const std::vector<double>& at)
{
    const std::size_t n = t.size();
    if (n < 2 || v.size() != n || !allFinite(t) || !allFinite(v) || !allFinite(at))
        return std::nullopt;
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (!(t[i + 1] > t[i]))
            return std::nullopt;
    std::vector<double> out;
    out.reserve(at.size());
    if (n == 2) {
        for (double a : at)
            out.push_back(v[0] + (v[1] - v[0]) * (a - t[0]) / (t[1] - t[0]));
    } else if (n == 3) {
        // The parabola through the three points (Lagrange form).
        for (double a : at) {
            const double l0 = (a - t[1]) * (a - t[2]) / ((t[0] - t[1]) * (t[0] - t[2]));
            const double l1 = (a - t[0]) * (a - t[2]) / ((t[1] - t[0]) * (t[1] - t[2]));
            const double l2 = (a - t[0]) * (a - t[1]) / ((t[2] - t[0]) * (t[2] - t[1]));
            out.push_back(v[0] * l0 + v[1] * l1 + v[2] * l2);
        }
    } else {
        const std::optional<std::vector<double>> moments = notAKnotMoments(t, v);
        if (!moments)
            return std::nullopt;
        const std::vector<double>& M = *moments;
        for (double a : at) {
            const std::size_t k = intervalOf(t, a);
            const double h = t[k + 1] - t[k];
            // u and w are the distances to the right and left knot. At a = t[k], u is h and w is
            // 0, the moment terms cancel and v[k] comes out, so the curve passes through its
            // points.
            const double u = t[k + 1] - a;
            const double w = a - t[k];
            out.push_back(M[k] * u * u * u / (6.0 * h) + M[k + 1] * w * w * w / (6.0 * h)
                          + (v[k] / h - M[k] * h / 6.0) * u + (v[k + 1] / h - M[k + 1] * h / 6.0) * w);
        }
    }
    // Finite input can still overflow in the products above, so the results are checked as well.
    if (!allFinite(out))
        return std::nullopt;
    return out;
}

bool consecutive(const std::vector<int>& selection)
{
    for (std::size_t i = 1; i < selection.size(); ++i)
        if (selection[i] - selection[i - 1] != 1)
            return false;
    return true;
}

std::vector<int> validSelection(const std::vector<int>& selection, std::size_t count)
{
    // The set both sorts and drops repeats: {5, -1, 2, 5, 9} with count 6 becomes {2, 5}.
    std::set<int> kept;
    for (int i : selection)
        if (i >= 0 && static_cast<std::size_t>(i) < count)
            kept.insert(i);
    return {kept.begin(), kept.end()};
}

InsertResult insertBetween(const PointLists& points, const std::vector<int>& selection, InsertKind kind)
{
    InsertResult result{points, selection, false};
    const std::size_t n = selection.size();
    if (n < 2)
        return result;
    std::vector<double> newX(n - 1), newY(n - 1);
    if (kind == InsertKind::Linear) {
        for (std::size_t k = 0; k + 1 < n; ++k) {
            const auto a = static_cast<std::size_t>(selection[k]);
            const auto b = static_cast<std::size_t>(selection[k + 1]);
            newX[k] = (points.x[a] + points.x[b]) / 2.0;
            newY[k] = (points.y[a] + points.y[b]) / 2.0;
        }
    } else {
        std::vector<double> t, xs, ys, at;
        for (int s : selection) {
            t.push_back(s);
            xs.push_back(points.x[static_cast<std::size_t>(s)]);
            ys.push_back(points.y[static_cast<std::size_t>(s)]);
        }
        for (std::size_t k = 0; k + 1 < n; ++k)
            at.push_back(selection[k] + 0.5);
        const auto fx = splineValuesAt(t, xs, at);
        const auto fy = splineValuesAt(t, ys, at);
        if (!fx || !fy) {
            result.splineFailed = true;
            return result;
        }
        newX = *fx;
        newY = *fy;
    }
    // From the back, so that the earlier indices stay where they are.
    for (std::size_t k = n - 1; k-- > 0;) {
        const auto pos = static_cast<std::ptrdiff_t>(selection[k]) + 1;
        result.points.x.insert(result.points.x.begin() + pos, newX[k]);
        result.points.y.insert(result.points.y.begin() + pos, newY[k]);
    }
    // n points gain n - 1 between them, and the appended indices continue the run: {3, 4, 5}
    // becomes {3, 4, 5, 6, 7}.
    for (std::size_t k = 0; k + 1 < n; ++k)
        result.selection.push_back(selection[0] + static_cast<int>(n + k));
    return result;
}

std::pair<PointLists, std::vector<int>> thinSelection(const PointLists& points, const std::vector<int>& selection)
{
    std::vector<bool> removed(points.x.size(), false);
    // Positions in the list count, not the indices themselves: of {2, 3, 4, 5} the points 3 and 5
    // go, while 2 and 4 stay as 2 and 3.
    for (std::size_t k = 1; k < selection.size(); k += 2)
        removed[static_cast<std::size_t>(selection[k])] = true;
    PointLists kept;
    std::vector<int> newIndex(points.x.size(), -1);
    for (std::size_t i = 0; i < points.x.size(); ++i) {
        if (removed[i])
            continue;
        newIndex[i] = static_cast<int>(kept.x.size());
        kept.x.push_back(points.x[i]);
        kept.y.push_back(points.y[i]);
    }
    std::vector<int> keptSelection;
    // The entries must be distinct: an index at both an odd and an even position would be looked
    // up here after its removal and read -1.
    for (std::size_t k = 0; k < selection.size(); k += 2)
        keptSelection.push_back(newIndex[static_cast<std::size_t>(selection[k])]);
    return {kept, keptSelection};
}

PointLists withoutSelection(const PointLists& points, const std::vector<int>& selection)
{
    // Marking first and copying afterwards lets the selection come in any order and with repeats,
    // since no index shifts while it is in use.
    std::vector<bool> removed(points.x.size(), false);
    for (int s : selection)
        removed[static_cast<std::size_t>(s)] = true;
    PointLists kept;
    for (std::size_t i = 0; i < points.x.size(); ++i) {
        if (!removed[i]) {
            kept.x.push_back(points.x[i]);
            kept.y.push_back(points.y[i]);
        }
    }
    return kept;
}

PointLists closedOrOpened(const PointLists& points)
{
    PointLists out = points;
    // A single point is its own first and last: opening it would leave no
    // profile, so it stays as it is.
    if (out.x.size() < 2 || out.y.size() != out.x.size())
        return out;
    // Both coordinates must match exactly. One call drops a single point, and a second call on a
    // list closed here opens it again.
    if (out.x.back() == out.x.front() && out.y.back() == out.y.front()) {
        out.x.pop_back();
        out.y.pop_back();
    } else {
        out.x.push_back(out.x.front());
        out.y.push_back(out.y.front());
    }
    return out;
}

} // namespace plumex
