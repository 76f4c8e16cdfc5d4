// Text to outlines: the shared cases through the loaded library, the
// outlines compared with what fontTools reads from the same font files, the
// 32-bit build's records compared with the native build's, and the font
// layer's failures.
#include "toolkit/text_outlines.hpp"

#include "tests/toolkit/ferrovec_library.hpp"
#include "tests/toolkit/text_cases.hpp"
#include "tests/toolkit/width32_run.hpp"
#include "toolkit/font_services.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <sstream>
#include <sys/wait.h>

namespace ferrovec::test {
namespace {

// A coordinate pair with no unit of its own: font units while a listing is read, the library's
// units once the outline test has scaled and shifted it.
struct Point {
    double x;
    double y;
};

// fontTools' reading of some characters of one font: per character its
// contours as the points the outline passes through, every arc (quadratic
// or cubic) as its ten points after its start, in font units.
struct FontListing {
    std::string file;
    // Font units that match the library's cell of 57. It stays 0 when the listing has no "cell"
    // line, which the outline test refuses before dividing by it.
    double cell = 0;
    // The key is the code exactly as the listing spells it, and the test looks it up with the same
    // text it passed to the script, so "4c" and "004C" would be two entries.
    std::map<std::string, std::vector<std::vector<Point>>> glyphs; // by code point
};

// Weights a, c and e by u², 2ut and t²: 1/4, 1/2, 1/4 at t = 0.5. At t = 1 the result is exactly
// e, which the closing test on "Z" relies on.
Point quadratic(Point a, Point c, Point e, double t)
{
    const double u = 1 - t;
    return {u * u * a.x + 2 * u * t * c.x + t * t * e.x, u * u * a.y + 2 * u * t * c.y + t * t * e.y};
}

Point cubic(Point a, Point c1, Point c2, Point e, double t)
{
    const double u = 1 - t;
    return {u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * e.x,
            u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * e.y};
}

// Runs tests/toolkit/font_listing.py; false with the reason when it cannot.
// `missing` tells a machine without fontTools or fc-match from a listing
// that failed.
bool readListing(const std::string& pattern, const std::vector<std::string>& codes, FontListing& listing,
                 std::string& reason, bool& missing)
{
    // The quotes keep a pattern with a blank, such as Liberation Sans:bold, one argument. The
    // pattern itself must therefore hold no single quote, and the codes, which go unquoted, must
    // be plain words.
    std::string command = "/usr/bin/python3 " PLUMEX_SOURCE_DIR "/tests/toolkit/font_listing.py '" + pattern + "'";
    for (const std::string& code : codes)
        command += " " + code;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        reason = "cannot run python3";
        missing = true;
        return false;
    }
    std::string text;
    char buffer[4096];
    // Reads to the end of the output before pclose, so the script is never cut off while it still
    // writes.
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, n);
    const int status = pclose(pipe);
    if (status != 0) {
        reason = text;
        // WEXITSTATUS means something only after a normal exit, hence WIFEXITED first. Status 3
        // alone counts as missing tools and lets the caller skip; any other failure makes the test
        // fail.
        missing = WIFEXITED(status) && WEXITSTATUS(status) == 3;
        return false;
    }
    std::istringstream lines(text);
    // Both pointers follow the listing's order: a "glyph" line must come before the first "M", and
    // an "M" before any "L", "Q" or "C". Growing the glyph's vector may move its contours, so
    // `contour` is set anew with each one added.
    std::vector<Point>* contour = nullptr;
    std::vector<std::vector<Point>>* glyph = nullptr;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        std::vector<Point> p;
        if (word == "file") {
            in >> listing.file;
            continue;
        }
        if (word == "cell") {
            in >> listing.cell;
            continue;
        }
        if (word == "glyph") {
            std::string code;
            in >> code;
            glyph = &listing.glyphs[code];
            continue;
        }
        for (Point q; in >> q.x >> q.y;)
            p.push_back(q);
        if (word == "M") {
            contour = &glyph->emplace_back();
            contour->push_back(p.at(0));
        } else if (word == "L") {
            contour->push_back(p.at(0));
        } else if (word == "Q") {
            // All points but the last are control points, and between two neighbouring controls
            // the outline passes through their midpoint. For (0,10) (10,10) (10,0) the first arc
            // ends at (5,10) and the second at (10,0).
            for (std::size_t i = 0; i + 1 < p.size(); ++i) {
                const Point e =
                    i + 2 == p.size() ? p.back() : Point{(p[i].x + p[i + 1].x) / 2, (p[i].y + p[i + 1].y) / 2};
                // A copy, not a reference: the pushes below change what back() is and may move the
                // vector's storage. The steps start at j = 1 because this start point is already
                // in the contour.
                const Point a = contour->back();
                for (int j = 1; j <= 10; ++j)
                    contour->push_back(quadratic(a, p[i], e, j / 10.0));
            }
        } else if (word == "C") {
            // Each arc takes three points, two controls and an end, so six points give arcs at i =
            // 0 and i = 3.
            for (std::size_t i = 0; i + 3 <= p.size(); i += 3) {
                const Point a = contour->back();
                for (int j = 1; j <= 10; ++j)
                    contour->push_back(cubic(a, p[i], p[i + 1], p[i + 2], j / 10.0));
            }
        } else if (word == "Z" && contour != nullptr && contour->size() > 1) {
            // Exact comparison is enough, as an arc's last step reproduces its end point without
            // rounding. Without the removal the start would be listed twice and the record count,
            // which allows for one repeat, would be off by one.
            const Point first = contour->front();
            const Point last = contour->back();
            if (first.x == last.x && first.y == last.y)
                contour->pop_back(); // the closing edge is implied
        }
    }
    return true;
}

