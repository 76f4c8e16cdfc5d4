/*
 * Checks the reading and rewriting of application.ini, the loading of startup.ini and the presence
 * of the installation's data folders. The settings and start-up tests prepare a TestRoot, point a
 * Started window at it and call initFiles, saveAppConfigToFile, or both in that order through
 * start(). Results are read from the form, the folder fields and the bytes on disk. A file that
 * cannot be parsed must be logged and leave the defaults, while a refused save throws and keeps
 * the old file.
 */
#include "files/app_settings.hpp"

#include "files/project_file.hpp"
#include "tests/files/settings_window.hpp"

#include <gtest/gtest.h>

namespace plumex {
namespace {

using test::crlf;
using test::SettingsWindow;
using test::TestRoot;

// A main window started on a root: the paths as the start-up loading sets
// them before initFiles.
struct Started : SettingsWindow {
    // Sets paths only and reads nothing, so files can still be put into the root before initFiles
    // runs.
    explicit Started(const TestRoot& root)
    {
        files.applicationPath = root.path().string();
        files.iniAppFile = (root / "application.ini").string();
        files.iniStartFile = (root / "startup.ini").string();
    }
    // initFiles, then the language switch's rewrite of the settings file.
    void start()
    {
        // Loading has to come first: the save writes what the window holds, and the other way
        // round it would replace the stored values with defaults.
        initFiles(w, files.applicationPath);
        saveAppConfigToFile(w, files.iniAppFile);
    }
};

// Written with LF for reading; crlf() turns it into the line ends expected on disk. All seven keys
// appear even when empty, and a blank line ends the section.
const char* const kFirstStart = "[Application]\n"
                                "cblanguage = 0\n"
                                "userpathproject = \n"
                                "userpathcomplexe = \n"
                                "userpathprofile = \n"
                                "userpathmachine = \n"
                                "userpathmaterial = \n"
                                "userpathgcode = \n"
                                "\n";

TEST(AppSettings, FirstStartWritesTheDefaults)
{
    TestRoot root;
    Started app(root);
    app.start();
    EXPECT_EQ(app.form.currentIndex("cbLanguage"), 0);
    EXPECT_EQ(root.read("application.ini"), crlf(kFirstStart));
}

TEST(AppSettings, ReadsKeyByKey)
{
    struct Case {
        const char* name;
        const char* file;
        int language;
        const char* projectFolder;
        const char* gcodeFolder;
    };
    // Key names match in either case, the section name does not. A language that is no number
    // leaves 0, but 7 gives -1. The lone percent sign costs only its own value: the key after it
    // is still read. A folder is taken as written even if it is gone.
    const Case cases[] = {
        {"language only", "[Application]\ncblanguage = 1\n", 1, "", ""},
        {"capital keys", "[Application]\nCBLANGUAGE = 1\nUserPathProject = /home/a/Projects\n", 1, "/home/a/Projects",
         ""},
        {"section in lower case", "[application]\ncblanguage = 1\nuserpathproject = /x\n", 0, "", ""},
        {"language no integer", "[Application]\ncblanguage = x\nuserpathgcode = /cnc/out\n", 0, "", "/cnc/out"},
        {"language out of range", "[Application]\ncblanguage = 7\n", -1, "", ""},
        {"single percent", "[Application]\nuserpathproject = /100%\nuserpathgcode = /g\n", 0, "", "/g"},
        {"folder that is gone", "[Application]\nuserpathproject = /no/such/folder\n", 0, "/no/such/folder", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestRoot root;
        root.put("application.ini", c.file);
        Started app(root);
        initFiles(app.w, app.files.applicationPath);
        EXPECT_EQ(app.form.currentIndex("cbLanguage"), c.language);
        EXPECT_EQ(app.files.lastProjectFolder, c.projectFolder);
        EXPECT_EQ(app.files.lastGCodeFolder, c.gcodeFolder);
    }
}

TEST(AppSettings, RewriteKeepsTheValuesAndDropsEverythingElse)
{
    TestRoot root;
    // The comment, the extra section and the unknown key `more` must vanish, while the backslash
    // in the path passes through unchanged.
    root.put("application.ini",
             "# my notes\n[Extra]\nk = v\n[Application]\ncblanguage = 1\nmore = 2\n"
             "userpathcomplexe = C:\\Wings\nuserpathmachine = /m\n");
    Started app(root);
    app.start();
    EXPECT_EQ(root.read("application.ini"),
              crlf("[Application]\n"
                   "cblanguage = 1\n"
                   "userpathproject = \n"
                   "userpathcomplexe = C:\\Wings\n"
                   "userpathprofile = \n"
                   "userpathmachine = /m\n"
                   "userpathmaterial = \n"
                   "userpathgcode = \n"
                   "\n"));

    // A new project folder replaces only its own value.
    app.files.lastProjectFolder = "/home/b/Projets été";
    saveAppConfigToFile(app.w, app.files.iniAppFile);
    Started again(root);
    initFiles(again.w, again.files.applicationPath);
    EXPECT_EQ(again.files.lastProjectFolder, "/home/b/Projets été");
    EXPECT_EQ(again.files.lastComplexesFolder, "C:\\Wings");
    EXPECT_EQ(again.files.lastMachineFolder, "/m");
}

TEST(AppSettings, RefusedSaveKeepsTheOldFile)
{
    TestRoot root;
    root.put("application.ini", "[Application]\ncblanguage = 1\n");
    Started app(root);
    // The percent sign makes the save throw. The file must still hold its old text, so the refusal
    // has to come before anything overwrites it.
    app.files.lastMaterialFolder = "/foam/100%";
    EXPECT_THROW(saveAppConfigToFile(app.w, app.files.iniAppFile), SettingsError);
    EXPECT_EQ(root.read("application.ini"), "[Application]\ncblanguage = 1\n");
}

TEST(StartUp, LoadsTheStartUpProjectAfterTheSettings)
{
    TestRoot root;
    {
        // A separate window writes the project, so the 250 and the three points can reach `app`
        // only through startup.ini.
        SettingsWindow job;
        job.form.setValue("cRoot", 250);
        job.core.data.oRootX = {1, 0, 1};
        job.core.data.oRootY = {0, 0.1, 0};
        saveProjectToFile(job.w, root / "startup.ini");
    }
    Started app(root);
    app.start();
    EXPECT_EQ(app.form.value("cRoot"), 250.0);
    EXPECT_EQ(app.core.data.oRootX.size(), 3u);
    EXPECT_FALSE(app.files.skipChanges);
    EXPECT_EQ(root.read("application.ini"), crlf(kFirstStart)) << "no settings file: the defaults";
}

// A settings file that cannot be parsed is logged and passed over; the start
// goes on with the next file.
TEST(StartUp, UnreadableFilesNeverStopTheStart)
{
    TestRoot root;
    // The same text without the three leading bytes reads as language 1, so the 0 below shows that
    // the file was passed over as a whole.
    root.put("application.ini", "\xEF\xBB\xBF[Application]\ncblanguage = 1\n");
    root.put("startup.ini", "[Transform]\ncroot = 250\n");
    Started app(root);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(app.start());
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("application.ini"), std::string::npos) << log;
    EXPECT_EQ(app.form.currentIndex("cbLanguage"), 0);
    EXPECT_EQ(app.form.value("cRoot"), 250.0);

    TestRoot broken;
    // The bad line comes after croot, yet the value stays at 200: one unreadable line rejects the
    // whole file instead of applying its first half.
    broken.put("startup.ini", "[Transform]\ncroot = 250\nno separator here\n");
    Started other(broken);
    testing::internal::CaptureStderr();
    EXPECT_NO_THROW(other.start());
    EXPECT_NE(testing::internal::GetCapturedStderr().find("startup.ini"), std::string::npos);
    EXPECT_EQ(other.form.value("cRoot"), 200.0);
    EXPECT_FALSE(other.files.skipChanges);
    EXPECT_EQ(broken.read("application.ini"), crlf(kFirstStart));
}

TEST(StartUp, FoldersNamedLikeTheFilesAreMissingFiles)
{
    TestRoot root;
    std::filesystem::create_directory(root / "application.ini");
    std::filesystem::create_directory(root / "startup.ini");
    Started app(root);
    testing::internal::CaptureStderr();
    // Not start(), which would go on to save to a path that is a folder here.
    initFiles(app.w, app.files.applicationPath);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(app.form.currentIndex("cbLanguage"), 0);
}

// The build lays out the installation root beside the program's folder.
TEST(InstallationRoot, HasTheDataFolders)
{
    const std::filesystem::path root = PLUMEX_ROOT_DIR;
    EXPECT_TRUE(std::filesystem::is_directory(root / "bin"));
    // Walks the list itself, so a folder added to kDataFolders is checked too.
    for (std::string_view sub : kDataFolders)
        EXPECT_TRUE(std::filesystem::is_directory(root / sub)) << sub;
}

} // namespace
} // namespace plumex
