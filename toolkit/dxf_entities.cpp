// The entity pass of the drawing reader: a line scanner that starts a
// handler on every line naming a handled entity type; each handler reads
// group-code/value line pairs up to the entity's closing group code 0.
#include "toolkit/curve_sampling.hpp"
#include "toolkit/dxf_read_state.hpp"
#include "toolkit/path_record.hpp"
#include "toolkit/record_range.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <span>
#include <string>
#include <vector>

namespace ferrovec {

namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

enum class Kind { None, Line, LwPolyline, Spline, Ellipse, Circle, Vertex, Arc, Polyline, Point, Insert, Text };

Kind kindOf(std::string_view line)
{
    static constexpr std::pair<std::string_view, Kind> kKinds[] = {
        {"LINE", Kind::Line},     {"LWPOLYLINE", Kind::LwPolyline},
        {"SPLINE", Kind::Spline}, {"ELLIPSE", Kind::Ellipse},
        {"CIRCLE", Kind::Circle}, {"VERTEX", Kind::Vertex},
        {"ARC", Kind::Arc},       {"POLYLINE", Kind::Polyline},
        {"POINT", Kind::Point},   {"INSERT", Kind::Insert},
        {"TEXT", Kind::Text},
    };
    if (line.size() < 3 || line.size() > 10)
        return Kind::None;
    for (const auto& [name, kind] : kKinds)
        if (sameKeyword(line, name))
            return kind;
    return Kind::None;
}

// The POLYLINE whose VERTEX entities follow.
struct Polyline {
    bool visible = false;
    bool closed = false;
    std::int32_t pathId = 0;
    Point2 first;
    Point2 current;
    std::uint32_t vertices = 0; // appended so far
    double pendingBulge = 0.0;  // of the last appended vertex
    double nextBulge = 0.0;     // of the vertex being read
    double sign = 1.0;
};

class EntityPass {
public:
    explicit EntityPass(DxfReadState& state) : state_(state), in_(state.input), list_(state.list) {}

    bool run();

private:
    std::int32_t pathId() const { return static_cast<std::int32_t>(state_.pathCounter); }

    enum class Group { Value, EntityEnd, FileEnd };

    // The next group of the entity: its code line and, unless the code is 0
    // (the entity ends), its value line.
    Group nextGroup(std::int32_t& code)
    {
        if (!nextCode(code))
            return Group::FileEnd;
        if (code == 0)
            return Group::EntityEnd;
        return in_.read() ? Group::Value : Group::FileEnd;
    }

    // The next code line; false at the end of the file.
    bool nextCode(std::int32_t& code)
    {
        if (!in_.read())
            return false;
        code = in_.code();
        return true;
    }

    // The shared tests of groups 8, 66, 67 and 230: true when the entity is
    // left out. `sign` becomes -1 on an extrusion Z of exactly -1.
    bool leftOut(std::int32_t code, double& sign) const
    {
        switch (code) {
        case 8:
            return state_.layerHidden(in_.raw());
        case 66:
        case 67:
            return in_.integer() != 0;
        case 230:
            if (in_.number() == -1.0)
                sign = -1.0;
            return false;
        default:
            return false;
        }
    }

    // Appends (x, y); with a bulge, the segment from the point before becomes
    // an arc of 101 points in its place.
    void appendWithBulge(double x, double y, std::int32_t id, double bulge)
    {
        PathNode* previous = list_.last();
        list_.append(x, y, id);
        if (bulge == 0.0 || previous == nullptr)
            return;
        const ArcGeometry arc = BulgeArc({previous->x, previous->y}, {x, y}, bulge);
        // A bulge so close to 0 that the radius overflows is a straight
        // segment: it stays one rather than becoming points that are no
        // numbers.
        if (!std::isfinite(arc.cx) || !std::isfinite(arc.cy) || !std::isfinite(arc.radius) || !std::isfinite(arc.a0)
            || !std::isfinite(arc.a1))
            return;
        list_.erase(list_.last());
        SampleArc(list_, arc.cx, arc.cy, arc.radius, arc.a0, arc.a1, id);
    }

