#include "machine/status_report.hpp"

#include <gtest/gtest.h>

namespace plumex {
namespace {

using Numbers = std::vector<double>;

TEST(StatusReports, FirstReportAnnouncedOnceNotTwice)
{
    StatusState s;
    auto out = s.apply("<Idle|MPos:1,2,3,4|FS:0,0>");
    EXPECT_TRUE(out.changed);
    EXPECT_FALSE(out.garbage);
    EXPECT_EQ(s.cmode, "Idle");
    EXPECT_EQ(s.cmpos, (Numbers{1, 2, 3, 4, 0, 0}));
    EXPECT_FALSE(s.apply("<Idle|MPos:1,2,3,4|FS:0,0>").changed);
    // A new mode with the same numbers is a change.
    EXPECT_TRUE(s.apply("<Run|MPos:1,2,3,4|FS:0,0>").changed);
}

struct GarbageCase {
    const char* line;
    const char* consoleLine;
    const char* modeAfter; // nullptr: the mode stays as it was
};

TEST(StatusReports, MalformedFieldsDropTheReport)
{
    const GarbageCase cases[] = {
        {"<Jog|MPos:1,2,3|FS:0,0>", "Garbage over MPos received in line  <Jog|MPos:1,2,3|FS:0,0>", "Jog"},
        {"<Jog|WPos:1,2,x,4|FS:0,0>", "Garbage over WPos received in line  <Jog|WPos:1,2,x,4|FS:0,0>", "Jog"},
        {"<Jog|MPos:1,2,3,4|FS:0>", "Garbage over FS received in line  <Jog|MPos:1,2,3,4|FS:0>", "Jog"},
        {"<Jog|MPos:1,2,3,4|FS:,0>", "Garbage over FS received in line  <Jog|MPos:1,2,3,4|FS:,0>", "Jog"},
        {"<Jog|MPos:1,2,3,nan|FS:0,0>", "Garbage over MPos received in line  <Jog|MPos:1,2,3,nan|FS:0,0>", "Jog"},
        {"<Jog|WCO:1,2,3|MPos:1,2,3,4|FS:0,0>",
         "Garbage over WCO received in line  <Jog|WCO:1,2,3|MPos:1,2,3,4|FS:0,0>", "Jog"},
        // Without its closing bracket a report is cut short: nothing of it is taken.
        {"<Jog|MPos:1,2,3,4|FS:100,123", "Garbage over report received in line  <Jog|MPos:1,2,3,4|FS:100,123", nullptr},
    };
    for (const auto& c : cases) {
        StatusState s;
        s.apply("<Idle|MPos:9,9,9,9|FS:5,6>");
        const auto out = s.apply(c.line);
        EXPECT_FALSE(out.changed) << c.line;
        ASSERT_TRUE(out.garbage) << c.line;
        EXPECT_EQ(*out.garbage, c.consoleLine);
        EXPECT_EQ(s.cmode, c.modeAfter ? c.modeAfter : "Idle") << c.line;
        EXPECT_EQ(s.cmpos, (Numbers{9, 9, 9, 9, 5, 6})) << c.line;
    }
}

TEST(StatusReports, AnOffsetBeforeAGarbageFieldIsKept)
{
    StatusState s;
    const auto out = s.apply("<Idle|WCO:1,2,3,4|MPos:1,2|FS:0,0>");
    EXPECT_TRUE(out.garbage);
    EXPECT_EQ(s.wcoor, (Numbers{1, 2, 3, 4}));
}

TEST(StatusReports, WithoutFeedOrPositionNothingButTheModeChanges)
{
    StatusState s;
    const auto loneF = s.apply("<Idle|MPos:1,2,3,4|F:500|WCO:1,1,1,1>");
    EXPECT_FALSE(loneF.changed);
    EXPECT_FALSE(loneF.garbage);
    EXPECT_EQ(s.cmode, "Idle");
    EXPECT_EQ(s.wcoor, (Numbers{1, 1, 1, 1}));
    EXPECT_EQ(s.cmpos, (Numbers{0, 0, 0, 0}));
    EXPECT_FALSE(s.apply("<Run|FS:10,0>").changed);
    EXPECT_EQ(s.cmode, "Run");
}

TEST(StatusReports, PositionsWithTheWorkOffset)
{
    StatusState s;
    s.apply("<Idle|MPos:0,0,0,0|FS:0,0|WCO:10,20,30,40>");
    // Only a work position: machine position = WPos + WCO, the offset kept.
    EXPECT_TRUE(s.apply("<Idle|WPos:1,2,3,4|FS:0,0>").changed);
    EXPECT_EQ(s.cmpos, (Numbers{11, 22, 33, 44, 0, 0}));
    // Both: the machine position wins, the work position is ignored.
    s.apply("<Idle|MPos:5,6,7,8|WPos:100,100,100,100|FS:300,1000>");
    EXPECT_EQ(s.cmpos, (Numbers{5, 6, 7, 8, 300, 1000}));
    // Fields beyond the known ones, and extra words, are ignored.
    s.apply("<Idle|Bf:15,128|MPos:-1.5,2,3,4,9|Ln:99|FS:1,2,3|Ov:100,100,100>");
    EXPECT_EQ(s.cmpos, (Numbers{-1.5, 2, 3, 4, 1, 2}));
}

TEST(StatusReports, ModeWithSubStateKeptWhole)
{
    StatusState s;
    s.apply("<Hold:0|MPos:0,0,0,0|FS:0,0>");
    EXPECT_EQ(s.cmode, "Hold:0");
}

TEST(StatusReports, ElevenUnchangedReportsMeanStandstill)
{
    StatusState s;
    s.apply("<Run|MPos:1,0,0,0|FS:100,0>"); // differs from the start: count stays 0
    for (int i = 1; i <= 10; ++i) {
        s.apply("<Run|MPos:1,0,0,0|FS:100,0>");
        EXPECT_FALSE(s.isStandstill) << i;
    }
    s.apply("<Run|MPos:1,0,0,0|FS:100,0>");
    EXPECT_TRUE(s.isStandstill);
    EXPECT_EQ(s.standstillCount, 11);
    s.apply("<Run|MPos:2,0,0,0|FS:100,0>");
    EXPECT_FALSE(s.isStandstill);
    EXPECT_EQ(s.standstillCount, 0);
    // Unchanged reports add up across movements: the count is reset only on
    // leaving standstill.
    s.apply("<Run|MPos:2,0,0,0|FS:100,0>");
    s.apply("<Run|MPos:3,0,0,0|FS:100,0>");
    EXPECT_EQ(s.standstillCount, 1);
}

} // namespace
} // namespace plumex
