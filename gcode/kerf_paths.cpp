#include "gcode/kerf_paths.hpp"

#include "gcode/kerf_law.hpp"

namespace plumex {

KerfPaths offsetBothSides(CoreWindow& w, const Coords& rootX, const Coords& rootY, const Codes& rootS,
                          const Coords& tipX, const Coords& tipY, const Codes& tipS)
{
    KerfPaths paths;
    const Coords rootSections = lengthSection(rootS, lengthSegment(rootX, rootY));
    const Coords tipSections = lengthSection(tipS, lengthSegment(tipX, tipY));
    paths.rootSections = rootSections.size();
    paths.tipSections = tipSections.size();
    paths.ratios = compareLength(rootSections, tipSections);

    const SectionOffsets perSection = calculateRadiance(w, paths.ratios, w.form.value("vCut"));
    const bool trace = w.data.debugZeq;
    const Coords rootR = createRadiance(rootS, perSection.root, trace);
    const Coords tipR = createRadiance(tipS, perSection.tip, trace);

    paths.root = calculateOffset(rootX, rootY, rootR, rootS);
    paths.tip = calculateOffset(tipX, tipY, tipR, tipS);
    return paths;
}

} // namespace plumex
