// Project files (and the start-up project): the profiles as loaded or edited,
// their names, and every stored field of the form, in seven sections.
#pragma once

#include "files/file_state.hpp"
#include "files/settings_file.hpp"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace plumex {

// Writes the whole project from the window's current lists, names and form.
// Throws SettingsError when a text cannot be stored or the file cannot be
// written; the file then keeps its previous content.
void saveProjectToFile(FilesWindow& w, const std::filesystem::path& path);

// Reads a project file into the window, key by key. A missing file changes
// nothing; a file that fails as a whole throws SettingsError before anything
// is set. The window's change handlers are held (skipChanges) while the
// fields are set, and released again on every way out; the caller
// recalculates once afterwards.
void getProjectFromFile(FilesWindow& w, const std::filesystem::path& path);

// The project's document as the writer builds it, and the reader's steps on a
// parsed document (what the two functions above do around the file itself).
SettingsFile projectSettings(const FilesWindow& w);
void setProjectFromSettings(FilesWindow& w, const SettingsFile& file);

// A list of numbers in a project file: "[1.0, 0.5, 0.0]", "[]" when empty.
// Codes are written as whole numbers, those read from a file as decimals.
std::string listText(const std::vector<double>& values);
std::string listText(const Codes& values);

// The list form read back: a text of two characters or fewer is the empty
// list; otherwise the first and the last character are dropped unseen and
// the rest is split at every ","; every piece must be a number of the
// settings files (blanks around it allowed). Throws SettingsError otherwise.
std::vector<double> stringToListOfFloat(std::string_view text);

} // namespace plumex
