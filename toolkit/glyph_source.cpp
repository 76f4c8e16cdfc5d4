/*
 * Finds a font file through fontconfig, opens it with FreeType and gives out character outlines in
 * 16.16 fixed point. The constructor searches once, in open; outline then loads a glyph, applies
 * the slant and emboldening that open noted, and scales the points. A ContourBuilder sorts them
 * into line, quadratic and cubic records. A failed search shows only later, when outline finds no
 * face and answers with an error code. All calls to outline share the face's one glyph slot, so
 * each load replaces the glyph before.
 */
#include "toolkit/glyph_source.hpp"

#include "files/codepage.hpp"
#include "toolkit/ferrovec_abi.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace ferrovec {

namespace {

// The longest face name a font request holds.
constexpr std::size_t kFaceNameLength = 31;

// Rounds to the nearest whole, halves away from zero: 7 / 2 gives 4 and -7 / 2 gives -4. Division
// cuts toward zero, hence the separate negative branch. The denominator must be positive.
std::int64_t roundedQuotient(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t half = denominator / 2;
    return numerator >= 0 ? (numerator + half) / denominator : -((-numerator + half) / denominator);
}

template <class Int>
Int saturated(std::int64_t v)
{
    return static_cast<Int>(
        std::clamp<std::int64_t>(v, std::numeric_limits<Int>::min(), std::numeric_limits<Int>::max()));
}

// A byte of the 8-bit code page as the character the font is asked for;
// the bytes the code page leaves undefined keep their own value.
char32_t characterOf(unsigned char code)
{
    // Zero means undefined, except for code 0, where it is the character itself.
    const char32_t c = plumex::cp1252CodePoint(code);
    return c != 0 || code == 0 ? c : char32_t{code};
}

FixedPoint midpoint(FixedPoint a, FixedPoint b)
{
    // The sum of two 32-bit values needs the wider type.
    return {saturated<std::int32_t>((std::int64_t{a.x} + b.x) / 2),
            saturated<std::int32_t>((std::int64_t{a.y} + b.y) / 2)};
}

// Font units per cell: the ascent and descent that Windows sizes the font
// by, else the face's own ascender and descender, else its em.
std::int64_t cellUnits(const FontServices& s, FT_Face face)
{
    // FreeType gives null for a face without this table, and version 0xFFFF also marks it as
    // absent.
    const auto* os2 = static_cast<const TT_OS2*>(s.sfntTable(face, FT_SFNT_OS2));
    std::int64_t cell = 0;
    if (os2 != nullptr && os2->version != 0xFFFF)
        cell = std::int64_t{os2->usWinAscent} + os2->usWinDescent;
    // The descender is normally negative, so subtracting adds it: 900 and -200 give 1100.
    if (cell <= 0)
        cell = std::int64_t{face->ascender} - face->descender;
    if (cell <= 0)
        cell = face->units_per_EM;
    return cell;
}

// Turns one FreeType contour into a start point and records. Points on the
// curve end a record; conic control points gather into one quadratic record
// (their implied midpoints included); cubic ones come in pairs.
class ContourBuilder {
public:
    explicit ContourBuilder(OutlineContour& contour) : contour_(contour) {}

    void on(FixedPoint p)
    {
        // With no control waiting, the point ends a straight edge; neighbouring straight edges
        // share one record.
        if (pending_.empty()) {
            if (contour_.curves.empty() || contour_.curves.back().type != kCurveLine)
                contour_.curves.push_back(OutlineCurve{kCurveLine, {}});
            contour_.curves.back().points.push_back(p);
            return;
        }
        pending_.push_back(p);
        // Only two cubic controls and an end make a cubic. A single cubic control with its end is
        // stored as a quadratic record.
        const bool cubic = pendingTag_ == FT_CURVE_TAG_CUBIC && pending_.size() == 3;
        contour_.curves.push_back(OutlineCurve{cubic ? kCurveCubic : kCurveQuadratic, pending_});
        pending_.clear();
    }

    void off(FixedPoint p, int tag)
    {
        if (!pending_.empty() && tag != pendingTag_)
            on(midpoint(pending_.back(), p)); // a malformed mix: end the curve between them
        // A third cubic control in a row first ends the curve of the two waiting ones, halfway to
        // the new point, so no cubic record holds more than three points.
        if (tag == FT_CURVE_TAG_CUBIC && pending_.size() == 2)
            on(midpoint(pending_.back(), p));
        pending_.push_back(p);
        pendingTag_ = tag;
    }