    const PathNode* noteUncarried(const PathNode* before);
    void endVertexRun();
    void readLinear(Kind kind);
    void readPolyline();
    void readVertex();
    void readCurve(Kind kind);
    void readSpline();
    bool readInsert();
    void readText();

    DxfReadState& state_;
    DxfInput& in_;
    PathList& list_;
    Polyline polyline_;
};

bool EntityPass::run()
{
    Kind previous = Kind::None;
    const PathNode* before = list_.last();
    for (; in_.read(); before = noteUncarried(before)) {
        const std::string_view line = in_.keyword();
        const Kind kind = kindOf(line);
        if (previous == Kind::Vertex && kind != Kind::Vertex)
            endVertexRun();
        previous = kind;
        if (kind != Kind::None && kind != Kind::Vertex)
            ++state_.pathCounter;
        if (sameKeyword(line, "ENDBLK") || sameKeyword(line, "ENDSEC"))
            break;
        switch (kind) {
        case Kind::Line:
        case Kind::LwPolyline:
        case Kind::Point:
            readLinear(kind);
            break;
        case Kind::Polyline:
            readPolyline();
            break;
        case Kind::Vertex:
            readVertex();
            break;
        case Kind::Circle:
        case Kind::Arc:
        case Kind::Ellipse:
            readCurve(kind);
            break;
        case Kind::Spline:
            readSpline();
            break;
        case Kind::Insert:
            if (!readInsert())
                return false;
            break;
        case Kind::Text:
            readText();
            break;
        case Kind::None:
            break;
        }
    }
    noteUncarried(before);
    return true;
}

// The nodes after `before` (all when it is null) are final once the pass
// that reads the drawing's own entities has made them (a block's are moved
// by its insert afterwards): checked while they are at hand, so that the
// read walks them again only when one may not fit a record. Gives the last
// node.
const PathNode* EntityPass::noteUncarried(const PathNode* before)
{
    const PathNode* last = list_.last();
    if (last == before || !state_.expanding.empty() || state_.uncarried)
        return last;
    for (const PathNode* node = before != nullptr ? before->next : list_.first(); node != nullptr; node = node->next)
        if (!fitsPointRecord(node->x, node->y)) {
            state_.uncarried = true;
            break;
        }
    return last;
}

// A closed POLYLINE ends on its first vertex again.
void EntityPass::endVertexRun()
{
    if (!polyline_.closed || polyline_.vertices == 0)
        return;
    appendWithBulge(polyline_.first.x, polyline_.first.y, polyline_.pathId, polyline_.pendingBulge);
    polyline_.pendingBulge = 0.0;
}

// LINE, POINT and LWPOLYLINE.
void EntityPass::readLinear(Kind kind)
{
    const std::int32_t id = pathId();
    double sign = 1.0;
    bool closed = false;
    double bulge = 0.0;
    std::uint32_t vertices = 0;
    Point2 first;
    Point2 current;
    std::int32_t code = 0;
    for (;;) {
        const Group group = nextGroup(code);
        if (group == Group::FileEnd)
            return;
        if (group == Group::EntityEnd)
            break;
        if (leftOut(code, sign))
            return;
        switch (code) {
        case 10:
        case 11:
            current.x = in_.number() * sign;
            if (vertices == 0)
                first.x = current.x;
            break;
        case 20:
        case 21:
            current.y = in_.number();
            if (vertices == 0)
                first.y = current.y;
            if (bulge != 0.0 && vertices > 0) {
                appendWithBulge(current.x, current.y, id, bulge);
                bulge = 0.0;
            } else {
                list_.append(current.x, current.y, id);
            }
            if (kind != Kind::Point)
                ++vertices;
            break;
        case 42:
            bulge = in_.number();
            break;
        case 70:
            closed = (in_.integer() & 1) != 0;
            break;
        default:
            break;
        }
    }
    if (kind == Kind::LwPolyline) {
        if (vertices == 1)
            list_.erase(list_.last());
        else if (closed && vertices >= 2)
            appendWithBulge(first.x, first.y, id, bulge);
    } else if (kind == Kind::Line && vertices == 2) {
        const PathNode* end = list_.last();
        if (std::fabs(end->x - first.x) < kJoinTolerance && std::fabs(end->y - first.y) < kJoinTolerance)
            list_.erase(list_.last());
    }
}

void EntityPass::readPolyline()
{
    polyline_ = Polyline{};
    polyline_.visible = true;
    polyline_.pathId = pathId();
    std::int32_t code = 0;
    while (nextGroup(code) == Group::Value) {
        switch (code) {
        case 70:
            polyline_.closed = (in_.integer() & 1) != 0;
            break;
        case 230:
            if (in_.number() == -1.0)
                polyline_.sign = -1.0;
            break;
        case 67:
            if (in_.integer() != 0) {
                polyline_.visible = false;
                return;
            }
            break;
        case 8:
            if (state_.layerHidden(in_.raw())) {
                polyline_.visible = false;
                return;
            }
            break;
        default:
            break;
        }
    }
}

void EntityPass::readVertex()
{
    Polyline& p = polyline_;
    if (!p.visible)
        return;
    std::int32_t flags = 0;
    double sign = p.sign;
    std::int32_t code = 0;
    for (;;) {
        const Group group = nextGroup(code);
        if (group == Group::FileEnd)
            return;
        if (group == Group::EntityEnd)
            break;
        if (code != 230 && leftOut(code, sign))
            return;
        switch (code) {
        case 10:
            p.current.x = in_.number() * p.sign;
            if (p.vertices == 0)
                p.first.x = p.current.x;
            break;
        case 20:
            p.current.y = in_.number();
            if (p.vertices == 0)
                p.first.y = p.current.y;
            break;
        case 42:
            p.nextBulge = in_.number();
            break;
        case 70:
            flags = in_.integer();
            break;
        default:
            break;
        }
    }
    if ((flags & 16) != 0)
        return; // a spline frame control point
    ++p.vertices;
    appendWithBulge(p.current.x, p.current.y, p.pathId, p.pendingBulge);
    p.pendingBulge = p.nextBulge;
    p.nextBulge = 0.0;
}

// CIRCLE, ARC and ELLIPSE: sampled as soon as every field has been read.
void EntityPass::readCurve(Kind kind)
{
    enum : unsigned { kCx = 1, kCy = 2, kR = 4, kA0 = 8, kA1 = 16, kMx = 32, kMy = 64, kT0 = 128, kT1 = 256 };
    const unsigned all = kind == Kind::Circle ? kCx | kCy | kR
        : kind == Kind::Arc                   ? kCx | kCy | kR | kA0 | kA1
                                              : kCx | kCy | kR | kMx | kMy | kT0 | kT1;
    const std::int32_t id = pathId();
    double sign = 1.0;
    unsigned read = 0;
    double cx = 0, cy = 0, r = 0, a0 = 0, a1 = 0, mx = 0, my = 0, t0 = 0, t1 = 0;
    std::int32_t code = 0;
    for (;;) {
        if (!nextCode(code))
            return;
        if (read == all) {
            if (kind == Kind::Circle)
                SampleArc(list_, cx, cy, r, 0.0, kTwoPi, id);
            else if (kind == Kind::Arc)
                SampleArc(list_, cx, cy, r, a0, a0 > a1 ? a1 + kTwoPi : a1, id);
            else
                SampleEllipse(list_, cx, cy, mx, my, r, t0, t1, id);
            read = 0;
        }
        if (code == 0)
            return;
        if (!in_.read())
            return;
        if (leftOut(code, sign))
            return;
        const double v = in_.number();
        switch (code) {
        case 10:
            cx = v * sign;
            read |= kCx;
            break;
        case 20:
            cy = v;
            read |= kCy;
            break;
        case 40:
            r = v;
            read |= kR;
            break;
        case 50:
            if (kind == Kind::Arc) {
                a0 = v * kDegrees;
                read |= kA0;
            }
            break;
        case 51:
            if (kind == Kind::Arc) {
                a1 = v * kDegrees;
                read |= kA1;
            }
            break;
        case 11:
            if (kind == Kind::Ellipse) {
                mx = v * sign;
                read |= kMx;
            }
            break;
        case 21:
            if (kind == Kind::Ellipse) {
                my = v;
                read |= kMy;
            }
            break;
        case 41:
            if (kind == Kind::Ellipse) {
                t0 = v;
                read |= kT0;
            }
            break;
        case 42:
            if (kind == Kind::Ellipse) {
                t1 = v;
                read |= kT1;
            }
            break;
        default:
            break;
        }
    }
}

// Spline limits checked before anything is allocated: beyond them the
// spline is malformed and evaluates to nothing.
constexpr std::int32_t kMaxSplineDegree = 25;
constexpr std::int32_t kMaxControlPoints = 10'000;
constexpr std::int32_t kMaxKnots = kMaxControlPoints + kMaxSplineDegree + 1;

// Knots that decrease somewhere are evaluated over the whole knot vector
// for every sample: beyond this many basis values the spline adds nothing.
constexpr double kMaxUnorderedBasisValues = 2e7;

// Knot values are finite numbers as read; the limit keeps a spline whose
// knots decrease within a bounded time.
bool splineWithinReach(std::span<const double> knots, std::int32_t degree, std::int32_t controlCount)
{
    if (KnotsNeverDecrease(knots))
        return true;
    const double samples = 100.0 * controlCount;
    return samples * static_cast<double>(knots.size()) * (degree + 1) <= kMaxUnorderedBasisValues;
}

// SPLINE: Bezier segments from the control points (flag 8 clear) or a
// B-spline from the knots and control points (flag 8 set).
void EntityPass::readSpline()
{
    const std::int32_t id = pathId();
    double sign = 1.0;
    std::int32_t flags = 0;
    std::int32_t degree = 3;
    std::int32_t knotCount = 0;
    std::int32_t controlCount = 0;
    bool malformed = false;
    std::vector<double> knots;    // knotCount + 1 values once group 72 is read
    std::vector<Point2> controls; // controlCount + 1 points once group 73 is read
    bool haveKnots = false;
    bool haveControls = false;
    std::size_t knotsRead = 0;
    std::size_t controlsRead = 0;
    std::array<Point2, 4> segment{};
    std::size_t buffered = 0;
    double x = 0.0;
    bool haveFirst = false;
    Point2 first;
    std::int32_t code = 0;
    for (;;) {
        if (!nextCode(code))
            return;
        const bool bezier = (flags & 8) == 0;
        if (bezier && degree >= 1 && degree <= 3) {
            const std::size_t whole = degree == 1 ? 1 : static_cast<std::size_t>(degree) + 1;
            if (buffered == whole) {
                SampleBezierSegment(list_, degree, segment.data(), id);
                if (degree == 1) {
                    buffered = 0;
                } else {
                    segment[0] = segment[whole - 1];
                    buffered = (flags & 4) != 0 ? 1 : 0;
                }
            }
        }
        if (code == 0)
            break;
        if (!in_.read())
            return;
        if (leftOut(code, sign))
            return;
        switch (code) {
        case 70:
            flags = in_.integer();
            break;
        case 71:
            degree = in_.integer();
            if (degree < 0 || degree > kMaxSplineDegree)
                malformed = true;
            break;
        case 72:
            knotCount = in_.integer();
            haveKnots = knotCount >= 0 && knotCount <= kMaxKnots;
            malformed = malformed || !haveKnots;
            knots.assign(haveKnots ? static_cast<std::size_t>(knotCount) + 1 : 0, 0.0);
            knotsRead = 0;
            break;
        case 73:
            controlCount = in_.integer();
            haveControls = controlCount >= 0 && controlCount <= kMaxControlPoints;
            malformed = malformed || !haveControls;
            controls.assign(haveControls ? static_cast<std::size_t>(controlCount) + 1 : 0, Point2{});
            controlsRead = 0;
            break;
        case 40:
            if ((flags & 8) != 0 && knotsRead < knots.size())
                knots[knotsRead++] = in_.number();
            break;
        case 10:
            x = in_.number() * sign;
            if (buffered < segment.size())
                segment[buffered].x = x;
            break;
        case 20: {
            const Point2 point{x, in_.number()};
            if (!haveFirst) {
                first = point;
                haveFirst = true;
            }
            if (buffered >= segment.size())
                break;
            segment[buffered] = point;
            if ((flags & 8) != 0) {
                if (controlsRead < controls.size())
                    controls[controlsRead++] = point;
            } else {
                ++buffered;
            }
            break;
        }
        default:
            break;
        }
    }
    if ((flags & 8) != 0 && !malformed && haveKnots && haveControls && controlCount >= 1
        && knotCount == degree + 1 + controlCount) {
        const std::span<const double> knotSpan(knots.data(), static_cast<std::size_t>(knotCount));
        if (splineWithinReach(knotSpan, degree, controlCount))
            SampleBSpline(list_, degree, knotSpan,
                          std::span<const Point2>(controls.data(), static_cast<std::size_t>(controlCount)), id);
    }
    if ((flags & 1) != 0 && haveFirst)
        list_.append(first.x, first.y, id);
}

// INSERT: the block's entities read again from its definition, then moved
// by the block's base point, scale, rotation and the insertion point. A
// block that is being expanded already (it would insert itself), an insert
// deeper than the nesting limit and inserts beyond the read's expansion
// limit add nothing. False when the file cannot be positioned again.
bool EntityPass::readInsert()
{
    double sign = 1.0;
    std::string name;
    double sx = 1.0, sy = 1.0, ix = 0.0, iy = 0.0, rotation = 0.0;
    std::int32_t code = 0;
    for (;;) {
        const Group group = nextGroup(code);
        if (group == Group::FileEnd)
            return true;
        if (group == Group::EntityEnd)
            break;
        if (leftOut(code, sign))
            return true;
        switch (code) {
        case 2:
            name.assign(in_.raw());
            break;
        case 10:
            ix = in_.number();
            break;
        case 20:
            iy = in_.number();
            break;
        case 41:
            sx = in_.number();
            break;
        case 42:
            sy = in_.number();
            break;
        case 50:
            rotation = in_.number() * kDegrees;
            break;
        default:
            break;
        }
    }
    if (name.empty())
        return true;
    const auto& blocks = state_.blocks;
    const auto found = std::find_if(blocks.begin(), blocks.end(), [&](const DxfBlock& b) { return b.name == name; });
    if (found == blocks.end())
        return true;
    const auto index = static_cast<std::size_t>(found - blocks.begin());
    auto& expanding = state_.expanding;
    if (expanding.size() >= static_cast<std::size_t>(DxfReadState::kMaxInsertDepth)
        || std::find(expanding.begin(), expanding.end(), index) != expanding.end()
        || state_.expansions >= DxfReadState::kMaxExpansions)
        return true;
    ++state_.expansions;

    const DxfBlock block = *found;
    PathNode* before = list_.last();
    const long resume = in_.position();
    if (resume < 0 || !in_.seek(block.position))
        return false;
    expanding.push_back(index);
    const bool read = ReadDxfEntities(state_);
    expanding.pop_back();
    if (!read || !in_.seek(resume))
        return false;

    const double c = std::cos(rotation);
    const double s = std::sin(rotation);
    for (PathNode* node = before != nullptr ? before->next : list_.first(); node != nullptr; node = node->next) {
        const double x = (node->x - block.baseX) * sx;
        const double y = (node->y - block.baseY) * sy;
        node->x = x * c - y * s + ix;
        node->y = x * s + y * c + iy;
    }
    return true;
}

// TEXT: its string may become the comment: only the first TEXT read, and
// only when the caller's buffer asks for one (255 spaces).
void EntityPass::readText()
{
    std::int32_t code = 0;
    for (;;) {
        if (!nextCode(code) || code == 0)
            return;
        char* comment = state_.comment;
        if (code == 1 && comment != nullptr && std::all_of(comment, comment + 255, [](char c) { return c == ' '; })) {
            // Straight into the caller's buffer, line end included: at most
            // 254 characters and the terminating zero.
            if (std::fgets(comment, DxfInput::kLineRoom, in_.file()) == nullptr)
                return;
            continue;
        }
        if (!in_.read())
            return;
    }
}

} // namespace

bool ReadDxfEntities(DxfReadState& state) { return EntityPass(state).run(); }

} // namespace ferrovec
