/*
 * Builds random closed shapes and runs the library's offset pass and a plain reference pass over
 * the same input, then compares the resulting pieces as text. Each round draws its shapes once,
 * turns them into linked path records separately for each pass, and records a failure if the two
 * texts differ. Fixed seeds make a failing round repeatable. One set of cases covers moderate
 * distances with islands and open outlines, the other deep offsets that tangle the curves. A floor
 * on non-empty results stops the comparison from succeeding on nothing.
 */
#include "tests/toolkit/offset_differential_cases.hpp"

#include "tests/toolkit/differential_cases.hpp"
#include "tests/toolkit/reference_offset.hpp"
#include "toolkit/path_offset.hpp"
#include "toolkit/path_record.hpp"
#include "toolkit/path_store.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

namespace ferrovec::test {

namespace {

using Random = std::mt19937;

using Point = CasePoint;

using Shape = std::vector<Point>;

// Both ends can occur, 0 and 1 included, because the remainder runs from 0 to 1000000. It uses the
// generator's raw output because the results of the standard distributions may differ between
// standard libraries.
double unit(Random& random) { return static_cast<double>(random() % 1000001) / 1000000.0; }

// A closed shape about (cx, cy) of size `radius`: a star, a wave or a
// staircase of lattice points, in either sense of travel.
Shape closedShape(Random& random, double cx, double cy, double radius)
{
    Shape shape;
    const int kind = static_cast<int>(random() % 3);
    const bool lattice = random() % 2 == 0;
    const double step = 0.5;
    // Rounding happens before the centre is added, so the lattice is relative to (cx, cy): an
    // offset of 1.3 becomes 1.5. On a small shape neighbouring points can round to the same place
    // and so give repeated nodes.
    const auto place = [&](double x, double y) {
        if (lattice) {
            x = std::round(x / step) * step;
            y = std::round(y / step) * step;
        }
        shape.push_back({cx + x, cy + y});
    };
    if (kind == 0) {
        const int n = 5 + static_cast<int>(random() % 40);
        for (int i = 0; i < n; ++i) {
            const double t = 2 * std::numbers::pi * i / n;
            const double r = radius * (0.4 + 0.6 * unit(random));
            place(r * std::cos(t), r * std::sin(t));
        }
    } else if (kind == 1) {
        const int n = 40 + static_cast<int>(random() % 160);
        const int waves = 2 + static_cast<int>(random() % 10);
        const double depth = radius * 0.3 * unit(random);
        for (int i = 0; i < n; ++i) {
            const double t = 2 * std::numbers::pi * i / n;
            const double r = radius - depth + depth * std::sin(waves * t);
            place(r * std::cos(t), r * std::sin(t));
        }
    } else {
        // Steps up the right, across the top, down the left: long straight
        // runs with nodes in their middle.
        const int stairs = 1 + static_cast<int>(random() % 5);
        // With radius 10 and 2 stairs, h is 5 and the loop places (10, -5), (7.5, -5), (7.5, 0)
        // and (5, 0). The stairs therefore end at half the radius and at height 0, and a slanting
        // edge leads from there to (-10, 10).
        const double h = radius / stairs;
        place(-radius, -radius);
        place(0, -radius);
        place(radius, -radius);
        for (int i = 0; i < stairs; ++i) {
            place(radius - i * h * 0.5, -radius + (i + 1) * h);
            place(radius - (i + 1) * h * 0.5, -radius + (i + 1) * h);
        }
        place(-radius, radius);
        place(-radius, 0);
    }
    // Mutations: a repeated node, a very short segment, a node in the
    // middle of an edge, a synchronisation point.
    const std::size_t count = shape.size();
    // Between zero and three mutations are made. The count stays at the size before them, and
    // since insertions only lengthen the shape, each index drawn below it remains valid.
    for (int m = static_cast<int>(random() % 4); m > 0; --m) {
        const std::size_t i = random() % count;
        // Copies, not references, since inserting into the vector can move its elements.
        const Point p = shape[i];
        const Point q = shape[(i + 1) % count];
        switch (random() % 4) {
        case 0:
            shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(i), p);
            break;
        case 1:
            shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(i) + 1, {p.x + 1e-7, p.y - 1e-7});
            break;
        case 2:
            shape.insert(shape.begin() + static_cast<std::ptrdiff_t>(i) + 1, {(p.x + q.x) / 2, (p.y + q.y) / 2});
            break;
        default:
            shape[i].flag = 4;
        }
    }
    // Start anywhere, also in the middle of an edge; close the shape.
    std::rotate(shape.begin(), shape.begin() + static_cast<std::ptrdiff_t>(random() % shape.size()), shape.end());
    if (random() % 2 == 0)
        std::reverse(shape.begin(), shape.end());
    shape.push_back(shape.front());
    // The closing point is a copy of the first, so its flag is cleared to keep a synchronisation
    // point at the start from being marked twice.
    shape.back().flag = 0;
    return shape;
}

// The outline first, then its islands, measured, in `store`.
PathRecord* sources(PathStore& store, const std::vector<Shape>& shapes)
{
    // Paths get the ids 1, 2, 3 in the order of the shapes, so piecesText can show which source a
    // node came from. The links hold addresses across later calls to make, so this relies on the
    // store leaving earlier records where they are. No shapes give a null list.
    PathRecord* first = nullptr;
    PathRecord* previous = nullptr;
    std::int32_t id = 0;
    for (const Shape& shape : shapes) {
        PathRecord& path = store.make();
        ++id;
        for (const Point& p : shape)
            appendNode(path, p.x, p.y, id, p.flag);
        MeasurePath(path);
        path.prev = previous;
        if (previous != nullptr)
            previous->next = &path;
        else
            first = &path;
        previous = &path;
    }
    return first;
}