double distance(Point a, const PointPLT& b) { return std::hypot(a.x - b.X, a.y - b.Y); }

// Every test gets its own freshly loaded library. The fatal assertion in SetUp keeps a test's body
// from running when the load failed.
class TextOutlines : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(lib_.loaded()) << "Ferrovec64.so not in the installation root"; }

    const FerrovecLibrary lib_{PLUMEX_ROOT_DIR "/Ferrovec64.so"};
};

// Failures are added without stopping, so one run names every failing case.
TEST_F(TextOutlines, SharedCases)
{
    for (const CaseOutcome& outcome : runTextCases(lib_))
        for (const std::string& failure : outcome.failures)
            ADD_FAILURE() << outcome.name << ": " << failure;
}

// Pattern and style must select the same font, since the script sees only the pattern and the
// library only the family name and the style. Likewise text and code must name the same character,
// as byte 0x9C and U+0153 do.
struct ListedCharacter {
    const char* pattern; // fontconfig pattern of the font
    std::int32_t style;  // the same font through the export's style flags
    const char* text;    // one byte of the 8-bit code page
    const char* code;    // its code point, hexadecimal
};

// TrueType (quadratic) and CFF (cubic) outlines; characters above 127 as
// the code page has them (0x80 is the euro sign, not a control character).
const ListedCharacter kListed[] = {
    {"Liberation Sans", 0, "L", "4c"},      {"Liberation Sans", 0, "O", "4f"},
    {"Liberation Sans", 0, "e", "65"},      {"Liberation Sans", 0, "8", "38"},
    {"Liberation Sans", 0, "&", "26"},      {"Liberation Sans", 0, "\x80", "20ac"},
    {"Liberation Sans", 0, "\xE9", "e9"},   {"Liberation Sans", 0, "\x9C", "153"},
    {"Liberation Sans:bold", 2, "R", "52"}, {"Liberation Sans:italic", 1, "a", "61"},
    {"Nimbus Sans", 0, "O", "4f"},          {"Nimbus Sans", 0, "S", "53"},
    {"Nimbus Sans", 0, "g", "67"},
};

