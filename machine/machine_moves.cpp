/*
 * Builds G-code texts from settings and sends nothing itself. guillotineText() takes the axis
 * words from calculateMove() and sets mode, heat, pause and feed lines around them; jogText() puts
 * its own axis words together. The functions keep no state, so the order of calls does not matter.
 */
#include "machine/machine_moves.hpp"

#include "machine/event_text.hpp"
#include "shaping/numbers.hpp"

#include <cmath>
#include <initializer_list>

namespace plumex {

namespace {

// One text, a line feed between lines and none after the last.
std::string lines(std::initializer_list<std::string> items) { return joinTexts(items, "\n"); }

std::string number(double v) { return formatShortest(v); }

} // namespace

std::optional<AxisLetters> AxisLetters::from(std::string_view text)
{
    if (text.size() < 4)
        return std::nullopt;
    return AxisLetters{std::string(text.substr(0, 4))};
}

// The percentage must be finite and fit a long long, since the cast is undefined otherwise.
std::string heatWord(double percent) { return "S" + std::to_string(static_cast<long long>(std::trunc(percent))); }

std::string calculateMove(const GuillotineSettings& s, int factor)
{
    const AxisLetters& l = s.letters;
    const std::string v = number(factor * s.vDist);
    const std::string h = number(factor * s.hDist);
    std::string out;
    // With letters "XYZA", a vDist of 10 and factor -1, the vertical case gives "Y-10.0A-10.0".
    // The inclined case writes the vertical word before the horizontal one on each side.
    switch (s.trajectory) {
    case GuillotineTrajectory::vertical:
        out.append(l.at(1)).append(v).append(l.at(3)).append(v);
        break;
    case GuillotineTrajectory::horizontal:
        out.append(l.at(0)).append(h).append(l.at(2)).append(h);
        break;
    case GuillotineTrajectory::inclined:
        out.append(l.at(1)).append(v).append(l.at(0)).append(h).append(l.at(3)).append(v).append(l.at(2)).append(h);
        break;
    }
    return out;
}

std::string guillotineText(const GuillotineSettings& s, bool forward)
{
    const bool heats = s.heat == GuillotineHeat::both
        || (forward ? s.heat == GuillotineHeat::forwardOnly : s.heat == GuillotineHeat::backwardOnly);
    const std::string move = calculateMove(s, forward ? 1 : -1);
    if (!heats)
        return lines({"G21", "G91", "G94", "G00", move});
    // G94 counts the feed per minute, so mm/s is multiplied by 60: 2.5 gives "F150.0". The first
    // pause lets the heat build up before G01 moves, and the second passes before M5 turns it off.
    return lines({"G21", "G91", "G94", "M3", heatWord(s.heating), "G04P" + number(s.preHeat),
                  "F" + number(60 * s.cuttingSpeed), "G01", move, "G04P" + number(s.postHeat), "M5"});
}

std::string startHeatingText(double percent) { return lines({heatWord(percent), "M3"}); }

std::string stopHeatingText() { return lines({"S0", "M5"}); }

std::string jogText(const AxisLetters& letters, JogColumns columns, double distance, std::string_view dir)
{
    // Up and Down move the letters at positions 1 and 3, other directions those at 0 and 2. "Back"
    // by 5 on both columns of "XYZA" gives "G00 X-5.0Z-5.0"; an unknown direction acts like
    // "Back".
    const bool vertical = dir == "Up" || dir == "Down";
    const int sign = dir == "Up" || dir == "Forward" ? 1 : -1;
    const int p = vertical ? 1 : 0;
    const std::string d = number(sign * distance);
    std::string move = "G00 ";
    if (columns != JogColumns::right)
        move.append(letters.at(p)).append(d);
    if (columns != JogColumns::left)
        move.append(letters.at(p + 2)).append(d);
    return lines({"G21", "G91", "G94", move});
}

} // namespace plumex
