/*
 * Runs the toolkit's fast passes and their plain reference versions on the same random input and
 * compares the results as text. A generator makes lattice shapes or noisy runs, Paths turns them
 * into linked records once per version because the passes change them in place, and chainText,
 * nodesText or survivorsText writes out what is left. Where coordinates are compared they are
 * written as bit patterns, so a difference in the last bit counts. Each group of cases owns a
 * generator with a fixed seed and adds one CaseOutcome, whose failure list stays empty when the
 * versions agree.
 */
#include "tests/toolkit/differential_cases.hpp"

#include "tests/toolkit/reference_passes.hpp"
#include "toolkit/path_nesting.hpp"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <random>
#include <string>

namespace ferrovec::test {

// As an integer, -0.0 and 0.0 give different text although they compare equal, and a NaN matches
// another NaN with the same bits, which a comparison of doubles would deny.
std::string exactBits(double v)
{
    std::uint64_t b = 0;
    std::memcpy(&b, &v, sizeof b);
    return std::to_string(b);
}

namespace {

using Random = std::mt19937;

using Point = CasePoint;

// Paths built twice alike, released with the records.
class Paths {
public:
    explicit Paths(const std::vector<std::vector<Point>>& shapes)
    {
        // Sized once, before a link is made: the records point at one another through prev and
        // next, so growing the vector later would leave those pointers dangling.
        records_.resize(shapes.size());
        std::int32_t id = 0;
        PathRecord* previous = nullptr;
        for (std::size_t i = 0; i < shapes.size(); ++i) {
            PathRecord& r = records_[i];
            // Numbers start at 1 and follow the order of the shapes, so two Paths built from the
            // same shapes number their paths alike, and chainText can compare them by number.
            ++id;
            for (const Point& p : shapes[i]) {
                auto* node = new PathNode{p.x, p.y, id, p.flag, nullptr, r.last};
                if (r.last != nullptr)
                    r.last->next = node;
                else
                    r.first = node;
                r.last = node;
            }
            r.prev = previous;
            if (previous != nullptr)
                previous->next = &r;
            previous = &r;
        }
    }
    // A copy would point at the same nodes, and both destructors would delete them.
    Paths(const Paths&) = delete;
    Paths& operator=(const Paths&) = delete;
    ~Paths()
    {
        // Walks the vector, not the chain: after nesting a path may hang below another's child
        // link, out of reach of next from the head. Only nodes still linked from first are deleted
        // here.
        for (PathRecord& r : records_)
            for (PathNode* node = r.first; node != nullptr;) {
                PathNode* following = node->next;
                delete node;
                node = following;
            }
    }

