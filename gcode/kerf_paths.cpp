/*
 * Couples the two sides only through the length ratios and the offsets chosen from them; measuring
 * before and shifting after run separately for root and tip, so each side's offsets must be spread
 * with its own codes.
 */
#include "gcode/kerf_paths.hpp"

#include "gcode/kerf_law.hpp"

namespace plumex {

KerfPaths offsetBothSides(CoreWindow& w, const CodedProfile& root, const CodedProfile& tip)
{
    KerfPaths paths;
    const Coords rootLengths = lengthSegment(root.x, root.y);
    const Coords tipLengths = lengthSegment(tip.x, tip.y);
    const Coords rootSections = lengthSection(root.s, rootLengths);
    const Coords tipSections = lengthSection(tip.s, tipLengths);
    paths.rootSections = rootSections.size();
    paths.tipSections = tipSections.size();
    paths.ratios = compareLength(rootSections, tipSections);

    const SectionOffsets perSection = calculateRadiance(w, paths.ratios, w.form.value("vCut"));
    const bool trace = w.data.debugZeq;
    const Coords rootR = createRadiance(root.s, perSection.root, trace);
    const Coords tipR = createRadiance(tip.s, perSection.tip, trace);

    // Handing on the lengths measured above saves calculateOffset from measuring the same points
    // again.
    paths.root = calculateOffset(root.x, root.y, rootR, root.s, rootLengths);
    paths.tip = calculateOffset(tip.x, tip.y, tipR, tip.s, tipLengths);
    return paths;
}

} // namespace plumex
