// The native build loaded as the application loads it: the shared reading
// and writing cases, also under a French locale, and what the exports do
// with the caller's descriptor.
#include "tests/toolkit/loaded_library.hpp"
#include "tests/toolkit/shared_cases.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <filesystem>
#include <string>

namespace ferrovec::test {
namespace {

// The macro has to expand to a string literal, because the path is joined to it by literal
// concatenation at compile time.
const std::string kData = PLUMEX_TEST_DATA_DIR "/toolkit";

using Ferrovec64 = LoadedLibrary;

TEST_F(Ferrovec64, ReadsCoordinateFiles) { expectAllPass(runReadCases(*lib_)); }

TEST_F(Ferrovec64, WritesCoordinateAndDrawingFiles) { expectAllPass(runWriteCases(*lib_, kData)); }

TEST_F(Ferrovec64, FrenchLocaleChangesNothing)
{
    // A failed setlocale returns null and leaves the locale as it was, so without this stop the
    // cases would pass without having met a decimal comma. In this locale the C library's own
    // number conversions write 1.5 as 1,5, and the files must not follow that.
    ASSERT_NE(std::setlocale(LC_ALL, "fr_FR.UTF-8"), nullptr) << "locales-all is not installed";
    expectAllPass(runReadCases(*lib_));
    expectAllPass(runWriteCases(*lib_, kData));
    // The locale belongs to the whole process, so it is set back for the tests that run after this
    // one. expectAllPass records failures without stopping, so this line is reached even when
    // cases fail.
    std::setlocale(LC_ALL, "C");
}

TEST_F(Ferrovec64, ExportsByNameOnly)
{
    EXPECT_EQ(lib_->version(), 64);
    EXPECT_EQ(lib_->version(), 64);
    int first = 7, second = 9;
    // The call answers 0 and must write to neither argument. The two different start values would
    // show a store or a swap.
    EXPECT_EQ(lib_->soudeSequences(&first, &second), 0);
    EXPECT_EQ(first, 7);
    EXPECT_EQ(second, 9);
    for (const char* name : {"File2Seq", "Seq2File", "Pt2File3D", "EcrireFichier3D"})
        EXPECT_NE(lib_->symbol(name), nullptr) << name;
    // Internals stay inside the library.
    for (const char* name : {"_ZN8ferrovec7ReadDatEPKcRNS_8PathListEPc", "_ZN6plumex11formatFixedB5cxx11Edi"})
        EXPECT_EQ(lib_->symbol(name), nullptr) << name;
}

TEST_F(Ferrovec64, ReadReplacesTheCallersBlock)
{
    const std::string name = dir_.path("w.dat");
    putFile(name, "0 0\n1 1\n2 0\n");
    SafeArray table = emptyTable(sizeof(PointPLT));
    // The caller's block holds five records and the file three points, so a count of 3 after the
    // call can only come from the new contents.
    table.cElements = 5;
    ASSERT_EQ(SafeArrayAllocData(&table), SAFEARRAY_OK);
    SafeArray* ref = &table;
    const char* file = name.c_str();
    char* noComment = nullptr;
    float bounds[4] = {};
    EXPECT_EQ(lib_->lireFichier(&ref, &file, &bounds[0], &bounds[1], &bounds[2], &bounds[3], &noComment), 3);
    EXPECT_EQ(table.cElements, 3u);
    // A lock left behind would make the release of the data below fail.
    EXPECT_EQ(table.cLocks, 0u);
    EXPECT_NE(table.pvData, nullptr);
    EXPECT_EQ(SafeArrayDestroyData(&table), SAFEARRAY_OK);
}

TEST_F(Ferrovec64, DescriptorsTheLibraryCannotUse)
{
    const std::string name = dir_.path("w.dat");
    putFile(name, "0 0\n1 1\n");
    const char* file = name.c_str();
    char* noComment = nullptr;
    float b[4] = {};

    // Each case holds its descriptor by value. The loop hands the library a copy, so the original
    // stays as the reference for the byte comparison, which covers the data pointer and the lock
    // count too.
    struct Case {
        const char* what;
        SafeArray table;
        std::int32_t result;
    };
    SafeArray twoDims = emptyTable(sizeof(PointPLT));
    twoDims.cDims = 2;
    SafeArray seqSized = emptyTable(sizeof(SeqPoint));
    SafeArray locked = emptyTable(sizeof(PointPLT));
    // One lock does not stop the reader from taking its own, so this case gets past the first
    // check and fails only at the release, with a different code from the two above.
    locked.cLocks = 1;
    const Case cases[] = {
        {"two dimensions", twoDims, FERROVEC_E_LOCK},
        {"12-byte records for the 16-byte reader", seqSized, FERROVEC_E_LOCK},
        {"locked by the caller: the old block cannot go", locked, FERROVEC_E_RELEASE},
    };
    for (const Case& c : cases) {
        SafeArray table = c.table;
        SafeArray* ref = &table;
        EXPECT_EQ(lib_->lireFichier(&ref, &file, &b[0], &b[1], &b[2], &b[3], &noComment), c.result) << c.what;
        EXPECT_EQ(std::memcmp(&table, &c.table, sizeof table), 0) << c.what << ": descriptor changed";
    }
    // Two kinds of null are tried: a valid reference to a null descriptor pointer, then no
    // reference at all. Both must give the lock error.
    SafeArray* none = nullptr;
    EXPECT_EQ(lib_->lireFichier(&none, &file, &b[0], &b[1], &b[2], &b[3], &noComment), FERROVEC_E_LOCK);
    EXPECT_EQ(lib_->lireFichier(nullptr, &file, &b[0], &b[1], &b[2], &b[3], &noComment), FERROVEC_E_LOCK);

    // A writer handed 12-byte records for its 16-byte family writes nothing.
    SafeArray wrong = emptyTable(sizeof(SeqPoint));
    SafeArray* wrongRef = &wrong;
    const std::string out = dir_.path("out.dat");
    const char* outName = out.c_str();
    EXPECT_EQ(lib_->ecrireFichier(&wrongRef, &outName, &noComment), FERROVEC_E_LOCK);
    EXPECT_FALSE(std::filesystem::exists(out));
}

TEST_F(Ferrovec64, TwelveByteFamilyReadsAndWritesAlike)
{
    const std::string name = dir_.path("w.Dat");
    // The points are shifted so that the smallest x and y become 0: 10 5 turns into 0 0, and 20 7
    // into 10 2. The second line repeats the first, and 7.0000001 rounds to 7 as a float, so four
    // lines leave two records.
    putFile(name, "10 5\n10 5\n20 7\n20 7.0000001\n");
    SafeArray table = emptyTable(sizeof(SeqPoint));
    SafeArray* ref = &table;
    const char* file = name.c_str();
    char* noComment = nullptr;
    float b[4] = {};
    // A fatal check, because the lines below index two records in the block the library allocated.
    ASSERT_EQ(lib_->file2Seq(&ref, &file, &b[0], &b[1], &b[2], &b[3], &noComment), 2);
    ASSERT_EQ(table.cElements, 2u);
    const auto* records = static_cast<const SeqPoint*>(table.pvData);
    EXPECT_EQ(records[0].X, 0.0f);
    EXPECT_EQ(records[0].Y, 0.0f);
    EXPECT_EQ(records[1].X, 10.0f);
    EXPECT_EQ(records[1].Y, 2.0f);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(records[i].command, 0);
        EXPECT_EQ(records[i].pathNumber, 0);
    }
    EXPECT_EQ(b[1], 10.0f);
    EXPECT_EQ(b[3], 2.0f);

