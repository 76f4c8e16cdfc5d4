// The application settings file "application.ini" (the language and the
// folders of the last files of each kind) and the start-up loading.
#pragma once

#include "files/file_state.hpp"

#include <filesystem>
#include <string>

namespace plumex {

// The start-up loading: the application settings file named by iniAppFile,
// then the start-up project named by iniStartFile, each when it is an
// existing file. `path` (the installation root) is not consulted. A file that
// cannot be parsed never stops the start: the failure goes to the error log
// and the start goes on with what the form and the window hold.
void initFiles(FilesWindow& w, const std::string& path);

// Reads the language index into cbLanguage (no range test) and the six
// folders, each key in its own guard. A file that fails as a whole throws
// SettingsError before anything is set.
void getAppConfigFromFile(FilesWindow& w, const std::filesystem::path& filename);

// Writes the language index and the six folders, replacing the whole file.
// Throws SettingsError when a folder text cannot be stored or the file
// cannot be written; the file then keeps its old content.
void saveAppConfigToFile(FilesWindow& w, const std::filesystem::path& fileName);

} // namespace plumex
