/*
 * Runs the library's offset and path-ordering exports on small shapes with known answers and
 * collects what went wrong as text, one outcome per case. runOffsetCases walks the case table;
 * each check builds records with points or seqs, sends them through decal, seqOffset or
 * seqOrganize, and examines the records that come back. Those three look the export up by name and
 * share call, which owns the descriptor: it allocates the block, sets the lock count, calls,
 * copies the table out and frees it. Failures are gathered rather than asserted, so one wrong
 * value does not hide the next.
 */
#include "tests/toolkit/offset_cases.hpp"

#include "tests/toolkit/ferrovec_library.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

namespace ferrovec::test {

namespace {

using Failures = std::vector<std::string>;

// The outcome of one call. The result is normally the library's own, but -99999 stands for an
// export that was not found and kLeftLocked for a lock count that was not restored, so both fail a
// check that expects a library code.
template <class Record>
struct Run {
    std::int32_t result = 0;
    std::vector<Record> records; // the table after the call
};

// `locks`: the lock count the caller holds on the table during the call.
template <class Record>
Run<Record> call(const std::vector<Record>& input, const std::function<std::int32_t(SafeArray* const*)>& fn,
                 std::uint32_t locks = 0)
{
    SafeArray table = emptyTable(sizeof(Record));
    // The count is set before the allocation, which takes the size of the block from it.
    table.cElements = static_cast<std::uint32_t>(input.size());
    Run<Record> run;
    if (SafeArrayAllocData(&table) != SAFEARRAY_OK)
        return run;
    // An empty vector may have a null data pointer, which memcpy must not be given even for 0
    // bytes.
    if (!input.empty())
        std::memcpy(table.pvData, input.data(), input.size() * sizeof(Record));
    SafeArray* ref = &table;
    // The count is written straight into the descriptor, after the block is allocated and filled.
    // That lets a check set any value, even the highest one, without taking that many locks.
    table.cLocks = locks;
    run.result = fn(&ref);
    // The library may add locks while it works but must end at the caller's count, on failure as
    // well. A difference replaces the result, so the check cannot pass by accident.
    if (table.cLocks != locks)
        run.result = kLeftLocked;
    // The caller's locks are dropped here, since a locked descriptor would refuse to give up its
    // data and the block would leak.
    table.cLocks = 0;
    // The call may have put another block with another count in the table, so both are read from
    // the descriptor and not from the input. The records are copied out before the block is
    // destroyed.
    if (table.pvData != nullptr) {
        const auto* records = static_cast<const Record*>(table.pvData);
        run.records.assign(records, records + table.cElements);
    }
    SafeArrayDestroyData(&table);
    return run;
}

Run<PointPLT> decal(const FerrovecLibrary& lib, const std::vector<PointPLT>& input, float tolerance, float distance,
                    std::uint32_t overlap, std::uint32_t locks = 0)
{
    // The lookup gives an untyped address, so the signature rests on this cast alone:
    // FerrovecOffsetFn must match what the library exports.
    auto* fn = reinterpret_cast<FerrovecOffsetFn*>(lib.symbol("DecalSequence"));
    if (fn == nullptr)
        return {-99999, {}};
    // The export takes its numbers by address. The lambda refers to this function's parameters,
    // which stay alive because call returns only after using it.
    return call<PointPLT>(
        input, [&](SafeArray* const* t) { return fn(t, &tolerance, &distance, &overlap); }, locks);
}

Run<SeqPoint> seqOffset(const FerrovecLibrary& lib, const std::vector<SeqPoint>& input, float tolerance, float distance,
                        std::uint32_t overlap)
{
    auto* fn = reinterpret_cast<FerrovecOffsetFn*>(lib.symbol("SeqOffset"));
    if (fn == nullptr)
        return {-99999, {}};
    return call<SeqPoint>(input, [&](SafeArray* const* t) { return fn(t, &tolerance, &distance, &overlap); });
}

// Ordering needs nothing but the table, so the only other parameter is the lock count.
Run<SeqPoint> seqOrganize(const FerrovecLibrary& lib, const std::vector<SeqPoint>& input, std::uint32_t locks = 0)
{
    auto* fn = reinterpret_cast<FerrovecOrganizeFn*>(lib.symbol("SeqOrganize"));
    if (fn == nullptr)
        return {-99999, {}};
    return call<SeqPoint>(
        input, [&](SafeArray* const* t) { return fn(t); }, locks);
}

// Every record gets the same label, so one call makes one path. Inputs of several paths are joined
// with the operator below.
std::vector<PointPLT> points(const std::vector<std::pair<float, float>>& xy, const char* label = " A")
{
    std::vector<PointPLT> out;
    for (const auto& [x, y] : xy)
        out.push_back(point(x, y, label));
    return out;
}

// The command is 0 in every record; a check that needs a mark sets it afterwards.
std::vector<SeqPoint> seqs(const std::vector<std::pair<float, float>>& xy, std::uint16_t number = 0)
{
    std::vector<SeqPoint> out;
    for (const auto& [x, y] : xy)
        out.push_back(SeqPoint{x, y, 0, number});
    return out;
}

template <class T>
std::vector<T> operator+(std::vector<T> a, const std::vector<T>& b)
{
    // The left operand was taken by value, so the caller's vector is not changed and only the copy
    // grows.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Counter-clockwise, with the first corner repeated at the end to close it; areaOf gives 100. The
// list below is the same square the other way round and gives -100.
const std::vector<std::pair<float, float>> kSquare = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
const std::vector<std::pair<float, float>> kClockwise = {{0, 0}, {0, 10}, {10, 10}, {10, 0}, {0, 0}};

struct Box {
    float minX, minY, maxX, maxY;
};

// The records of one path: a run of one label (16 bytes) or number (12).
template <class Record, class Key>
std::vector<std::vector<Record>> runsOf(const std::vector<Record>& records, Key key)
{
    // Each record is compared with the one before it only, so a key that returns after another
    // opens a new run: numbers 3, 4, 3 give three runs, not two. Order is kept and no run is
    // empty.
    std::vector<std::vector<Record>> runs;
    for (const Record& r : records) {
        if (runs.empty() || key(runs.back().back()) != key(r))
            runs.emplace_back();
        runs.back().push_back(r);
    }
    return runs;
}

// Both label units go into the key, although the library parts paths by the second one alone. The
// units are narrowed to char, which is enough for the plain letters used here.
auto labelKey = [](const PointPLT& r) { return std::string{char(r.numSequence[0]), char(r.numSequence[1])}; };
auto numberKey = [](const SeqPoint& r) { return r.pathNumber; };

template <class Record>
Box boxOf(const std::vector<Record>& run)
{
    // The box starts from the first record, so the run must not be empty; callers test for that
    // first.
    Box b{run[0].X, run[0].Y, run[0].X, run[0].Y};
    for (const Record& r : run) {
        b.minX = std::fmin(b.minX, r.X), b.maxX = std::fmax(b.maxX, r.X);
        b.minY = std::fmin(b.minY, r.Y), b.maxY = std::fmax(b.maxY, r.Y);
    }
    return b;
}

template <class Record>
double areaOf(const std::vector<Record>& run)
{
    // Half the sum of cross products of neighbouring points: positive for counter-clockwise,
    // negative for clockwise. It needs the closing point in the run, as no edge from last to first
    // is added. A run of one point gives 0. The factors are widened to double so the products do
    // not round as floats.
    double sum = 0;
    for (std::size_t i = 0; i + 1 < run.size(); ++i)
        sum += double(run[i].X) * run[i + 1].Y - double(run[i + 1].X) * run[i].Y;
    return sum / 2;
}

bool near(Box b, Box want, float slack = 1e-4f)
{
    // Each side may be off by the slack on its own. A side that is not a number fails, since its
    // comparison is false.
    return std::fabs(b.minX - want.minX) <= slack && std::fabs(b.minY - want.minY) <= slack
        && std::fabs(b.maxX - want.maxX) <= slack && std::fabs(b.maxY - want.maxY) <= slack;
}

std::string text(Box b)
{
    std::ostringstream out;
    out << "(" << b.minX << ", " << b.minY << ")-(" << b.maxX << ", " << b.maxY << ")";
    return out.str();
}

template <class Record>
bool sameBytes(const std::vector<Record>& a, const std::vector<Record>& b)
{
    // Bytes are compared, not values, so label, command and path number count as well, and 0
    // differs from -0. The empty case is settled first to keep null pointers away from memcmp.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Record)) == 0);
}

// Both widths must give the same records.
template <class Record>
std::uint64_t printOf(const std::vector<Record>& records)
{
    // The print is taken over the raw bytes of all records, so a last-bit change in one coordinate
    // already gives another value.
    return recordsFingerprint(records.data(), records.size() * sizeof(Record));
}

void expectResult(Failures& f, std::int32_t got, std::int32_t want)
{
    // Adds a line and goes on, so the checks after a wrong result still run.
    if (got != want)
        f.push_back("result " + std::to_string(got) + ", expected " + std::to_string(want));
}

// The call gave `result` and left the table as it was.
template <class Record>
void expectLeftAlone(Failures& f, const Run<Record>& run, const std::vector<Record>& input, std::int32_t result,
                     const char* what)
{
    expectResult(f, run.result, result);
    if (!sameBytes(run.records, input))
        f.push_back(what);
}

// The name is what a failure is reported under; the check appends to the list it is given, and an
// empty list means the case passed.
struct Case {
    const char* name;
    std::function<void(const FerrovecLibrary&, Failures&)> check;
};

// The pocket of the square at distance 1, overlap 50: innermost first.
void checkSquarePocket(const Run<PointPLT>& run, Failures& f)
{
    expectResult(f, run.result, 5);
    const auto runs = runsOf(run.records, labelKey);
    // Every contour lies 1 further in than the next: the outermost runs from 1 to 9, and at 5,
    // half the side of 10, the square has shrunk to the point (5, 5). Labels follow the output
    // order and start one letter after the input's A.
    const Box boxes[] = {{5, 5, 5, 5}, {4, 4, 6, 6}, {3, 3, 7, 7}, {2, 2, 8, 8}, {1, 1, 9, 9}};
    const char* labels[] = {" B", " C", " D", " E", " F"};
    // The loop below indexes five runs, so any other number ends the check here.
    if (runs.size() != 5) {
        f.push_back(std::to_string(runs.size()) + " contours, expected 5");
        return;
    }
    for (std::size_t i = 0; i < 5; ++i) {
        if (!near(boxOf(runs[i]), boxes[i]))
            f.push_back("contour " + std::to_string(i) + " " + text(boxOf(runs[i])));
        if (labelKey(runs[i][0]) != labels[i])
            f.push_back("contour " + std::to_string(i) + " labelled '" + labelKey(runs[i][0]) + "'");
        // The innermost contour is left out because a single point has area 0 and no sense. The
        // negated comparison also catches an area that is not a number.
        if (i > 0 && !(areaOf(runs[i]) < 0))
            f.push_back("contour " + std::to_string(i) + " is not clockwise like the reversed outline");
    }
}

const std::vector<Case> kCases = {
    {"one record, or a distance of 0: nothing done",
     [](const FerrovecLibrary& lib, Failures& f) {
         // Both inputs must come back with result 1, byte for byte as they went in.
         const auto one = points({{1, 2}});
         expectLeftAlone(f, decal(lib, one, 0.01f, 1, 50), one, 1, "one record was changed");
         const auto square = points(kSquare);
         expectLeftAlone(f, decal(lib, square, 0.01f, 0, 50), square, 1, "a distance of 0 changed the table");
     }},
    {"pocket of the square, either sense, overlap 50",
     [](const FerrovecLibrary& lib, Failures& f) {
         // The two senses must give the same contours, clockwise in both cases, so the sense of
         // the input does not decide between inside and outside.
         checkSquarePocket(decal(lib, points(kSquare), 0.01f, 1, 50), f);
         checkSquarePocket(decal(lib, points(kClockwise), 0.01f, 1, 50), f);
         // A negative tolerance counts by its size; with none, repeated
         // points still make one vertex.
         checkSquarePocket(decal(lib, points(kSquare), -0.01f, 1, 50), f);
         // The corner (10, 0) is given twice, which makes an edge of no length that has no normal
         // to offset along.
         checkSquarePocket(decal(lib, points({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}), 0.0f, 1, 50), f);
     }},
    {"pocket with overlap 0: three contours",
     [](const FerrovecLibrary& lib, Failures& f) {
         // Without overlap the contours lie 2 apart instead of 1, so the insets are 1, 3 and 5,
         // and the innermost is again the centre point.
         const auto run = decal(lib, points(kSquare), 0.01f, 1, 0);
         expectResult(f, run.result, 3);
         const auto runs = runsOf(run.records, labelKey);
         if (runs.size() != 3 || !near(boxOf(runs[2]), {1, 1, 9, 9}) || !near(boxOf(runs[1]), {3, 3, 7, 7})
             || !near(boxOf(runs[0]), {5, 5, 5, 5}))
             f.push_back("contours are not at 5, 3 and 1");
     }},
    {"overlap 100 or more: one outward offset with arcs",
     [](const FerrovecLibrary& lib, Failures& f) {
         // The last two values have the top bit set and would be negative if read as signed 32-bit
         // numbers. They must still count as 100 or more.
         for (const std::uint32_t overlap : {100u, 250u, 0x80000000u, 0xFFFFFFFFu}) {
             const auto run = decal(lib, points(kSquare), 0.01f, 1, overlap);
             expectResult(f, run.result, 1);
             // Outside by 1 on every side means from -1 to 11. With arcs at the corners the area
             // is about 143 (100, plus 40 for the sides, plus pi), and a positive area also shows
             // the sense. Sharp corners would need only a handful of records, hence the lower
             // limit of 20.
             if (run.records.empty() || !near(boxOf(run.records), {-1, -1, 11, 11}))
                 f.push_back("overlap " + std::to_string(overlap) + ": not outside the square");
             else if (!(areaOf(run.records) > 100) || run.records.size() < 20)
                 f.push_back("overlap " + std::to_string(overlap) + ": no rounded counter-clockwise contour");
         }
         const auto run = decal(lib, points(kSquare), 0.01f, 1, 100);
         // The box and area leave room for other arc points; the fingerprint fixes every record
         // exactly.
         if (printOf(run.records) != 0xa98fb5b8f718aceeull)
             f.push_back("records " + hexText(printOf(run.records)));
     }},
    {"a single offset larger than the nodes a thread keeps, between pockets: each as it is alone",
     [](const FerrovecLibrary& lib, Failures& f) {
         // Without tolerance every vertex of the circle gets an arc of ten
         // points: a pass of some 240,000 nodes, whose blocks are given back
         // after the call. A node of it used after that, or a node of the
         // pass before taken by the next, changes what the calls after give.
         std::vector<std::pair<float, float>> circle;
         // The last index wraps to 0, so the closing point has exactly the bits of the first.
         // Computed at a full turn, the sine would come out slightly off zero.
         for (int i = 0; i <= 20'000; ++i) {
             const double t = 2 * 3.141592653589793 * (i % 20'000) / 20'000;
             circle.emplace_back(static_cast<float>(50 * std::cos(t)), static_cast<float>(50 * std::sin(t)));
         }
         // This first pocket is the reference for the one made after the two large offsets.
         const auto pocket = decal(lib, points(kSquare), 0.01f, 1, 50);
         const auto single = decal(lib, points(circle), 0.0f, 1, 100);
         expectResult(f, single.result, 1);
         if (single.records.empty() || !near(boxOf(single.records), {-51, -51, 51, 51}))
             f.push_back("the circle's offset is not 1 outside it");
         const auto again = decal(lib, points(circle), 0.0f, 1, 100);
         if (!sameBytes(again.records, single.records))
             f.push_back("the same single offset changed on the second call");
         if (!sameBytes(decal(lib, points(kSquare), 0.01f, 1, 50).records, pocket.records))
             f.push_back("the pocket changed after the single offsets");
     }},
    {"an offset wider than the shape: result 0, table unchanged",
     [](const FerrovecLibrary& lib, Failures& f) {
         // Half the side is 5, so a distance of 6 leaves no room for even one contour. That is
         // reported as 0 and not as an error code.
         const auto square = points(kSquare);
         expectLeftAlone(f, decal(lib, square, 0.01f, 6, 50), square, 0, "the table was changed");
     }},
    {"only the second label unit parts paths",
     [](const FerrovecLibrary& lib, Failures& f) {
         // "AA" then "BA": one closed square, offset outside it.
         auto square = points(kSquare, "AA");
         // Records 3 and 4 are the last two points, (0, 10) and (0, 0). Only their first label
         // unit changes, so the square has to stay closed.
         square[3].numSequence[0] = square[4].numSequence[0] = u'B';
         const auto one = decal(lib, square, 0.01f, 1, 100);
         expectResult(f, one.result, 1);
         if (one.records.empty() || !near(boxOf(one.records), {-1, -1, 11, 11}))
             f.push_back("AA and BA did not form one path");
         // " A" then " B": an open outline and an open island.
         auto parted = points(kSquare, " A");
         // The same two records now differ in the second unit, which cuts the square into two open
         // paths. The check fails only if the result still looks exactly like the offset of the
         // whole square.
         parted[3].numSequence[1] = parted[4].numSequence[1] = u'B';
         const auto two = decal(lib, parted, 0.01f, 1, 100);
         if (two.result == 1 && !two.records.empty() && near(boxOf(two.records), {-1, -1, 11, 11}))
             f.push_back(" A and  B formed one path");
     }},
    {"a synchronisation point keeps its one PC record",
     [](const FerrovecLibrary& lib, Failures& f) {
         // The marked point lies in the middle of the bottom edge, which moves straight down by 1,
         // so the mark must arrive at exactly (5, -1) and appear once. No rounding is allowed for.
         auto marked = points({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         marked[1].Cde[1] = u'C';
         const auto run = decal(lib, marked, 0.01f, 1, 100);
         expectResult(f, run.result, 1);
         int pc = 0;
         for (const PointPLT& r : run.records)
             if (r.Cde[0] == u'P' && r.Cde[1] == u'C') {
                 ++pc;
                 if (r.X != 5 || r.Y != -1)
                     f.push_back("PC record at (" + std::to_string(r.X) + ", " + std::to_string(r.Y) + ")");
             }
         if (pc != 1)
             f.push_back(std::to_string(pc) + " PC records");
         // Here the mark sits on the corner (10, 0) instead of on a straight edge, and the
         // expected result is 0.
         auto corner = points(kSquare);
         corner[1].Cde[1] = u'C';
         expectResult(f, decal(lib, corner, 0.01f, 1, 100).result, 0);
     }},
    {"pocket around an island: every contour clear of both",
     [](const FerrovecLibrary& lib, Failures& f) {
         const auto outline = points({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}, " A");
         const auto island = points({{12, 12}, {18, 12}, {18, 18}, {12, 18}, {12, 12}}, " B");
         const auto run = decal(lib, outline + island, 0.01f, 1, 50);
         expectResult(f, run.result, 10);
         // Nothing below can work on an empty table: runs.back() would have no element.
         if (run.records.empty())
             return;
         for (const PointPLT& r : run.records) {
             // Outside the island by at least the clearance, inside the outline.
             const float dx = std::fmax(std::fmax(12 - r.X, r.X - 18), 0.0f);
             // With dx this gives the distance to the island's square: each part is 0 while the
             // record is within the island's span. The point (11, 11) gives 1 and 1, so about
             // 1.41, and a point inside the island gives 0 and is reported. The limit 0.97 leaves
             // 0.03 of slack below the distance of 1.
             const float dy = std::fmax(std::fmax(12 - r.Y, r.Y - 18), 0.0f);
             if (std::hypot(dx, dy) < 0.97f || r.X < 0.97f || r.X > 29.03f || r.Y < 0.97f || r.Y > 29.03f)
                 f.push_back("record " + text({r.X, r.Y, r.X, r.Y}) + " too close to the outline or the island");
         }
         const auto runs = runsOf(run.records, labelKey);
         // Contours come innermost first, so the one beside the outline, 1 inside the 30 by 30
         // square, has to be last.
         if (!near(boxOf(runs.back()), {1, 1, 29, 29}))
             f.push_back("the last contour is not the one next to the outline");
         if (printOf(run.records) != 0xbd9b10fb37563c10ull)
             f.push_back("records " + hexText(printOf(run.records)));
     }},
    {"SeqOffset: the same pocket as 12-byte records",
     [](const FerrovecLibrary& lib, Failures& f) {
         // The input path carries number 7, which must not show in the output: contours are
         // numbered from 0 in the order they are written.
         const auto run = seqOffset(lib, seqs(kSquare, 7), 0.01f, 1, 50);
         expectResult(f, run.result, 5);
         const auto runs = runsOf(run.records, numberKey);
         if (runs.size() != 5)
             return f.push_back(std::to_string(runs.size()) + " contours");
         for (std::uint16_t i = 0; i < 5; ++i)
             if (runs[i][0].pathNumber != i)
                 f.push_back("contour " + std::to_string(i) + " numbered " + std::to_string(runs[i][0].pathNumber));
         if (runs[0].size() != 1 || runs[0][0].X != 5 || runs[0][0].Y != 5)
             f.push_back("the innermost contour is not one point at (5, 5)");
         if (!near(boxOf(runs[4]), {1, 1, 9, 9}))
             f.push_back("outer contour " + text(boxOf(runs[4])));
         // Only neighbours within one path are compared; equal points on either side of a change
         // of number are allowed.
         for (std::size_t i = 1; i < run.records.size(); ++i)
             if (run.records[i].pathNumber == run.records[i - 1].pathNumber && run.records[i].X == run.records[i - 1].X
                 && run.records[i].Y == run.records[i - 1].Y)
                 f.push_back("a repeated point at record " + std::to_string(i));
     }},
    {"SeqOffset: command 4 survives as 4",
     [](const FerrovecLibrary& lib, Failures& f) {
         auto marked = seqs({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
         // The command is 12, the bit for 4 together with another bit. The output may hold only 0
         // or 4, so the other bit has to be dropped and the 4 kept, on exactly one record.
         marked[1].command = 4 | 8;
         const auto run = seqOffset(lib, marked, 0.01f, -1, 100);
         expectResult(f, run.result, 1);
         int marks = 0;
         for (const SeqPoint& r : run.records) {
             marks += r.command == 4 ? 1 : 0;
             if (r.command != 0 && r.command != 4)
                 f.push_back("command " + std::to_string(r.command));
         }
         if (marks != 1)
             f.push_back(std::to_string(marks) + " marked records");
     }},
    {"an open outline never vanishes: the pocket stops at its limit",
     [](const FerrovecLibrary& lib, Failures& f) {
         // A contour around an open line grows with each step instead of closing in, so no pass
         // comes out empty and only the limit ends the pocket. The error must leave the table as
         // it was.
         const auto open = points({{0, 0}, {10, 0}});
         expectLeftAlone(f, decal(lib, open, 0.01f, 1, 50), open, FERROVEC_E_ENDLESS, "the table was changed");
         expectResult(f, decal(lib, open, 0.01f, 1, 100).result, 1); // a single offset is fine
     }},
    {"a table of the wrong record size is refused",
     [](const FerrovecLibrary& lib, Failures& f) {
         // The export is called directly because decal builds its tables with the right record
         // size. This table has 12-byte records where 16 are expected, and it holds no block, so
         // there is nothing to free.
         auto* fn = reinterpret_cast<FerrovecOffsetFn*>(lib.symbol("DecalSequence"));
         if (fn == nullptr)
             return f.push_back("no DecalSequence");
         SafeArray table = emptyTable(sizeof(SeqPoint));
         SafeArray* ref = &table;
         const float tolerance = 0.01f, distance = 1;
         const std::uint32_t overlap = 50;
         expectResult(f, fn(&ref, &tolerance, &distance, &overlap), FERROVEC_E_LOCK);
     }},
    {"a table the caller keeps locked is not replaced",
     [](const FerrovecLibrary& lib, Failures& f) {
         // Locked once: read, then its block cannot be released. At the
         // lock limit: not even read.
         const auto square = points(kSquare);
         expectLeftAlone(f, decal(lib, square, 0.01f, 1, 50, 1), square, FERROVEC_E_RELEASE, "changed while locked");
         // At this value one more lock would wrap the count round to 0, so the library has to
         // refuse before it touches the data.
         expectLeftAlone(f, decal(lib, square, 0.01f, 1, 50, UINT32_MAX), square, FERROVEC_E_LOCK,
                         "changed at the lock limit");
         const auto paths = seqs(kSquare, 0) + seqs({{20, 0}, {21, 0}}, 1);
         expectLeftAlone(f, seqOrganize(lib, paths, 1), paths, FERROVEC_E_RELEASE, "ordered while locked");
         expectLeftAlone(f, seqOrganize(lib, paths, UINT32_MAX), paths, FERROVEC_E_LOCK, "ordered at the lock limit");
     }},
    {"SeqOrganize: one path unchanged, numbered 0",
     [](const FerrovecLibrary& lib, Failures& f) {
         const auto square = seqs(kSquare, 9);
         const auto run = seqOrganize(lib, square);
         expectResult(f, run.result, 1);
         // The expected records differ from the input only in the path number, 0 instead of 9.
         auto want = seqs(kSquare, 0);
         if (!sameBytes(run.records, want))
             f.push_back("the path changed");
     }},
    {"SeqOrganize: a hole comes before its outline, senses kept",
     [](const FerrovecLibrary& lib, Failures& f) {
         const auto outline = seqs({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}, 1);
         // The outline is given first, so the paths have to change places and be renumbered: the
         // hole becomes 0 and the outline 1. Comparing bytes also shows that neither was reversed
         // or started from another point.
         const auto hole = seqs({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}, 2); // counter-clockwise too
         const auto run = seqOrganize(lib, outline + hole);
         expectResult(f, run.result, 1);
         const auto runs = runsOf(run.records, numberKey);
         if (runs.size() != 2)
             return f.push_back(std::to_string(runs.size()) + " paths");
         auto wantHole = seqs({{10, 10}, {20, 10}, {20, 20}, {10, 20}, {10, 10}}, 0);
         auto wantOutline = seqs({{0, 0}, {30, 0}, {30, 30}, {0, 30}, {0, 0}}, 1);
         if (!sameBytes(runs[0], wantHole) || !sameBytes(runs[1], wantOutline))
             f.push_back("not the hole, then the outline, as they were");
     }},
    {"SeqOrganize: runs of one number apart stay apart, repeats dropped",
     [](const FerrovecLibrary& lib, Failures& f) {
         // Seven records go in and the second (1, 0) is dropped, which leaves six. The number 3 is
         // used by two separate runs; joining them by number would give two paths where three are
         // expected, numbered 0, 1 and 2.
         const auto input =
             seqs({{0, 0}, {1, 0}, {1, 0}}, 3) + seqs({{50, 50}, {51, 50}}, 4) + seqs({{100, 0}, {101, 0}}, 3);
         const auto run = seqOrganize(lib, input);
         expectResult(f, run.result, 1);
         const auto runs = runsOf(run.records, numberKey);
         if (run.records.size() != 6 || runs.size() != 3)
             return f.push_back(std::to_string(run.records.size()) + " records in " + std::to_string(runs.size())
                                + " paths");
         for (std::uint16_t i = 0; i < 3; ++i)
             if (runs[i][0].pathNumber != i)
                 f.push_back("path " + std::to_string(i) + " numbered " + std::to_string(runs[i][0].pathNumber));
     }},
};

} // namespace

std::vector<CaseOutcome> runOffsetCases(const FerrovecLibrary& lib)
{
    std::vector<CaseOutcome> outcomes;
    for (const Case& c : kCases) {
        // Every case starts with an empty list of its own and runs whatever the earlier ones
        // found, so the outcomes match the table in number and order.
        CaseOutcome outcome{c.name, {}};
        c.check(lib, outcome.failures);
        outcomes.push_back(outcome);
    }
    return outcomes;
}

} // namespace ferrovec::test
