/*
 * Checks the text exports Texte and Txt2Seq by measuring the outlines they return: distances
 * between letters, slant, stem width, direction and closing of each path. Each check calls
 * textPoints or textSeq, which give the library a fresh empty table and copy the records out
 * before destroying it; pathsOf then splits them by label for the measurements. The expected
 * distances come from the metrics of named fonts, so those fonts must be installed. The last
 * function records raw results of sample texts as bytes instead of judging them.
 */
#include "tests/toolkit/text_cases.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <sstream>

namespace ferrovec::test {

namespace {

// Liberation Sans, sized to a cell of 57 units (its cell is 2288 font
// units): "l" advances 455 font units, 11 whole units; the space 569, 14.
const char* const kFont = "Liberation Sans";
// 455 x 57 / 2288 is 11.3, which is cut to 11; 569 x 57 / 2288 is 14.2, cut to 14. Another font or
// cell size needs new values here.
constexpr double kAdvanceL = 11;
constexpr double kAdvanceSpace = 14;
// Tolerance for distances that are differences of float coordinates. Where a value must be met
// exactly, the checks pass 0 instead.
constexpr double kEps = 1e-4;

// Serves both exports, which share one signature and differ only in the records they fill. Gives
// null when the symbol is missing; callText tests for that before calling.
FerrovecTextFn* bound(const FerrovecLibrary& lib, const char* name)
{
    return reinterpret_cast<FerrovecTextFn*>(lib.symbol(name));
}

// Calls a text export the way its callers do, with every argument passed by address. `textRef` may
// be null or point at a null text, and `face` may be null, so these cases can be tried too.
// `Record` must be the type the table was set up for, since the data is read as such. The table
// stays with the caller, who has to destroy it.
template <class Record>
std::int32_t callText(const FerrovecLibrary& lib, const char* exportName, SafeArray& table, const char* const* textRef,
                      const char* face, float spacing, std::int32_t style, std::vector<Record>& records)
{
    FerrovecTextFn* fn = bound(lib, exportName);
    // Negative like the library's own error codes, so a check that asks for a positive result or
    // for one particular code fails on it.
    if (fn == nullptr)
        return -9998; // no such export
    SafeArray* tableRef = &table;
    const std::int32_t result = fn(&tableRef, textRef, &face, &spacing, &style);
    void* data = nullptr;
    // Runs whatever the result was: data left behind by a failed call is copied as well and can be
    // reported. Without data `records` keeps what it held. The copy has to be made before the
    // table is unlocked.
    if (table.pvData != nullptr && SafeArrayAccessData(&table, &data) == SAFEARRAY_OK) {
        const auto* first = static_cast<const Record*>(data);
        records.assign(first, first + table.cElements);
        SafeArrayUnaccessData(&table);
    }
    return result;
}

using Check = std::function<void(const FerrovecLibrary&, std::vector<std::string>&)>;

// A named check that appends one line per fault to the list it is given; an empty list means the
// case passed.
struct TextCase {
    const char* name;
    Check check;
};

// Shorter than std::to_string, which prints six decimals for every number; used for messages and
// never for comparing.
std::string number(double v)
{
    std::ostringstream text;
    text << v;
    return text.str();
}

// Written as "not within" rather than "beyond" so that a NaN, for which every comparison is false,
// counts as a failure. A tolerance of 0 asks for equality.
void expectNear(std::vector<std::string>& failures, const std::string& what, double got, double want,
                double tolerance = kEps)
{
    if (!(std::fabs(got - want) <= tolerance))
        failures.push_back(what + " " + number(got) + ", expected " + number(want));
}

// Exact equality of the floats; pen and label are left out.
bool samePoint(const PointPLT& a, const PointPLT& b) { return a.X == b.X && a.Y == b.Y; }

// Every point of `records` is one of `among`, and the other way round.
bool samePointSets(const std::vector<PointPLT>& a, const std::vector<PointPLT>& b)
{
    // Order and repetition do not count, which is what the spacing 0 case needs: two letters on
    // one spot give each point twice, and the set is still that of one letter. Two empty lists
    // also match, so the callers check the result first.
    const auto within = [](const std::vector<PointPLT>& points, const std::vector<PointPLT>& among) {
        return std::all_of(points.begin(), points.end(), [&](const PointPLT& p) {
            return std::any_of(among.begin(), among.end(), [&](const PointPLT& q) { return samePoint(p, q); });
        });
    };
    return within(a, b) && within(b, a);
}

// Compares every byte, labels and pen commands included. The result must be positive, otherwise
// two calls that failed alike would pass as equal; the sizes are compared first so that memcmp
// stays inside both lists.
bool sameRecords(const TextOutcome& a, const TextOutcome& b)
{
    return a.result > 0 && a.result == b.result && a.records.size() == b.records.size()
        && std::memcmp(a.records.data(), b.records.data(), a.records.size() * sizeof(PointPLT)) == 0;
}

// Puts the paths in reading order, so that index 0 is the leftmost letter whatever order the
// library returned them in. Paths with the same left edge keep their order.
std::vector<TextPath> pathsByLeft(const std::vector<PointPLT>& records)
{
    std::vector<TextPath> paths = pathsOf(records);
    std::stable_sort(paths.begin(), paths.end(),
                     [](const TextPath& a, const TextPath& b) { return a.minX() < b.minX(); });
    return paths;
}

// Spread of x along the foot of a glyph and slant of its stem: the mean x
// of its top points minus the mean x of its bottom points.
struct Stem {
    double footWidth = 0;
    // Positive when the top lies to the right of the foot, 0 for an upright stem.
    double slant = 0;
};

// Finds the points within kEps of the lowest and the highest y and averages their x. A slanted
// stem moves its top against its foot without changing the width of the foot, so the two figures
// tell italic and bold apart.
Stem stemOf(const std::vector<PointPLT>& records)
{
    const TextPath all{records};
    double footLow = 1e9, footHigh = -1e9, top = 0, bottom = 0;
    int tops = 0, bottoms = 0;
    // A closed path repeats its start point, which would weigh double in a mean: foot corners at 0
    // and 5 average 2.5, but with 5 counted twice 3.3, and an upright stem would seem to lean.
    for (std::size_t i = 0; i + 1 < records.size(); ++i) { // the closing point once
        const PointPLT& p = records[i];
        if (p.Y < all.minY() + kEps) {
            footLow = std::min<double>(footLow, p.X);
            footHigh = std::max<double>(footHigh, p.X);
            bottom += p.X;
            ++bottoms;
        }
        if (p.Y > all.maxY() - kEps) {
            top += p.X;
            ++tops;
        }
    }
    // The counts are raised to at least 1 so that an empty list gives a slant of 0 and no division
    // by zero.
    return {footHigh - footLow, top / std::max(tops, 1) - bottom / std::max(bottoms, 1)};
}

// Checks run in this order and share nothing but the library. Where a wrong count would make the
// following indexes invalid, a check reports it and returns early.
const TextCase kTextCases[] = {
    {"nothing to outline: empty text, spaces, no text",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         for (const char* text : {"", "   "}) {
             const TextOutcome got = textPoints(lib, text, kFont);
             if (got.result != FERROVEC_E_NOTHING || got.tableTouched || got.cElements != 0)
                 f.push_back("'" + std::string(text) + "': result " + std::to_string(got.result)
                             + (got.tableTouched ? ", table filled" : ""));
             const SeqTextOutcome seq = textSeq(lib, text, kFont);
             if (seq.result != FERROVEC_E_NOTHING || seq.cElements != 0)
                 f.push_back("Txt2Seq '" + std::string(text) + "': result " + std::to_string(seq.result));
         }
         SafeArray table = emptyTable(sizeof(PointPLT));
         std::vector<PointPLT> records;
         // Here the reference itself is null, further down a valid reference leads to a null text.
         // textPoints always passes the address of its argument, so the first form needs a direct
         // call.
         const char* const* noText = nullptr;
         if (callText(lib, "Texte", table, noText, kFont, 1.0f, 0, records) != FERROVEC_E_NOTHING)
             f.push_back("no text reference is not -100");
         const char* nullText = nullptr;
         if (callText(lib, "Texte", table, &nullText, kFont, 1.0f, 0, records) != FERROVEC_E_NOTHING)
             f.push_back("a null text is not -100");
     }},
    {"a table for other records is refused untouched",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         // The table is set up for the records of Txt2Seq and given to Texte, which must notice
         // the element size before it allocates anything: the data pointer and the count both have
         // to stay as they were.
         SafeArray table = emptyTable(sizeof(SeqPoint));
         std::vector<PointPLT> records;
         const char* text = "L";
         const std::int32_t result = callText(lib, "Texte", table, &text, kFont, 1.0f, 0, records);
         if (result != FERROVEC_E_LOCK || table.pvData != nullptr || table.cElements != 0)
             f.push_back("result " + std::to_string(result) + " on a 12-byte table");
         SafeArrayDestroyData(&table);
     }},
    {"one contour of straight edges: one closed path",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const TextOutcome got = textPoints(lib, "L", kFont);
         // L: six corners, the start point again at the end.
         if (got.result != 7 || got.cElements != 7 || got.records.size() != 7) {
             f.push_back("result " + std::to_string(got.result) + ", cElements " + std::to_string(got.cElements));
             return;
         }
         // At least one record is certain from here on, so front(), back() and the first path can
         // be used.
         const std::vector<TextPath> paths = pathsOf(got.records);
         if (paths.size() != 1)
             f.push_back(std::to_string(paths.size()) + " paths");
         if (!samePoint(got.records.front(), got.records.back()))
             f.push_back("the path does not end on its start point");
         for (const PointPLT& r : got.records)
             if (r.Cde[0] != u'P' || r.Cde[1] != u'D' || r.numSequence[0] != u' ' || r.numSequence[1] != u'A')
                 f.push_back("a record is not PD ' A'");
         // Tolerance 0, because the finished drawing is shifted until its smallest coordinates are
         // 0 and not merely near it.
         expectNear(f, "smallest x", paths[0].minX(), 0, 0);
         expectNear(f, "smallest y", paths[0].minY(), 0, 0);
         if (!(paths[0].area() > 0))
             f.push_back("the outline does not run counter-clockwise");
         // It starts at the corner of greatest x, and there of smallest y.
         expectNear(f, "start x", got.records[0].X, paths[0].maxX(), 0);
         expectNear(f, "start y", got.records[0].Y, 0, 0);
     }},
    {"O: a hole inside an outline",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const TextOutcome got = textPoints(lib, "O", kFont);
         const std::vector<TextPath> paths = pathsOf(got.records);
         // Both paths are indexed below, so any other count ends the check.
         if (got.result <= 0 || paths.size() != 2) {
             f.push_back("result " + std::to_string(got.result) + ", " + std::to_string(paths.size()) + " paths");
             return;
         }
         // The order is part of what is checked: the inner contour has to come before the one that
         // surrounds it.
         const TextPath& hole = paths[0];
         const TextPath& outline = paths[1];
         if (!(hole.minX() > outline.minX() && hole.maxX() < outline.maxX() && hole.minY() > outline.minY()
               && hole.maxY() < outline.maxY()))
             f.push_back("the first path is not inside the second");
         // Opposite signs of area mean opposite directions, which lets the hole be told from the
         // outline without comparing positions.
         if (!(hole.area() < 0 && outline.area() > 0))
             f.push_back("the hole does not run clockwise and the outline counter-clockwise");
         for (const TextPath* path : {&hole, &outline})
             if (!samePoint(path->records.front(), path->records.back()))
                 f.push_back("a contour is not closed");
     }},
    {"spacing 1, 0 and 2 multiply the advance",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const TextOutcome one = textPoints(lib, "l", kFont);
         // Both letters have the same shape, so the distance between their left edges is the pen's
         // advance alone: 11 at spacing 1 and 22 at spacing 2.
         for (const double spacing : {1.0, 2.0}) {
             const std::vector<TextPath> paths = pathsByLeft(textPoints(lib, "ll", kFont, float(spacing)).records);
             if (paths.size() != 2) {
                 f.push_back("spacing " + number(spacing) + ": " + std::to_string(paths.size()) + " paths");
                 continue;
             }
             expectNear(f, "spacing " + number(spacing) + ": second l at", paths[1].minX() - paths[0].minX(),
                        kAdvanceL * spacing);
             expectNear(f, "spacing " + number(spacing) + ": same base line", paths[1].minY(), paths[0].minY());
         }
         // With no advance the second letter falls on the first. The record counts differ from
         // those of a single letter, so the points are compared as sets.
         const TextOutcome zero = textPoints(lib, "ll", kFont, 0.0f);
         if (zero.result <= 0 || !samePointSets(zero.records, one.records))
             f.push_back("spacing 0: the two l are not on one origin");
     }},
    {"spacing 1.5: the pen is carried on as a whole number",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const std::vector<TextPath> paths = pathsByLeft(textPoints(lib, "lll", kFont, 1.5f).records);
         if (paths.size() != 3) {
             f.push_back(std::to_string(paths.size()) + " paths");
             return;
         }
         // 1.5 x 11 = 16.5; the third from 16 (16.5 truncated): 32.5, not 33.
         expectNear(f, "second l at", paths[1].minX() - paths[0].minX(), 16.5);
         expectNear(f, "third l at", paths[2].minX() - paths[0].minX(), 32.5);
         // DejaVu Serif's "s" advances 25 whole units (1051 of its 2384).
         const std::vector<TextPath> s = pathsByLeft(textPoints(lib, "sss", "DejaVu Serif", 1.5f).records);
         if (s.size() != 3) {
             f.push_back(std::to_string(s.size()) + " paths for 'sss'");
             return;
         }
         // 1.5 x 25 is 37.5. The pen goes on from 37, so the third letter stands at 37 + 37.5 =
         // 74.5; carrying the fraction along would give 75. A second font shows that the cut does
         // not hang on one advance.
         expectNear(f, "second s at", s[1].minX() - s[0].minX(), 37.5);
         expectNear(f, "third s at", s[2].minX() - s[0].minX(), 74.5);
     }},
    {"blanks: leading ones move nothing, inner ones advance the pen",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         // The two spaces in front must leave the count and the points unchanged, since the
         // drawing starts at its first outline.
         const TextOutcome plain = textPoints(lib, "lL", kFont);
         const TextOutcome leading = textPoints(lib, "  lL", kFont);
         if (plain.result <= 0 || leading.result != plain.result || !samePointSets(plain.records, leading.records))
             f.push_back("leading blanks changed the records");
         // The space draws no path but still moves the pen, so two paths remain, 11 + 14 = 25
         // apart.
         const std::vector<TextPath> paths = pathsByLeft(textPoints(lib, "l l", kFont).records);
         if (paths.size() != 2)
             f.push_back(std::to_string(paths.size()) + " paths for 'l l'");
         else
             expectNear(f, "'l l': second l at", paths[1].minX() - paths[0].minX(), kAdvanceL + kAdvanceSpace);
     }},
    {"style 1 italic, 2 bold, 3 both; other bits ignored",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const Stem regular = stemOf(textPoints(lib, "l", kFont, 1.0f, 0).records);
         const Stem italic = stemOf(textPoints(lib, "l", kFont, 1.0f, 1).records);
         const Stem bold = stemOf(textPoints(lib, "l", kFont, 1.0f, 2).records);
         const Stem both = stemOf(textPoints(lib, "l", kFont, 1.0f, 3).records);
         expectNear(f, "regular slant", regular.slant, 0);
         expectNear(f, "bold slant", bold.slant, 0);
         // The bounds are loose on purpose of the measure: they ask for a clear lean or a clearly
         // heavier stem, not for the exact figures of a font file.
         if (!(italic.slant > 3 && both.slant > 3))
             f.push_back("italic slants " + number(italic.slant) + " and " + number(both.slant));
         // Bold is held against regular and bold italic against italic, so that each pair differs
         // in weight alone.
         if (!(bold.footWidth > 1.3 * regular.footWidth && both.footWidth > 1.3 * italic.footWidth))
             f.push_back("bold stems " + number(bold.footWidth) + " and " + number(both.footWidth) + " against "
                         + number(regular.footWidth) + " and " + number(italic.footWidth));
         // Only the two lowest bits select a style. 4 is binary 100 and leaves 0, 6 is 110 and
         // leaves 2, and -3 ends in 01 in two's complement and leaves 1.
         for (const auto& [style, same] : {std::pair{4, 0}, std::pair{6, 2}, std::pair{-3, 1}}) {
             const TextOutcome a = textPoints(lib, "Rl", kFont, 1.0f, style);
             const TextOutcome b = textPoints(lib, "Rl", kFont, 1.0f, same);
             if (!sameRecords(a, b))
                 f.push_back("style " + std::to_string(style) + " differs from style " + std::to_string(same));
         }
     }},
    {"a spacing factor beyond the finite numbers gives nothing, the table untouched",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const float inf = std::numeric_limits<float>::infinity();
         // The last factor is itself a finite float, but times an advance of 11 it gives 3.3e39,
         // past the greatest float of about 3.4e38. The overflow must be noticed in the positions,
         // not just in the argument.
         for (const float spacing : {std::numeric_limits<float>::quiet_NaN(), inf, -inf, 3e38f}) {
             const TextOutcome got = textPoints(lib, "Hello", kFont, spacing);
             if (got.result != FERROVEC_E_NOTHING || got.tableTouched)
                 f.push_back("spacing " + number(spacing) + ": result " + std::to_string(got.result));
         }
     }},
    {"a family without italic and bold faces: slanted and emboldened as fontconfig asks",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         // Standard Symbols PS (fonts-urw-base35) has one face: fontconfig
         // asks for a shear of 0.2 for italic and an emboldening for bold.
         const char* face = "Standard Symbols PS";
         const TextOutcome regular = textPoints(lib, "+", face, 1.0f, 0);
         const TextOutcome italic = textPoints(lib, "+", face, 1.0f, 1);
         const TextOutcome bold = textPoints(lib, "+", face, 1.0f, 2);
         // Shear and emboldening move points without adding or removing any, so the three counts
         // have to agree before points are compared.
         if (regular.result <= 0 || italic.result != regular.result || bold.result != regular.result) {
             f.push_back("results " + std::to_string(regular.result) + ", " + std::to_string(italic.result) + ", "
                         + std::to_string(bold.result));
             return;
         }
         // The shear takes x to x + 0.2 y, so (10, 20) goes to 14. The library then moves the
         // drawing to 0, and the smallest sheared x is taken off here to match that.
         double shift = 1e300;
         for (const PointPLT& p : regular.records)
             shift = std::min(shift, p.X + 0.2 * p.Y);
         for (const PointPLT& p : regular.records) {
             const double x = p.X + 0.2 * p.Y - shift;
             // Searches the whole list instead of comparing by index: a path starts at its corner
             // of greatest x, and after the shear that can be a different corner.
             const bool found = std::any_of(italic.records.begin(), italic.records.end(), [&](const PointPLT& q) {
                 return std::fabs(q.X - x) < 0.03 && std::fabs(q.Y - p.Y) < 0.03;
             });
             if (!found)
                 f.push_back("italic lacks the sheared point (" + number(x) + ", " + number(p.Y) + ")");
         }
         const TextPath plain{regular.records};
         const TextPath heavy{bold.records};
         // Both drawings begin at 0, so their greatest coordinates are their width and height. The
         // mean of the two increases is the growth: 2 wider and 1 higher would give 1.5.
         const double grown = (heavy.maxX() - plain.maxX() + heavy.maxY() - plain.maxY()) / 2;
         if (!(grown > 1 && grown < 4) || stemOf(bold.records).slant != 0)
             f.push_back("bold grew by " + number(grown));
     }},
    {"Txt2Seq numbers the paths 0 and 1 with the same points",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const SeqTextOutcome seq = textSeq(lib, "ll", kFont);
         const TextOutcome plt = textPoints(lib, "ll", kFont);
         // An "l" is four corners and the start point again, so two letters make 10 records.
         // Checking the count of both lists keeps the indexes below valid.
         if (seq.result != 10 || seq.cElements != 10 || plt.records.size() != 10) {
             f.push_back("result " + std::to_string(seq.result) + ", Texte " + std::to_string(plt.result));
             return;
         }
         for (std::size_t i = 0; i < seq.records.size(); ++i) {
             const SeqPoint& s = seq.records[i];
             // Records 0 to 4 belong to the first path and 5 to 9 to the second; the paths are
             // numbered from 0, where Texte labels them with letters.
             if (s.pathNumber != (i < 5 ? 0 : 1) || s.command != 0)
                 f.push_back("record " + std::to_string(i) + ": path " + std::to_string(s.pathNumber) + ", command "
                             + std::to_string(s.command));
             // Exact comparison: both exports must arrive at the same floats, whichever record
             // type they fill.
             if (s.X != plt.records[i].X || s.Y != plt.records[i].Y)
                 f.push_back("record " + std::to_string(i) + " is not where Texte puts it");
         }
     }},
    {"a face the machine lacks: fontconfig's choice; a long name is cut at 31 bytes",
     [](const FerrovecLibrary& lib, std::vector<std::string>& f) {
         const TextOutcome unknown = textPoints(lib, "L", "No Such Face Anywhere");
         if (unknown.result <= 0)
             f.push_back("an unknown face gave " + std::to_string(unknown.result));
         // The library receives the address of a null name here, not a null address, and has to
         // fall back on some font.
         const TextOutcome nameless = textPoints(lib, "L", nullptr);
         if (nameless.result <= 0)
             f.push_back("no face name gave " + std::to_string(nameless.result));
         // fontconfig compares family names without their blanks.
         const std::string longName = std::string(kFont) + std::string(31 - std::strlen(kFont), ' ') + "Gothic";
         // The family name has 15 characters; 16 blanks fill it up to 31 bytes, so "Gothic" starts
         // just behind the cut. Cut there, the name matches plain Liberation Sans; uncut it would
         // name another family, and the letter R could come out differently.
         const TextOutcome cut = textPoints(lib, "R", longName.c_str());
         const TextOutcome plain = textPoints(lib, "R", kFont);
         if (!sameRecords(cut, plain))
             f.push_back("the name was not cut to its first 31 bytes");
     }},
};

} // namespace