    // The head as built. The ordering steps take the address of the caller's copy of this pointer
    // and may put another record first, so the result has to be read through that copy.
    PathRecord* chain() { return records_.empty() ? nullptr : &records_.front(); }
    PathRecord& at(std::size_t i) { return records_[i]; }

private:
    std::vector<PathRecord> records_;
};

// Every chain in order, each path by its number, its child chain in
// brackets; the parent links checked on the way.
std::string chainText(const PathRecord* first, const PathRecord* parent)
{
    // Paths 1 and 4 at the top, with 2 and 3 inside 1, give "1[2 3 ] 4 ".
    std::string text;
    for (const PathRecord* path = first; path != nullptr; path = path->next) {
        // Only the head of a chain has its parent compared: nullptr at the top, the enclosing path
        // further down.
        if (path == first && path->parent != parent)
            text += "(wrong parent)";
        // The number is kept in the nodes, so a path needs at least one; orderingShapes gives
        // every shape a point.
        text += std::to_string(path->first->pathId);
        if (path->child != nullptr)
            text += "[" + chainText(path->child, path) + "]";
        text += ' ';
    }
    return text;
}

std::string nodesText(const PathRecord& path)
{
    std::string text;
    for (const PathNode* node = path.first; node != nullptr; node = node->next) {
        // The mark goes into the text, so a link broken by one version alone shows up as a
        // difference.
        if (node->next != nullptr && node->next->prev != node)
            text += "(broken link)";
        text += exactBits(node->x) + "," + exactBits(node->y) + "," + std::to_string(node->flag) + " ";
    }
    // last is written apart from the walk, so a pass that drops the tail but leaves last on a node
    // with another x is noticed.
    text += "last " + (path.last != nullptr ? exactBits(path.last->x) : std::string("none"));
    return text;
}

// Values from a small lattice, so that boxes, corners and distances tie.
double lattice(Random& random, int steps, double unit) { return unit * static_cast<int>(random() % steps); }

// Shapes for the ordering: one-point paths, segments and rectangles on a
// lattice, some inside others; now and then a huge or non-finite value.
std::vector<std::vector<Point>> orderingShapes(Random& random, std::size_t count, bool oddValues)
{
    std::vector<std::vector<Point>> shapes;
    // From 2 to 41 steps. With 2 steps the base points have at most four positions, so many paths
    // tie. The unit 0.1 brings in rounding, since 3 * 0.1 is not the double 0.3.
    const int steps = 2 + static_cast<int>(random() % 40);
    const double unit = (random() % 2 != 0) ? 1.0 : 0.1;
    for (std::size_t i = 0; i < count; ++i) {
        const double x = lattice(random, steps, unit);
        const double y = lattice(random, steps, unit);
        switch (random() % 4) {
        case 0:
            shapes.push_back({{x, y}});
            break;
        case 1:
            shapes.push_back({{x, y}, {x + lattice(random, 4, unit), y + lattice(random, 4, unit)}});
            break;
        // Two of the four draws land here. The added unit keeps width and height at 1 to 6 units,
        // so a rectangle is never flat; the fifth point repeats the first to close it.
        default: {
            const double w = lattice(random, 6, unit) + unit;
            const double h = lattice(random, 6, unit) + unit;
            shapes.push_back({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}, {x, y}});
        }
        }
        if (oddValues && random() % 16 == 0) {
            // Squaring 1e200 overflows to infinity. 1e154 squared is 1e308 and still finite, but
            // the sum of two such squares is not.
            const double odd[] = {std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity(),
                                  1e200,
                                  -1e200,
                                  1e154};
            // Only one coordinate of one point changes, so a rectangle hit at its first or last
            // point no longer ends where it began.
            Point& p = shapes.back()[random() % shapes.back().size()];
            (random() % 2 != 0 ? p.x : p.y) = odd[random() % 6];
        }
    }
    return shapes;
}

// Orders the chain as the sort-and-nest step does, after nesting, with
// either ordering.
template <class Order>
std::string ordered(const std::vector<std::vector<Point>>& shapes, double x0, double y0, Order order)
{
    Paths paths(shapes);
    PathRecord* chain = paths.chain();
    // Measured while the chain is still flat: this loop follows next only and would miss paths
    // that NestPaths has moved under a child link.
    for (PathRecord* path = chain; path != nullptr; path = path->next)
        MeasurePath(*path);
    NestPaths(&chain);
    order(&chain, x0, y0);
    return chainText(chain, nullptr);
}

// A polyline along a direction with sideways noise of a chosen size around
// the tolerance, steps shorter and longer than it, corners, returns and
// repeated points; now and then a synchronisation point.
std::vector<Point> runShape(Random& random, std::size_t count, double tolerance, bool oddValues)
{
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    const double noises[] = {0.0, 0.3, 0.7, 0.99, 1.0, 1.01, 2.0};
    const double steps[] = {0.25, 1.0, 3.0, 50.0};
    // Factors 0.99 and 1.01 put the noise just inside and just outside the tolerance. With a
    // tolerance of zero, noise and step would both vanish and the run would collapse to one point,
    // hence the small stand-by sizes.
    double noise = noises[random() % 7] * (tolerance > 0 ? tolerance : 1e-6);
    double step = steps[random() % 4] * (tolerance > 0 ? tolerance : 1e-3);
    double angle = (random() % 8) * 0.7853981633974483;
    // Far origins use up precision: corridorCases narrows the points to float, and just below 2000
    // neighbouring floats lie about 0.00012 apart, more than its tolerance of 0.0001.
    const double origin = (random() % 3) * 1000.0;
    double x = origin, y = -origin;
    std::vector<Point> points;
    for (std::size_t k = 0; k < count; ++k) {
        // About a third of the points take the full noise to one side, the rest anything in
        // between, so a factor of 1.0 puts many on the very edge of the tolerance.
        const double side = random() % 3 == 0 ? noise * (random() % 2 != 0 ? 1.0 : -1.0) : noise * unit(random);
        Point p{x - std::sin(angle) * side, y + std::cos(angle) * side};
        if (random() % 29 == 0)
            p.flag = 4;
        // Only the emitted point loses its x; the walk keeps its own, so the points computed after
        // it are finite again.
        if (oddValues && random() % 61 == 0)
            p.x = std::numeric_limits<double>::quiet_NaN();
        points.push_back(p);
        // Copies any point so far, the newest included, with its flag and any NaN. The run can
        // therefore be longer than count, the number that failure messages print.
        if (random() % 17 == 0 && !points.empty())
            points.push_back(points[random() % points.size()]); // a return or a repeat
        switch (random() % 40) {
        case 0:
            angle += 0.5;
            break;
        case 1:
            // Short of pi by about 0.0000027, so the walk turns back almost, but not exactly,
            // along its own line.
            angle += 3.14159;
            break;
        case 2:
            noise = noises[random() % 7] * (tolerance > 0 ? tolerance : 1e-6);
            break;
        case 3:
            step = steps[random() % 4] * (tolerance > 0 ? tolerance : 1e-3);
            break;
        default:
            break;
        }
        x += std::cos(angle) * step;
        y += std::sin(angle) * step;
    }
    return points;
}

void orderingCases(std::vector<CaseOutcome>& outcomes)
{
    CaseOutcome outcome{"path ordering against the plain scan", {}};
    Random random(20261217);
    for (int trial = 0; trial < 600 && outcome.failures.size() < 5; ++trial) {
        // Every fiftieth trial takes 2000 to 3999 paths, the others 1 to 120. There is at least
        // one path, so the chain has a head.
        const std::size_t count = trial % 50 == 0 ? 2000 + random() % 2000 : 1 + random() % 120;
        const auto shapes = orderingShapes(random, count, trial % 3 == 0);
        const double x0 = lattice(random, 10, 1.0), y0 = lattice(random, 10, 1.0);
        const std::string fast = ordered(shapes, x0, y0, &OrderPathsByDistance);
        const std::string plain = ordered(shapes, x0, y0, &reference::OrderPathsByDistance);
        if (fast != plain)
            outcome.failures.push_back("trial " + std::to_string(trial) + " (" + std::to_string(count)
                                       + " paths): " + fast.substr(0, 200) + " instead of " + plain.substr(0, 200));
    }
    outcomes.push_back(outcome);
}

// Whole sort-and-nest steps: the library's against the plain area sort
// followed by the plain ordering, on shapes whose areas tie, are zero, are
// infinite or are no numbers.
void sortAndNestCases(std::vector<CaseOutcome>& outcomes)
{
    CaseOutcome outcome{"area sort, nesting and ordering against the plain sort", {}};
    Random random(20261218);
    for (int trial = 0; trial < 400 && outcome.failures.size() < 5; ++trial) {
        const std::size_t count = 1 + random() % (trial % 40 == 0 ? 3000 : 150);
        const auto shapes = orderingShapes(random, count, trial % 2 == 0);
        std::string results[2];
        // Round 0 is the library's step and round 1 the plain one, each on freshly built records,
        // because the first round relinks its own.
        for (int plain = 0; plain < 2; ++plain) {
            Paths paths(shapes);
            PathRecord* chain = paths.chain();
            if (plain != 0)
                reference::SortAndNestPaths(&chain);
            else
                SortAndNestPaths(&chain);
            results[plain] = chainText(chain, nullptr);
        }
        if (results[0] != results[1])
            outcome.failures.push_back("trial " + std::to_string(trial) + " (" + std::to_string(count) + " paths): "
                                       + results[0].substr(0, 200) + " instead of " + results[1].substr(0, 200));
    }
    outcomes.push_back(outcome);
}

void simplificationCases(std::vector<CaseOutcome>& outcomes)
{
    CaseOutcome outcome{"path simplification against the window-by-window scan", {}};
    Random random(4110);
    // The float 0.0001 widened to double is about 0.0000999999975, not the double 0.0001.
    const double tolerances[] = {static_cast<double>(0.0001f), 0.01, 0.5, 0.0};
    for (int trial = 0; trial < 3000 && outcome.failures.size() < 5; ++trial) {
        const double tolerance = tolerances[random() % 4];
        const std::size_t count = trial % 100 == 0 ? 3000 : 1 + random() % 150;
        const std::vector<std::vector<Point>> shapes{runShape(random, count, tolerance, trial % 5 == 0)};
        Paths fast(shapes), plain(shapes);
        SimplifyPath(fast.at(0), tolerance);
        reference::SimplifyPath(plain.at(0), tolerance);
        const std::string a = nodesText(fast.at(0)), b = nodesText(plain.at(0));
        if (a != b)
            outcome.failures.push_back("trial " + std::to_string(trial) + " (" + std::to_string(count)
                                       + " nodes): " + a.substr(0, 300) + " instead of " + b.substr(0, 300));
    }
    outcomes.push_back(outcome);
}

// The simplification that measures the path's area in its walk, in an open
// pass (the nodes it drops left to the pass) and outside one, on open and
// closed runs: the nodes the plain simplification leaves, and the closed
// mark and area that MeasurePath gives the path before it is simplified.
void measuredSimplificationCases(std::vector<CaseOutcome>& outcomes)
{
    CaseOutcome outcome{"simplification measuring the area against MeasurePath and the plain scan", {}};
    Random random(4111);
    const double tolerances[] = {static_cast<double>(0.0001f), 0.01, 0.5, 0.0};
    const auto measures = [](const PathRecord& path) {
        return " area " + exactBits(path.shoelaceSum) + " closed " + std::to_string(path.closed);
    };
    for (int trial = 0; trial < 1500 && outcome.failures.size() < 5; ++trial) {
        const double tolerance = tolerances[random() % 4];
        const std::size_t count = trial % 100 == 0 ? 3000 : 1 + random() % 150;
        std::vector<std::vector<Point>> shapes{runShape(random, count, tolerance, trial % 5 == 0)};
        // Two trials in three repeat the first point at the end. As a pass is opened on every
        // second trial, six trials in a row cover open and closed runs, both with and without a
        // pass.
        if (trial % 3 != 0)
            shapes[0].push_back(shapes[0].front());
        Paths plain(shapes);
        MeasurePath(plain.at(0));
        reference::SimplifyPath(plain.at(0), tolerance);
        std::string measured;
        {
            // Declared before fast, so fast is destroyed first and deletes its remaining nodes
            // while the pass, if one was opened, still exists.
            std::optional<PassNodes> pass;
            if (trial % 2 == 0)
                pass.emplace();
            Paths fast(shapes);
            MeasureAndSimplifyPassPath(fast.at(0), tolerance);
            measured = measures(fast.at(0)) + " " + nodesText(fast.at(0));
        }
        PassNodes::trim();
        const std::string expected = measures(plain.at(0)) + " " + nodesText(plain.at(0));
        if (measured != expected)
            outcome.failures.push_back("trial " + std::to_string(trial) + " (" + std::to_string(count) + " nodes): "
                                       + measured.substr(0, 300) + " instead of " + expected.substr(0, 300));
    }
    outcomes.push_back(outcome);
}

// Index 0 followed by index 7 stopped by a mark reads "0 7C ", so equal indices with different
// stops still differ.
std::string survivorsText(const std::vector<Survivor>& survivors)
{
    std::string text;
    for (const Survivor& s : survivors)
        text += std::to_string(s.index) + (s.stoppedByMark ? "C " : " ");
    return text;
}

void corridorCases(std::vector<CaseOutcome>& outcomes)
{
    CaseOutcome outcome{"corridor scan against the window-by-window scan", {}};
    Random random(4111);
    const float tolerances[] = {0.0001f, 0.01f, 0.1f, 0.5f, 0.0f};
    for (int trial = 0; trial < 3000 && outcome.failures.size() < 5; ++trial) {
        const float tolerance = tolerances[random() % 5];
        const std::size_t count = trial % 100 == 0 ? 3000 : 1 + random() % 150;
        std::vector<CorridorPoint> points;
        for (const Point& p : runShape(random, count, tolerance, trial % 5 == 0))
            points.push_back({static_cast<float>(p.x), static_cast<float>(p.y), p.flag == 4});
        // Both rules scan the same points. The limit of five failures is tested between trials
        // only, so the list can reach six.
        for (const CorridorRules rules : {CorridorRules::Marked, CorridorRules::Plain}) {
            const std::string a = survivorsText(corridorScan(points, tolerance, rules));
            const std::string b = survivorsText(reference::corridorScan(points, tolerance, rules));
            if (a != b)
                outcome.failures.push_back("trial " + std::to_string(trial) + " (" + std::to_string(count)
                                           + " points): " + a.substr(0, 200) + " instead of " + b.substr(0, 200));
        }
    }
    outcomes.push_back(outcome);
}

} // namespace

// The groups share only the outcome list, so changing the draws in one leaves the inputs of the
// others as they were.
std::vector<CaseOutcome> runDifferentialCases()
{
    std::vector<CaseOutcome> outcomes;
    orderingCases(outcomes);
    sortAndNestCases(outcomes);
    simplificationCases(outcomes);
    measuredSimplificationCases(outcomes);
    corridorCases(outcomes);
    return outcomes;
}

} // namespace ferrovec::test
