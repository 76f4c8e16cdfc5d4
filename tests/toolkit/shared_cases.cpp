/*
 * Drives the library's reading and writing exports from tables of cases and turns each mismatch
 * into a line of text. A read case puts its content into a scratch folder, reads it back through
 * the library and compares result, records and bounds; a title case looks only at the caller's
 * title buffer. A write case hands records to the library and compares the file left in the folder
 * byte for byte, from text in the table or from a fixture. Cases of one run share a folder, so a
 * name meant to be absent must not be created by another case.
 */
#include "tests/toolkit/shared_cases.hpp"

#include "tests/toolkit/dxf_cases.hpp"

#include <cstdint>
#include <sstream>
#include <utility>

namespace ferrovec::test {

namespace {

// One record as it must come back. The coordinates are compared exactly, so the table uses values
// a float holds exactly, such as 0.25, or constants rounded the same way as the library's.
struct Expected {
    float x;
    float y;
    // Second character of the pen command; runReadCase expects the first to be 'P' in every
    // record.
    char pen; // 'D' or 'U'
    // The two characters of the sequence label, blank included: " A", then " B" for the next path.
    const char* label;
};

struct ReadCase {
    const char* name;
    const char* fileName; // inside the scratch folder
    const char* content;  // null: no file is made
    // The number of records on success, or a negative error code; a negative value also demands an
    // untouched table.
    std::int32_t result;
    std::vector<Expected> records;
    // Only the greatest values are listed, since runReadCase expects both smallest ones to be 0
    // after a successful read.
    float xMax = 0, yMax = 0;
};

// Has to stand before kReadCases, which keeps a pointer to these characters: the string must
// already be built when the table is, and must live as long.
const std::string kLong = "5 6" + std::string(251, ' ') + "7 8\n"; // 254 bytes, then the rest

// Multiplied in double and rounded to float once, at the end. The records are compared with !=, so
// rounding at another step could miss the expected value by its last bit.
const float kHoleX = static_cast<float>(12345 * (static_cast<double>(0.00254f) / 10));
const float kHoleY = static_cast<float>(23456 * (static_cast<double>(0.00254f) / 10));

// Expected records are shifted so that the smallest x and y become 0: "1.5-2.5" and "0 0" give
// (1.5, -2.5) and (0, 0), which 2.5 added to y turns into (1.5, 0) and (0, 2.5). Some inputs sit
// on a limit: 7.0000001 is the same float as 7, so that line repeats the one before, and 2e38 is
// refused though a float could hold it. In holes.DRL the hit nearest to 0 is 5.0; 5.05 then counts
// as the same hole, and 10 comes last.
const std::vector<ReadCase> kReadCases = {
    {"repeated points dropped, shifted to zero",
     "wing.dat",
     "10 5\n10 5\n20 7\n20 7.0000001\n",
     2,
     {{0, 0, 'D', " A"}, {10, 2, 'D', " A"}},
     10,
     2},
    {"title line, CR LF ends",
     "naca.dat",
     "NACA 2412\r\n1.0 0.0\r\n0.5 0.25\r\n0.0 0.0\r\n",
     3,
     {{1, 0, 'D', " A"}, {0.5, 0.25, 'D', " A"}, {0, 0, 'D', " A"}},
     1,
     0.25},
    {"LF ends, no end on the last line",
     "lf.dat",
     "1.0 0.0\n0.5 0.25\n0.0 0.0",
     3,
     {{1, 0, 'D', " A"}, {0.5, 0.25, 'D', " A"}, {0, 0, 'D', " A"}},
     1,
     0.25},
    {"a sign right after the first number",
     "sign.dat",
     "1.5-2.5\n0 0\n",
     2,
     {{1.5, 0, 'D', " A"}, {0, 2.5, 'D', " A"}},
     1.5,
     2.5},
    {"no comma decimals, third number ignored, one number ignored",
     "mixed.dat",
     "1,5 2,5\n0.5 0.25 0.0\n61\n61. 61.\n",
     2,
     {{0, 0, 'D', " A"}, {60.5, 60.75, 'D', " A"}},
     60.5,
     60.75},
    {"inf, nan, hexadecimal and too large numbers are no coordinates",
     "odd.dat",
     "inf 1\n1 nan\nNaN 2\n0x10 3\n1 0x5\n1e999 4\n-1E400 4\n2 2e38\n2 3\n5 6\n",
     2,
     {{0, 0, 'D', " A"}, {3, 3, 'D', " A"}},
     3,
     3},
    {"a long line is read in pieces of 254 bytes",
     "long.dat",
     kLong.c_str(),
     2,
     {{0, 0, 'D', " A"}, {2, 2, 'D', " A"}},
     2,
     2},
    {"upper-case extension", "WING.DAT", "0 0\n4 2\n", 2, {{0, 0, 'D', " A"}, {4, 2, 'D', " A"}}, 4, 2},
    {"one point: one record, counted once", "one.dat", "3 4\n", 1, {{0, 0, 'D', " A"}}, 0, 0},
    {"only a title", "title.dat", "NACA 0012\n", FERROVEC_E_NOTHING, {}},
    {"missing file", "absent.dat", nullptr, FERROVEC_E_OPEN, {}},
    {"unknown extension", "wing.txt", "0 0\n1 1\n", FERROVEC_E_EXTENSION, {}},
    {"extension after the .dat", "wing.dat.bak", "0 0\n1 1\n", FERROVEC_E_EXTENSION, {}},
    {"no extension", "wing", "0 0\n1 1\n", FERROVEC_E_EXTENSION, {}},
    {"a dot only in a folder name", "old.files/wing", nullptr, FERROVEC_E_EXTENSION, {}},
    {"svg, even when missing", "absent.svg", nullptr, FERROVEC_E_SVG, {}},
    {"plotter: two paths",
     "two.plt",
     "IN;SP1;PU0,0;PD400,0,400,400;PU800,800;PD1200,800;",
     5,
     {{0, 0, 'D', " A"}, {10, 0, 'D', " A"}, {10, 10, 'D', " A"}, {20, 20, 'D', " B"}, {30, 20, 'D', " B"}},
     30,
     20},
    {"plotter: lower case gives nothing", "lower.hpgl", "pu0,0;pd400,400;", FERROVEC_E_NOTHING, {}},
    {"plotter: the decimal point stops the numbers", "point.prn", "PD100.5,200;", FERROVEC_E_NOTHING, {}},
    {"plotter: upper-case extension", "PLOT.PLT", "PU0,0;PD400,0;", 2, {{10, 0, 'D', " A"}, {0, 0, 'D', " A"}}, 10, 0},
    {"plotter: missing file", "absent.hpgl", nullptr, FERROVEC_E_OPEN, {}},
    // "IN" inside a label lifts no pen, up to the label's terminator: ETX,
    // or the one DT chose; an IN after the label acts again.
    {"plotter: a label's text lifts no pen",
     "label.plt",
     "IN;PU0,0;PD400,0;LBPLUG IN\x03;PA400,400;",
     3,
     {{10, 10, 'D', " A"}, {10, 0, 'D', " A"}, {0, 0, 'D', " A"}},
     10,
     10},
    {"plotter: a label ends at the terminator DT chose",
     "terminator.plt",
     "IN;DT*;PU0,0;PD400,0;LBPLUG IN*PA400,400;IN;PA800,800;PD1200,800;",
     5,
     {{0, 0, 'D', " A"}, {10, 0, 'D', " A"}, {10, 10, 'D', " A"}, {20, 20, 'D', " B"}, {30, 20, 'D', " B"}},
     30,
     20},
    // (3.13563, 5.957824) mm from the single-precision inch unit 0.00254 over 10.
    {"drill: six characters between X and Y",
     "board.drd",
     "INCH,LZ\nX000000Y000000\nX012345Y023456\n",
     4,
     {{0, 0, 'D', " A"}, {0, 0, 'U', " A"}, {kHoleX, kHoleY, 'D', " B"}, {kHoleX, kHoleY, 'U', " B"}},
     kHoleX,
     kHoleY},
    {"drill: nearest hit next, the same hole once",
     "holes.DRL",
     "M48\nMETRIC,TZ\nT1C0.8\n%\nT1\nX0.0Y0.0\nX10.0Y0.0\nX5.05Y0.0\nX5.0Y0.0\nM30\n",
     6,
     {{0, 0, 'D', " A"},
      {0, 0, 'U', " A"},
      {5, 0, 'D', " B"},
      {5, 0, 'U', " B"},
      {10, 0, 'D', " C"},
      {10, 0, 'U', " C"}},
     10,
     0},
    {"drill: no hit", "none.drl", "M48\nINCH\n%\nM30\n", FERROVEC_E_NOTHING, {}},
    // Only (5, 5) is a hole: the other coordinates are no numbers.
    {"drill: a coordinate that is no number gives no hole",
     "odd.drl",
     "METRIC\nX5.0Y5.0\nXnanY7.0\nX1e999Y8.0\nX0x10Y9.0\nX5.0Ynan\nXinfY1.0\nX-Infinity\nX2.0Y-1e400\n",
     2,
     {{0, 0, 'D', " A"}, {0, 0, 'U', " A"}},
     0,
     0},
    {"drill: missing file", "absent.drd", nullptr, FERROVEC_E_OPEN, {}},
    {"page: a closed square starts at its corner of greatest x",
     "square.eps",
     "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 72 72\n"
     "newpath 0 0 moveto 72 0 lineto 72 72 lineto closepath stroke\n",
     4,
     {{25.4f, 0, 'D', " A"}, {25.4f, 25.4f, 'D', " A"}, {0, 0, 'D', " A"}, {25.4f, 0, 'D', " A"}},
     25.4f,
     25.4f},
    // Words that start like a number set the operand count back: the
    // moveto takes 10 20, the lineto 82 92.
    {"page: words that merely start like a number are no numbers",
     "words.eps",
     "%!PS-Adobe-3.0 EPSF-3.0\nnewpath nanotube 10 20 moveto Infinity info 0x10 1e999 82 92 lineto stroke\n",
     2,
     {{25.4f, 25.4f, 'D', " A"}, {0, 0, 'D', " A"}},
     25.4f,
     25.4f},
    {"page: not EPS", "plain.eps", "%!PS\nnewpath 0 0 moveto 72 0 lineto\n", FERROVEC_E_NOTHING, {}},
    {"page: missing file", "absent.eps", nullptr, FERROVEC_E_OPEN, {}},
};

// Gives one record as text for the failure messages. A stream prints six significant digits by
// default, so two floats that differ slightly can look alike here; runReadCase therefore compares
// the numbers themselves as well.
std::string describe(float x, float y, char16_t c0, char16_t c1, char16_t l0, char16_t l1)
{
    std::ostringstream text;
    text << "(" << x << ", " << y << ") " << char(c0) << char(c1) << " '" << char(l0) << char(l1) << "'";
    return text.str();
}

// Makes the case's file if it has content, reads it without a title buffer, and collects all
// differences instead of stopping at the first, except after an expected failure, where no records
// or bounds are left to compare.
CaseOutcome runReadCase(const FerrovecLibrary& lib, const ScratchDir& dir, const ReadCase& c)
{
    CaseOutcome outcome{c.name, {}};
    auto fail = [&](const std::string& what) { outcome.failures.push_back(what); };
    const std::string fileName = dir.path(c.fileName);
    if (c.content != nullptr)
        putFile(fileName, c.content);
    const ReadOutcome got = readPoints(lib, fileName, nullptr);
    if (got.result != c.result)
        fail("result " + std::to_string(got.result) + ", expected " + std::to_string(c.result));
    // Tests the expected result, not the one obtained: a case that should fail but succeeds is
    // reported for its result and again for the records it left behind.
    if (c.result < 0) {
        if (got.cElements != 0 || !got.records.empty())
            fail("the table was filled on a failure");
        return outcome;
    }
    if (got.cElements != c.records.size())
        fail("cElements " + std::to_string(got.cElements) + ", expected " + std::to_string(c.records.size()));
    // Bounded by both lists, so a wrong count, reported above, cannot lead past the end of the
    // shorter one.
    for (std::size_t i = 0; i < c.records.size() && i < got.records.size(); ++i) {
        const Expected& e = c.records[i];
        const PointPLT& r = got.records[i];
        const std::string want = describe(e.x, e.y, u'P', char16_t(e.pen), char16_t(e.label[0]), char16_t(e.label[1]));
        const std::string have = describe(r.X, r.Y, r.Cde[0], r.Cde[1], r.numSequence[0], r.numSequence[1]);
        // The numbers catch differences too small to print; the text adds the pen command and the
        // label, which the numbers leave out.
        if (r.X != e.x || r.Y != e.y || want != have)
            fail("record " + std::to_string(i) + ": " + have + ", expected " + want);
    }
    if (got.xMin != 0 || got.yMin != 0 || got.xMax != c.xMax || got.yMax != c.yMax) {
        std::ostringstream text;
        text << "bounds " << got.xMin << " " << got.xMax << " " << got.yMin << " " << got.yMax << ", expected 0 "
             << c.xMax << " 0 " << c.yMax;
        fail(text.str());
    }
    return outcome;
}

// One file and what reading it must do to the title buffer of the caller.
struct TitleCase {
    const char* name;
    const char* content;
    // The buffer's content is the request: with 255 spaces a title is wanted, with zero bytes none
    // is, and the same file must then leave the buffer alone.
    bool blanks;       // the buffer holds 255 spaces (else 1024 zero bytes)
    const char* title; // null: the buffer is unchanged
};

const TitleCase kTitleCases[] = {
    {"title captured", "NACA 2412\n1 0\n0 0\n", true, "NACA 2412"},
    {"a zero buffer asks for none", "NACA 2412\n1 0\n0 0\n", false, nullptr},
    {"text after a coordinate line is no title", "1 0\nNACA 2412\n0 0\n", true, nullptr},
    {"an empty first line ends the capture", "\r\nNACA 2412\n1 0\n0 0\n", true, nullptr},
    {"a single number leaves the capture on", "61\nClark Y\n1 0\n0 0\n", true, "Clark Y"},
    {"title of a title-only file", "Only a title\n", true, "Only a title"},
    // Numbers that are no coordinates still make a number line, never a title.
    {"a lone infinity leaves the capture on", "Infinity wing\nClark Y\n1 0\n0 0\n", true, "Clark Y"},
    {"a lone nan leaves the capture on", "nan\nClark Y\n1 0\n0 0\n", true, "Clark Y"},
    {"a hexadecimal pair ends the capture", "0x10 2\nClark Y\n1 0\n0 0\n", true, nullptr},
    {"a pair beyond a float ends the capture", "1e39 0\nClark Y\n1 0\n0 0\n", true, nullptr},
};

// Reads one file with a title buffer and compares the buffer with a copy taken before the call.
// The result of the read is not checked here, because a title is also expected from a file without
// any points, where reading gives an error code.
CaseOutcome runTitleCase(const FerrovecLibrary& lib, const ScratchDir& dir, const TitleCase& c)
{
    CaseOutcome outcome{c.name, {}};
    const std::string fileName = dir.path("title.dat");
    putFile(fileName, c.content);
    std::vector<char> buffer(1024, '\0');
    if (c.blanks)
        std::fill(buffer.begin(), buffer.begin() + 255, ' ');
    const std::vector<char> before = buffer;
    readPoints(lib, fileName, buffer.data());
    if (c.title == nullptr) {
        // Compares all 1024 bytes, so a write behind the blanks is noticed too.
        if (buffer != before)
            outcome.failures.push_back("the buffer was written: '" + std::string(buffer.data(), 40) + "'");
    } else {
        const std::string got(buffer.data());
        if (got != c.title)
            outcome.failures.push_back("title '" + got + "', expected '" + c.title + "'");
        // The title may replace only its own bytes and one zero. "NACA 2412" takes bytes 0 to 8
        // and the zero byte 9; from byte 10 on the buffer must still hold the spaces up to byte
        // 254 and the zeros after them.
        if (!std::equal(buffer.begin() + got.size() + 1, buffer.end(), before.begin() + got.size() + 1))
            outcome.failures.push_back("bytes after the title's zero were written");
    }
    return outcome;
}

// One call of the coordinate or drawing writer, with the file and the comment it must leave
// behind.
struct WriteCase {
    const char* name;
    const char* fileName;
    std::vector<PointPLT> records;
    std::string comment;
    std::int32_t result;
    std::string expected;     // the file's bytes, or the fixture's name after "@"
    // The comment goes in and comes back: a text of two lines returns cut to its first, even
    // though the caller passed more.
    std::string commentAfter; // the caller's comment after the call
};

const std::vector<WriteCase> kWriteCases = {
    {"coordinates with a title",
     "test.dat",
     {point(0, 0), point(100, 10), point(50, -10)},
     "Test",
     1,
     "Test\r\n0.000000\t0.000000\r\n1.000000\t0.100000\r\n0.500000\t-0.100000\r\n",
     "Test"},
    {"a tall drawing scales by its height",
     "tall.dat",
     {point(0, 10), point(1, 20)},
     "",
     1,
     "0.000000\t-1.000000\r\n0.200000\t1.000000\r\n",
     ""},
    {"the comment is cut at its first line end",
     "cut.dat",
     {point(0, 0), point(2, 1)},
     "Title\r\nsecond line",
     1,
     "Title\r\n0.000000\t-0.250000\r\n1.000000\t0.250000\r\n",
     "Title"},
    {"one place only is written at the origin",
     "same.dat",
     {point(3, 4), point(3, 4)},
     "",
     1,
     "0.000000\t0.000000\r\n0.000000\t0.000000\r\n",
     ""},
    {"polylines split by label, comment as text",
     "paths.dxf",
     {point(0, 0, " A"), point(10, 5, " A"), point(20, 0, " B")},
     "Wing",
     1,
     "@polylines.dxf",
     "Wing"},
    {"one label, pen commands ignored, no comment: no text",
     "one.DXF",
     {point(0, 0, "B2"), point(10, 5, "B2"),
      [] {
          // Only this last record has its pen raised. The fixture holds a single polyline, so a
          // writer that split or dropped records by pen command would produce other bytes.
          PointPLT p = point(20, 0, "B2");
          p.Cde[1] = u'U';
          return p;
      }()},
     "",
     1,
     "@one_polyline.dxf",
     ""},
    {"unknown extension", "wing.txt", {point(0, 0), point(1, 1)}, "Test", FERROVEC_E_EXTENSION, "", "Test"},
    {"empty table: no file", "empty.dat", {}, "Test", FERROVEC_E_NOTHING, "", "Test"},
};

// Two outlines written as one drawing, the records of the first paired with those of the second.
struct FacesCase {
    const char* name;
    const char* fileName;
    std::vector<PointPLT> first;
    std::vector<PointPLT> second;
    std::int32_t result;
    std::string expected; // as for WriteCase
};

// A face needs two neighbouring records on both sides, so one record each leaves a valid but empty
// ENTITIES section. Tables of 3 and 4 records cannot be paired and must be refused before a file
// appears.
const std::vector<FacesCase> kFacesCases = {
    {"one face", "faces.dxf", {point(0, 0), point(10, 0)}, {point(1, 2), point(11, 3)}, 1, "@faces.dxf"},
    {"one record each: the frame only",
     "frame.dxf",
     {point(0, 0)},
     {point(1, 2)},
     1,
     "   0\r\nSECTION\r\n   2\r\nENTITIES\r\n   0\r\nENDSEC\r\n   0\r\nEOF\r\n"},
    {"different lengths",
     "lengths.dxf",
     {point(0, 0), point(1, 0), point(2, 0)},
     {point(0, 0), point(1, 0), point(2, 0), point(3, 0)},
     FERROVEC_E_LENGTHS,
     ""},
    {"not a drawing", "faces.dat", {point(0, 0), point(1, 0)}, {point(0, 1), point(1, 1)}, FERROVEC_E_EXTENSION, ""},
    {"empty tables", "none.dxf", {}, {}, FERROVEC_E_NOTHING, ""},
};

// Takes the result the case expects, not the one obtained. On an expected failure the file must
// not exist at all, so each case needs a file name that no earlier case in the folder has written.
void checkFile(CaseOutcome& outcome, const std::string& fileName, std::int32_t result, const std::string& expected,
               const std::string& dataDir)
{
    std::string bytes;
    const bool exists = fileBytes(fileName, bytes);
    if (result != 1) {
        if (exists)
            outcome.failures.push_back("a file was written on a failure");
        return;
    }
    std::string want = expected;
    // The name is cut out of the text before the call overwrites it with the fixture's bytes, so
    // one string can serve as source and target. The message below goes back to `expected`, since
    // `want` may have changed by then. A literal text cannot begin with "@".
    if (!want.empty() && want.front() == '@' && !fileBytes(dataDir + "/" + want.substr(1), want)) {
        outcome.failures.push_back("missing fixture " + expected.substr(1));
        return;
    }
    if (!exists)
        outcome.failures.push_back("no file written");
    else if (bytes != want)
        outcome.failures.push_back("file differs:\n" + bytes + "\nexpected:\n" + want);
}

} // namespace

// One folder serves the read and title cases, which run in table order; the title cases all
// rewrite title.dat, so each depends on its own content being in place before it reads.
std::vector<CaseOutcome> runReadCases(const FerrovecLibrary& lib)
{
    const ScratchDir dir;
    std::vector<CaseOutcome> outcomes;
    for (const ReadCase& c : kReadCases)
        outcomes.push_back(runReadCase(lib, dir, c));
    for (const TitleCase& c : kTitleCases)
        outcomes.push_back(runTitleCase(lib, dir, c));
    // The loop keeps the returned list alive until it ends, so its outcomes can be moved out
    // instead of copied.
    for (CaseOutcome& outcome : runDrawingCases(lib, PLUMEX_TEST_DATA_DIR "/toolkit"))
        outcomes.push_back(std::move(outcome));
    return outcomes;
}

// Writes every case into one folder and checks three things for a coordinate case: the result, the
// comment handed back and the file. The face cases have no comment to check.
std::vector<CaseOutcome> runWriteCases(const FerrovecLibrary& lib, const std::string& dataDir)
{
    const ScratchDir dir;
    std::vector<CaseOutcome> outcomes;
    for (const WriteCase& c : kWriteCases) {
        CaseOutcome outcome{c.name, {}};
        // A copy, because the call may shorten the comment while the table is constant and is used
        // again by the next run.
        std::string comment = c.comment;
        const std::int32_t result = writePoints(lib, c.records, dir.path(c.fileName), comment);
        if (result != c.result)
            outcome.failures.push_back("result " + std::to_string(result) + ", expected " + std::to_string(c.result));
        if (comment != c.commentAfter)
            outcome.failures.push_back("comment '" + comment + "' after the call, expected '" + c.commentAfter + "'");
        checkFile(outcome, dir.path(c.fileName), c.result, c.expected, dataDir);
        outcomes.push_back(outcome);
    }
    for (const FacesCase& c : kFacesCases) {
        CaseOutcome outcome{c.name, {}};
        const std::int32_t result = writeFaces(lib, c.first, c.second, dir.path(c.fileName), 100.0f);
        if (result != c.result)
            outcome.failures.push_back("result " + std::to_string(result) + ", expected " + std::to_string(c.result));
        checkFile(outcome, dir.path(c.fileName), c.result, c.expected, dataDir);
        outcomes.push_back(outcome);
    }
    return outcomes;
}

} // namespace ferrovec::test
