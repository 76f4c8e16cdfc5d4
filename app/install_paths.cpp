/*
 * Works on path text for the installation folders and the file dialogs, and asks the disk only
 * when choosing where a dialog opens. The root from installationRoot has to be in
 * files.applicationPath before setDefaultFilesPath builds the folders under it. Later,
 * rememberFilePath stores a chosen file with its folder, and checkFilePath falls back from that
 * file to places that still exist.
 */
#include "app/install_paths.hpp"

#include <filesystem>
#include <system_error>

namespace plumex {

namespace {

bool isSeparator(char c) { return c == '/' || c == '\\'; }

bool exists(const std::string& path)
{
    // The error_code form does not throw: a path that cannot be examined, such as one on an absent
    // drive, counts as missing. Folders pass as well as files.
    std::error_code ec;
    return !path.empty() && std::filesystem::exists(path, ec);
}

} // namespace

std::string joinPath(std::string_view root, std::string_view name)
{
    std::string joined(root);
    // An empty root gets no separator, so the result is the bare relative name and not a path from
    // the root.
    if (!joined.empty() && !isSeparator(joined.back()))
        joined += '/';
    joined += name;
    return joined;
}

std::string folderPart(std::string_view path)
{
    std::size_t last = path.find_last_of("/\\");
    if (last == std::string_view::npos)
        return {};
    // "C:/a.txt" has its last separator at 2 and gives "C:/"; cut to "C:" it would mean the
    // drive's current folder on Windows. "C:/x/a.txt" gives "C:/x".
    const bool driveRoot = last == 2 && path[1] == ':';
    if (last == 0 || driveRoot)
        return std::string(path.substr(0, last + 1));
    return std::string(path.substr(0, last));
}

std::string installationRoot(const std::string& programFolder, bool debugZeq)
{
    std::string folder = programFolder;
    // parent_path of "/opt/app/" is "/opt/app", so trailing separators go first and the result is
    // "/opt". A lone "/" is kept.
    while (folder.size() > 1 && isSeparator(folder.back()))
        folder.pop_back();
    if (debugZeq)
        return joinPath(folder, "dist");
    return std::filesystem::path(folder).parent_path().string();
}

void setDefaultFilesPath(FileState& files, std::string& lastProjectFileName, DefaultFolders& defaults)
{
    for (std::string* s :
         {&lastProjectFileName, &files.lastComplexesFileName, &files.lastProfileFileName, &files.lastMachineFileName,
          &files.lastMaterialFileName, &files.lastGCodeFileName, &files.lastProjectFolder, &files.lastComplexesFolder,
          &files.lastProfileFolder, &files.lastMachineFolder, &files.lastMaterialFolder, &files.lastGCodeFolder})
        s->clear();
    // A reference is enough, as applicationPath is not among the strings cleared above.
    const std::string& root = files.applicationPath;
    defaults.project = joinPath(root, "Projects");
    defaults.complexes = joinPath(root, "Projects");
    defaults.profile = joinPath(root, "Profiles");
    defaults.machine = joinPath(root, "Machines");
    defaults.material = joinPath(root, "Materials");
    defaults.gcode = joinPath(root, "GCode");
    files.iniAppFile = joinPath(root, "application.ini");
    files.iniStartFile = joinPath(root, "startup.ini");
}

std::string checkFilePath(const std::string& lastFileName, const std::string& defaultFolder,
                          const std::string& applicationPath)
{
    if (exists(lastFileName))
        return lastFileName;
    // If "C:/w/a.txt" is gone but "C:/w" remains, the dialog opens in "C:/w". A bare file name has
    // an empty folder part, which fails the test and leads to the default folder.
    const std::string folder = folderPart(lastFileName);
    if (exists(folder))
        return folder;
    if (exists(defaultFolder))
        return defaultFolder;
    return applicationPath;
}

void rememberFilePath(FileState& files, std::string& lastProjectFileName, std::string_view fileType,
                      const std::string& currentFile)
{
    struct Kind {
        std::string_view key;
        std::string* file;
        std::string* folder;
    };
    // The table points into the caller's state, so a match writes straight to it. Keys are
    // compared exactly, including case, and a file name without a folder empties the remembered
    // folder.
    const Kind kinds[] = {
        {"project", &lastProjectFileName, &files.lastProjectFolder},
        {"complexe", &files.lastComplexesFileName, &files.lastComplexesFolder},
        {"profile", &files.lastProfileFileName, &files.lastProfileFolder},
        {"machine", &files.lastMachineFileName, &files.lastMachineFolder},
        {"material", &files.lastMaterialFileName, &files.lastMaterialFolder},
        {"gcode", &files.lastGCodeFileName, &files.lastGCodeFolder},
    };
    for (const Kind& k : kinds) {
        if (k.key == fileType) {
            *k.file = currentFile;
            *k.folder = folderPart(currentFile);
        }
    }
}

} // namespace plumex
