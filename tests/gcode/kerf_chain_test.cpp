// The kerf chain as the wire path runs it: lengths, offsets per section and
// per segment, the offset paths, synchronisation and thinning.
#include "gcode/kerf_law.hpp"
#include "gcode/kerf_offset.hpp"
#include "gcode/synchronise.hpp"
#include "tests/support/fake_fields.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace plumex {
namespace {

using ::testing::IsEmpty;
using ::testing::SizeIs;

struct Chain {
    Coords rootR, tipR;
    OffsetPath root, tip;
    SyncedPaths synced, kept;
};

Chain runChain(CoreWindow& w, const Coords& rx, const Coords& ry, const Codes& rs, const Coords& tx, const Coords& ty,
               const Codes& ts)
{
    Chain c;
    const Coords ratios =
        compareLength(lengthSection(rs, lengthSegment(rx, ry)), lengthSection(ts, lengthSegment(tx, ty)));
    const SectionOffsets perSection = calculateRadiance(w, ratios, w.form.value("vCut"));
    c.rootR = createRadiance(rs, perSection.root);
    c.tipR = createRadiance(ts, perSection.tip);
    c.root = calculateOffset(rx, ry, c.rootR, rs);
    c.tip = calculateOffset(tx, ty, c.tipR, ts);
    c.synced = synchrAllSections(w, c.root, c.tip);
    c.kept = simplifyProfiles(c.synced.root, c.synced.tip);
    return c;
}

struct KerfChain : ::testing::Test {
    test::FakeFields fields;
    CoreWindow w{fields};
};

TEST_F(KerfChain, UnequalSectionCountsLeaveEveryStageEmpty)
{
    const Chain c = runChain(w, {0, 10, 20}, {0, 0, 0}, {4, 4, 4}, {0, 10, 20}, {0, 0, 0}, {4, 0, 4});
    EXPECT_THAT(c.rootR, IsEmpty());
    EXPECT_THAT(c.tipR, IsEmpty());
    EXPECT_THAT(c.root.x, IsEmpty());
    EXPECT_THAT(c.tip.x, IsEmpty());
    EXPECT_THAT(c.synced.root.x, IsEmpty());
    EXPECT_THAT(c.kept.root.x, IsEmpty());
}

TEST_F(KerfChain, ShorterSideWiderKerfAndNoKerfAfterCodeEight)
{
    // Root section 20 mm, tip section 10 mm: the tip runs at half speed and
    // gets the wider kerf; the closing code-8 section is cut without kerf.
    const Chain c = runChain(w, {0, 20, 20}, {0, 0, -5}, {4, 8, 4}, {0, 10, 10}, {0, 0, -5}, {4, 8, 4});
    ASSERT_THAT(c.rootR, SizeIs(2));
    EXPECT_NEAR(c.rootR[0], 0.4, 1e-12); // vCut 2
    EXPECT_NEAR(c.tipR[0], 0.75, 1e-12); // speed 1
    EXPECT_EQ(c.rootR[1], 0.0);
    EXPECT_EQ(c.tipR[1], 0.0);
    // Both sides end where the shape ends, and reach the sync point together.
    ASSERT_FALSE(c.kept.root.x.empty());
    EXPECT_EQ(c.kept.root.x.back(), 20.0);
    EXPECT_EQ(c.kept.root.y.back(), -5.0);
    EXPECT_EQ(c.kept.tip.x.back(), 10.0);
    EXPECT_EQ(c.kept.tip.y.back(), -5.0);
    EXPECT_THAT(c.synced.root.x, SizeIs(c.synced.tip.x.size()));
    EXPECT_THAT(c.kept.root.y, SizeIs(c.kept.root.x.size()));
    EXPECT_THAT(c.kept.tip.y, SizeIs(c.kept.root.x.size()));
    // Above the shape by each side's own kerf until the sync point.
    EXPECT_NEAR(c.root.y.front(), 0.4, 1e-12);
    EXPECT_NEAR(c.tip.y.front(), 0.75, 1e-12);
}

} // namespace
} // namespace plumex