    // The edge back to the start: implied when straight, a curve otherwise.
    void close()
    {
        // Controls left at the end of the contour bend the closing edge, so the start becomes the
        // end point of their curve.
        if (!pending_.empty())
            on(contour_.start);
    }

private:
    OutlineContour& contour_;
    std::vector<FixedPoint> pending_;
    int pendingTag_ = FT_CURVE_TAG_CONIC;
};

} // namespace

GlyphSource::GlyphSource(const FontServices& services, const char* faceName, std::int32_t style) : services_(services)
{
    // Without the libraries the entries may be null, so nothing is opened and outline reports the
    // missing face.
    if (services_.available)
        open(faceName, style);
}

// The face goes first: FT_Done_FreeType also frees the faces of its library, and the face would
// then be released twice.
GlyphSource::~GlyphSource()
{
    if (face_ != nullptr)
        services_.doneFace(face_);
    if (library_ != nullptr)
        services_.doneFreeType(library_);
}

void GlyphSource::open(const char* faceName, std::int32_t style)
{
    const FontServices& s = services_;
    FcPattern* request = s.patternCreate();
    if (request == nullptr)
        return;
    // Reads at most kFaceNameLength bytes, so a longer name is cut and needs no terminator within
    // them.
    const std::size_t length = faceName != nullptr ? strnlen(faceName, kFaceNameLength) : 0;
    const std::string family = plumex::cp1252ToUtf8Lossy(std::string_view(faceName != nullptr ? faceName : "", length));
    const auto text = [](const char* t) { return reinterpret_cast<const FcChar8*>(t); };
    // The order counts: fontconfig prefers the family added first, and serif serves only as second
    // choice.
    if (!family.empty())
        s.patternAddString(request, FC_FAMILY, text(family.c_str()));
    s.patternAddString(request, FC_FAMILY, text("serif")); // the roman family, when the name is unknown
    s.patternAddInteger(request, FC_WEIGHT, (style & kStyleBold) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    s.patternAddInteger(request, FC_SLANT, (style & kStyleItalic) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    s.patternAddBool(request, FC_OUTLINE, FcTrue);
    // FcFontMatch expects both substitutions to have been made on the request.
    s.configSubstitute(nullptr, request, FcMatchPattern);
    s.defaultSubstitute(request);
    FcResult result = FcResultNoMatch;
    FcPattern* match = s.fontMatch(nullptr, request, &result);
    s.patternDestroy(request);
    if (match == nullptr)
        return;
    FcChar8* file = nullptr;
    int index = 0;
    FcBool embolden = FcFalse;
    FcMatrix* matrix = nullptr;
    // The string belongs to the pattern, so it is copied into file_ before match is destroyed.
    if (s.patternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file != nullptr)
        file_ = reinterpret_cast<const char*>(file);
    // Picks the face within a collection file; it stays 0 when the pattern has none.
    s.patternGetInteger(match, FC_INDEX, 0, &index);
    // Where the family has no bold or italic face, fontconfig asks for one
    // made from the regular face, as the Windows font mapper makes it.
    s.patternGetBool(match, FC_EMBOLDEN, 0, &embolden);
    if (s.patternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch && matrix != nullptr
        && (matrix->xx != 1 || matrix->xy != 0 || matrix->yx != 0 || matrix->yy != 1)) {
        oblique_ = true;
        // To 16.16 fixed point: a shear of 0.2 becomes 13107.
        shear_ = FT_Matrix{static_cast<FT_Fixed>(matrix->xx * 65536), static_cast<FT_Fixed>(matrix->xy * 65536),
                           static_cast<FT_Fixed>(matrix->yx * 65536), static_cast<FT_Fixed>(matrix->yy * 65536)};
    }
    s.patternDestroy(match);

    if (file_.empty() || s.initFreeType(&library_) != 0) {
        // Nulled so that the destructor does not release a library that was never set up.
        library_ = nullptr;
        file_.clear();
        return;
    }
    // A face with bitmaps only opens well but has no outlines to give, so it is released here; the
    // library is left to the destructor.
    if (s.newFace(library_, file_.c_str(), index, &face_) != 0 || !FT_IS_SCALABLE(face_)) {
        if (face_ != nullptr)
            s.doneFace(face_);
        face_ = nullptr;
        file_.clear();
        return;
    }
    cell_ = cellUnits(s, face_);
    // A twenty-fourth of the em in font units: 85 for an em of 2048.
    if (embolden != FcFalse)
        emboldenStrength_ = face_->units_per_EM / 24;
}

// Multiplies before dividing to keep the fraction; a length of cell_ font units becomes
// kCellHeight whole units. cell_ must be above zero, which outline checks first.
std::int32_t GlyphSource::toFixed(long units) const
{
    return saturated<std::int32_t>(roundedQuotient(std::int64_t{units} * kCellHeight * 65536, cell_));
}

std::int32_t GlyphSource::outline(unsigned char code, std::vector<OutlineContour>& contours,
                                  GlyphMetrics& metrics) const
{
    contours.clear();
    if (face_ == nullptr || cell_ <= 0)
        return FERROVEC_E_GLYPH_SIZE;
    const FontServices& s = services_;
    const FT_UInt glyph = s.charIndex(face_, characterOf(code));
    // Unscaled loading leaves the points in font units, as toFixed expects. A character the font
    // lacks has glyph index 0 and loads the font's missing-glyph shape.
    if (s.loadGlyph(face_, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0
        || face_->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
        return FERROVEC_E_GLYPH_OUTLINE;
    FT_Outline& source = face_->glyph->outline;
    FT_Pos advance = face_->glyph->metrics.horiAdvance;
    // Slant and emboldening change the slot's points in place, still in font units, so both must
    // come before any point is scaled.
    if (oblique_)
        s.transformOutline(&source, &shear_);
    if (emboldenStrength_ > 0 && source.n_points > 0) {
        if (s.emboldenOutline(&source, emboldenStrength_) != 0)
            return FERROVEC_E_GLYPH_OUTLINE;
        advance += emboldenStrength_;
    }

    // The box starts inside out, so the first point sets all four sides.
    FixedPoint low{std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int32_t>::max()};
    FixedPoint high{std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::min()};
    int first = 0;
    for (int c = 0; c < source.n_contours; ++c) {
        // FreeType stores the index of each contour's last point: ends 3 and 7 make the second
        // contour points 4 to 7.
        const int last = source.contours[c];
        const int n = last - first + 1;
        // An inconsistent contour ends the loop; the contours before it are kept.
        if (n <= 0 || last >= source.n_points)
            break;
        const auto point = [&](int k) {
            // The index wraps, so a walk can begin anywhere: with 4 points and a start at 2, k
            // runs 3, 4, 5 and reads points 3, 0, 1.
            const FT_Vector& v = source.points[first + k % n];
            const FixedPoint p{toFixed(v.x), toFixed(v.y)};
            // Control points count too, so the box can be larger than the curve itself.
            low = {std::min(low.x, p.x), std::min(low.y, p.y)};
            high = {std::max(high.x, p.x), std::max(high.y, p.y)};
            return p;
        };
        const auto tag = [&](int k) { return FT_CURVE_TAG(source.tags[first + k % n]); };
        int start = 0;
        while (start < n && tag(start) != FT_CURVE_TAG_ON)
            ++start;
        OutlineContour& contour = contours.emplace_back();
        ContourBuilder builder(contour);
        int from = 0;
        int count = n;
        if (start < n) {
            contour.start = point(start);
            from = start + 1;
            count = n - 1;
        } else {
            // The start lies between the last and first controls, and then all n points are walked
            // from 0.
            contour.start = midpoint(point(n - 1), point(0)); // no point on the curve at all
        }
        for (int k = from; k < from + count; ++k) {
            if (tag(k) == FT_CURVE_TAG_ON)
                builder.on(point(k));
            else
                builder.off(point(k), tag(k));
        }
        builder.close();
        first = last + 1;
    }

    // Cleared only after loading succeeded, so an error leaves the caller's record alone. A glyph
    // without contours, such as a space, keeps a zero box but still gets its advance.
    metrics = GlyphMetrics{};
    metrics.cellIncX = saturated<std::int16_t>(roundedQuotient(std::int64_t{advance} * kCellHeight, cell_));
    if (!contours.empty()) {
        const auto floorUnit = [](std::int32_t f) { return f >> 16; };
        // Rounds up where floorUnit rounds down, so the box encloses the glyph: 65537 gives 2 here
        // and 1 there. The sum is 64-bit because f may be at the 32-bit maximum.
        const auto ceilUnit = [](std::int32_t f) {
            return static_cast<std::int32_t>((std::int64_t{f} + 0xFFFF) >> 16);
        };
        metrics.originX = floorUnit(low.x);
        metrics.originY = ceilUnit(high.y);
        metrics.blackBoxX = static_cast<std::uint32_t>(ceilUnit(high.x) - metrics.originX);
        metrics.blackBoxY = static_cast<std::uint32_t>(metrics.originY - floorUnit(low.y));
    }
    return 0;
}

} // namespace ferrovec
