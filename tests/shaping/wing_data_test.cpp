/*
 * Checks how synchronisation codes are filled in for a root and tip profile, and which fields a
 * reset of the shared wing data clears.
 */
#include "shaping/wing_data.hpp"

#include <gtest/gtest.h>

namespace plumex {
namespace {

TEST(WingData, AddSynchroPointsMarksTheFirstSmallestX)
{
    EXPECT_EQ(addSynchroPoints({3, 1, 2, 1}, {0, 0, 0, 0}), (Codes{0, 4, 0, 0}));
    EXPECT_EQ(addSynchroPoints({}, {}), Codes{});
    EXPECT_EQ(addSynchroPoints({0}, {5}), Codes{4});
}

// The root has no codes, so its smallest X is marked before the ends. The tip already has codes
// and only gains its ends; both then count 3.
TEST(WingData, CompleteSynchroCodesFillsEmptiedCodesAndMarksTheEnds)
{
    WingData d;
    d.oRootX = {1, 0.5, 0, 0.5, 1};
    d.oRootY = {0, 1, 0, -1, 0};
    d.oTipX = {1, 0, 1};
    d.oTipY = {0, 0, 0};
    d.oTipS = {0, 4, 0};
    ASSERT_TRUE(completeSynchroCodes(d));
    EXPECT_EQ(d.oRootS, (Codes{4, 0, 4, 0, 4}));
    EXPECT_EQ(d.oTipS, (Codes{4, 4, 4}));
    EXPECT_EQ(d.oRootSynchroCount, 3);
    EXPECT_EQ(d.oTipSynchroCount, 3);

    // A profile of one point: nothing is done.
    d.oTipX = {1}, d.oTipY = {0}, d.oTipS.clear(), d.oRootS.clear();
    // The short tip stops the work for both profiles: the root codes stay empty and the earlier
    // count of 3 remains.
    EXPECT_FALSE(completeSynchroCodes(d));
    EXPECT_TRUE(d.oRootS.empty());
    EXPECT_EQ(d.oRootSynchroCount, 3);
}

TEST(WingData, InitDataEmptiesEveryListButKeepsTheStartUpSettings)
{
    WingData d;
    d.debugZeq = true;
    d.nameRoot = "root";
    d.oRootX = {1, 2};
    d.oRootSynchroCount = 2;
    d.GX = {1};
    d.gcode = "G01";
    d.warningMsg = "w";
    d.sparRS = {4};
    initData(d);
    EXPECT_TRUE(d.debugZeq);
    EXPECT_EQ(d.nameRoot, "");
    EXPECT_TRUE(d.oRootX.empty());
    EXPECT_EQ(d.oRootSynchroCount, 0);
    EXPECT_TRUE(d.GX.empty());
    EXPECT_EQ(d.gcode, "");
    EXPECT_EQ(d.warningMsg, "");
    EXPECT_TRUE(d.sparRS.empty());
}

} // namespace
} // namespace plumex
