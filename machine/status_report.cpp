/*
 * Turns one received report line into stored machine state. The text between the angle brackets is
 * cut at "|", each field after the first is cut into a name and its numbers, and the position is
 * worked out only once the whole line has been read. The offset in wcoor outlives the report, so
 * one WCO field serves every later report until the next. The mode and offset are stored during
 * parsing, so they can change even when the position does not.
 */
#include "machine/status_report.hpp"

#include "shaping/numbers.hpp"

#include <array>

namespace plumex {

namespace {

// Empty pieces are kept ("a||b" gives "a", "" and "b"), so the result holds at least one piece and
// apply() can call front() unchecked. The pieces are views into `text`, which must outlive them.
std::vector<std::string_view> splitAny(std::string_view text, std::string_view separators)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const std::size_t pos = text.find_first_of(separators, start);
        if (pos == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, pos - start));
        start = pos + 1;
    }
}

// The numbers of words 1 .. count, or nothing when one is missing or is not
// a decimal number.
template <std::size_t N>
std::optional<std::array<double, N>> numbers(const std::vector<std::string_view>& words)
{
    // Word 0 is the field's name, hence N + 1; words beyond that are ignored.
    if (words.size() < N + 1)
        return std::nullopt;
    std::array<double, N> values{};
    for (std::size_t i = 0; i < N; ++i) {
        const auto v = parseDouble(words[i + 1]);
        if (!v)
            return std::nullopt;
        values[i] = *v;
    }
    return values;
}

} // namespace

std::string garbageLine(std::string_view field, std::string_view line)
{
    return "Garbage over " + std::string(field) + " received in line  " + std::string(line);
}

StatusState::Outcome StatusState::apply(std::string_view line)
{
    Outcome out;
    // The size test comes first because front() and back() need a character.
    if (line.size() < 2 || line.front() != '<' || line.back() != '>') {
        out.garbage = garbageLine("report", line);
        return out;
    }
    const auto fields = splitAny(line.substr(1, line.size() - 2), "|");
    cmode = std::string(fields.front());

    std::optional<std::array<double, 4>> mpos, wpos;
    std::optional<std::array<double, 2>> fs;
    for (std::size_t f = 1; f < fields.size(); ++f) {
        const auto words = splitAny(fields[f], ":,");
        const std::string_view name = words.front();
        if (name == "MPos" || name == "WPos" || name == "WCO") {
            const auto v = numbers<4>(words);
            if (!v) {
                out.garbage = garbageLine(name, line);
                return out;
            }
            if (name == "MPos")
                mpos = v;
            else if (name == "WPos")
                wpos = v;
            else
                wcoor.assign(v->begin(), v->end());
        } else if (name == "FS") {
            fs = numbers<2>(words);
            if (!fs) {
                out.garbage = garbageLine(name, line);
                return out;
            }
        }
    }
    if (!fs || (!mpos && !wpos))
        return out;

    // A machine position wins over a work position of the same report; the
    // stored machine position is the work position plus the offset.
    std::array<double, 4> work{};
    if (mpos)
        for (std::size_t i = 0; i < 4; ++i)
            work[i] = (*mpos)[i] - wcoor[i];
    else
        work = *wpos;
    // The sum is taken after the loop, so a WCO field counts wherever it stands in the report.
    // With an offset of 3, both MPos 10 and WPos 7 store 10.
    std::vector<double> pos(6);
    for (std::size_t i = 0; i < 4; ++i)
        pos[i] = work[i] + wcoor[i];
    pos[4] = (*fs)[0];
    pos[5] = (*fs)[1];
    cmpos = std::move(pos);

    // Feed and spindle speed are compared too. The first accepted report counts as moved, since
    // lastCmpos starts with four values against six here.
    const bool moved = cmpos != lastCmpos;
    out.changed = moved || cmode != lastCmode;
    if (moved) {
        if (isStandstill) {
            standstillCount = 0;
            isStandstill = false;
        }
    } else {
        ++standstillCount;
    }
    if (!isStandstill && standstillCount > 10)
        isStandstill = true;
    lastCmode = cmode;
    lastCmpos = cmpos;
    return out;
}

} // namespace plumex
