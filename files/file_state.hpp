// The main window's state that the file functions read and write besides the
// calculation core's data: paths, last files and folders, the load flag.
#pragma once

#include "plumex_config.hpp"
#include "shaping/wing_data.hpp"

#include <functional>
#include <string>

namespace plumex {

struct FileState {
    std::string applicationPath; // installation root
    std::string iniAppFile;      // <root>/application.ini
    std::string iniStartFile;    // <root>/startup.ini
    std::string version{kPlumexVersion};

    // Last file of each kind (the project's is WingData::lastProjectFileName,
    // which the G-code header reads).
    std::string lastComplexesFileName;
    std::string lastProfileFileName;
    std::string lastMachineFileName;
    std::string lastMaterialFileName;
    std::string lastGCodeFileName;

    // Folder of the last file of each kind.
    std::string lastProjectFolder;
    std::string lastComplexesFolder;
    std::string lastProfileFolder;
    std::string lastMachineFolder;
    std::string lastMaterialFolder;
    std::string lastGCodeFolder;

    // While set, the main window's recalculation handlers return at once.
    bool skipChanges = false;
};

// What the file functions see of the main window: the core's data and form,
// the file state, and the main window's handlers they must run themselves.
struct FilesWindow {
    CoreWindow& core;
    FileState& files;
    // The shape handler (transform, then the block handler); empty in tests
    // that do not need it.
    std::function<void()> fnTransform;
};

} // namespace plumex
