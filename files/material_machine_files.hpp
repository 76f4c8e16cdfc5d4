// Material files (the foam and wire calibration) and machine files (the
// machine settings): the "Material" and the "Table" section of a project
// file, each alone in a file of its own.
#pragma once

#include "files/file_state.hpp"

#include <filesystem>

namespace plumex {

// Write the file whole from the form. Throw SettingsError when a text cannot
// be stored or the file cannot be written; the file keeps its old content.
void saveMaterialToFile(FilesWindow& w, const std::filesystem::path& path);
void saveTableToFile(FilesWindow& w, const std::filesystem::path& path);

// Read the section of any settings file that holds it, key by key; the
// machine reader never reads the cutting speed "vCut". The change handlers
// are not held: every field that changes runs its handler at once. When the
// fields are set the shape handler (fnTransform) runs once. A file that fails
// as a whole throws SettingsError before anything is set.
void getMaterialFromFile(FilesWindow& w, const std::filesystem::path& path);
void getTableFromFile(FilesWindow& w, const std::filesystem::path& path);

} // namespace plumex
