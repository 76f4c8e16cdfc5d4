// The short G-code texts of the machine page: guillotine cuts, heating on and
// off, jogs. Every text with a move starts "G21" (mm), "G91" (relative),
// "G94" (feed per minute); numbers are the shortest text that reads back as
// the same double ("10.0", "245.99999999999997"), a heat is its percentage
// truncated to a whole number; lines are joined with a line feed, none after
// the last.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace plumex {

// The four axis letters by position: left horizontal, left vertical, right
// horizontal, right vertical. Characters after the fourth are ignored.
struct AxisLetters {
    std::string letters;
    // Nothing when fewer than four letters are given.
    static std::optional<AxisLetters> from(std::string_view text);
    std::string_view at(int position) const { return std::string_view(letters).substr(position, 1); }
};

enum class GuillotineTrajectory { vertical, horizontal, inclined };
enum class GuillotineHeat { both, forwardOnly, backwardOnly, none };
enum class JogColumns { left, right, both };

struct GuillotineSettings {
    AxisLetters letters;
    GuillotineTrajectory trajectory = GuillotineTrajectory::vertical;
    double vDist = 0; // mm
    double hDist = 0; // mm
    GuillotineHeat heat = GuillotineHeat::both;
    double heating = 0;      // percent
    double cuttingSpeed = 0; // mm/s
    double preHeat = 0;      // s
    double postHeat = 0;     // s
};

// "S" and the heat truncated toward zero: 50.0 -> "S50", 0.5 -> "S0".
std::string heatWord(double percent);

// The axis words of one guillotine move; `factor` +1 forward, -1 backward.
std::string calculateMove(const GuillotineSettings& s, int factor);

// The whole guillotine cut forward or backward, heated when the chosen
// directions include this one.
std::string guillotineText(const GuillotineSettings& s, bool forward);

std::string startHeatingText(double percent);
std::string stopHeatingText();

// One rapid jog: `dir` "Up", "Down", "Forward" or "Back".
std::string jogText(const AxisLetters& letters, JogColumns columns, double distance, std::string_view dir);

} // namespace plumex
