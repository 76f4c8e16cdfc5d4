/*
 * Loads and saves the application's own settings, the language choice and the last used folders,
 * and runs the file loading at start-up. Loading and saving walk the same section description and
 * folder table, so the keys stay the same in both directions. At start-up the application settings
 * are read first, then the start project, each as a separate step whose failure does not stop the
 * other.
 */
#include "files/app_settings.hpp"

#include "files/project_file.hpp"
#include "files/settings_fields.hpp"

#include <array>
#include <exception>
#include <iostream>
#include <string_view>
#include <system_error>

namespace plumex {

namespace {

constexpr std::string_view kApplication = "Application";

constexpr StoredField kLanguage[] = {
    {"cbLanguage", "cbLanguage", StoredKind::ComboIndex},
};

// Ties a key in the file to the FileState member that holds the folder, so one loop can serve all
// folders.
struct FolderKey {
    std::string_view key;
    std::string FileState::*folder;
};

// The size must match the list: a missing entry would leave a null member pointer, which both
// loops would follow.
constexpr std::array<FolderKey, 6> kFolders = {{
    {"UserPathProject", &FileState::lastProjectFolder},
    {"UserPathComplexe", &FileState::lastComplexesFolder},
    {"UserPathProfile", &FileState::lastProfileFolder},
    {"UserPathMachine", &FileState::lastMachineFolder},
    {"UserPathMaterial", &FileState::lastMaterialFolder},
    {"UserPathGcode", &FileState::lastGCodeFolder},
}};

const StoredSection kApplicationSection{kApplication, kLanguage};

// An empty path, a directory or a file system error all give false without throwing.
bool isFile(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// One step of the start: a failure is logged and the start goes on.
template <class Step>
void startStep(const std::string& file, Step&& step)
{
    // Exceptions derived from std::exception end here; others pass through to the caller.
    try {
        step();
    } catch (const std::exception& e) {
        std::cerr << "Start-up: " << file << " was not loaded: " << e.what() << '\n';
    }
}

} // namespace

// The paths come from the window's file state, not from the second argument. A file that is absent
// is skipped without a message.
void initFiles(FilesWindow& w, const std::string& /*path*/)
{
    if (isFile(w.files.iniAppFile))
        startStep(w.files.iniAppFile, [&] { getAppConfigFromFile(w, w.files.iniAppFile); });
    if (isFile(w.files.iniStartFile))
        startStep(w.files.iniStartFile, [&] { getProjectFromFile(w, w.files.iniStartFile); });
}

void getAppConfigFromFile(FilesWindow& w, const std::filesystem::path& filename)
{
    SettingsFile file;
    file.read(filename);
    readSection(file, w.core.form, kApplicationSection);
    for (const FolderKey& f : kFolders)
        guarded([&] { w.files.*f.folder = file.get(kApplication, f.key); });
}

void saveAppConfigToFile(FilesWindow& w, const std::filesystem::path& fileName)
{
    // Starts empty and is not filled from disk first, so it holds only the language and the
    // folders.
    SettingsFile file;
    writeSection(file, w.core.form, kApplicationSection);
    for (const FolderKey& f : kFolders)
        file.set(kApplication, f.key, w.files.*f.folder);
    file.write(fileName);
}

} // namespace plumex
