#include "gcode/kerf_paths.hpp"

#include "gcode/kerf_law.hpp"

namespace plumex {

KerfPaths offsetBothSides(CoreWindow& w, const CodedProfile& root, const CodedProfile& tip)
{
    KerfPaths paths;
    const Coords rootSections = lengthSection(root.s, lengthSegment(root.x, root.y));
    const Coords tipSections = lengthSection(tip.s, lengthSegment(tip.x, tip.y));
    paths.rootSections = rootSections.size();
    paths.tipSections = tipSections.size();
    paths.ratios = compareLength(rootSections, tipSections);

    const SectionOffsets perSection = calculateRadiance(w, paths.ratios, w.form.value("vCut"));
    const bool trace = w.data.debugZeq;
    const Coords rootR = createRadiance(root.s, perSection.root, trace);
    const Coords tipR = createRadiance(tip.s, perSection.tip, trace);

    paths.root = calculateOffset(root.x, root.y, rootR, root.s);
    paths.tip = calculateOffset(tip.x, tip.y, tipR, tip.s);
    return paths;
}

} // namespace plumex
