// What a writer may and may not build, and where a save lands.
#include "files/settings_file.hpp"
#include "tests/files/settings_window.hpp"

#include <gtest/gtest.h>

namespace plumex {
namespace {

TEST(SettingsWrites, ASectionNameOccursOnce)
{
    SettingsFile f;
    f.addSection("Table");
    EXPECT_THROW(f.addSection("Table"), SettingsError);
    EXPECT_THROW(f.addSection("DEFAULT"), SettingsError);
    EXPECT_NO_THROW(f.addSection("table"));
    EXPECT_EQ(f.serialize(), "[Table]\r\n\r\n[table]\r\n\r\n");
}

TEST(SettingsWrites, AKeyTheCodePageCannotHoldIsMissing)
{
    SettingsFile f;
    f.parse("[S]\nk = 1\n");
    EXPECT_THROW(f.get("S", "k\xE2\x98\x83"), SettingsError);
    EXPECT_THROW(f.get("S", "\xFF"), SettingsError);
}

// A settings file kept as a symbolic link (a start-up project that points
// into the projects folder) stays a link; the file it names gets the save.
TEST(SettingsWrites, ASaveThroughALinkReplacesTheLinkedFile)
{
    test::TestRoot root;
    root.put("Projects/wing.txt", "old");
    std::filesystem::create_symlink("Projects/wing.txt", root / "startup.ini");
    SettingsFile f;
    f.addSection("Cut");
    f.set("Cut", "vCut", "2.0");
    f.write(root / "startup.ini");
    EXPECT_TRUE(std::filesystem::is_symlink(root / "startup.ini"));
    EXPECT_EQ(root.read("Projects/wing.txt"), "[Cut]\r\nvcut = 2.0\r\n\r\n");
}

} // namespace
} // namespace plumex
