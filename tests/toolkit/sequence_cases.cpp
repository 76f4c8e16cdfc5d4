/*
 * Runs tables of cases against the cleaning and smoothing functions of a loaded library, looked up
 * by exported name, and collects one outcome with its failure texts per case. Each runner passes
 * its records through onTable, which puts them in a SafeArray, makes the call and reads back what
 * the array then holds. The runners check result and count before they index into the records.
 * PointPLT cases are repeated with SeqPoint records through the matching second function, which
 * must agree with the first.
 */
#include "tests/toolkit/sequence_cases.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sstream>

namespace ferrovec::test {

namespace {

using Failures = std::vector<std::string>;

// Nine significant digits tell any two different floats apart, so a failure text also shows a
// difference in the last bit.
std::string at(float x, float y)
{
    std::ostringstream text;
    text.precision(9);
    text << "(" << x << ", " << y << ")";
    return text.str();
}

// A record as the cleaning writes it.
struct Record {
    float x;
    float y;
    char pen; // 'D' or 'C'
    const char* label;
};

// Copies `records` into a table of the caller's own, runs `call` on it and
// gives back the result and what the table then holds (cElements records).
template <class T>
std::int32_t onTable(std::vector<T>& records, const std::function<std::int32_t(SafeArray* const*)>& call)
{
    // The array header lives in this stack frame and call gets a pointer to a pointer to it. A
    // failed allocation and a lock left behind both give kLeftLocked, which then stands in for the
    // function's own result.
    SafeArray table = emptyTable(sizeof(T));
    table.cElements = static_cast<std::uint32_t>(records.size());
    if (SafeArrayAllocData(&table) != SAFEARRAY_OK)
        return kLeftLocked;
    if (!records.empty())
        std::memcpy(table.pvData, records.data(), records.size() * sizeof(T));
    SafeArray* ref = &table;
    const std::int32_t result = call(&ref);
    const bool unlocked = table.cLocks == 0;
    // cElements is read after the call because the function may change it: smoothing turns 4
    // records into 13. The copy must come before SafeArrayDestroyData releases the block.
    records.assign(static_cast<const T*>(table.pvData), static_cast<const T*>(table.pvData) + table.cElements);
    SafeArrayDestroyData(&table);
    return unlocked ? result : kLeftLocked;
}

// The default pen and label are those the expected cleaning output has for a plain point, so one
// helper builds both inputs and expected records.
PointPLT plt(float x, float y, char pen = 'D', const char* label = " A")
{
    PointPLT p = point(x, y, label);
    p.Cde[1] = char16_t(pen);
    return p;
}

std::vector<PointPLT> plts(const std::vector<std::pair<float, float>>& xy)
{
    std::vector<PointPLT> out;
    for (const auto& [x, y] : xy)
        out.push_back(plt(x, y));
    return out;
}

struct CleanCase {
    const char* name;
    std::vector<PointPLT> input;
    float tolerance;
    std::vector<Record> output; // as NettoyageFichier writes them
};

const std::vector<CleanCase> kCleanCases = {
    {"three collinear points: the ends remain",
     plts({{0, 0}, {5, 0}, {10, 0}}),
     0.1f,
     {{0, 0, 'D', " A"}, {10, 0, 'D', " A"}}},
    {"a point the line runs out to and comes back from",
     plts({{0, 0}, {10, 0}, {5, 0}}),
     0.1f,
     {{0, 0, 'D', " A"}, {5, 0, 'D', " A"}}},
    {"0.05 off the line goes at tolerance 0.1",
     plts({{0, 0}, {5, 0.05f}, {10, 0}}),
     0.1f,
     {{0, 0, 'D', " A"}, {10, 0, 'D', " A"}}},
    {"0.05 off the line stays at tolerance 0.01",
     plts({{0, 0}, {5, 0.05f}, {10, 0}}),
     0.01f,
     {{0, 0, 'D', " A"}, {5, 0.05f, 'D', " A"}, {10, 0, 'D', " A"}}},
    {"a synchronisation point on a straight run stays, marked",
     {plt(0, 0, 'C', "B7"), plt(1, 0, 'C', "B7"), plt(2, 0, 'U', "C1"), plt(3, 0, 'C', "C1")},
     0.1f,
     {{0, 0, 'D', " A"}, {1, 0, 'C', " A"}, {3, 0, 'D', " A"}}},
    {"a synchronisation point reached after an earlier point failed stays unmarked",
     {plt(0, 0), plt(1, 0), plt(2, 0, 'C'), plt(3, 5)},
     0.1f,
     {{0, 0, 'D', " A"}, {2, 0, 'D', " A"}, {3, 5, 'D', " A"}}},
    {"a pen-up corner stays as a plain point",
     {plt(0, 0), plt(10, 0, 'U'), plt(10, 10), plt(20, 10)},
     0.1f,
     {{0, 0, 'D', " A"}, {10, 0, 'D', " A"}, {10, 10, 'D', " A"}, {20, 10, 'D', " A"}}},
    {"the last point is not added twice",
     {plt(0, 0), plt(5, 5), plt(10, 0, 'C'), plt(10, 0)},
     0.1f,
     {{0, 0, 'D', " A"}, {5, 5, 'D', " A"}, {10, 0, 'C', " A"}}},
    {"tolerance 0 keeps every corner and a repeated point",
     plts({{0, 0}, {0, 0}, {10, 0}, {10, 10}}),
     0.0f,
     {{0, 0, 'D', " A"}, {0, 0, 'D', " A"}, {10, 0, 'D', " A"}, {10, 10, 'D', " A"}}},
};

std::string show(const PointPLT& r)
{
    return at(r.X, r.Y) + " P" + char(r.Cde[1]) + " '" + char(r.numSequence[0]) + char(r.numSequence[1]) + "'";
}

// Runs the case twice, first with PointPLT records through NettoyageFichier, then with SeqPoint
// records through PtClean. The second run is judged against the first result, so it is skipped
// once the first has the wrong count.
CaseOutcome runCleanCase(const FerrovecLibrary& lib, const CleanCase& c)
{
    CaseOutcome outcome{std::string("cleaning: ") + c.name, {}};
    auto& f = outcome.failures;
    auto* clean = reinterpret_cast<FerrovecCleanFn*>(lib.symbol("NettoyageFichier"));
    auto* cleanSeq = reinterpret_cast<FerrovecCleanFn*>(lib.symbol("PtClean"));
    if (clean == nullptr || cleanSeq == nullptr) {
        f.push_back("NettoyageFichier or PtClean not exported");
        return outcome;
    }
    std::vector<PointPLT> records = c.input;
    const std::int32_t result = onTable<PointPLT>(records, [&](SafeArray* const* t) { return clean(t, &c.tolerance); });
    if (result != static_cast<std::int32_t>(c.output.size()) || records.size() != c.output.size()) {
        f.push_back("result " + std::to_string(result) + " with " + std::to_string(records.size())
                    + " records, expected " + std::to_string(c.output.size()));
        return outcome;
    }
    for (std::size_t i = 0; i < records.size(); ++i) {
        const Record& e = c.output[i];
        // The expected record is built in full so that memcmp also covers the character units that
        // show does not print.
        const PointPLT want = plt(e.x, e.y, e.pen, e.label);
        if (std::memcmp(&records[i], &want, sizeof want) != 0)
            f.push_back("record " + std::to_string(i) + ": " + show(records[i]) + ", expected " + show(want));
    }
    // The 12-byte records: the same points, command 4 where "C", path 0.
    std::vector<SeqPoint> seqs;
    // Path 9 goes in and path 0 is expected back, so a path number the function failed to write
    // would show. Pen U has no command of its own here and goes in as 0, like D.
    for (const PointPLT& p : c.input)
        seqs.push_back({p.X, p.Y, static_cast<std::uint16_t>(p.Cde[1] == u'C' ? 4 : 0), 9});
    const std::int32_t seqResult =
        onTable<SeqPoint>(seqs, [&](SafeArray* const* t) { return cleanSeq(t, &c.tolerance); });
    if (seqResult != result || seqs.size() != c.output.size()) {
        f.push_back("PtClean result " + std::to_string(seqResult));
        return outcome;
    }
    for (std::size_t i = 0; i < seqs.size(); ++i) {
        const Record& e = c.output[i];
        // The command follows the expected output pen, not the input: a synchronisation point kept
        // unmarked goes in as 4 and must come back as 0.
        if (seqs[i].X != e.x || seqs[i].Y != e.y || seqs[i].command != (e.pen == 'C' ? 4 : 0)
            || seqs[i].pathNumber != 0)
            f.push_back("PtClean record " + std::to_string(i) + ": " + at(seqs[i].X, seqs[i].Y) + " command "
                        + std::to_string(seqs[i].command) + " path " + std::to_string(seqs[i].pathNumber));
    }
    return outcome;
}

struct SyncCase {
    const char* name;
    std::vector<SyncPointPair> input;
    float tolerance;
    std::vector<std::size_t> kept; // indices of the input kept, in order
};

// The length of first sets the number of pairs, so second must have at least as many points.
std::vector<SyncPointPair> pairs(const std::vector<std::pair<float, float>>& first,
                                 const std::vector<std::pair<float, float>>& second)
{
    std::vector<SyncPointPair> out;
    for (std::size_t i = 0; i < first.size(); ++i)
        out.push_back({first[i].first, first[i].second, second[i].first, second[i].second});
    return out;
}

// A pair stays when either polyline needs it. In the zig-zag case the second polyline bends at
// indices 1 and 2, while 3 and 4 lie on its level run to 5, which leaves 0, 1, 2, 5. In the last
// case the first polyline bends at index 2 and the second at index 3, so both stay beside the
// ends.
const std::vector<SyncCase> kSyncCases = {
    {"three collinear pairs: the ends remain",
     pairs({{0, 0}, {5, 0}, {10, 0}}, {{0, 1}, {5, 1}, {10, 1}}),
     0.1f,
     {0, 2}},
    {"no out-and-back rule here: all three stay",
     pairs({{0, 0}, {10, 0}, {5, 0}}, {{0, 0}, {10, 0}, {5, 0}}),
     0.1f,
     {0, 1, 2}},
    {"a straight first polyline keeps the corners of a zig-zag second",
     pairs({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 1}}),
     0.1f,
     {0, 1, 2, 5}},
    {"either polyline keeps its corner",
     pairs({{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 2}, {5, 3}}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}}),
     0.1f,
     {0, 2, 3, 5}},
};

