/*
 * Checks the calls into the Ferrovec64.so toolkit library from both sides. The fixture tests put a
 * recording library in the installation root, set its answers through a shared state, call the
 * binding, and then compare what the library received with what the caller got back. Other tests
 * leave the library out, replace it with a file that cannot be loaded, or use the real one.
 * Message boxes are collected in a recorder, so that showing none can be checked as well.
 */
#include "files/toolkit_binding.hpp"

#include "tests/files/ferrovec_recorder.hpp"
#include "tests/files/import_fixtures.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstring>
#include <filesystem>

namespace plumex {
namespace {

using test::ImportWindow;
using test::MsgBoxCall;
using test::MsgBoxRecorder;
using test::RecorderState;
using test::ScratchFolder;

const MsgBoxCall kLibraryMissing{"DLL error", "Ferrovec64.so not found", 0};

// An installation root whose toolkit library is the recording stand-in.
class RecordingLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        static_assert(sizeof(void*) == 8, "these cases name the 64-bit library");
        // The copy must be in place before the first call through the window, as the binding looks
        // for the library under this name in the root.
        std::filesystem::copy_file(PLUMEX_RECORDER_LIB, root.file("Ferrovec64.so"));
        // Opening a file that is already loaded gives the same module, so the state fetched here
        // is the one the binding's calls work on.
        void* module = dlopen(root.file("Ferrovec64.so").c_str(), RTLD_NOW | RTLD_LOCAL);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use state
        // without checking it for null.
        ASSERT_NE(module, nullptr) << dlerror();
        auto* stateOf = reinterpret_cast<test::RecorderStateFn*>(dlsym(module, "FerrovecRecorder"));
        ASSERT_NE(stateOf, nullptr);
        state = stateOf();
    }

    ScratchFolder root;
    // Declared after root because it is built from the root's path; members are initialised in the
    // order of declaration.
    ImportWindow window{root.path()};
    RecorderState* state = nullptr;
    MsgBoxRecorder boxes;
};

TEST_F(RecordingLibrary, ReadHandsOverAnEmptyTableZeroBoundsAndAZeroCommentBuffer)
{
    state->readResult = 2;
    state->readRecords = {pointRecord(1, 2, "PD", " A"), pointRecord(3, 4, "PD", " A")};
    const std::string name = "/data/Profilé/foil.dat"; // UTF-8, as the file system has it

    FerrovecRead2D(window.window, name);

    ASSERT_EQ(state->reads, 1);
    const SafeArray& t = state->readTable;
    EXPECT_EQ(t.cDims, 1);
    EXPECT_EQ(t.fFeatures, 0x0012);
    // Sixteen bytes a record: two 4-byte floats and two texts of two 2-byte characters each.
    EXPECT_EQ(t.cbElements, 16u);
    EXPECT_EQ(t.cLocks, 0u);
    EXPECT_EQ(t.pvData, nullptr);
    EXPECT_EQ(t.cElements, 0u);
    EXPECT_EQ(t.lLbound, 0);
    EXPECT_EQ(state->readFileName, name);
    EXPECT_THAT(state->boundsIn, ::testing::ElementsAre(0.0f, 0.0f, 0.0f, 0.0f));
    // The whole buffer is compared, so leftover bytes anywhere in the 1024 would show.
    EXPECT_EQ(state->commentIn, std::string(1024, '\0'));
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(RecordingLibrary, ReadCopiesEveryRecordWithBoundsAndComment)
{
    state->readResult = 3;
    state->readRecords = {pointRecord(0, 0.5, "PD", " A"), pointRecord(2.25, 1, "PD", " A"),
                          pointRecord(2.25, 1, "PU", "AB")};
    // The order is X minimum, X maximum, Y minimum, Y maximum: the second value comes back as XMax
    // and the fourth as YMax. All test values are exact as floats, so they can be compared for
    // equality after widening to double.
    state->readBounds = {0, 2.25f, 0, 1};
    state->readComment = "NACA 2412";

    const ReadResult r = FerrovecRead2D(window.window, "/x/foil.dxf");

    ASSERT_EQ(r.Table.size(), 3u);
    EXPECT_EQ(r.Table[2].X, 2.25);
    EXPECT_EQ(r.Table[2].Y, 1.0);
    EXPECT_EQ(r.Table[2].Cde, "PU");
    EXPECT_EQ(r.Table[2].numSequence, "AB");
    EXPECT_EQ(r.Table[0].numSequence, " A");
    EXPECT_THAT(r.TableX, ::testing::ElementsAre(0.0, 2.25, 2.25));
    EXPECT_THAT(r.TableY, ::testing::ElementsAre(0.5, 1.0, 1.0));
    EXPECT_EQ(r.NbPoints, 3);
    EXPECT_EQ(r.XMax, 2.25);
    EXPECT_EQ(r.YMax, 1.0);
    EXPECT_EQ(r.Comment, "NACA 2412");
}

TEST_F(RecordingLibrary, ReadOfOnePointOrAnErrorGivesTheEmptyResult)
{
    struct Case {
        std::int32_t result;
        std::size_t records;
    };
    // A one-point file leaves two records in the table with a result of 1;
    // an error code may come with or without a block.
    for (const Case c : {Case{1, 2}, Case{0, 0}, Case{FERROVEC_E_OPEN, 0}, Case{-100, 1}}) {
        state->readResult = c.result;
        state->readRecords.assign(c.records, pointRecord(1, 1, "PD", " A"));
        // Set so that the empty comment expected below proves the binding dropped it, not that
        // there was none.
        state->readComment = "title";
        const ReadResult r = FerrovecRead2D(window.window, "/x/foil.dat");
        EXPECT_TRUE(r.Table.empty() && r.TableX.empty() && r.TableY.empty()) << c.result;
        EXPECT_EQ(r.NbPoints, 0) << c.result;
        EXPECT_EQ(r.Comment, "") << c.result;
    }
    // An error code from a library that did load is no reason for a message box.
    EXPECT_TRUE(boxes.calls.empty());
}

TEST_F(RecordingLibrary, WriteHandsOverTheRecordsByteForByte)
{
    const std::vector<PointPLT> data = {pointRecord(1.0, 0.5, "A1", "B2"), pointRecord(0.0, 0.0, "A1", "B2")};
    // The first record, traced: 1.0 is 00 00 80 3F, 0.5 is 00 00 00 3F, "A1" is 41 00 31 00 and
    // "B2" is 42 00 32 00. The floats are little-endian and the texts are UTF-16, with no padding
    // in between.
    const unsigned char expected[32] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x3F, 0x41, 0x00, 0x31,
                                        0x00, 0x42, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
                                        0x00, 0x00, 0x41, 0x00, 0x31, 0x00, 0x42, 0x00, 0x32, 0x00};
    state->writeResult = FERROVEC_E_WRITE;

    const std::int32_t result = FerrovecWrite2D(window.window, data, "/out/Profilé.dxf", "root NACA\r\nsecond line");

    EXPECT_EQ(result, FERROVEC_E_WRITE); // handed back unchanged
    ASSERT_EQ(state->writes, 1);
    // The length is given because the block holds zero bytes, at which a plain C string would end.
    EXPECT_EQ(state->writeBlock, std::string(reinterpret_cast<const char*>(expected), 32));
    const SafeArray& t = state->writeTable;
    EXPECT_EQ(t.cDims, 1);
    EXPECT_EQ(t.fFeatures, 0x0012);
    EXPECT_EQ(t.cbElements, 16u);
    EXPECT_EQ(t.cLocks, 0u);
    EXPECT_EQ(t.cElements, 2u);
    EXPECT_EQ(t.lLbound, 0);
    EXPECT_EQ(state->writeFileName, "/out/Profilé.dxf");
    EXPECT_EQ(state->writeComment, "root NACA\r\nsecond line");
}

