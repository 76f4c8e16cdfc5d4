// Drawing texts for the tests: group-code/value pairs written the way CAD
// programs write them, numbers without the process locale. Plain C++, so
// that the 32-bit check program can build the same drawings.
#pragma once

#include <charconv>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace ferrovec::test::dxf {

// Writes the shortest text that parses back to the same double, with a point whatever the locale:
// 2.5 gives "2.5", 0.0 gives "0", 1e39 gives "1e+39". No double needs the full 32 characters, so
// the conversion can't run out of room.
inline std::string number(double v)
{
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, v).ptr;
    return {text, end};
}

// One group: the code right-aligned in three places, then the value.
inline std::string group(int code, const std::string& value)
{
    std::string c = std::to_string(code);
    // Code 8 becomes "  8" and 10 becomes " 10"; three digits get no blanks. The size is unsigned,
    // so the test before the subtraction keeps a longer code from wrapping round. Tests that patch
    // a finished drawing search for this exact spacing.
    return std::string(c.size() < 3 ? 3 - c.size() : 0, ' ') + c + "\n" + value + "\n";
}
// Integer variables convert to double here. A literal 0 would be ambiguous, being a null pointer
// constant for the next overload as well, so callers write 0.0.
inline std::string group(int code, double value) { return group(code, number(value)); }
inline std::string group(int code, const char* value) { return group(code, std::string(value)); }

inline std::string section(const char* name, const std::string& body)
{
    return group(0, "SECTION") + group(2, name) + body + group(0, "ENDSEC");
}

// A whole drawing with LF line ends; `crlf` turns them into CR LF.
inline std::string drawing(const std::string& entities, const std::string& tables = "", const std::string& blocks = "",
                           bool crlf = false)
{
    std::string text = section("HEADER", group(9, "$ACADVER") + group(1, "AC1009"));
    // Tables and blocks come before the entities because the reader knows a block only once it has
    // passed its definition.
    if (!tables.empty())
        text += section("TABLES", tables);
    if (!blocks.empty())
        text += section("BLOCKS", blocks);
    text += section("ENTITIES", entities) + group(0, "EOF");
    if (!crlf)
        return text;
    // Converting the finished text gives every line its CR, group codes and values alike.
    std::string out;
    for (char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

// A negative colour switches its layer off, while `flags` goes to all the layers of the table
// alike.
inline std::string layerTable(std::initializer_list<std::pair<const char*, int>> layers, int flags = 0)
{
    std::string text = group(0, "TABLE") + group(2, "LAYER") + group(70, static_cast<double>(layers.size()));
    for (const auto& [name, colour] : layers)
        text += group(0, "LAYER") + group(2, name) + group(70, static_cast<double>(flags)) + group(62, colour)
            + group(6, "CONTINUOUS");
    return text + group(0, "ENDTAB");
}

inline std::string line(double x1, double y1, double x2, double y2, const char* layer = "0")
{
    return group(0, "LINE") + group(8, layer) + group(10, x1) + group(20, y1) + group(30, 0.0) + group(11, x2)
        + group(21, y2) + group(31, 0.0);
}

// The radius stays the last group: a reader test relies on the circle being complete only when the
// next group 0 arrives.
inline std::string circle(double cx, double cy, double r, const char* layer = "0")
{
    return group(0, "CIRCLE") + group(8, layer) + group(10, cx) + group(20, cy) + group(30, 0.0) + group(40, r);
}

// Angles are in degrees and run counter-clockwise from a0 to a1, so 350 to 10 passes through 0.
inline std::string arc(double cx, double cy, double r, double a0, double a1)
{
    return group(0, "ARC") + group(8, "0") + group(10, cx) + group(20, cy) + group(40, r) + group(50, a0)
        + group(51, a1);
}

inline std::string point(double x, double y) { return group(0, "POINT") + group(8, "0") + group(10, x) + group(20, y); }

// The bulge bends the segment from this vertex to the next, or the closing segment when the vertex
// is the last of a closed polyline. It is the tangent of a quarter of the arc's angle: 1 from (0,
// 0) to (2, 0) is a half circle through (1, -1).
struct Vertex {
    double x;
    double y;
    double bulge = 0;
};

inline std::string lwpolyline(const std::vector<Vertex>& vertices, bool closed = false)
{
    std::string text = group(0, "LWPOLYLINE") + group(8, "0") + group(90, static_cast<double>(vertices.size()))
        + group(70, closed ? 1.0 : 0.0);
    for (const Vertex& v : vertices) {
        text += group(10, v.x) + group(20, v.y);
        if (v.bulge != 0)
            text += group(42, v.bulge);
    }
    return text;
}

inline std::string polyline(const std::vector<Vertex>& vertices, bool closed = false, const char* layer = "0")
{
    std::string text = group(0, "POLYLINE") + group(8, layer) + group(66, 1.0) + group(70, closed ? 1.0 : 0.0);
    for (const Vertex& v : vertices) {
        text += group(0, "VERTEX") + group(8, layer) + group(10, v.x) + group(20, v.y);
        if (v.bulge != 0)
            text += group(42, v.bulge);
    }
    // One reader test cuts exactly these two groups off the end to leave a polyline unfinished, so
    // a change here must be made there too.
    return text + group(0, "SEQEND") + group(8, layer);
}

// One factor scales both axes, and the rotation is in degrees. With base (1, 1), insertion point
// (10, 0), scale 2 and rotation 90, the block's point (2, 1) lands on (10, 2).
inline std::string insert(const char* block, double x, double y, double scale = 1, double rotation = 0)
{
    return group(0, "INSERT") + group(8, "0") + group(2, block) + group(10, x) + group(20, y) + group(41, scale)
        + group(42, scale) + group(50, rotation);
}

inline std::string block(const char* name, double baseX, double baseY, const std::string& entities)
{
    return group(0, "BLOCK") + group(8, "0") + group(2, name) + group(70, 0.0) + group(10, baseX) + group(20, baseY)
        + group(3, name) + entities + group(0, "ENDBLK") + group(8, "0");
}

inline std::string text(const char* string)
{
    return group(0, "TEXT") + group(8, "0") + group(10, 0.0) + group(20, 0.0) + group(40, 2.5) + group(1, string);
}

// A B-spline (flag 8) of the given degree, knots and control points.
inline std::string spline(int degree, const std::vector<double>& knots, const std::vector<Vertex>& controls,
                          int flags = 8)
{
    // Both counts are taken from the vectors and so agree with the lists below; tests of wrong
    // counts replace them in the finished text.
    std::string text = group(0, "SPLINE") + group(8, "0") + group(70, static_cast<double>(flags))
        + group(71, static_cast<double>(degree)) + group(72, static_cast<double>(knots.size()))
        + group(73, static_cast<double>(controls.size()));
    for (const double k : knots)
        text += group(40, k);
    for (const Vertex& c : controls)
        text += group(10, c.x) + group(20, c.y) + group(30, 0.0);
    return text;
}

} // namespace ferrovec::test::dxf
