// Import of a whole wing from a wing-design file (".cpx"): root and tip
// profiles with their synchronisation marks, their names and the span.
#pragma once

#include "files/file_state.hpp"
#include "shaping/profile.hpp"

#include <optional>
#include <string>
#include <string_view>

namespace plumex {

struct ComplexesSide {
    CodedProfile profile; // codes 0 or 4 per point
    std::string name;     // UTF-8
    int nbrSynchro = 0;
};

// The file as read: nothing is scaled yet.
struct ComplexesFile {
    std::optional<double> span; // the last "Ecartement" line
    ComplexesSide root;
    ComplexesSide tip;
};

// Parses the file's bytes. Nothing when a point line has fewer than three
// parts or a number that does not read, or a span does not read.
std::optional<ComplexesFile> parseComplexes(std::string_view bytes);

// The wing ready for the main window: both profiles at chord 1, the tip's
// leading edge moved onto the root's, and the dimensions in file units.
struct ComplexesWing {
    ComplexesSide root;
    ComplexesSide tip;
    double rootChord = 0.0;
    double tipChord = 0.0;
    double sweep = 0.0;
    double hRoot = 0.0;
    double hTip = 0.0;
};

// Applies the synchronisation rule (both sides keep their codes only when
// they hold the same, non-zero number of marks) and scales. Nothing for an
// empty side, a side without chord or values that overflow when scaled.
std::optional<ComplexesWing> shapeComplexes(ComplexesFile file);

// Imports the file at `path` (empty: the dialog was cancelled). The profiles,
// names and fields change only when the whole file is good; otherwise a
// "File error" box is shown and they stay as they were.
void loadComplexes(FilesWindow& w, const std::string& path);

} // namespace plumex
