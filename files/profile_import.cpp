/*
 * Imports one profile file and brings it to chord 1. The path decides between the toolkit reader
 * and the text reader; both fill the same lists, which are then reordered and scaled together. A
 * failure at any stage ends in one place, with a count of 0 or too small to use, the name "No
 * foil" and an error box.
 */
#include "files/profile_import.hpp"

#include "files/msg_box.hpp"
#include "files/profile_import_text.hpp"
#include "files/toolkit_binding.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

namespace plumex {

namespace {

constexpr const char* kToolkitFailure = "Invalid format (use ASCII DXF, not binary), empty or corrupted file";
constexpr const char* kTextFailure = "Invalid format, empty or corrupted file";

std::string asciiLower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool allFinite(const Coords& values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

} // namespace

bool usesToolkit(std::string_view path)
{
    static constexpr std::array<std::string_view, 6> kFileExt = {".dat", ".dxf", ".plt", ".prn", ".hpgl", ".eps"};
    const std::string lower = asciiLower(path);
    // The match may lie anywhere in the path, so "wing.dat.txt" and a file in a folder "old.dxf"
    // both count.
    return std::any_of(kFileExt.begin(), kFileExt.end(),
                       [&](std::string_view ext) { return lower.find(ext) != std::string::npos; });
}

bool shapeProfile(Coords& x, Coords& y, double& lChord)
{
    // Values that are not numbers must be kept out before the searches below, since they have no
    // order.
    if (x.size() < 2 || x.size() != y.size() || !allFinite(x) || !allFinite(y))
        return false;
    const auto high = std::max_element(x.begin(), x.end()); // the first largest
    const double chord = *high - *std::min_element(x.begin(), x.end());
    // Two finite coordinates can still differ by more than a double holds.
    if (!(chord > 0.0) || !std::isfinite(chord))
        return false;

    // The work is done on copies so that a late failure leaves the caller's lists as they were.
    Coords newX = x;
    Coords newY = y;
    const auto teIndex = high - x.begin();
    // X of 0, 1, 0.5 becomes 1, 0.5, 0, 1: the largest moves to the front and is repeated at the
    // end, which adds one point.
    if (teIndex > 0) {
        std::rotate(newX.begin(), newX.begin() + teIndex, newX.end());
        std::rotate(newY.begin(), newY.begin() + teIndex, newY.end());
        newX.push_back(newX.front());
        newY.push_back(newY.front());
        // Needs to be a copy, because the loop turns the front value into 0 in its first step.
        const double first = newY.front();
        for (double& v : newY)
            v -= first;
    }
    // After a rotation both ends are 0 and this changes nothing. Otherwise it centres an open
    // trailing edge: ends at Y 2 and 4 with chord 100 become -0.01 and 0.01.
    const double hChord = (newY.front() + newY.back()) / 2.0;
    for (double& v : newX)
        v /= chord;
    for (double& v : newY)
        v = (v - hChord) / chord;
    // A chord tiny beside the coordinates can still overflow.
    if (!allFinite(newX) || !allFinite(newY))
        return false;
    x = std::move(newX);
    y = std::move(newY);
    lChord = chord;
    return true;
}

ProfileImport loadDATDXF(FilesWindow& w, const std::string& path)
{
    ProfileImport result;
    if (path.empty())
        return result;

    const bool toolkit = usesToolkit(path);
    std::vector<std::string> errors;
    if (toolkit) {
        ReadResult read = FerrovecRead2D(w, path);
        result.X = std::move(read.TableX);
        result.Y = std::move(read.TableY);
        result.count = read.NbPoints;
    } else if (const auto bytes = readFileBytes(path)) {
        TextProfile text = readTextProfile(*bytes);
        result.X = std::move(text.x);
        result.Y = std::move(text.y);
        errors = std::move(text.errors);
        result.count = static_cast<int>(result.X.size());
    }

    bool good = result.count > 1;
    if (good) {
        // A text profile is named after the first line the reader put among its errors; without
        // one, and for toolkit files, the file name serves.
        result.name = errors.empty() ? std::filesystem::path(path).filename().string() : errors.front();
        good = shapeProfile(result.X, result.Y, result.lChord);
        // Counted again because closing the outline may have added a point.
        if (good)
            result.count = static_cast<int>(result.X.size());
        else
            result.count = 0; // no chord: not a profile the caller may take
    }
    // Set for failed imports as well.
    w.files.lastProfileFileName = path;
    if (!good) {
        result.name = "No foil";
        result.lChord = 0.0;
        MsgBox("File error", toolkit ? kToolkitFailure : kTextFailure, 0);
    }
    return result;
}

} // namespace plumex