TEST_F(RecordingLibrary, WriteCommentGoesInTheCodePage)
{
    const std::vector<PointPLT> data = {pointRecord(1, 0, "A1", "B2")};
    FerrovecWrite2D(window.window, data, "/out/a.dat", "Profilé");
    EXPECT_EQ(state->writeComment, "Profil\xE9");
    FerrovecWrite2D(window.window, data, "/out/a.dat", "Ω wing");
    // A character outside the code page becomes a question mark and the write goes on, unlike
    // SettingsFile::set, which refuses such text.
    EXPECT_EQ(state->writeComment, "? wing");
}

TEST_F(RecordingLibrary, EmptyWriteAndZeroInPathNeverReachTheLibrary)
{
    EXPECT_EQ(FerrovecWrite2D(window.window, {}, "/out/a.dat", ""), FERROVEC_E_NOTHING);
    // The explicit length keeps the part after the zero: 10 characters, the zero and 4 more make
    // 15. Passed on as a C string, the path would end early and name a different file.
    const std::string withZero("/out/a.dat\0.txt", 15);
    EXPECT_EQ(FerrovecWrite2D(window.window, {pointRecord(0, 0, "A1", "B2")}, withZero, ""), kFerrovecUnavailable);
    // The recorder is ready to answer with two good records, so a result of no points shows that
    // it was not called.
    state->readResult = 2;
    state->readRecords.assign(2, pointRecord(0, 0, "PD", " A"));
    EXPECT_EQ(FerrovecRead2D(window.window, withZero).NbPoints, 0);
    EXPECT_EQ(state->writes, 0);
    EXPECT_EQ(state->reads, 0);
}

// std::get throws if the answer holds the text instead, so this also checks that a number came
// back.
TEST_F(RecordingLibrary, VersionIsTheLibrarysAnswer) { EXPECT_EQ(std::get<int>(FerrovecVersion(window.window)), 7); }