// Both exported names take the same record type here, so each is held to the same expectations on
// a fresh copy of the input.
CaseOutcome runSyncCase(const FerrovecLibrary& lib, const SyncCase& c)
{
    CaseOutcome outcome{std::string("synchronised cleaning: ") + c.name, {}};
    for (const char* name : {"NettoyageSynchro", "PtSyncClean"}) {
        auto* clean = reinterpret_cast<FerrovecCleanFn*>(lib.symbol(name));
        if (clean == nullptr) {
            outcome.failures.push_back(std::string(name) + " not exported");
            continue;
        }
        std::vector<SyncPointPair> table = c.input;
        const std::int32_t result =
            onTable<SyncPointPair>(table, [&](SafeArray* const* t) { return clean(t, &c.tolerance); });
        if (result != static_cast<std::int32_t>(c.kept.size()))
            outcome.failures.push_back(std::string(name) + ": result " + std::to_string(result));
        // Unlike NettoyageFichier, these functions report the number kept only through the result
        // and leave cElements alone. The loops below rely on the full length.
        if (table.size() != c.input.size()) {
            outcome.failures.push_back(std::string(name) + ": the element count changed");
            continue;
        }
        for (std::size_t i = 0; i < c.kept.size(); ++i)
            if (std::memcmp(&table[i], &c.input[c.kept[i]], sizeof(SyncPointPair)) != 0)
                outcome.failures.push_back(std::string(name) + ": element " + std::to_string(i) + " is not input "
                                           + std::to_string(c.kept[i]));
        // Kept pairs move to the front and the slots behind them hold their old input. With 0, 1,
        // 2, 5 kept of six, slot 3 holds input 5, while slots 4 and 5 still hold inputs 4 and 5.
        for (std::size_t i = c.kept.size(); i < table.size(); ++i)
            if (std::memcmp(&table[i], &c.input[i], sizeof(SyncPointPair)) != 0)
                outcome.failures.push_back(std::string(name) + ": element " + std::to_string(i)
                                           + " behind the kept ones changed");
    }
    return outcome;
}