    // Written back through Seq2File, the records give what EcrireFichier gives.
    const std::string seqOut = dir_.path("seq.dat");
    const char* seqName = seqOut.c_str();
    std::string title = "Seq";
    char* titleRef = title.data();
    EXPECT_EQ(lib_->seq2File(&ref, &seqName, &titleRef), 1);
    std::string comment = "Seq";
    // The same two shifted points and the same comment text go through the 16-byte writer, so the
    // files may differ only if the two families write differently.
    ASSERT_EQ(writePoints(*lib_, {point(0, 0), point(10, 2)}, dir_.path("plt.dat"), comment), 1);
    std::string a, c;
    ASSERT_TRUE(fileBytes(seqOut, a));
    ASSERT_TRUE(fileBytes(dir_.path("plt.dat"), c));
    EXPECT_EQ(a, c);
    SafeArrayDestroyData(&table);
}

TEST_F(Ferrovec64, TwelveByteDrawingSplitsByPathNumber)
{
    SafeArray table = emptyTable(sizeof(SeqPoint));
    table.cElements = 3;
    ASSERT_EQ(SafeArrayAllocData(&table), SAFEARRAY_OK);
    auto* records = static_cast<SeqPoint*>(table.pvData);
    // The fourth field is the path number: the first two records form path 1, and the last is a
    // path 2 of a single point. The second record also carries command 4.
    records[0] = {0, 0, 0, 1};
    records[1] = {10, 5, 4, 1};
    records[2] = {20, 0, 0, 2};
    SafeArray* ref = &table;
    const std::string out = dir_.path("paths.dxf");
    const char* outName = out.c_str();
    std::string comment = "Wing";
    char* commentRef = comment.data();
    EXPECT_EQ(lib_->seq2File(&ref, &outName, &commentRef), 1);
    std::string got, want;
    ASSERT_TRUE(fileBytes(out, got));
    ASSERT_TRUE(fileBytes(kData + "/polylines.dxf", want));
    EXPECT_EQ(got, want);

    SafeArray* faceRef = &table;
    const std::string faces = dir_.path("faces.dxf");
    const char* facesName = faces.c_str();
    const float z = 100;
    // One descriptor serves as both curves, so every lock the call takes on it must be given back
    // before the count is 0 again.
    EXPECT_EQ(lib_->pt2File3D(&faceRef, &faceRef, &facesName, &z), 1);
    EXPECT_EQ(table.cLocks, 0u);
    SafeArrayDestroyData(&table);
}

TEST_F(Ferrovec64, FailedWritesAreReported)
{
    std::string comment = "Test";
    EXPECT_EQ(writePoints(*lib_, {point(0, 0), point(1, 1)}, dir_.path("no/such/folder/w.dat"), comment),
              FERROVEC_E_WRITE);
    EXPECT_EQ(comment, "Test");
    // A device that takes no byte: the write cannot be reported as done.
    const std::string full = dir_.path("full.dat");
    // The link gives the device a name with the .dat extension. Opening it succeeds and only
    // writing fails, and with so few bytes a buffered writer may not learn of it before the flush
    // or close.
    std::filesystem::create_symlink("/dev/full", full);
    EXPECT_EQ(writePoints(*lib_, {point(0, 0), point(1, 1)}, full, comment), FERROVEC_E_WRITE);
    const std::string fullFaces = dir_.path("full.dxf");
    std::filesystem::create_symlink("/dev/full", fullFaces);
    EXPECT_EQ(writeFaces(*lib_, {point(0, 0), point(1, 1)}, {point(0, 0), point(1, 1)}, fullFaces, 1.0f),
              FERROVEC_E_WRITE);
}

TEST_F(Ferrovec64, DrawingReadBackGivesTheSamePoints)
{
    const std::string name = dir_.path("profile.dxf");
    std::string comment;
    const std::vector<PointPLT> points = {point(0, 0, "B2"), point(50, 6, "B2"), point(100, 0, "B2"),
                                          point(50, -4, "B2")};
    ASSERT_EQ(writePoints(*lib_, points, name, comment), 1);
    const ReadOutcome back = readPoints(*lib_, name, nullptr);
    if (back.result == FERROVEC_E_EXTENSION)
        GTEST_SKIP() << "this build of the library reads no drawing files yet";
    // Fatal, because the loop below indexes four records.
    ASSERT_EQ(back.result, 4);
    // The one open path comes back from its end of greater x.
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The order is reversed and the lowest y, -4, is moved to 0, while x already starts at 0.
        // So the records expected are (50, 0), (100, 4), (50, 10) and (0, 4).
        EXPECT_FLOAT_EQ(back.records[i].X, points[3 - i].X);
        EXPECT_FLOAT_EQ(back.records[i].Y, points[3 - i].Y + 4);
    }
}

} // namespace
} // namespace ferrovec::test