namespace {

// Owns the table for one call. The element size is taken from `Record`, so the type has to fit the
// export named. Count and data pointer are read before the table is destroyed, as `tableTouched`
// tells whether the library allocated anything, even on a failure.
template <class Record>
TextResult<Record> callOnEmptyTable(const FerrovecLibrary& lib, const char* exportName, const char* text,
                                    const char* face, float spacing, std::int32_t style)
{
    TextResult<Record> out;
    SafeArray table = emptyTable(sizeof(Record));
    out.result = callText(lib, exportName, table, &text, face, spacing, style, out.records);
    out.cElements = table.cElements;
    out.tableTouched = table.pvData != nullptr;
    SafeArrayDestroyData(&table);
    return out;
}

} // namespace

// The record type and the export name belong together: Texte refuses a table whose elements have
// another size.
TextOutcome textPoints(const FerrovecLibrary& lib, const char* text, const char* face, float spacing,
                       std::int32_t style)
{
    return callOnEmptyTable<PointPLT>(lib, "Texte", text, face, spacing, style);
}

SeqTextOutcome textSeq(const FerrovecLibrary& lib, const char* text, const char* face, float spacing,
                       std::int32_t style)
{
    return callOnEmptyTable<SeqPoint>(lib, "Txt2Seq", text, face, spacing, style);
}