// Short tables come back untouched, with their count.
CaseOutcome runShortTables(const FerrovecLibrary& lib)
{
    CaseOutcome outcome{"cleaning: tables of 0, 1 and 2 elements are left alone", {}};
    // The points lie one unit apart, far inside this tolerance, so a function that did not stop at
    // short tables would be likely to change them.
    const float tolerance = 1000;
    for (std::size_t n = 0; n < 3; ++n) {
        for (const char* name : {"NettoyageFichier", "NettoyageSynchro"}) {
            auto* clean = reinterpret_cast<FerrovecCleanFn*>(lib.symbol(name));
            // A missing export is already reported by runCleanCase or runSyncCase.
            if (clean == nullptr)
                continue;
            std::vector<PointPLT> records;
            // Pen U and label Zz differ from what cleaning writes, so a mere rewrite of the
            // records would be noticed. NettoyageSynchro gets PointPLT records too, since only
            // unchanged bytes matter here.
            for (std::size_t i = 0; i < n; ++i)
                records.push_back(plt(float(i), 0, 'U', "Zz"));
            const std::vector<PointPLT> before = records;
            const std::int32_t result =
                onTable<PointPLT>(records, [&](SafeArray* const* t) { return clean(t, &tolerance); });
            if (result != static_cast<std::int32_t>(n) || records.size() != n
                || (n > 0 && std::memcmp(records.data(), before.data(), n * sizeof(PointPLT)) != 0))
                outcome.failures.push_back(std::string(name) + " changed a table of " + std::to_string(n));
        }
    }
    return outcome;
}

