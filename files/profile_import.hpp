// Import of one root or tip profile file, scaled to chord 1.
#pragma once

#include "files/file_state.hpp"

#include <string>
#include <string_view>

namespace plumex {

// What an import gives. The caller takes the profile only when count > 1.
struct ProfileImport {
    Coords X;
    Coords Y;
    std::string name;
    int count = 0;
    double lChord = 0.0; // the chord in the file's units; 0 on failure
};

// Whether a path goes to the toolkit library: it holds ".dat", ".dxf",
// ".plt", ".prn", ".hpgl" or ".eps" anywhere, in any letter case.
bool usesToolkit(std::string_view path);

// Puts the trailing edge (the first largest X) first and, when that moved
// the list, closes it there with the trailing edge at Y 0; then scales it
// to chord 1 (X divided by the chord, not shifted; Y less the middle of the
// first and last Y). False, with the lists untouched, when there are fewer
// than two points, a coordinate is not finite or the chord is not a
// positive finite number.
bool shapeProfile(Coords& x, Coords& y, double& lChord);

// Reads the profile file at `path` (empty: the dialog was cancelled). Shows
// a "File error" box when it holds no profile; sets lastProfileFileName.
ProfileImport loadDATDXF(FilesWindow& w, const std::string& path);

} // namespace plumex