TEST(ToolkitBinding, MissingLibraryShowsTheDllErrorBox)
{
    ScratchFolder emptyRoot;
    ImportWindow window{emptyRoot.path()};
    MsgBoxRecorder boxes;

    const ReadResult read = FerrovecRead2D(window.window, emptyRoot.file("foil.dat"));
    EXPECT_EQ(read.NbPoints, 0);
    EXPECT_TRUE(read.TableX.empty());
    EXPECT_EQ(FerrovecWrite2D(window.window, {pointRecord(0, 0, "A1", "B2")}, emptyRoot.file("out.dat"), "c"),
              kFerrovecUnavailable);
    EXPECT_FALSE(std::filesystem::exists(emptyRoot.file("out.dat")));
    // One box for each call: the second failure is not silenced because the first was already
    // shown.
    EXPECT_THAT(boxes.calls, ::testing::ElementsAre(kLibraryMissing, kLibraryMissing));

    // The version query answers with the text and shows nothing.
    EXPECT_EQ(std::get<std::string>(FerrovecVersion(window.window)), "Ferrovec64.so not found");
    EXPECT_EQ(boxes.calls.size(), 2u);
}

TEST(ToolkitBinding, LibraryThatCannotBeLoadedShowsNothing)
{
    ScratchFolder root;
    // The file exists, so this is not the missing-library case: loading fails without a box, and
    // the version answer is a number instead of a text.
    root.put("Ferrovec64.so", "not a shared library");
    ImportWindow window{root.path()};
    MsgBoxRecorder boxes;

    EXPECT_EQ(FerrovecRead2D(window.window, root.file("foil.dat")).NbPoints, 0);
    EXPECT_EQ(FerrovecWrite2D(window.window, {pointRecord(0, 0, "A1", "B2")}, root.file("o.dat"), ""),
              kFerrovecUnavailable);
    EXPECT_EQ(std::get<int>(FerrovecVersion(window.window)), kFerrovecUnavailable);
    EXPECT_TRUE(boxes.calls.empty());
}

// The real library of the installation root.
TEST(ToolkitBindingRealLibrary, TwoReadsInARowGiveTheSameResult)
{
    ScratchFolder folder;
    const std::string file = folder.put("Profilé/wing.dat", "title\n10 5\n20 7\n30 5\n20 3\n10 5\n");
    ImportWindow window;
    MsgBoxRecorder boxes;

    const ReadResult first = FerrovecRead2D(window.window, file);
    // The repeat would expose anything the first call left behind in the library or the binding.
    const ReadResult second = FerrovecRead2D(window.window, file);

    // Shifted to a minimum of 0 by the library; a non-ASCII folder works.
    EXPECT_THAT(first.TableX, ::testing::ElementsAre(0, 10, 20, 10, 0));
    // The smallest X is 10 and the smallest Y is 3, so the point 20 7 becomes 10 4 and the point
    // 10 5 becomes 0 2.
    EXPECT_THAT(first.TableY, ::testing::ElementsAre(2, 4, 2, 0, 2));
    EXPECT_EQ(first.NbPoints, 5);
    EXPECT_EQ(first.XMax, 20);
    EXPECT_EQ(first.YMax, 4);
    EXPECT_EQ(first.Table[0].Cde, "PD");
    EXPECT_EQ(second.TableX, first.TableX);
    EXPECT_EQ(second.TableY, first.TableY);
    EXPECT_EQ(second.NbPoints, first.NbPoints);
    EXPECT_TRUE(boxes.calls.empty());
    EXPECT_EQ(std::get<int>(FerrovecVersion(window.window)), 64);
}

TEST(ToolkitBindingRealLibrary, WrittenCoordinateFileReadsBack)
{
    ScratchFolder folder;
    ImportWindow window;
    const std::string file = folder.file("out.dat");
    // X spans 100, so the file holds Y values of 0, 0.1 and -0.1. Reading shifts them up by 0.1,
    // which gives 0.1, 0.2 and 0.
    const std::vector<PointPLT> data = {pointRecord(100, 0, "A1", "B2"), pointRecord(0, 10, "A1", "B2"),
                                        pointRecord(50, -10, "A1", "B2")};

    EXPECT_EQ(FerrovecWrite2D(window.window, data, file, "my root\nignored"), 1);
    const ReadResult back = FerrovecRead2D(window.window, file);

    std::string bytes;
    ASSERT_TRUE(ferrovec::test::fileBytes(file, bytes));
    EXPECT_THAT(bytes, ::testing::StartsWith("my root"));
    ASSERT_EQ(back.NbPoints, 3);
    // Written at chord 1, read back shifted to a minimum of 0.
    EXPECT_THAT(back.TableX, ::testing::ElementsAre(1.0, 0.0, 0.5));
    // Tenths have no exact float value, hence the tolerance; the X values 1, 0 and 0.5 do and are
    // compared exactly.
    EXPECT_THAT(back.TableY,
                ::testing::ElementsAre(::testing::DoubleNear(0.1, 1e-7), ::testing::DoubleNear(0.2, 1e-7), 0.0));
}

} // namespace
} // namespace plumex
