/*
 * Feeds a table of DXF drawings to the library's two point readers and checks the results, the
 * records, the bounds and the comment. A case holds its drawing as text built by the dxf helpers
 * or names an example file; runDrawingCase puts the text into a scratch file, readBoth calls both
 * readers on it, and the case's own check and fingerprint are applied to what came back. Cases run
 * in table order and pass the last fingerprint along, since one of them compares its records with
 * those of the case before it.
 */
#include "tests/toolkit/dxf_cases.hpp"

#include "tests/toolkit/dxf_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

namespace ferrovec::test {

namespace {

using namespace dxf;

struct Paths {
    // Records per path, in order (a path: a run of one label).
    std::vector<std::vector<PointPLT>> runs;
};

// A new run starts whenever either half of the label differs from the record before. No run is
// ever empty, so callers may use front and back freely, but neighbouring paths with equal labels
// would merge into one. No records give no runs.
Paths pathsOf(const std::vector<PointPLT>& records)
{
    Paths out;
    for (const PointPLT& r : records) {
        if (out.runs.empty() || out.runs.back().back().numSequence[0] != r.numSequence[0]
            || out.runs.back().back().numSequence[1] != r.numSequence[1])
            out.runs.emplace_back();
        out.runs.back().push_back(r);
    }
    return out;
}

std::string at(const PointPLT& r)
{
    std::ostringstream text;
    // Nine significant digits are enough to tell any two floats apart.
    text.precision(9);
    text << "(" << r.X << ", " << r.Y << ")";
    return text.str();
}

// What the two readers returned for one file: read and comment come from readPoints, seqs and
// seqResult from file2Seq.
struct Outcome {
    ReadOutcome read;
    std::vector<SeqPoint> seqs;
    std::int32_t seqResult = 0;
    std::string comment;
};

Outcome readBoth(const FerrovecLibrary& lib, const std::string& fileName, bool askComment)
{
    Outcome out;
    // When the comment is asked for, the first 255 bytes become blanks and the zero after them
    // ends the string; otherwise the reader is handed an empty string. Assigning from data() below
    // keeps the text up to the first zero.
    std::vector<char> buffer(1024, '\0');
    if (askComment)
        std::fill(buffer.begin(), buffer.begin() + 255, ' ');
    out.read = readPoints(lib, fileName, buffer.data());
    out.comment.assign(buffer.data());

    // file2Seq takes the table through a pointer to a pointer and gets a null comment pointer, so
    // this call leaves out.comment alone.
    SafeArray table = emptyTable(sizeof(SeqPoint));
    SafeArray* ref = &table;
    const char* name = fileName.c_str();
    char* noComment = nullptr;
    float b[4];
    out.seqResult = lib.file2Seq(&ref, &name, &b[0], &b[1], &b[2], &b[3], &noComment);
    void* data = nullptr;
    // A table without data leaves seqs empty. The records are copied out while access is held, and
    // access is given back before the data is destroyed, because a locked array cannot be freed.
    if (table.pvData != nullptr && SafeArrayAccessData(&table, &data) == SAFEARRAY_OK) {
        const auto* records = static_cast<const SeqPoint*>(data);
        out.seqs.assign(records, records + table.cElements);
        SafeArrayUnaccessData(&table);
    }
    SafeArrayDestroyData(&table);
    return out;
}

using Failures = std::vector<std::string>;
using Check = std::function<void(const Outcome&, Failures&)>;

// One row of the table below. The result, the check and the fingerprint are separate tests, and a
// row may leave out the last two.
struct DrawingCase {
    const char* name;
    std::string content; // the drawing; "@name": the example drawing of that name
    // The exact count or error code expected; 0 accepts any positive count.
    std::int32_t result;
    // May be nullptr, which makes the function empty, so it has to be tested before the call. It
    // is not run when the reader returns a negative result.
    Check check;
    std::uint64_t print = 0; // fingerprint of the 16-byte records, 0: none
    bool askComment = false;
};

// The tolerance is absolute: from 128 upwards neighbouring floats are more than 1e-5 apart, so
// there only equal values pass. A NaN fails every comparison and is never near.
bool near(const PointPLT& r, float x, float y) { return std::fabs(r.X - x) <= 1e-5f && std::fabs(r.Y - y) <= 1e-5f; }

// Compares in order, so the sequence of the records counts as well as their places. The points are
// captured by value because the check outlives this call.
Check expectPoints(std::vector<std::pair<float, float>> points)
{
    return [points](const Outcome& o, Failures& f) {
        if (o.read.records.size() != points.size()) {
            f.push_back(std::to_string(o.read.records.size()) + " records, expected " + std::to_string(points.size()));
            // Without this return the loop would index past the end of a shorter record list.
            return;
        }
        for (std::size_t i = 0; i < points.size(); ++i)
            if (!near(o.read.records[i], points[i].first, points[i].second))
                f.push_back("record " + std::to_string(i) + " " + at(o.read.records[i]));
    };
}

// Signed area of a run of records (positive: counter-clockwise).
double areaOf(const std::vector<PointPLT>& run)
{
    // Shoelace sum without an edge from the last record back to the first, so the run must already
    // be closed. The records (10, 0), (10, 10), (0, 10), (0, 0), (10, 0) add 100, 100, 0 and 0,
    // which gives 100.
    double sum = 0;
    for (std::size_t i = 0; i + 1 < run.size(); ++i)
        sum += double(run[i].X) * run[i + 1].Y - double(run[i + 1].X) * run[i].Y;
    return sum / 2;
}

// Every path closed (first record equals last), with the signed areas given.
Check closedPaths(std::vector<double> areas, double tolerance)
{
    // Areas are matched in the order of the paths, and the sign counts: a hole that runs clockwise
    // has to be listed as negative, like the -1750 that stands before the 8200 of its outline. In
    // the case of inserted blocks a frame of 400 and two blocks of 16 make 432, and the square of
    // 100 with two blocks at half scale, 4 each, makes 108.
    return [areas, tolerance](const Outcome& o, Failures& f) {
        const Paths p = pathsOf(o.read.records);
        if (p.runs.size() != areas.size()) {
            f.push_back(std::to_string(p.runs.size()) + " paths, expected " + std::to_string(areas.size()));
            return;
        }
        for (std::size_t i = 0; i < areas.size(); ++i) {
            const auto& run = p.runs[i];
            if (!near(run.front(), run.back().X, run.back().Y))
                f.push_back("path " + std::to_string(i) + " is open: " + at(run.front()) + " " + at(run.back()));
            const double area = areaOf(run);
            if (std::fabs(area - areas[i]) > tolerance)
                f.push_back("path " + std::to_string(i) + " area " + std::to_string(area) + ", expected "
                            + std::to_string(areas[i]));
        }
    };
}

// These strings must stand above kDrawingCases, which copies them during static initialisation,
// and that runs from top to bottom. The ARC from 350 to 100 degrees and the ELLIPSE from parameter
// 5 to 1 both pass through zero, so their end is smaller than their start.
const std::string kCurves = lwpolyline({{0, 0, 0.5}, {20, 0, -1}, {30, 0, 2}, {40, 5}}) + arc(60, 10, 5, 350, 100)
    + circle(80, 10, 7.5) + group(0, "ELLIPSE") + group(8, "0") + group(10, 100.0) + group(20, 20.0) + group(11, 8.0)
    + group(21, 3.0) + group(40, 0.4) + group(41, 5.0) + group(42, 1.0)
    + spline(3, {0, 0, 0, 0, 0.3, 0.7, 1, 1, 1, 1}, {{0, 30}, {10, 45}, {20, 25}, {30, 40}, {40, 30}, {50, 35}})
    + spline(2, {0, 1, 2, 3, 4, 5, 6, 7}, {{60, 30}, {70, 40}, {80, 30}, {90, 45}, {100, 30}})
    + polyline({{0, 60, 1}, {10, 60}, {10, 70, -0.3}, {0, 70}}, true) + insert("PART", 120, 0, 1.5, 30)
    + text("Curves");
// PART inserts PIN before PIN is defined, so a nested block has to be found whatever the order of
// the definitions.
const std::string kCurveBlocks = block("PART", 0, 0, circle(0, 0, 3) + insert("PIN", 5, 0, 0.5, 45))
    + block("PIN", 1, 1, lwpolyline({{1, 1}, {3, 1}, {3, 2, 0.4}, {1, 2}}, true));

// A BLOCK whose name line starts with a zero byte: its name reads as empty,
// so it is not remembered, and the INSERT that names it adds nothing.
const std::string kZeroNamedBlock = group(0, "BLOCK") + group(8, "0") + "  2\n" + std::string("\0$ZERO\n", 7)
    + group(70, 0.0) + group(10, 0.0) + group(20, 0.0) + line(5, 5, 6, 6) + group(0, "ENDBLK") + group(8, "0");

// Every record of the run finite and on the line y = x / 2.
Check onHalfSlope(float xMax)
{
    // The bounds are compared exactly while the records get 1e-4 of play, so the sampled curve has
    // to reach its far end at xMax precisely.
    return [xMax](const Outcome& o, Failures& f) {
        for (const PointPLT& r : o.read.records)
            if (!std::isfinite(r.X) || !std::isfinite(r.Y) || std::fabs(r.Y - r.X / 2) > 1e-4f)
                f.push_back("record " + at(r));
        if (o.read.xMax != xMax || o.read.yMax != xMax / 2)
            f.push_back("bounds " + std::to_string(o.read.xMax) + " by " + std::to_string(o.read.yMax));
    };
}

// The case named "the same records" must directly follow the one it repeats. Expected points are
// relative to the drawing's lower left corner: the line from (1, 1) to (2, 3) is expected as (1,
// 2), (0, 0). In the INSERT case the block's line becomes (0, 0) to (1, 0) once the base is taken
// off, (2, 0) after scaling, (0, 2) after turning, and so ends at (10, 2).
const std::vector<DrawingCase> kDrawingCases = {
    {"closed LWPOLYLINE square", drawing(lwpolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true)), 5,
     expectPoints({{10, 0}, {10, 10}, {0, 10}, {0, 0}, {10, 0}})},
    {"LINE, CIRCLE, POLYLINE, LINE: four paths",
     drawing(line(0, 0, 1, 0) + circle(5, 5, 1) + polyline({{0, 20}, {1, 23}, {2, 20}}) + line(30, 30, 31, 30)), 108,
     [](const Outcome& o, Failures& f) {
         std::vector<std::size_t> sizes;
         for (const auto& run : pathsOf(o.read.records).runs)
             sizes.push_back(run.size());
         // Sorted so that the order of the paths does not matter here. The circle accounts for the
         // 101 records, and 2 + 2 + 3 + 101 is the 108 expected as the result.
         std::sort(sizes.begin(), sizes.end());
         if (sizes != std::vector<std::size_t>{2, 2, 3, 101})
             f.push_back("paths of other sizes");
         // The size is tested first, so back() is not reached on an empty list. The last of four
         // paths has number 3 because they count from 0.
         if (o.seqs.size() != 108 || o.seqs.back().pathNumber != 3)
             f.push_back("File2Seq: not four numbered paths");
     }},
    {"a layer with colour -7 hides its entities",
     drawing(line(0, 0, 5, 5, "OFF") + line(1, 1, 2, 3, "ON"), layerTable({{"OFF", -7}, {"ON", 7}})), 2,
     expectPoints({{1, 2}, {0, 0}})},
    {"INSERT at (10, 0), scale 2, rotation 90 of a block based at (1, 1)",
     drawing(dxf::point(0, 0) + insert("B", 10, 0, 2, 90), "", block("B", 1, 1, line(1, 1, 2, 1))), 4,
     expectPoints({{0, 0}, {0, 0}, {10, 0}, {10, 2}})},
    {"the comment from the first TEXT, line end included",
     drawing(text("Root rib") + line(0, 0, 1, 1) + text("Tip rib"), "", "", true), 2,
     [](const Outcome& o, Failures& f) {
         // The drawing has CR LF line ends, so the comment ends in both characters; the second
         // TEXT must not replace or extend it.
         if (o.comment != "Root rib\r\n")
             f.push_back("comment '" + o.comment + "'");
     },
     0, true},
    {"curves, LF ends", drawing(kCurves, "", kCurveBlocks), 1910,
     [](const Outcome& o, Failures& f) {
         // With the lower left corner of the drawing at the origin, no record may be negative.
         for (const PointPLT& r : o.read.records)
             if (!std::isfinite(r.X) || !std::isfinite(r.Y) || r.X < 0 || r.Y < 0)
                 f.push_back("record " + at(r));
         if (o.comment != "Curves\n")
             f.push_back("comment '" + o.comment + "'");
     },
     0xf7d5a3d0babe8a53, true},
    {"curves, CR LF ends: the same records", drawing(kCurves, "", kCurveBlocks, true), 1910, nullptr,
     0xf7d5a3d0babe8a53},
    {"a block name that starts with a zero byte", drawing(line(0, 0, 1, 1) + insert("", 0, 0), "", kZeroNamedBlock), 2,
     expectPoints({{1, 1}, {0, 0}})},
    // A coordinate beyond the float range, a block scaled beyond it and one
    // scaled beyond the doubles: each entity is left out whole.
    {"entities beyond the range of the records are left out",
     drawing(line(0, 0, 1e39, 0) + line(1, 1, 3, 2) + insert("BIG", 0, 0, 1e300) + insert("HUGE", 0, 0, 1e300), "",
             block("BIG", 0, 0, line(1, 1, 2, 2)) + block("HUGE", 0, 0, line(1e10, 1, 2, 2))),
     2,
     [](const Outcome& o, Failures& f) {
         // At scale 1e300 the line in BIG stays finite as a double but far exceeds a float, while
         // 1e10 in HUGE becomes 1e310 and exceeds the double as well. The bounds show that the
         // dropped entities have not widened the drawing.
         expectPoints({{2, 1}, {0, 0}})(o, f);
         if (o.read.xMax != 2 || o.read.yMax != 1)
             f.push_back("bounds " + std::to_string(o.read.xMax) + " by " + std::to_string(o.read.yMax));
         if (o.seqResult != 2)
             f.push_back("File2Seq result " + std::to_string(o.seqResult));
     }},
    // Knots 0 2 1 3: the recursion gives P0 for u below 1, then (3 - u) / 2
    // times P1 down towards the origin, and P1 last.
    {"a B-spline whose knots go down is sampled", drawing(spline(1, {0, 2, 1, 3}, {{0, 0}, {10, 5}})), 0,
     onHalfSlope(10)},
    {"a binary drawing",
     std::string("AutoCAD Binary DXF\r\n\x1a\0\0SECTION\0\x02"
                 "ENTITIES\0",
                 41),
     FERROVEC_E_NOTHING, nullptr},
    {"an empty file", "", FERROVEC_E_NOTHING, nullptr},
    {"an example: outline with a hole", "@polygon-concave-hole.dxf", 0, closedPaths({-1750, 8200}, 1e-3),
     0xa02ded3d82d045d4},
    {"an example: elliptical arcs closed by lines", "@ellipse-arc-rot.dxf", 0,
     // Each elliptical arc closed by its chord: a segment of area
     // a b (dt - sin dt) / 2, the sampled polygon a little smaller.
     [](const Outcome& o, Failures& f) {
         // Each row holds the end of the major axis relative to the centre, the ratio of the axes,
         // and the start and end parameters.
         const struct {
             double mx, my, ratio, t0, t1;
         } arcs[] = {{40, 40, 0.4999999999999999, 2.0344439357957027, 4.2487413713838835},
                     {-10, 10, 3.4999999999999996, 4.1016630159954808, 2.1815222911841041},
                     {-40, 0, 1.0, 5.3558900891779739, 3.6052402625905993},
                     {40, -40, 0.125, 5.0711596506552619, 1.3258176636680326}};
         std::vector<double> expected;
         for (const auto& a : arcs) {
             const double major = std::hypot(a.mx, a.my);
             double dt = a.t1 - a.t0;
             // An arc whose end parameter is smaller passes through zero: the second row gives
             // -1.920, which becomes 4.363 after a full turn is added.
             if (dt < 0)
                 dt += 6.283185307179586;
             // The major axis squared times the ratio is a times b. For the first row that is 3200
             // * 0.5 = 1600, dt is 2.2143 and its sine 0.8, so the area is about 1131.4.
             expected.push_back(major * major * a.ratio * (dt - std::sin(dt)) / 2);
         }
         std::vector<double> got;
         for (const auto& run : pathsOf(o.read.records).runs) {
             if (run.size() != 102 || !near(run.front(), run.back().X, run.back().Y))
                 f.push_back("a path of " + std::to_string(run.size()) + " records from " + at(run.front()));
             got.push_back(areaOf(run));
         }
         // Both lists are sorted because the paths need not come in the order of the rows. The
         // expected areas are all positive, so a clockwise run fails.
         std::sort(expected.begin(), expected.end());
         std::sort(got.begin(), got.end());
         if (got.size() != expected.size())
             return f.push_back(std::to_string(got.size()) + " paths");
         for (std::size_t i = 0; i < got.size(); ++i)
             if (std::fabs(got[i] - expected[i]) > 1e-3 * expected[i])
                 f.push_back("area " + std::to_string(got[i]) + ", expected " + std::to_string(expected[i]));
     },
     0xb6ab5c01384e4c15},
    {"an example: blocks inserted mirrored and turned", "@transform-insert.dxf", 0,
     // Two frames of 20 by 20 whose gaps the inserted blocks (area 16 each,
     // one of them mirrored) close, and a turned square of area 100 closed
     // by two blocks at half scale turned by 45 and -135 degrees.
     closedPaths({432, 432, 108}, 1e-3), 0x87c90a46e35721ce},
};

CaseOutcome runDrawingCase(const FerrovecLibrary& lib, const ScratchDir& dir, const std::string& dataDir,
                           const DrawingCase& c, std::uint64_t& lastPrint)
{
    CaseOutcome outcome{std::string("drawing: ") + c.name, {}};
    std::string fileName = dir.path("drawing.dxf");
    // The empty drawing is tested for before front() is called, and it goes on to be written as an
    // empty file.
    if (!c.content.empty() && c.content.front() == '@')
        fileName = dataDir + "/dxf/" + c.content.substr(1);
    else
        putFile(fileName, c.content);
    const Outcome o = readBoth(lib, fileName, c.askComment);
    auto& f = outcome.failures;
    const std::int32_t count = o.read.result;
    if (c.result != 0 ? count != c.result : count <= 0)
        f.push_back("result " + std::to_string(count) + ", expected " + std::to_string(c.result));
    // A negative count is an error code: the other reader must return the same one, and there are
    // no records to check. lastPrint keeps its value on this way out.
    if (count < 0) {
        if (o.seqResult != count)
            f.push_back("File2Seq result " + std::to_string(o.seqResult));
        return outcome;
    }
    // A negative seqResult turns into a huge number in the cast and so fails the comparison too.
    if (o.read.cElements != o.read.records.size() || o.seqs.size() + 0u != static_cast<std::size_t>(o.seqResult))
        f.push_back("table sizes differ from the results");
    if (c.check)
        c.check(o, f);
    // Taken over the raw bytes, so a changed label or a last bit of a coordinate alters it even
    // where near would accept the point.
    const std::uint64_t print = recordsFingerprint(o.read.records.data(), o.read.records.size() * sizeof(PointPLT));
    if (c.print != 0 && print != c.print)
        f.push_back("records differ from the native build's: fingerprint " + hexText(print) + ", expected "
                    + hexText(c.print));
    // Chosen by a phrase in the case's name, so renaming that case switches the comparison off.
    // lastPrint must still hold the earlier case's value here, which is why it is updated
    // afterwards.
    if (std::strstr(c.name, "the same records") != nullptr && print != lastPrint)
        f.push_back("the records differ from the case before");
    lastPrint = print;
    return outcome;
}

} // namespace

// The scratch directory lasts for the whole run, and each drawing given as text overwrites the
// same file in it, so the cases cannot run side by side.
std::vector<CaseOutcome> runDrawingCases(const FerrovecLibrary& lib, const std::string& dataDir)
{
    const ScratchDir dir;
    std::vector<CaseOutcome> outcomes;
    std::uint64_t lastPrint = 0;
    for (const DrawingCase& c : kDrawingCases)
        outcomes.push_back(runDrawingCase(lib, dir, dataDir, c, lastPrint));
    return outcomes;
}

} // namespace ferrovec::test