namespace {

// Scans one coordinate, chosen by the member pointer, for its smallest or greatest value. An empty
// list gives the start value back, 1e300 or -1e300, so callers make sure there are records first.
double extreme(const std::vector<PointPLT>& records, float PointPLT::*axis, bool greatest)
{
    double v = greatest ? -1e300 : 1e300;
    for (const PointPLT& p : records)
        v = greatest ? std::max<double>(v, p.*axis) : std::min<double>(v, p.*axis);
    return v;
}

} // namespace

double TextPath::minX() const { return extreme(records, &PointPLT::X, false); }
double TextPath::maxX() const { return extreme(records, &PointPLT::X, true); }
double TextPath::minY() const { return extreme(records, &PointPLT::Y, false); }
double TextPath::maxY() const { return extreme(records, &PointPLT::Y, true); }

// Signed area by the shoelace formula, positive when the path runs counter-clockwise. The square
// (0,0), (1,0), (1,1), (0,1) sums to 2 and gives 1; run backwards it gives -1. The products are
// formed in double to keep the digits a float would lose.
double TextPath::area() const
{
    double sum = 0;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const PointPLT& a = records[i];
        // The index wraps round to join the last point to the first. On a path that already
        // repeats its start point this step adds nothing.
        const PointPLT& b = records[(i + 1) % records.size()];
        sum += double(a.X) * b.Y - double(b.X) * a.Y;
    }
    return sum / 2;
}

