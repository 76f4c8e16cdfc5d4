// Where the program finds its installation root, and the file-dialog
// bookkeeping of every file kind under it: default folders, the settings-file
// paths, where a dialog opens and what a chosen file leaves behind.
#pragma once

#include "files/file_state.hpp"

#include <string>
#include <string_view>

namespace plumex {

// The installation root: the folder above `programFolder`, or with the debug
// switch the "dist" folder inside it. The folder need not exist.
std::string installationRoot(const std::string& programFolder, bool debugZeq);

// `root` and `name` with one '/' between them (none added after a root that
// ends with a separator).
std::string joinPath(std::string_view root, std::string_view name);

// The path up to its last '/' or '\', without that separator unless it is the
// root ("/" or "C:/"); "" when there is none.
std::string folderPart(std::string_view path);

// The default folders of each kind under the root.
struct DefaultFolders {
    std::string project;   // "Projects"
    std::string complexes; // "Projects" as well: wing-design files live with projects
    std::string profile;   // "Profiles"
    std::string machine;   // "Machines"
    std::string material;  // "Materials"
    std::string gcode;     // "GCode"
};

// Empties the remembered files and folders, sets the default folders and the
// paths of "application.ini" and "startup.ini" under files.applicationPath.
// Creates nothing and tests nothing.
void setDefaultFilesPath(FileState& files, std::string& lastProjectFileName, DefaultFolders& defaults);

// Where a file dialog opens: the remembered file if it exists, else its
// folder, else the default folder, else the root (untested).
std::string checkFilePath(const std::string& lastFileName, const std::string& defaultFolder,
                          const std::string& applicationPath);

// Remembers the chosen file and its folder under the kind `fileType`
// ("project", "complexe", "profile", "machine", "material", "gcode"; any other
// key remembers nothing). The caller then rewrites the settings file.
void rememberFilePath(FileState& files, std::string& lastProjectFileName, std::string_view fileType,
                      const std::string& currentFile);

} // namespace plumex