// Compares point sets in both directions, so neither the point a path starts at nor its direction
// matters. Contours are matched to paths by position, not by order.
TEST_F(TextOutlines, OutlinesAsFontToolsReadsTheFontFile)
{
    for (const ListedCharacter& c : kListed) {
        SCOPED_TRACE(std::string(c.pattern) + " U+" + c.code);
        FontListing listing;
        std::string reason;
        bool missing = false;
        if (!readListing(c.pattern, {c.code}, listing, reason, missing)) {
            // Skipping leaves the whole test, so the characters after this one are not compared
            // either.
            if (missing)
                GTEST_SKIP() << reason;
            FAIL() << reason;
        }
        ASSERT_GT(listing.cell, 0);
        const auto& contours = listing.glyphs[c.code];
        // Without a colon find gives npos, and substr then keeps the whole pattern.
        const std::string family = std::string(c.pattern).substr(0, std::string(c.pattern).find(':'));
        const TextOutcome got = textPoints(lib_, c.text, family.c_str(), 1.0f, c.style);
        const std::vector<TextPath> paths = pathsOf(got.records);
        ASSERT_EQ(paths.size(), contours.size()) << listing.file;

        // In the library's units: a cell of 57, shifted to a minimum of 0.
        const double scale = 57.0 / listing.cell;
        // One minimum for all contours of the character, so that inner contours keep their place
        // within the outer one. With a cell of 1140 the scale is 0.05: if the leftmost point is at
        // 200, a point at 600 lands on 30 - 10 = 20.
        double minX = 1e300, minY = 1e300;
        for (const auto& contour : contours)
            for (const Point& p : contour) {
                minX = std::min(minX, p.x * scale);
                minY = std::min(minY, p.y * scale);
            }
        for (const auto& contour : contours) {
            std::vector<Point> want;
            for (const Point& p : contour)
                want.push_back({p.x * scale - minX, p.y * scale - minY});
            // The path of this contour: the one that holds its first point.
            const TextPath* path = nullptr;
            // Looks through all records rather than the first ones, because the path may start at
            // another point of the same contour.
            for (const TextPath& candidate : paths)
                for (const PointPLT& r : candidate.records)
                    if (distance(want.front(), r) < 1e-3)
                        path = &candidate;
            ASSERT_NE(path, nullptr) << "no path passes through (" << want.front().x << ", " << want.front().y << ")";
            // Every listed point once, and the start point again.
            EXPECT_EQ(path->records.size(), want.size() + 1);
            // This direction finds outline points the library left out; the loop after it finds
            // records that lie off the listed points.
            for (const Point& p : want) {
                double nearest = 1e300;
                for (const PointPLT& r : path->records)
                    nearest = std::min(nearest, distance(p, r));
                EXPECT_LT(nearest, 1e-3) << "(" << p.x << ", " << p.y << ") missing";
            }
            for (const PointPLT& r : path->records) {
                double nearest = 1e300;
                for (const Point& p : want)
                    nearest = std::min(nearest, distance(p, r));
                EXPECT_LT(nearest, 1e-3) << "(" << r.X << ", " << r.Y << ") is not on the outline";
            }
            // Compared without tolerance: the closing record must repeat the first one exactly.
            EXPECT_EQ(path->records.front().X, path->records.back().X);
            EXPECT_EQ(path->records.front().Y, path->records.back().Y);
        }
    }
}

// The 32-bit program writes its sample to a file, and the same function then produces the native
// sample in this process.
TEST_F(TextOutlines, BothWidthsGiveTheSameRecords)
{
#ifndef PLUMEX_WIDTH32_CHECK
    GTEST_SKIP() << "no 32-bit build here (g++-multilib)";
#else
    const ScratchDir dir;
    const std::string file = dir.path("records32.bin");
    const Width32Run run = runWidth32Check(dir, "--text-records " + file);
    if (run.skipped())
        GTEST_SKIP() << run.log;
    ASSERT_TRUE(run.passed()) << run.log;
    std::string width32;
    ASSERT_TRUE(fileBytes(file, width32)) << run.log;
    const std::string native = sampleTextRecords(lib_);
    // Guards against two empty or nearly empty samples passing as equal.
    EXPECT_GT(native.size(), 10000u);
    // A plain truth check, so that a mismatch prints the two sizes instead of the binary records.
    EXPECT_TRUE(width32 == native) << "32-bit: " << width32.size() << " bytes, native: " << native.size();
#endif
}