// result is either the expected record count or a negative error code. check may be null, and it
// runs only after the count has been confirmed, so it can index up to result - 1.
struct SmoothCase {
    const char* name;
    std::vector<PointPLT> input;
    std::int32_t result;
    std::function<void(const std::vector<PointPLT>&, Failures&)> check;
    std::uint64_t print; // fingerprint of the records, 0: none
};

bool same(const PointPLT& r, const PointPLT& p) { return r.X == p.X && r.Y == p.Y; }

// These two must stay above kSmoothCases: objects in one source file are initialised in order of
// definition, and the case table copies them. kSquare repeats its first point at the end, which
// makes it closed.
const std::vector<PointPLT> kOpenFour = plts({{0, 0}, {10, 0}, {20, 10}, {30, 10}});
const std::vector<PointPLT> kSquare = plts({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});

// An open line of n points, n at least 4, gives n - 3 inner segments of 11 samples plus the two
// end points: 4 points give 13, 5 give 24 and 6 give 35. A closed line has no loose ends, so the
// square gives 4 times 11, which is 44.
const std::vector<SmoothCase> kSmoothCases = {
    {"four open points: the ends and 11 samples of the middle segment", kOpenFour, 13,
     [](const std::vector<PointPLT>& r, Failures& f) {
         // Index 0 is the first point, 1 to 11 are the samples from P1 to P2, and 12 is the last
         // point. The chord is y = x - 10, and sample 6 is its middle, (15, 5). The negated
         // comparisons below also fail on NaN.
         if (!same(r[0], kOpenFour[0]) || !same(r[1], kOpenFour[1]) || !same(r[11], kOpenFour[2])
             || !same(r[12], kOpenFour[3]))
             f.push_back("the curve does not run through the points");
         // The curve leaves P1 and reaches P2 along the straight end
         // segments (along x), so it starts below the chord from P1 to P2
         // and ends above it, through the chord's middle.
         if (!(r[2].Y < r[2].X - 10) || !(r[10].Y > r[10].X - 10) || r[6].X != 15.0f || r[6].Y != 5.0f)
             f.push_back("no smooth join: " + at(r[2].X, r[2].Y) + " " + at(r[6].X, r[6].Y) + " "
                         + at(r[10].X, r[10].Y));
     },
     0},
    {"a closed square: 4 segments of 11 samples", kSquare, 44,
     [](const std::vector<PointPLT>& r, Failures& f) {
         // Each segment holds both of its corners, so an inner corner appears twice, as at indices
         // 10 and 11. The last segment ends on kSquare[4], the repeated first point.
         for (std::size_t corner = 0; corner < 4; ++corner)
             if (!same(r[corner * 11], kSquare[corner]) || !same(r[corner * 11 + 10], kSquare[corner + 1]))
                 f.push_back("segment " + std::to_string(corner) + " does not join the corners");
         // The same tangent at both ends: the first step and the last step
         // are mirror images through the first corner.
         const float dx0 = r[1].X - r[0].X, dy0 = r[1].Y - r[0].Y;
         const float dx1 = r[43].X - r[42].X, dy1 = r[43].Y - r[42].Y;
         // The square is symmetric about the diagonal through (0, 0), which swaps x and y, and the
         // last step runs towards that corner instead of away from it. A first step of (a, -b)
         // therefore pairs with a last step of (b, -a), and both sums are zero. The dx0 test
         // rejects a curve that stands still, whose sums would be zero as well.
         if (std::fabs(dx0 + dy1) > 1e-4f || std::fabs(dy0 + dx1) > 1e-4f || dx0 <= 0)
             f.push_back("the ends do not meet smoothly");
     },
     0},
    {"evenly spaced points on a line stay on it", plts({{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}), 24,
     [](const std::vector<PointPLT>& r, Failures& f) {
         for (const PointPLT& p : r)
             if (std::fabs(p.X - p.Y) > 1e-6f)
                 f.push_back("off the line: " + at(p.X, p.Y));
     },
     0},
    {"three open points come back",
     {plt(0, 0, 'C'), plt(5, 5), plt(10, 0, 'U', "Bx")},
     3,
     [](const std::vector<PointPLT>& r, Failures& f) {
         if (r[0].Cde[1] != u'C' || r[2].Cde[1] != u'U' || r[2].numSequence[1] != u'x' || !same(r[1], plt(5, 5)))
             f.push_back("not the same three points");
     },
     0},
    {"two points are too few", plts({{0, 0}, {1, 1}}), FERROVEC_E_TOO_FEW, nullptr, 0},
    {"a segment's samples carry its start's command and label, low bytes only",
     [] {
         std::vector<PointPLT> in = kOpenFour;
         in[1] = plt(10, 0, 'C', "Q9");
         // Only the low byte, 0x51 or Q, may reach the samples. P2 gets pen U below, so a sample
         // that took its command from the segment's end would show.
         in[1].numSequence[0] = char16_t(0x0151); // a unit above 255
         in[2].Cde[1] = u'U';
         return in;
     }(),
     13,
     [](const std::vector<PointPLT>& r, Failures& f) {
         // Sample 11 lies on P2 but still belongs to the segment that starts at P1, so it too must
         // carry C and Q9.
         for (std::size_t i = 1; i <= 11; ++i)
             if (r[i].Cde[1] != u'C' || r[i].numSequence[0] != char16_t(0x51) || r[i].numSequence[1] != u'9')
                 f.push_back("sample " + std::to_string(i) + " " + show(r[i]));
         if (r[12].Cde[1] != u'D' || r[0].Cde[1] != u'D')
             f.push_back("the ends lost their own commands");
     },
     0},
    {"an S curve: the same records in both widths", plts({{0, 0}, {3, 1}, {7, 5}, {8, 9}, {13, 9.5f}, {21, 3}}), 35,
     nullptr, 0x3ce53f357a8d1e28},
};

// Checks the PointPLT run completely, then repeats it with SeqPoint records and compares the
// points with that first run. A case that expects an error ends early, after proving that the
// table was left as it was.
CaseOutcome runSmoothCase(const FerrovecLibrary& lib, const SmoothCase& c)
{
    CaseOutcome outcome{std::string("smoothing: ") + c.name, {}};
    auto& f = outcome.failures;
    auto* smooth = reinterpret_cast<FerrovecSmoothFn*>(lib.symbol("LissageSequence"));
    auto* smoothSeq = reinterpret_cast<FerrovecSmoothFn*>(lib.symbol("PtSmooth"));
    if (smooth == nullptr || smoothSeq == nullptr) {
        f.push_back("LissageSequence or PtSmooth not exported");
        return outcome;
    }
    std::vector<PointPLT> records = c.input;
    const std::int32_t result = onTable<PointPLT>(records, [&](SafeArray* const* t) { return smooth(t); });
    if (result != c.result) {
        f.push_back("result " + std::to_string(result) + ", expected " + std::to_string(c.result));
        return outcome;
    }
    if (result < 0) {
        if (records.size() != c.input.size()
            || std::memcmp(records.data(), c.input.data(), records.size() * sizeof(PointPLT)) != 0)
            f.push_back("the table changed on a failure");
        return outcome;
    }
    // This has to precede the check, which indexes records by the expected count.
    if (records.size() != static_cast<std::size_t>(result)) {
        f.push_back("cElements differs from the result");
        return outcome;
    }
    if (c.check)
        c.check(records, f);
    const std::uint64_t print = recordsFingerprint(records.data(), records.size() * sizeof(PointPLT));
    if (c.print != 0 && print != c.print)
        f.push_back("records differ from the native build's: fingerprint " + hexText(print) + ", expected "
                    + hexText(c.print));

    // The 12-byte records give the same points.
    std::vector<SeqPoint> seqs;
    // Every input record has command 4 and path 7, so every sample must have them too, whichever
    // point it takes them from.
    for (const PointPLT& p : c.input)
        seqs.push_back({p.X, p.Y, 4, 7});
    const std::int32_t seqResult = onTable<SeqPoint>(seqs, [&](SafeArray* const* t) { return smoothSeq(t); });
    // The comma operator pushes the text first and then returns outcome; f refers to its failure
    // list, so the text is included.
    if (seqResult != result || seqs.size() != records.size())
        return f.push_back("PtSmooth result " + std::to_string(seqResult)), outcome;
    // Coordinates are compared exactly: both record types must lead to the very same floats.
    for (std::size_t i = 0; i < seqs.size(); ++i)
        if (seqs[i].X != records[i].X || seqs[i].Y != records[i].Y || seqs[i].command != 4 || seqs[i].pathNumber != 7)
            f.push_back("PtSmooth record " + std::to_string(i) + " " + at(seqs[i].X, seqs[i].Y));
    return outcome;
}

} // namespace

// Outcomes come in table order, and a failing case does not stop the ones after it.
std::vector<CaseOutcome> runSequenceCases(const FerrovecLibrary& lib)
{
    std::vector<CaseOutcome> outcomes;
    for (const CleanCase& c : kCleanCases)
        outcomes.push_back(runCleanCase(lib, c));
    for (const SyncCase& c : kSyncCases)
        outcomes.push_back(runSyncCase(lib, c));
    outcomes.push_back(runShortTables(lib));
    for (const SmoothCase& c : kSmoothCases)
        outcomes.push_back(runSmoothCase(lib, c));
    return outcomes;
}

} // namespace ferrovec::test