// Coordinates go in as exact bits, so a difference in the last place shows where rounded decimals
// would hide it. An empty list gives an empty text, so two passes that both leave nothing compare
// equal.
std::string piecesText(const PathRecord* pieces)
{
    std::string text;
    for (const PathRecord* piece = pieces; piece != nullptr; piece = piece->next) {
        text += "[";
        for (const PathNode* node = piece->first; node != nullptr; node = node->next)
            text += exactBits(node->x) + "," + exactBits(node->y) + "," + std::to_string(node->pathId) + ","
                + std::to_string(node->flag) + " ";
        // The tail pointer is checked too, as the walk along next would not notice a stale one.
        text += "last " + (piece->last != nullptr ? exactBits(piece->last->x) : std::string("none")) + "]";
    }
    return text;
}

// Deep offsets of waves, stars and staircases (loops inside loops, many
// crossings on a segment), half of them with every node moved a few
// hundredths of a millionth at random, so that curves pass just beside
// each other's nodes instead of through them.
CaseOutcome tangledCases()
{
    CaseOutcome outcome{"deep offsets against the plain crossing search", {}};
    Random random(4109);
    for (int round = 0; round < 60; ++round) {
        const double radius = 8.0 + 12.0 * unit(random);
        std::vector<Shape> shapes = {closedShape(random, 0, 0, radius)};
        // The island reaches from about 0.1 to 0.5 of the radius, while a star outline can dip to
        // 0.4, so the two may cross even before the offset.
        if (round % 3 == 0)
            shapes.push_back(closedShape(random, 0.3 * radius, 0, 0.2 * radius));
        if (round % 2 == 1)
            for (Shape& shape : shapes) {
                for (Point& p : shape) {
                    p.x += 3e-8 * (static_cast<double>(random() % 3) - 1.0);
                    p.y += 3e-8 * (static_cast<double>(random() % 3) - 1.0);
                }
                // The loop moved the first and closing points independently, so the closing one is
                // set back onto the first to keep the ring exactly closed.
                shape.back().x = shape.front().x;
                shape.back().y = shape.front().y;
            }
        // The distance is 0.3 to 0.9 of the radius, in either direction: radius 10 with a draw of
        // 0.5 gives 6 or -6.
        const double a = (0.3 + 0.6 * unit(random)) * radius * (random() % 2 == 0 ? 1.0 : -1.0);
        const double tolerance = round % 4 == 0 ? 0.0 : 0.001;
        // Each pass gets its own store and its own records built from the same shapes, so nothing
        // one pass does to its input can reach the other.
        PathStore fastStore;
        PathStore plainStore;
        const PathRecord* fast = OffsetPass(fastStore, sources(fastStore, shapes), a, tolerance, 1);
        const PathRecord* plain = reference::OffsetPass(plainStore, sources(plainStore, shapes), a, tolerance, 1);
        if (piecesText(fast) != piecesText(plain))
            outcome.failures.push_back("round " + std::to_string(round) + " at distance " + std::to_string(a)
                                       + ": the pieces differ");
    }
    return outcome;
}

} // namespace

std::vector<CaseOutcome> runOffsetDifferentialCases()
{
    CaseOutcome outcome{"offset passes against the plain crossing search and filters", {}};
    Random random(108);
    int nonEmpty = 0;
    for (int round = 0; round < 240; ++round) {
        const double radius = 5.0 + 20.0 * unit(random);
        std::vector<Shape> shapes = {closedShape(random, 0, 0, radius)};
        // With two islands, one is centred at -0.35 and the other at 0.35 of the radius, each 0.15
        // in size, which keeps them apart from each other.
        const int islands = static_cast<int>(random() % 3);
        for (int i = 0; i < islands; ++i)
            shapes.push_back(closedShape(random, (i == 0 ? -0.35 : 0.35) * radius, 0, 0.15 * radius));
        if (round % 9 == 4)
            shapes.front().pop_back(); // an open outline
        const double tolerances[] = {0.01, 0.0, 0.00001};
        const double tolerance = tolerances[random() % 3];
        // The first three distances are fixed, while the last grows with the outline: at radius 24
        // it is 8.
        const double distances[] = {0.3, 1.0, 2.5, radius / 3.0};
        const double a = distances[random() % 4] * (random() % 2 == 0 ? 1.0 : -1.0);
        const std::int32_t number = 1 + static_cast<std::int32_t>(random() % 50);

        PathStore fastStore;
        PathStore plainStore;
        const PathRecord* fast = OffsetPass(fastStore, sources(fastStore, shapes), a, tolerance, number);
        const PathRecord* plain = reference::OffsetPass(plainStore, sources(plainStore, shapes), a, tolerance, number);
        nonEmpty += plain != nullptr ? 1 : 0;
        if (piecesText(fast) != piecesText(plain))
            outcome.failures.push_back("round " + std::to_string(round) + " at distance " + std::to_string(a)
                                       + ", tolerance " + std::to_string(tolerance) + ": the pieces differ");
    }
    // Rounds where both passes leave nothing agree trivially, so at least 100 of the 240 must
    // yield pieces from the plain pass. With 99 the case fails even if every text matched.
    if (nonEmpty < 100)
        outcome.failures.push_back("only " + std::to_string(nonEmpty) + " passes left pieces to compare");
    return {outcome, tangledCases()};
}

} // namespace ferrovec::test
