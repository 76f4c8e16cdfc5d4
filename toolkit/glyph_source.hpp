// The font side of text outlines: a font chosen by face name, weight and
// slant through fontconfig, and each character's outline from FreeType,
// unhinted and in the font's own design units, scaled so that the font's
// cell (ascent plus descent, as the font declares them for Windows) is 57
// units high. An outline comes as closed contours of line and spline
// records with 16.16 fixed-point points, Y up, relative to the character's
// origin on the base line; the metrics hold the character's advance.
#pragma once

#include "toolkit/font_services.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace ferrovec {

inline constexpr std::int64_t kCellHeight = 57;

// Style flags of the text exports.
inline constexpr std::int32_t kStyleItalic = 1;
inline constexpr std::int32_t kStyleBold = 2;

struct FixedPoint {
    std::int32_t x = 0; // 16.16 fixed point
    std::int32_t y = 0;
};

enum OutlineCurveType : std::uint16_t {
    kCurveLine = 1,      // each point a straight edge's end
    kCurveQuadratic = 2, // control points, implied on-curve midpoints, end point
    kCurveCubic = 3,     // (control, control, end) triples
};

struct OutlineCurve {
    std::uint16_t type = kCurveLine;
    std::vector<FixedPoint> points;
};

struct OutlineContour {
    FixedPoint start;
    std::vector<OutlineCurve> curves; // the edge back to the start is implied
};

// A character's metrics, in whole units: black box, the black box's upper
// left corner relative to the origin, and the advance to the next origin.
struct GlyphMetrics {
    std::uint32_t blackBoxX = 0;
    std::uint32_t blackBoxY = 0;
    std::int32_t originX = 0;
    std::int32_t originY = 0;
    std::int16_t cellIncX = 0;
    std::int16_t cellIncY = 0;
};

// One font for the length of one text. Releases what it opened.
class GlyphSource {
public:
    // `faceName` may be null or empty (fontconfig's choice); only its first
    // 31 bytes are used. `style`: kStyleItalic, kStyleBold, other bits ignored.
    GlyphSource(const FontServices& services, const char* faceName, std::int32_t style);
    GlyphSource(const GlyphSource&) = delete;
    GlyphSource& operator=(const GlyphSource&) = delete;
    ~GlyphSource();

    // The outline and metrics of the character `code` of the 8-bit code
    // page. 0, or FERROVEC_E_GLYPH_SIZE when there is no usable font,
    // FERROVEC_E_GLYPH_OUTLINE when the character's outline cannot be read.
    std::int32_t outline(unsigned char code, std::vector<OutlineContour>& contours, GlyphMetrics& metrics) const;

private:
    void open(const char* faceName, std::int32_t style);
    std::int32_t toFixed(long units) const;

    const FontServices& services_;
    FT_Library library_ = nullptr;
    FT_Face face_ = nullptr;
    std::string file_;
    std::int64_t cell_ = 0; // font units per cell height
    bool oblique_ = false;
    FT_Matrix shear_{};
    FT_Pos emboldenStrength_ = 0;
};

} // namespace ferrovec
