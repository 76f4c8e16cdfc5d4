#include "app/synchro_points.hpp"

#include <algorithm>
#include <optional>

namespace plumex {

namespace {

std::optional<std::size_t> firstAt(const ProfileLists& l, double px, double py)
{
    const std::size_t n = std::min(l.x.size(), l.y.size());
    for (std::size_t i = 0; i < n; ++i)
        if (l.x[i] == px && l.y[i] == py)
            return i;
    return std::nullopt;
}

} // namespace

ProfileLists updateSynchroPoints(ProfileLists lists, double px, double py, int code)
{
    const std::optional<std::size_t> i = firstAt(lists, px, py);
    // A code list shorter than the points (a profile the recalculation left
    // without codes) is not written past its end.
    if (i && *i < lists.s.size())
        lists.s[*i] = code;
    return lists;
}

ProfileLists updateStartPoint(ProfileLists lists, double px, double py)
{
    const std::optional<std::size_t> found = firstAt(lists, px, py);
    if (!found || lists.x.size() != lists.y.size())
        return lists;
    const bool closed = lists.x.size() >= 2 && lists.x.back() == lists.x.front() && lists.y.back() == lists.y.front();
    if (closed) {
        lists.x.pop_back();
        lists.y.pop_back();
    }
    // On a closed profile the match is never the dropped last point: the
    // first point, equal to it, matches first.
    const auto i = static_cast<std::ptrdiff_t>(*found);
    std::rotate(lists.x.begin(), lists.x.begin() + i, lists.x.end());
    std::rotate(lists.y.begin(), lists.y.begin() + i, lists.y.end());
    if (closed) {
        lists.x.push_back(lists.x.front());
        lists.y.push_back(lists.y.front());
    }
    lists.s.clear();
    return lists;
}

} // namespace plumex