// Starts a new path wherever the label differs from that of the record before: labels " A", " A",
// " B" give paths of two and one records. Only neighbours are compared, so the order of the
// records is kept and a label that returns later opens another path.
std::vector<TextPath> pathsOf(const std::vector<PointPLT>& records)
{
    std::vector<TextPath> paths;
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Four bytes are the label's two 16-bit characters. The first record has no predecessor
        // and opens a path by itself, which also makes back() valid below.
        if (i == 0 || std::memcmp(records[i].numSequence, records[i - 1].numSequence, 4) != 0)
            paths.emplace_back();
        paths.back().records.push_back(records[i]);
    }
    return paths;
}

// Runs every check even after a failure, each with a list of its own, so that one fault does not
// hide the next.
std::vector<CaseOutcome> runTextCases(const FerrovecLibrary& lib)
{
    std::vector<CaseOutcome> outcomes;
    for (const TextCase& c : kTextCases) {
        CaseOutcome outcome{c.name, {}};
        c.check(lib, outcome.failures);
        outcomes.push_back(outcome);
    }
    return outcomes;
}

// Strings together, for each sample, the result and records of Texte and then those of Txt2Seq.
// The raw bytes keep every bit of the coordinates, which printed numbers would round. Changing a
// sample or the order changes the whole string, so strings can be compared only if they come from
// the same list.
std::string sampleTextRecords(const FerrovecLibrary& lib)
{
    struct Sample {
        const char* text;
        const char* face;
        float spacing;
        std::int32_t style;
    };
    // Covers each style from 0 to 3, spacing below and above 1, several families, and bytes above
    // 0x7F, which plain ASCII text would not reach.
    const Sample samples[] = {
        {"Plumex 2026", kFont, 1.0f, 0}, {"Wing-7 \x80\xE9", kFont, 1.5f, 1}, {"Rib & Spar", kFont, 0.75f, 2},
        {"Gq%@", kFont, 1.0f, 3},        {"Foam S8", "Nimbus Sans", 1.0f, 0}, {"aeo", "DejaVu Sans", 2.0f, 0},
    };
    std::string bytes;
    const auto put = [&bytes](const void* data, std::size_t size) {
        bytes.append(static_cast<const char*>(data), size);
    };
    for (const Sample& s : samples) {
        const TextOutcome plt = textPoints(lib, s.text, s.face, s.spacing, s.style);
        // The result goes in even when it is an error code, so a failing sample leaves a trace and
        // not a gap.
        put(&plt.result, sizeof plt.result);
        put(plt.records.data(), plt.records.size() * sizeof(PointPLT));
        const SeqTextOutcome seq = textSeq(lib, s.text, s.face, s.spacing, s.style);
        put(&seq.result, sizeof seq.result);
        put(seq.records.data(), seq.records.size() * sizeof(SeqPoint));
    }
    return bytes;
}

} // namespace ferrovec::test
