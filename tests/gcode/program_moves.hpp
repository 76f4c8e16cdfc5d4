// Reads the moves back out of a G-code program text, for the tests of the
// wing and spar programs: every G00 and G01 line with its four axis values
// (left horizontal, left vertical, right horizontal, right vertical) and,
// for G01, its feed.
#pragma once

#include "shaping/numbers.hpp"

#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace plumex::test {

struct Move {
    bool cut = false; // G01; G00 otherwise
    double gx = 0, gy = 0, dx = 0, dy = 0;
    double feed = 0;
};

inline double wordValue(const std::string& word)
{
    const std::optional<double> v = parseDouble(std::string_view(word).substr(1));
    if (!v)
        throw std::runtime_error("not a number in G-code word " + word);
    return *v;
}

inline std::vector<Move> programMoves(const std::string& program)
{
    std::vector<Move> moves;
    std::istringstream lines(program);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind("G00 ", 0) != 0 && line.rfind("G01 ", 0) != 0)
            continue;
        std::istringstream words(line);
        std::string code;
        std::vector<std::string> w;
        words >> code;
        for (std::string word; words >> word;)
            w.push_back(word);
        Move m;
        m.cut = code == "G01";
        if (w.size() != (m.cut ? 5u : 4u))
            throw std::runtime_error("unexpected move line: " + line);
        m.gx = wordValue(w[0]), m.gy = wordValue(w[1]), m.dx = wordValue(w[2]), m.dy = wordValue(w[3]);
        if (m.cut)
            m.feed = wordValue(w[4]);
        moves.push_back(m);
    }
    return moves;
}

} // namespace plumex::test
