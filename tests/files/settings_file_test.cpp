/*
 * Pins down how SettingsFile turns text into sections and values and back again, and what a save
 * does to the disk. The in-memory tests pass text through parse and get, or build a file with
 * addSection and set and compare the result of serialize. The on-disk tests run in a scratch
 * folder emptied for each test and compare raw bytes, so line ends and the code page count too.
 * Refusals are expected as SettingsError, so a test tells them apart by the call that threw.
 */
#include "files/settings_file.hpp"

#include "tests/support/file_permissions.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace plumex {
namespace {

// What one key gives after a file text is parsed.
enum class Outcome { Reads, KeySkipped, FileFails };

struct ParseCase {
    const char* name;
    std::string text;
    Outcome outcome;
    std::string expected = ""; // value of [Transform] croot when it reads
};

// Parsing and reading throw the same type, so each has its own try block: a throw from parse means
// the whole text was refused, one from get means that only this key gives nothing. The outcome is
// set on every path, whatever the caller passed in.
std::optional<std::string> valueOf(const std::string& text, Outcome& outcome)
{
    SettingsFile f;
    try {
        f.parse(text);
    } catch (const SettingsError&) {
        outcome = Outcome::FileFails;
        return std::nullopt;
    }
    try {
        // Asked for in mixed case while most texts write croot, so the reading cases also show
        // that key lookup ignores case.
        const std::string v = f.get("Transform", "cRoot");
        outcome = Outcome::Reads;
        return v;
    } catch (const SettingsError&) {
        outcome = Outcome::KeySkipped;
        return std::nullopt;
    }
}

TEST(SettingsFile, ParsingTable)
{
    // Percent signs are judged when a value is read, not when the text is parsed: "50%" and a
    // reference to a missing key only skip the key. A reference is replaced in place, so with ctip
    // = 150 the value "%(cTip)s mm" reads as "150 mm". Structural faults such as a repeated key or
    // section refuse the file even though a usable croot came first, and CRoot repeats croot
    // because case is ignored.
    const ParseCase cases[] = {
        {"plain", "[Transform]\r\ncroot = 200.0\r\n", Outcome::Reads, "200.0"},
        {"capital key", "[Transform]\r\nCROOT = 12\r\n", Outcome::Reads, "12"},
        {"colon", "[Transform]\ncRoot: 12\n", Outcome::Reads, "12"},
        {"CR only lines", "[Transform]\rcroot=7\r", Outcome::Reads, "7"},
        {"text after header", "[Transform] trailing words\ncroot = 3\n", Outcome::Reads, "3"},
        {"comments and blanks", "# c\n\n; c\n[Transform]\n  # indented comment\ncroot = 4\n", Outcome::Reads, "4"},
        {"inline remark stays", "[Transform]\ncroot = 5 ; mm\n", Outcome::Reads, "5 ; mm"},
        {"section case differs", "[transform]\ncroot = 1\n", Outcome::KeySkipped},
        {"empty file", "", Outcome::KeySkipped},
        {"only comments", "# a\n; b\n\n", Outcome::KeySkipped},
        {"defaults answer", "[DEFAULT]\ncroot = 9\n[Transform]\nctip = 1\n", Outcome::Reads, "9"},
        {"section fallback order", "[DEFAULT]\ncroot = 9\n[Transform]\ncroot = 8\n", Outcome::Reads, "8"},
        {"percent pair", "[Transform]\ncroot = 50%%\n", Outcome::Reads, "50%"},
        {"reference", "[Transform]\nctip = 150\ncroot = %(cTip)s mm\n", Outcome::Reads, "150 mm"},
        {"reference to default", "[DEFAULT]\nx = 1\n[Transform]\ncroot = %(x)s\n", Outcome::Reads, "1"},
        {"single percent", "[Transform]\ncroot = 50%\n", Outcome::KeySkipped},
        {"missing reference", "[Transform]\ncroot = %(nothing)s\n", Outcome::KeySkipped},
        {"unclosed reference", "[Transform]\ncroot = %(ctip\nctip = 1\n", Outcome::KeySkipped},
        {"reference loop", "[Transform]\ncroot = %(a)s\na = %(croot)s\n", Outcome::KeySkipped},
        {"duplicate key", "[Transform]\ncroot = 1\nctip = 2\nCRoot = 3\n", Outcome::FileFails},
        {"duplicate section", "[Transform]\ncroot = 1\n[Bloc]\n[Transform]\n", Outcome::FileFails},
        {"no separator", "[Transform]\ncroot = 1\nctip 150\n", Outcome::FileFails},
        {"empty key", "[Transform]\ncroot = 1\n= 150\n", Outcome::FileFails},
        {"line before header", "croot = 1\n[Transform]\n", Outcome::FileFails},
        {"byte order mark", "\xEF\xBB\xBF[Transform]\ncroot = 1\n", Outcome::FileFails},
        {"undefined byte", "[Transform]\ncroot = 1\nname = \x81\n", Outcome::FileFails},
        {"indented header is a value", "[Transform]\ncroot = a\n  [Bloc]\n", Outcome::Reads, "a\n[Bloc]"},
    };
    for (const ParseCase& c : cases) {
        Outcome outcome{};
        const auto value = valueOf(c.text, outcome);
        // Cast to int because a scoped enum has no stream output; a failure then prints plain
        // numbers.
        EXPECT_EQ(static_cast<int>(outcome), static_cast<int>(c.outcome)) << c.name;
        if (c.outcome == Outcome::Reads) {
            // The fallback text matches no expected value, so a missing value is reported as a
            // mismatch instead of an empty optional being dereferenced.
            EXPECT_EQ(value.value_or("<none>"), c.expected) << c.name;
        }
    }
}

TEST(SettingsFile, ReferenceChainOfTenValuesIsTheLimit)
{
    // k1 -> k2 -> ... each holding a reference; the last holds none.
    auto chain = [](int withPercent) {
        std::string text = "[S]\n";
        // For withPercent = 2 this gives k1 = %(k2)s and k2 = %(k3)s, and the line after the loop
        // adds k3 = end.
        for (int i = 1; i <= withPercent; ++i)
            text += "k" + std::to_string(i) + " = %(k" + std::to_string(i + 1) + ")s\n";
        text += "k" + std::to_string(withPercent + 1) + " = end\n";
        return text;
    };
    SettingsFile ten;
    ten.parse(chain(10));
    EXPECT_EQ(ten.get("S", "k1"), "end");
    SettingsFile eleven;
    // Parsing stands outside the expected throw: a chain that is too long is still a valid file,
    // and only reading k1 fails.
    eleven.parse(chain(11));
    EXPECT_THROW(eleven.get("S", "k1"), SettingsError);
}

TEST(SettingsFile, NumbersAndIntegers)
{
    SettingsFile f;
    // Spaces around a value are dropped, so c reads as 7. The value 1.0 is refused as an integer,
    // and the empty g is refused both as an integer and as a number.
    f.parse("[S]\na = 1\nb = -3\nc =  7 \nd = 1.0\ne = True\nf = 0x10\ng =\nh = .5\ni = 2e2\n"
            "j = -INF\nk = nan\nl = 1,5\nm = 12 mm\nn = +3\n");
    EXPECT_EQ(f.getInteger("S", "a"), 1);
    EXPECT_EQ(f.getInteger("S", "b"), -3);
    EXPECT_EQ(f.getInteger("S", "c"), 7);
    EXPECT_EQ(f.getInteger("S", "n"), 3);
    for (const char* bad : {"d", "e", "f", "g"})
        EXPECT_THROW(f.getInteger("S", bad), SettingsError) << bad;
    EXPECT_EQ(f.getNumber("S", "h"), 0.5);
    EXPECT_EQ(f.getNumber("S", "i"), 200.0);
    EXPECT_EQ(f.getNumber("S", "j"), -INFINITY);
    // NaN is unequal to itself, so an equality check could not pass here.
    EXPECT_TRUE(std::isnan(f.getNumber("S", "k")));
    // A decimal comma or a trailing unit makes the whole value invalid; the leading digits are not
    // taken on their own.
    for (const char* bad : {"l", "m", "g", "e"})
        EXPECT_THROW(f.getNumber("S", bad), SettingsError) << bad;
}

TEST(SettingsFile, WritesTheExactText)
{
    SettingsFile f;
    f.addSection("Profil");
    f.set("Profil", "nameRoot", "NACA 2412");
    f.set("Profil", "Empty", "");
    f.addSection("Bloc");
    f.set("Bloc", "extraCutCommands", "A\n\nB");
    f.set("Bloc", "pct", "50%%");
    // Keys are written in lower case while section names keep theirs. Later lines of a value start
    // with a tab, even the blank one, because indentation is what marks a line as part of the
    // value above. The doubled percent is written as it was set; only get reduces it.
    EXPECT_EQ(f.serialize(),
              "[Profil]\r\nnameroot = NACA 2412\r\nempty = \r\n\r\n"
              "[Bloc]\r\nextracutcommands = A\r\n\t\r\n\tB\r\npct = 50%%\r\n\r\n");
}

TEST(SettingsFile, MultiLineRoundTripAndWhatTextsLose)
{
    struct Case {
        std::string written;
        std::string readBack;
    };
    // Each line of a value is trimmed when read back, and trailing empty lines are lost while
    // inner ones stay. A later line starting with # or ; is written with a tab before it and is
    // then taken for an indented comment, so "A\n;B\nC" returns as "A\nC".
    const Case cases[] = {
        {"A\n\nB", "A\n\nB"},     {"A\n  \nB", "A\n\nB"}, {"A\n#B", "A"},
        {"A\n;B\nC", "A\nC"},     {"A\n", "A"},           {"  A  \n  B  ", "A\nB"},
        {"A\r\nB\rC", "A\nB\nC"}, {"50%%", "50%"},        {"Été à 5 °C – ok", "Été à 5 °C – ok"},
    };
    for (const Case& c : cases) {
        SettingsFile out;
        out.addSection("S");
        out.set("S", "k", c.written);
        SettingsFile in;
        in.parse(out.serialize());
        EXPECT_EQ(in.get("S", "k"), c.readBack) << c.written;
    }
}

TEST(SettingsFile, SetRefusesWhatCannotBeReadBack)
{
    SettingsFile f;
    f.addSection("S");
    EXPECT_THROW(f.set("S", "k", "50%"), SettingsError);
    EXPECT_THROW(f.set("S", "k", "%(x"), SettingsError);
    EXPECT_THROW(f.set("S", "k", "snow \xE2\x98\x83"), SettingsError); // not in the code page
    EXPECT_THROW(f.set("Missing", "k", "1"), SettingsError);
    // Only the form of a reference is checked here; the key it names need not exist yet.
    EXPECT_NO_THROW(f.set("S", "k", "%(other)s and %%"));
    // K and k are one key, so this replaces the value. A second entry would make the saved text
    // unreadable as a duplicate. The output also shows that the refused set did not create the
    // section Missing.
    f.set("S", "K", "replaced");
    EXPECT_EQ(f.serialize(), "[S]\r\nk = replaced\r\n\r\n");
}

class SettingsFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("plumex-settings-" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    void TearDown() override
    {
        // A test that stops early may leave the folder read-only, and its entries could then not
        // be removed.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, std::filesystem::perm_options::add);
        std::filesystem::remove_all(dir);
    }
    static std::string contents(const std::filesystem::path& p)
    {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    static void put(const std::filesystem::path& p, const std::string& bytes)
    {
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before the next step looks at it.
        std::ofstream(p, std::ios::binary) << bytes;
    }
    std::filesystem::path dir;
};

TEST_F(SettingsFileOnDisk, WriteThenReadWithTheCodePage)
{
    SettingsFile out;
    out.addSection("Material");
    out.set("Material", "mName", "Polystyrène €");
    out.write(dir / "m.txt");
    // Each accented letter and the euro sign takes one byte on disk: è is E8 and € is 80.
    EXPECT_EQ(contents(dir / "m.txt"), "[Material]\r\nmname = Polystyr\xE8ne \x80\r\n\r\n");
    SettingsFile in;
    in.read(dir / "m.txt");
    EXPECT_EQ(in.get("Material", "MNAME"), "Polystyrène €");
}

TEST_F(SettingsFileOnDisk, UnopenableFilesReadAsEmpty)
{
    SettingsFile f;
    EXPECT_NO_THROW(f.read(dir / "missing.txt"));
    // A folder exists but cannot be read as a file; it counts as empty, just like a missing file.
    EXPECT_NO_THROW(f.read(dir));
    EXPECT_FALSE(f.hasSection("Profil"));
}

TEST_F(SettingsFileOnDisk, FailedWritesLeaveTheOldFile)
{
    const auto target = dir / "p.txt";
    put(target, "old");
    SettingsFile f;
    f.addSection("S");
    f.set("S", "k", "v");

    // The folder stays writable, so renaming a new file over this one would succeed. The save has
    // to respect the mode of the target itself.
    std::filesystem::permissions(target, std::filesystem::perms::owner_read);
    {
        const test::PermissionsApply permissions;
        // Root is not bound by file modes, so without this check the expected refusal could fail
        // for a reason outside the code under test.
        ASSERT_TRUE(permissions.active()) << "file permissions cannot be made to apply here";
        EXPECT_THROW(f.write(target), SettingsError);
    }
    std::filesystem::permissions(target, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    EXPECT_THROW(f.write(dir / "no-such-folder" / "p.txt"), SettingsError);
    EXPECT_EQ(contents(target), "old");

    f.write(target);
    EXPECT_EQ(contents(target), "[S]\r\nk = v\r\n\r\n");
    // No temporary file is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

// A folder that may not be written: no temporary file can be made there, so
// a writable file is rewritten in place and a new one cannot be made.
TEST_F(SettingsFileOnDisk, AWritableFileInAReadOnlyFolderIsSavedInPlace)
{
    const auto target = dir / "p.txt";
    // The old text is 36 bytes and the new one 14, so a rewrite that did not shorten the file
    // would leave a visible tail.
    put(target, "old content, longer than the new one");
    SettingsFile f;
    f.addSection("S");
    f.set("S", "k", "v");

    // Read and execute let the folder be listed and entered, but no entry can be added, renamed or
    // removed.
    std::filesystem::permissions(dir, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    {
        const test::PermissionsApply permissions;
        ASSERT_TRUE(permissions.active()) << "file permissions cannot be made to apply here";
        EXPECT_NO_THROW(f.write(target));
        EXPECT_THROW(f.write(dir / "new.txt"), SettingsError);
    }
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all);
    EXPECT_EQ(contents(target), "[S]\r\nk = v\r\n\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace plumex