// The font layer on its own, with FreeType calls that fail on purpose.
FontServices gServices;
// Globals, because the signature of the load call has no argument through which a test could pass
// its settings.
FT_UInt gFailingGlyph = 0;
int gFailure = 0; // 1: the load fails, 2: memory runs out

// Fails only for the chosen glyph and passes every other load on to the real FreeType call.
FT_Error failingLoad(FT_Face face, FT_UInt glyph, FT_Int32 flags)
{
    if (glyph == gFailingGlyph && gFailure == 2)
        throw std::bad_alloc();
    if (glyph == gFailingGlyph && gFailure == 1)
        return FT_Err_Invalid_Glyph_Index;
    return systemFontServices().loadGlyph(face, glyph, flags);
}

// Returns 0 both when the font cannot be opened and when it has no such character. Glyph indices
// belong to one font, so this file must be the one that "Liberation Sans" resolves to in the test.
FT_UInt glyphOf(char c)
{
    const FontServices& s = systemFontServices();
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_UInt index = 0;
    if (s.initFreeType(&library) == 0
        && s.newFace(library, "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf", 0, &face) == 0) {
        // The cast keeps a character above 127 from turning into a negative, then huge, code where
        // char is signed.
        index = s.charIndex(face, static_cast<unsigned char>(c));
        // The face goes before its library, since closing the library destroys the faces still
        // open in it.
        s.doneFace(face);
    }
    if (library != nullptr)
        s.doneFreeType(library);
    return index;
}

// One library is absent at a time, so each alone must lead to the missing-font result.
TEST(TextOutlinesFontLayer, WithoutFreeTypeOrFontconfigTheFontIsMissing)
{
    for (const auto& [freetype, fontconfig] : {std::pair{"libfreetype-absent.so.6", "libfontconfig.so.1"},
                                               std::pair{"libfreetype.so.6", "libfontconfig-absent.so.1"}}) {
        const FontServices services = loadFontServices(freetype, fontconfig);
        EXPECT_FALSE(services.available);
        PathList list;
        EXPECT_EQ(TextToOutlines(list, "L", "Liberation Sans", 1.0f, 0, services), FERROVEC_E_GLYPH_SIZE);
        EXPECT_TRUE(list.empty());
    }
}

TEST(TextOutlinesFontLayer, AFailingCharacterStopsTheWholeText)
{
    ASSERT_TRUE(systemFontServices().available);
    gFailingGlyph = glyphOf('O');
    // Index 0 would mean the lookup failed, and the failure would then be tied to the wrong glyph.
    ASSERT_NE(gFailingGlyph, 0u);
    gServices = systemFontServices();
    gServices.loadGlyph = &failingLoad;
    for (const auto& [failure, code] :
         {std::pair{1, FERROVEC_E_GLYPH_OUTLINE}, std::pair{2, FERROVEC_E_GLYPH_MEMORY}}) {
        gFailure = failure;
        PathList list;
        // The first L loads before the O fails, so an outline already exists that must not reach
        // the caller.
        EXPECT_EQ(TextToOutlines(list, "LOL", "Liberation Sans", 1.0f, 0, gServices), code);
        EXPECT_TRUE(list.empty()) << "the outline of the first L was kept";
        PathList fine;
        // The failure is still switched on here: a text without the O must succeed, which shows
        // that the glyph and not the altered services caused the error.
        EXPECT_EQ(TextToOutlines(fine, "LL", "Liberation Sans", 1.0f, 0, gServices), 1);
        EXPECT_FALSE(fine.empty());
    }
}

} // namespace
} // namespace ferrovec::test
