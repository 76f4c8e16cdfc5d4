/*
 * Parses the command text into lines and fields, then calls the matching form function for each
 * line that proves valid. addExtraCuttings filters and orders the lines; runLine fills in the
 * fields, looks up the key in kCommands and converts the values. The lines share the placed lists,
 * so each one sees the points that earlier runs added or moved, and the order of running matters.
 */
#include "shaping/extra_cuts.hpp"

#include "shaping/calc_error.hpp"
#include "shaping/debug_trace.hpp"
#include "shaping/edge_finders.hpp"
#include "shaping/extra_cut_shapes.hpp"
#include "shaping/numbers.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

namespace {

using Fields = std::vector<std::string>;

// Returns at least one field, even for empty text, so callers may read the first without a check.
// Empty fields are kept: "a;;b" gives three, and a trailing separator adds an empty one.
Fields split(std::string_view text, char separator)
{
    Fields out;
    std::size_t from = 0;
    for (;;) {
        const std::size_t at = text.find(separator, from);
        out.emplace_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
        if (at == std::string_view::npos)
            return out;
        from = at + 1;
    }
}

std::string joined(const Fields& lines)
{
    std::string out;
    for (const std::string& l : lines)
        out += (out.empty() ? "" : " | ") + l;
    return out;
}

// A command: its key, its number of fields (key and both points counted)
// and the call of its form with the values of the further fields.
struct Command {
    std::string_view key;
    std::size_t fields;
    void (*run)(CoreWindow&, int, int, const double*);
};

// The calls read v without a bounds check, so the field count must match the highest index used: L
// has 7 fields, less the key and two points, which leaves v[0] to v[3].
constexpr Command kCommands[] = {
    {"S", 3, [](CoreWindow& w, int r, int t, const double*) { addSync(w, r, t); }},
    {"L", 7, [](CoreWindow& w, int r, int t, const double* v) { addLine(w, r, t, v[0], v[1], v[2], v[3]); }},
    {"R", 11,
     [](CoreWindow& w, int r, int t, const double* v) {
         addRectangle(w, r, t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
     }},
    {"D", 9,
     [](CoreWindow& w, int r, int t, const double* v) { addDiamond(w, r, t, v[0], v[1], v[2], v[3], v[4], v[5]); }},
    {"T", 11,
     [](CoreWindow& w, int r, int t, const double* v) {
         addTriangle(w, r, t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
     }},
    {"C", 9,
     [](CoreWindow& w, int r, int t, const double* v) { addCircle(w, r, t, v[0], v[1], v[2], v[3], v[4], v[5]); }},
    {"X", 17,
     [](CoreWindow& w, int r, int t, const double* v) {
         addXcut(w, r, t, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11], v[12], v[13]);
     }},
    {"E", 9,
     [](CoreWindow& w, int r, int t, const double* v) { addExit(w, r, t, v[0], v[1], v[2], v[3], v[4], v[5]); }},
};

bool isPointReference(const std::string& field)
{
    return field == "LE" || field == "TE" || parseInt(field).has_value();
}

// Comment lines and lines without a point reference take no part in a text
// of several lines.
bool takesPart(const std::string& line)
{
    // The test for an empty key must stay ahead of front(), which is undefined on an empty string.
    const Fields f = split(line, ';');
    return !f[0].empty() && f[0].front() != '(' && f.size() >= 2 && isPointReference(f[1]);
}

// "LE" and "TE" become that profile's index; a point written "TE" or "0" is
// first moved back by the kerf.
std::string resolvePoint(CoreWindow& w, Coords& x, const std::string& field)
{
    if (field == "LE")
        return std::to_string(findLE(x));
    if (field == "TE" || field == "0") {
        const int index = field == "TE" ? findTE(x) : 0;
        if (index < 0 || static_cast<std::size_t>(index) >= x.size())
            return field;
        x[static_cast<std::size_t>(index)] -= w.form.value("mRadSpNorm");
        return std::to_string(index);
    }
    return field;
}

void runLine(CoreWindow& w, const std::string& line)
{
    Fields f = split(line, ';');
    if (f.size() < 3)
        return;
    // Root values sit at odd positions and tip values at even ones, so "=" copies the root's:
    // "L;LE;=;90;=;5;8" uses LE and 90 on both sides. This must run before resolvePoint, so that a
    // copied "LE" is looked up in the tip's own list and does not become the root's index.
    for (std::size_t i = 2; i < f.size(); i += 2)
        if (f[i] == "=")
            f[i] = f[i - 1];
    // Any kerf move happens here, before the key and the field count are checked, so it remains
    // even if the line is then dropped.
    f[1] = resolvePoint(w, w.data.pRootX, f[1]);
    f[2] = resolvePoint(w, w.data.pTipX, f[2]);

    const auto command =
        std::find_if(std::begin(kCommands), std::end(kCommands), [&](const Command& c) { return c.key == f[0]; });
    if (command == std::end(kCommands) || command->fields != f.size())
        return;
    const std::optional<int> root = parseInt(f[1]);
    const std::optional<int> tip = parseInt(f[2]);
    std::vector<double> values;
    for (std::size_t i = 3; i < f.size(); ++i) {
        const std::optional<double> v = parseDouble(f[i]);
        if (!v)
            return;
        values.push_back(*v);
    }
    if (!root || !tip)
        return;
    // Caught for each line so that the following lines still run; the forms throw before they
    // change a list. For S the values are empty, and its call ignores the pointer.
    try {
        command->run(w, *root, *tip, values.data());
    } catch (const CalcError& e) {
        debugTrace(w.data, std::string("extra cut \"") + line + "\" not applied: " + e.what());
    }
}

} // namespace

void addExtraCuttings(CoreWindow& w)
{
    std::string text = w.form.text("extraCutCmds");
    std::erase(text, ' ');
    Fields lines = split(text, '\n');
    if (w.data.pRootX.empty() || w.data.pTipX.empty())
        return;

    // A single command with a trailing line break counts as two lines and is filtered too. A lone
    // line goes to runLine unfiltered.
    if (lines.size() >= 2) {
        std::erase_if(lines, [](const std::string& l) { return !takesPart(l); });
        debugTrace(w.data, "extra cuts: " + joined(lines));
        // An insert shifts only the points behind its start. With a line at 5 above a line at 20,
        // the one at 20 runs first and index 5 still names the same point.
        std::reverse(lines.begin(), lines.end());
        debugTrace(w.data, "extra cuts reversed: " + joined(lines));
        const WingData& d = w.data;
        debugTrace(d,
                   "root first 0, LE " + std::to_string(findLE(d.pRootX)) + ", TE " + std::to_string(findTE(d.pRootX))
                       + "; tip first 0, LE " + std::to_string(findLE(d.pTipX)) + ", TE "
                       + std::to_string(findTE(d.pTipX)) + "; " + std::to_string(lines.size()) + " lines");
    }
    for (const std::string& line : lines)
        runLine(w, line);
}

} // namespace plumex
