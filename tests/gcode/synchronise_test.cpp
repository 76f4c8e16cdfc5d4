/*
 * Checks how root and tip paths are brought to the same number of points, so that both ends of the
 * wire reach paired points in the same move. A path is split at its sync points into sections,
 * matching sections are re-sampled at the stations of both sides, the results are joined, and a
 * last pass drops pairs that barely move. The tests go up through these steps with small
 * hand-worked paths, then run two offset airfoils through the joined step. Paths whose lists or
 * sync codes do not fit together must raise CalcError.
 */
#include "gcode/synchronise.hpp"

#include "gcode/kerf_offset.hpp"
#include "shaping/calc_error.hpp"
#include "tests/support/fake_fields.hpp"
#include "tests/support/naca.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace plumex {
namespace {

using ::testing::DoubleNear;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using ::testing::Pointwise;

constexpr double kTol = 1e-12;

TEST(Sections, EndAtEveryNonZeroCodeNextStartsOneFurther)
{
    struct Case {
        Codes s;
        std::vector<SectionRange> want;
    };
    // A section's end is looked for from its second point on, so the first point's code plays no
    // part: {0, 0, 4} is one section, 0 to 2. In {4, 0, 8, 8, 0, 4} the search from 0 stops at 2,
    // and the next section runs from 3 to 5. Fewer than two points give none.
    const Case cases[] = {
        {{4, 0, 8, 8, 0, 4}, {{0, 2}, {3, 5}}},
        {{8, 8, 8, 8}, {{0, 1}, {2, 3}}},
        {{4, 4, 4, 0, 4}, {{0, 1}, {2, 4}}},
        {{0, 0, 4}, {{0, 2}}},
        {{4}, {}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_THAT(sectionsIdx(c.s), ElementsAreArray(c.want)) << ::testing::PrintToString(c.s);
}

TEST(Sections, PathNotEndingOnASyncPointIsRefused)
{
    // Each path leaves its last section open: in {4, 4, 0, 0} the section 0 to 1 closes, but the
    // one from 2 meets no further code.
    EXPECT_THROW(sectionsIdx({4, 0, 0}), CalcError);
    EXPECT_THROW(sectionsIdx({4, 4, 0, 0}), CalcError);
    EXPECT_THROW(sectionsIdx({4, 0, 4, 4, 0, 0, 0}), CalcError);
}

TEST(CumulativeLengths, RunningSumWithoutLeadingZero)
{
    // One sum per segment, so n points give n - 1 values: the steps here are 5 and 6, giving 5 and
    // 11.
    EXPECT_THAT(cumulLength({0, 3, 3}, {0, 4, 10}), ElementsAre(5, 11));
    EXPECT_THAT(cumulLength({1}, {1}), IsEmpty());
    EXPECT_THROW(cumulLength({0, 1}, {0}), CalcError);
}

struct SectionCase {
    const char* what;
    Coords rx, ry, tx, ty;
    Coords wantRx, wantRy, wantTx, wantTy;
};

void expectSection(const SectionCase& c)
{
    const SyncedPaths p = synchroOneSection({c.rx, c.ry}, {c.tx, c.ty});
    EXPECT_THAT(p.root.x, Pointwise(DoubleNear(kTol), c.wantRx)) << c.what;
    EXPECT_THAT(p.root.y, Pointwise(DoubleNear(kTol), c.wantRy)) << c.what;
    EXPECT_THAT(p.tip.x, Pointwise(DoubleNear(kTol), c.wantTx)) << c.what;
    EXPECT_THAT(p.tip.y, Pointwise(DoubleNear(kTol), c.wantTy)) << c.what;
}

TEST(OneSection, BothSidesAtTheUnionOfTheirStations)
{
    // A station is the share of the section's length covered so far. In the second case the root
    // has stations 0, 0.5, 1 and the tip, with 3 of its 4 mm on the first side, 0, 0.75, 1. At
    // 0.75 the root is half-way up its second side, (1, 0.5), and at 0.5 the tip is at (2, 0).
    const SectionCase cases[] = {
        {"stations 0, 0.5, 1", {0, 1, 2}, {0, 0, 0}, {0, 4}, {0, 0}, {0, 1, 2}, {0, 0, 0}, {0, 2, 4}, {0, 0, 0}},
        {"stations 0, 0.5, 0.75, 1",
         {0, 1, 1},
         {0, 0, 1},
         {0, 3, 3},
         {0, 0, 1},
         {0, 1, 1, 1},
         {0, 0, 0.5, 1},
         {0, 2, 3, 3},
         {0, 0, 0, 1}},
        {"zero-length root: its point at every station, no 0 added",
         {5, 5},
         {5, 5},
         {0, 1, 3},
         {0, 0, 0},
         {5, 5, 5},
         {5, 5, 5},
         {0, 1, 3},
         {0, 0, 0}},
        {"zero-length tip", {0, 1, 3}, {0, 0, 0}, {7, 7, 7}, {1, 1, 1}, {0, 1, 3}, {0, 0, 0}, {7, 7, 7}, {1, 1, 1}},
        {"both zero-length: one pair", {5, 5}, {5, 5}, {1, 1}, {2, 2}, {5}, {5}, {1}, {2}},
        {"equal stations are not doubled",
         {0, 1, 2},
         {0, 0, 0},
         {0, 0, 0},
         {0, 3, 6},
         {0, 1, 2},
         {0, 0, 0},
         {0, 0, 0},
         {0, 3, 6}},
    };
    for (const SectionCase& c : cases)
        expectSection(c);
}

TEST(OneSection, ZeroLengthStepSharesOneStation)
{
    // Two coincident points inside a section take no share of the length:
    // they stand at one station and come out as one point; the rest of the
    // section is re-sampled as if one of them were absent.
    const SectionCase cases[] = {
        {"coincident pair inside",
         {0, 1, 1, 2},
         {0, 0, 0, 0},
         {0, 2},
         {0, 0},
         {0, 1, 2},
         {0, 0, 0},
         {0, 1, 2},
         {0, 0, 0}},
        {"coincident pair at the start",
         {0, 0, 2},
         {0, 0, 0},
         {0, 1, 4},
         {0, 0, 0},
         {0, 0.5, 2},
         {0, 0, 0},
         {0, 1, 4},
         {0, 0, 0}},
        {"coincident pair at the end, on the tip",
         {0, 4},
         {0, 0},
         {0, 1, 2, 2},
         {0, 0, 0, 0},
         {0, 2, 4},
         {0, 0, 0},
         {0, 1, 2},
         {0, 0, 0}},
    };
    for (const SectionCase& c : cases)
        expectSection(c);
}

TEST(OneSection, SectionOfOnePointIsRefused)
{
    EXPECT_THROW(synchroOneSection({{0}, {0}}, {{0, 1}, {0, 0}}), CalcError);
}

struct AllSections : ::testing::Test {
    test::FakeFields fields;
    CoreWindow w{fields};
};

TEST_F(AllSections, BoundaryPairStandsTwiceUntilSimplified)
{
    // Two sections joined by a doubled sync point on each side.
    const SyncedPaths s = synchrAllSections(w, {{0, 10, 10, 10}, {0, 0, 0, 10}, {4, 4, 4, 4}},
                                            {{0, 20, 20, 20}, {0, 0, 0, 5}, {4, 8, 8, 4}});
    // The sections run over points 0 to 1 and 2 to 3, and each keeps both its ends, so the corner
    // stands at 1 and at 2. Root code 4 meets tip code 8 here: sections are paired by their order,
    // not by equal codes.
    EXPECT_THAT(s.root.x, ElementsAre(0, 10, 10, 10));
    EXPECT_THAT(s.root.y, ElementsAre(0, 0, 0, 10));
    EXPECT_THAT(s.tip.x, ElementsAre(0, 20, 20, 20));
    EXPECT_THAT(s.tip.y, ElementsAre(0, 0, 0, 5));

    const SyncedPaths kept = simplifyProfiles(s.root, s.tip);
    EXPECT_THAT(kept.root.x, ElementsAre(0, 10, 10));
    EXPECT_THAT(kept.root.y, ElementsAre(0, 0, 10));
    EXPECT_THAT(kept.tip.x, ElementsAre(0, 20, 20));
    EXPECT_THAT(kept.tip.y, ElementsAre(0, 0, 5));
}

TEST_F(AllSections, SectionCountsThatDoNotMatch)
{
    // The tip has a section more than the root: it is not used.
    const SyncedPaths extra =
        synchrAllSections(w, {{0, 10}, {0, 0}, {4, 4}}, {{0, 5, 5, 9}, {0, 0, 0, 0}, {4, 4, 4, 4}});
    EXPECT_THAT(extra.tip.x, ElementsAre(0, 5));
    // The root has a section more than the tip: refused, never read past.
    EXPECT_THROW(synchrAllSections(w, {{0, 5, 5, 9}, {0, 0, 0, 0}, {4, 4, 4, 4}}, {{0, 10}, {0, 0}, {4, 4}}),
                 CalcError);
    // Empty offset paths (no kerf for unequal counts) give empty lists.
    const SyncedPaths none = synchrAllSections(w, {{}, {}, {}}, {{}, {}, {}});
    EXPECT_THAT(none.root.x, IsEmpty());
    EXPECT_THAT(none.tip.y, IsEmpty());
}

TEST_F(AllSections, BadPathsAreRefused)
{
    // In turn: a root that ends off a sync point, a root with three codes for two points, and a
    // tip with fewer Y than X values.
    EXPECT_THROW(synchrAllSections(w, {{0, 1, 2}, {0, 0, 0}, {4, 0, 0}}, {{0, 1, 2}, {0, 0, 0}, {4, 0, 4}}), CalcError);
    EXPECT_THROW(synchrAllSections(w, {{0, 1}, {0, 0}, {4, 0, 4}}, {{0, 1, 2}, {0, 0, 0}, {4, 0, 4}}), CalcError);
    EXPECT_THROW(synchrAllSections(w, {{0, 1, 2}, {0, 0, 0}, {4, 0, 4}}, {{0, 1, 2}, {0, 0}, {4, 0, 4}}), CalcError);
}

TEST_F(AllSections, AirfoilsKeepTheirOwnPointsAndPairUpSyncPoints)
{
    // Root and tip airfoils of different point counts, both with a sync point
    // at the leading edge, offset by a constant kerf as the wire path does.
    test::Airfoil root = test::naca4("2412", 61);
    test::Airfoil tip = test::naca4("0012", 41);
    // Index 30 of 61 points and index 20 of 41 are the middle ones. The codes must be set before
    // the offset, which takes them as input.
    root.s[30] = 4;
    tip.s[20] = 4;
    for (double& v : root.x)
        v *= 200;
    for (double& v : root.y)
        v *= 200;
    for (double& v : tip.x)
        v *= 150;
    for (double& v : tip.y)
        v *= 150;
    // The kerf list holds one value per segment, so it is one shorter than the point list.
    const OffsetPath r = calculateOffset(root.x, root.y, Coords(root.x.size() - 1, 0.4), root.s);
    const OffsetPath t = calculateOffset(tip.x, tip.y, Coords(tip.x.size() - 1, 0.6), tip.s);

    const SyncedPaths s = synchrAllSections(w, r, t);
    ASSERT_EQ(s.root.y.size(), s.root.x.size());
    ASSERT_EQ(s.tip.x.size(), s.root.x.size());
    ASSERT_EQ(s.tip.y.size(), s.root.x.size());
    // Every offset point of each side is in its synchronised path, in order.
    const auto containsInOrder = [](const Coords& ox, const Coords& oy, const Coords& sx, const Coords& sy) {
        // j only moves forward, which is what proves the order. The comparison is exact, so a
        // side's own points must come through unchanged and not be interpolated again. j stays
        // where it is on a match, so doubled points may match the same entry.
        std::size_t j = 0;
        for (std::size_t i = 0; i < ox.size(); ++i) {
            while (j < sx.size() && !(sx[j] == ox[i] && sy[j] == oy[i]))
                ++j;
            if (j == sx.size())
                return false;
        }
        return true;
    };
    EXPECT_TRUE(containsInOrder(r.x, r.y, s.root.x, s.root.y));
    EXPECT_TRUE(containsInOrder(t.x, t.y, s.tip.x, s.tip.y));
    // The leading edges are reached in the same move: the boundary pair.
    const auto le = std::find(s.root.x.begin(), s.root.x.end(), r.x[31]) - s.root.x.begin();
    // Also stops the test when the search found nothing, as le then equals the list's size.
    ASSERT_LT(static_cast<std::size_t>(le) + 1, s.root.x.size());
    EXPECT_EQ(s.tip.x[le], t.x[21]);
    EXPECT_EQ(s.tip.y[le], t.y[21]);
    EXPECT_EQ(s.root.x[le + 1], s.root.x[le]);
    EXPECT_EQ(s.tip.x[le + 1], s.tip.x[le]);
}

TEST(DropBarelyMovingPairs, MoveMeasuredFromTheLastPairKept)
{
    struct Case {
        const char* what;
        Coords rx, ry, tx, ty;
        Coords wantRx, wantTx;
    };
    // In the second case 0.06 is too little, while 0.12 is kept and becomes the new reference;
    // 0.18 is then only 0.06 away, 0.24 is kept, and 0.30 is dropped although it is the last.
    const Case cases[] = {
        {"one side past 0.1 mm", {0, 0.05, 0.2}, {0, 0, 0}, {0, 0.05, 0.08}, {0, 0, 0}, {0, 0.2}, {0, 0.08}},
        {"0.06 mm steps add up; the last pair is left out",
         {0, 0.06, 0.12, 0.18, 0.24, 0.30},
         {0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {0, 0, 0, 0, 0, 0},
         {0, 0.12, 0.24},
         {0, 0, 0}},
        {"exactly 0.1 mm on both sides is left out", {0, 0.1}, {0, 0}, {0, 0}, {0, 0.1}, {0}, {0}},
        {"the tip alone moving is enough", {0, 0, 0}, {0, 0, 0}, {0, 0.5, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0.5, 1}},
        {"a single pair is kept", {3}, {4}, {5}, {6}, {3}, {5}},
        {"empty", {}, {}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        const SyncedPaths kept = simplifyProfiles({c.rx, c.ry}, {c.tx, c.ty});
        EXPECT_THAT(kept.root.x, ElementsAreArray(c.wantRx)) << c.what;
        EXPECT_THAT(kept.tip.x, ElementsAreArray(c.wantTx)) << c.what;
        EXPECT_EQ(kept.root.y.size(), kept.root.x.size()) << c.what;
        EXPECT_EQ(kept.tip.y.size(), kept.root.x.size()) << c.what;
    }
}

TEST(DropBarelyMovingPairs, ListsOfDifferentLengthsAreRefused)
{
    // First the two sides differ in length, then the root's own X and Y lists.
    EXPECT_THROW(simplifyProfiles({{0, 1}, {0, 1}}, {{0}, {0}}), CalcError);
    EXPECT_THROW(simplifyProfiles({{0, 1}, {0}}, {{0, 1}, {0, 1}}), CalcError);
}

} // namespace
} // namespace plumex
