// The installation root and the file-dialog bookkeeping of every file kind.
#include "app/install_paths.hpp"

#include "tests/app/app_fixture.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace plumex::test {
namespace {

// Checks the path rules with fixed tables and one temporary folder: how the installation root
// follows from the program folder, how paths are split and joined, which defaults hang under the
// root, where a file dialog opens and which FileState fields a chosen file updates. Each test
// builds its own state, so the tests can run in any order. Only the dialog test creates files; the
// others pass literal paths.
TEST(InstallPaths, RootIsAboveTheProgramFolderOrItsDistFolder)
{
    struct Case {
        const char* programFolder;
        bool debug;
        const char* root;
    };
    // A trailing slash must not count as a level: "/opt/plumex/bin/" gives "/opt/plumex", not
    // "/opt/plumex/bin". One level below the top, "/bin" gives "/" and not an empty string. With
    // debug set the folder itself stays and "dist" is added.
    const Case cases[] = {
        {"/opt/plumex/bin", false, "/opt/plumex"},
        {"/opt/plumex/bin/", false, "/opt/plumex"},
        {"/bin", false, "/"},
        {"/opt/plumex/bin", true, "/opt/plumex/bin/dist"},
        {"/opt/plumex/bin/", true, "/opt/plumex/bin/dist"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(installationRoot(c.programFolder, c.debug), c.root) << c.programFolder << " debug " << c.debug;
}

TEST(InstallPaths, FolderPartAndJoin)
{
    // The slash before the file name goes, except where it is the root itself: "C:/wing.txt" keeps
    // "C:/", since on Windows "C:" alone means the current folder of that drive. Backslashes come
    // back unconverted, and a bare name has no folder.
    const std::pair<const char*, const char*> folders[] = {
        {"C:/w/wing.txt", "C:/w"},
        {"/home/a/wing.txt", "/home/a"},
        {"C:\\w\\wing.txt", "C:\\w"},
        {"/wing.txt", "/"},
        {"C:/wing.txt", "C:/"},
        {"wing.txt", ""},
        {"", ""},
    };
    for (auto [path, folder] : folders)
        EXPECT_EQ(folderPart(path), folder) << path;
    EXPECT_EQ(joinPath("/opt/plumex", "Projects"), "/opt/plumex/Projects");
    // A folder that already ends in a slash gets no second one; the "/" case below follows the
    // same rule.
    EXPECT_EQ(joinPath("/opt/plumex/", "Projects"), "/opt/plumex/Projects");
    EXPECT_EQ(joinPath("/", "startup.ini"), "/startup.ini");
}

TEST(InstallPaths, DefaultsUnderTheRootAndEverythingRememberedCleared)
{
    FileState files;
    files.applicationPath = "/opt/plumex";
    // Filled beforehand because these strings start out empty: without old values, the checks for
    // "" would pass even if nothing were cleared.
    files.lastProfileFileName = "/x/a.dat";
    files.lastGCodeFolder = "/x";
    std::string lastProject = "/x/p.txt";
    DefaultFolders d;
    setDefaultFilesPath(files, lastProject, d);
    EXPECT_EQ(lastProject, "");
    EXPECT_EQ(files.lastProfileFileName, "");
    EXPECT_EQ(files.lastGCodeFolder, "");
    EXPECT_EQ(d.project, "/opt/plumex/Projects");
    // Complexes have no folder of their own and share the projects' one.
    EXPECT_EQ(d.complexes, "/opt/plumex/Projects");
    EXPECT_EQ(d.profile, "/opt/plumex/Profiles");
    EXPECT_EQ(d.machine, "/opt/plumex/Machines");
    EXPECT_EQ(d.material, "/opt/plumex/Materials");
    EXPECT_EQ(d.gcode, "/opt/plumex/GCode");
    EXPECT_EQ(files.iniAppFile, "/opt/plumex/application.ini");
    EXPECT_EQ(files.iniStartFile, "/opt/plumex/startup.ini");
}

// The first that exists: the file, its folder, the default folder, the root.
TEST(InstallPaths, DialogOpensAtTheFirstPlaceThatExists)
{
    TempDir dir;
    const std::string root = dir.path("");
    const std::string projects = dir.path("Projects");
    std::filesystem::create_directories(dir.path("w"));
    writeFile(dir.path("w/wing.txt"), "x");
    struct Case {
        const char* name;
        std::string last;
        std::string defaultFolder;
        std::string expected;
    };
    // In the second row only "gone.txt" is missing, so "w" is the answer; in the third "gone" is
    // missing too, so the search moves on. An empty remembered path must count as absent, not as a
    // place that exists.
    const Case cases[] = {
        {"the file itself", dir.path("w/wing.txt"), projects, dir.path("w/wing.txt")},
        {"the file is gone: its folder", dir.path("w/gone.txt"), projects, dir.path("w")},
        {"folder gone too: the default", dir.path("gone/gone.txt"), projects, projects},
        {"nothing remembered: the default", "", projects, projects},
        {"default missing: the root", "", dir.path("NoSuchFolder"), root},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkFilePath(c.last, c.defaultFolder, root), c.expected) << c.name;
}

TEST(InstallPaths, ChosenFileIsRememberedUnderItsKindOnly)
{
    struct Case {
        const char* key;
        std::string FileState::*file; // null: the project's, kept in the core's data
        std::string FileState::*folder;
    };
    // The keys are matched literally, so "complexe" has to keep this spelling.
    const Case cases[] = {
        {"project", nullptr, &FileState::lastProjectFolder},
        {"complexe", &FileState::lastComplexesFileName, &FileState::lastComplexesFolder},
        {"profile", &FileState::lastProfileFileName, &FileState::lastProfileFolder},
        {"machine", &FileState::lastMachineFileName, &FileState::lastMachineFolder},
        {"material", &FileState::lastMaterialFileName, &FileState::lastMaterialFolder},
        {"gcode", &FileState::lastGCodeFileName, &FileState::lastGCodeFolder},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // Fresh for each row, so that the count below sees what this one call wrote.
        FileState files;
        std::string lastProject;
        rememberFilePath(files, lastProject, c.key, "C:/w/wing.txt");
        EXPECT_EQ(c.file ? files.*c.file : lastProject, "C:/w/wing.txt");
        EXPECT_EQ(files.*c.folder, "C:/w");
        int remembered = 0;
        // Counts the filled folders over the whole table. The expected one is already known to be
        // set, so 1 means no other kind's folder was touched; a call that also wrote a second
        // would give 2.
        for (const Case& other : cases)
            remembered += !(files.*other.folder).empty();
        EXPECT_EQ(remembered, 1);
    }
    // Near misses in case, plural and trailing space, and the empty key: none may be taken for a
    // known kind.
    for (const char* key : {"Project", "projects", "", "gcode "}) {
        FileState files;
        std::string lastProject;
        rememberFilePath(files, lastProject, key, "C:/w/wing.txt");
        EXPECT_EQ(lastProject, "") << key;
        EXPECT_EQ(files.lastProjectFolder, "") << key;
        EXPECT_EQ(files.lastGCodeFolder, "") << key;
    }
}

} // namespace
} // namespace plumex::test
