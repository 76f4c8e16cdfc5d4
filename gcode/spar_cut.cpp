/*
 * Runs the spar cut from command text to G-code, with WingData holding each stage for the next.
 * calculateSparSlot clears old results, parses the line and lets buildShape store the raw form;
 * buildSparCut then offsets and pairs both sides, simplifies them, adds the leads, projects the
 * wire onto the columns and writes the program. The order matters, because each stage reads what
 * the one before it stored or returned.
 */
#include "gcode/spar_cut.hpp"

#include "gcode/calc_guard.hpp"
#include "gcode/gcode_writer.hpp"
#include "gcode/kerf_paths.hpp"
#include "gcode/projection.hpp"
#include "gcode/spar_command.hpp"
#include "gcode/spar_shapes.hpp"

#include <optional>

namespace plumex {

namespace {

void clearResults(WingData& d)
{
    for (Coords* list :
         {&d.sparRX, &d.sparRY, &d.sparTX, &d.sparTY, &d.sparWireRX, &d.sparWireRY, &d.sparWireTX, &d.sparWireTY})
        list->clear();
    d.sparRS.clear();
    d.sparTS.clear();
    d.sparGcode.clear();
}

// The fixed indices rely on parseSparCommand having matched the number of values to the letter;
// nothing is checked again here.
void buildShape(CoreWindow& w, const SparCommand& c)
{
    const std::vector<double>& v = c.values;
    switch (c.form) {
    case 'L':
        addSparLine(w, v[0], v[1], v[2], v[3]);
        break;
    case 'C':
        addSparCircle(w, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
    case 'D':
        addSparDiamond(w, v[0], v[1], v[2], v[3], v[4], v[5]);
        break;
    case 'R':
        addSparRectangle(w, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    case 'T':
        addSparTriangle(w, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        break;
    default:
        break;
    }
}

// The wire rises 5 mm above the working origin, comes down to 2 mm, cuts the
// form from the origin and back, and ends 5 mm above the origin.
Coords withLeads(const Coords& cut, double above, double near)
{
    Coords path{0.0, above, near};
    path.insert(path.end(), cut.begin(), cut.end());
    path.insert(path.end(), {near, above, 0.0});
    return path;
}

void buildSparCut(CoreWindow& w)
{
    WingData& d = w.data;
    const SyncedPaths synced = sparOffset(w, {d.sparRX, d.sparRY, d.sparRS}, {d.sparTX, d.sparTY, d.sparTS});
    // Simplifying comes before the leads are added, so it cannot touch the lead points.
    const SyncedPaths kept = simplifyProfiles(synced.root, synced.tip);
    // Horizontally the leads stay on the origin; vertically they rise.
    constexpr double kAbove = 5.0, kNear = 2.0;
    d.sparWireRX = withLeads(kept.root.x, 0.0, 0.0);
    d.sparWireRY = withLeads(kept.root.y, kAbove, kNear);
    d.sparWireTX = withLeads(kept.tip.x, 0.0, 0.0);
    d.sparWireTY = withLeads(kept.tip.y, kAbove, kNear);

    // The two shapes lie on the edges of the cutting area; a right wing has
    // its root on the left column.
    const double left = w.form.value("tableYG");
    const double right = w.form.value("tableYD");
    // With tableYY = 800 and margins of 100 and 150 the planes lie 550 apart. Margins that use up
    // the whole width make projectionAll throw.
    const double between = w.form.value("tableYY") - left - right;
    const bool rootLeft = w.form.isChecked("rbRightWing");
    // projectionAll takes the left column's path first, so the sides swap here for a left wing
    // while the stored root and tip lists keep their meaning.
    const ProjectionResult axes = rootLeft
        ? projectionAll(w, d.sparWireRX, d.sparWireTX, d.sparWireRY, d.sparWireTY, left, between, right)
        : projectionAll(w, d.sparWireTX, d.sparWireRX, d.sparWireTY, d.sparWireRY, left, between, right);
    d.sparGcode = generateGcode(w, axes.GX, axes.DX, axes.GY, axes.DY, axes.feed, true);
}

} // namespace

SyncedPaths sparOffset(CoreWindow& w, const CodedProfile& eRoot, const CodedProfile& eTip)
{
    const KerfPaths kerf = offsetBothSides(w, eRoot, eTip);
    return synchrAllSections(w, kerf.root, kerf.tip);
}

void calculateSparSlot(CoreWindow& w)
{
    // Clearing first keeps a refused line from cutting the previous form: the size test below
    // would otherwise find its points.
    clearResults(w.data);
    const auto cut = [&w] {
        if (const std::optional<SparCommand> command = parseSparCommand(w.form.text("sparCommand")))
            buildShape(w, *command);
        if (w.data.sparRX.size() >= 2)
            buildSparCut(w);
    };
    // Only the program is dropped on failure; the shape and any wire paths already stored remain.
    if (!runGuarded(w.data, "Unable to generate spar GCode : ", cut))
        w.data.sparGcode.clear();
}

} // namespace plumex
