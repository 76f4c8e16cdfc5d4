/*
 * Saves and loads a single section of the form as a settings file. The public functions differ
 * only in the section name and direction; two shared helpers do the work.
 */
#include "files/material_machine_files.hpp"

#include "files/settings_fields.hpp"

#include <string_view>

namespace plumex {

namespace {

void saveSection(FilesWindow& w, std::string_view section, const std::filesystem::path& path)
{
    // Starts empty and does not read the old file, so other sections stored there are not carried
    // over.
    SettingsFile file;
    writeSection(file, w.core.form, storedSection(section));
    file.write(path);
}

void loadSection(FilesWindow& w, std::string_view section, const std::filesystem::path& path)
{
    SettingsFile file;
    file.read(path);
    readSection(file, w.core.form, storedSection(section));
    // Calling an empty std::function would throw, hence the test.
    if (w.fnTransform)
        w.fnTransform();
}

} // namespace

void saveMaterialToFile(FilesWindow& w, const std::filesystem::path& path) { saveSection(w, "Material", path); }

void saveTableToFile(FilesWindow& w, const std::filesystem::path& path) { saveSection(w, "Table", path); }

void getMaterialFromFile(FilesWindow& w, const std::filesystem::path& path) { loadSection(w, "Material", path); }

void getTableFromFile(FilesWindow& w, const std::filesystem::path& path) { loadSection(w, "Table", path); }

} // namespace plumex
