/*
 * Turns drill lines into one-point paths in millimetres, then reorders them. ReadDrillStream feeds
 * each piece to readLine, which keeps the unit factor and the next hit number in a DrillState and
 * appends hits to the list. Ordering starts only after the last line, because each step of the
 * tour searches all the hits that remain.
 */
#include "toolkit/drill_reader.hpp"

#include "toolkit/coordinate_scan.hpp"
#include "toolkit/ferrovec_abi.h"
#include "toolkit/input_file.hpp"
#include "toolkit/line_chunk.hpp"
#include "toolkit/record_range.hpp"

#include <cmath>
#include <cstring>
#include <limits>

namespace ferrovec {

namespace {

// Millimetres per unit of a coordinate number: metric with three implied
// decimals, inch with four (the single-precision values).
constexpr double kMetric = static_cast<double>(0.001f);
constexpr double kInch = static_cast<double>(0.00254f);
constexpr double kSameHole = static_cast<double>(0.1f); // mm
constexpr double kFarAway = 9e99;

// `word` must be in lower case, since only `text` is folded.
bool startsWithNoCase(const char* text, const char* word)
{
    for (; *word != '\0'; ++text, ++word)
        if (asciiLower(*text) != *word)
            return false;
    return true;
}

bool equalsNoCase(const char* text, const char* word)
{
    return startsWithNoCase(text, word) && text[std::strlen(word)] == '\0';
}

struct DrillState {
    double factor = kInch;
    bool firstCoordinateLine = true;
    std::int32_t hit = 1;
};

// The first coordinate line tells the number format once: a decimal point
// means whole millimetres or inches; six characters between X and Y mean one
// more implied decimal.
void adjustFactor(const char* line, DrillState& state)
{
    // With a decimal point, 0.001 * 1000 gives 1 mm per unit and 0.00254 * 10000 gives 25.4. The
    // exact comparison holds because the factor is still one of the two constants here.
    if (std::strchr(line, '.') != nullptr) {
        state.factor *= state.factor == kMetric ? 1000.0 : 10000.0;
        return;
    }
    const char* y = std::strchr(line, 'Y');
    if (y == nullptr)
        return;
    // A sign is not counted: metric X123456Y and X+123456Y both divide 0.001 by 10 and give
    // 12.3456 mm.
    const char* digits = line + 1;
    if (*digits == '+' || *digits == '-')
        ++digits;
    if (y - digits == 6)
        state.factor /= 10.0;
}

void readLine(char* line, DrillState& state, PathList& list)
{
    cutLineEnd(line);
    if (equalsNoCase(line, "m71") || startsWithNoCase(line, "metric"))
        state.factor = kMetric;
    if (equalsNoCase(line, "m72") || startsWithNoCase(line, "inch"))
        state.factor = kInch;
    if (line[0] != 'X')
        return;
    // Cleared before the numbers are scanned, so a first X line that gives no hit still settles
    // the format.
    if (state.firstCoordinateLine) {
        state.firstCoordinateLine = false;
        adjustFactor(line, state);
    }
    // A coordinate that is no number (inf, nan, hexadecimal, beyond a
    // double) gives no hit: the line is skipped.
    const auto x = scanCoordinate(line + 1);
    if (!x || !x->usable || *x->end != 'Y')
        return;
    const auto y = scanCoordinate(x->end + 1);
    // Stopping at the largest value keeps the increment below from overflowing.
    if (!y || !y->usable || state.hit == std::numeric_limits<std::int32_t>::max())
        return;
    const double hitX = x->value * state.factor;
    const double hitY = y->value * state.factor;
    if (!fitsPointRecord(hitX, hitY))
        return;
    list.append(hitX, hitY, state.hit);
    ++state.hit;
}

} // namespace

// Each pass over the hits after `current` both drops its near duplicates and finds its nearest
// neighbour, so the work grows with the square of the count. Path ids move with their hits and
// keep telling the file order.
void OrderDrillHits(PathList& list)
{
    for (PathNode* current = list.first(); current != nullptr; current = current->next) {
        double best = kFarAway;
        PathNode* candidate = nullptr;
        for (PathNode* visited = current->next; visited != nullptr;) {
            const double dx = visited->x - current->x;
            const double dy = visited->y - current->y;
            const double d = std::sqrt(dx * dx + dy * dy);
            if (d < kSameHole) {
                visited = list.erase(visited);
                continue;
            }
            // Near ties prefer the hit lying more along X, even if slightly farther: from (0, 0),
            // a best of 5 at (0, 5) gives way to (5.05, 0), and `best` becomes 5.05.
            if (d < best || (std::fabs(d - best) < kSameHole && std::fabs(dx) > std::fabs(dy))) {
                best = d;
                candidate = visited;
            }
            visited = visited->next;
        }
        // Moving the nearest hit directly behind `current` makes it the next one visited. It is
        // copied before the erase, while its values can still be read.
        if (candidate != nullptr && candidate != current->next) {
            list.insertAfter(current, candidate->x, candidate->y, candidate->pathId);
            list.erase(candidate);
        }
    }
}

std::int32_t ReadDrillStream(std::FILE* file, PathList& list)
{
    DrillState state;
    char line[kLinePiece];
    while (readPiece(line, file))
        readLine(line, state, list);
    if (list.empty())
        return 0;
    OrderDrillHits(list);
    return 1;
}

std::int32_t ReadDrill(const char* fileName, PathList& list, char*)
{
    const InputFile file = openInput(fileName);
    if (!file)
        return FERROVEC_E_OPEN;
    return ReadDrillStream(file.get(), list);
}

} // namespace ferrovec
