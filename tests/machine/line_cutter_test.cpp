/*
 * Feeds chunks of received bytes to a LineCutter and checks which complete lines come back and
 * whether the junk and overlong flags are raised. The table-driven test passes a case's chunks in
 * order through one cutter, since a line may begin in one chunk and end in a later one. A separate
 * test covers the length limit.
 */
#include "machine/line_cutter.hpp"

#include <gtest/gtest.h>

namespace plumex {
namespace {

struct CutCase {
    const char* name;
    std::vector<std::string> chunks;
    std::vector<std::string> lines;
    bool junk;
};

class LineCutting : public testing::TestWithParam<CutCase> {};

TEST_P(LineCutting, ChunksGiveTheLines)
{
    LineCutter cutter;
    std::vector<std::string> lines;
    bool junk = false;
    for (const std::string& chunk : GetParam().chunks) {
        // An unfinished tail stays in the cutter and is joined to the head of the next chunk. One
        // junk result is enough to mark the whole case.
        auto r = cutter.feed(chunk);
        lines.insert(lines.end(), r.lines.begin(), r.lines.end());
        junk = junk || r.junk;
    }
    EXPECT_EQ(lines, GetParam().lines);
    EXPECT_EQ(junk, GetParam().junk);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LineCutting,
    testing::Values(
        CutCase{
            "TwoLinesInOneChunk", {"ok\n<Idle|MPos:0,0,0,0|FS:0,0>\n"}, {"ok", "<Idle|MPos:0,0,0,0|FS:0,0>"}, false},
        CutCase{"OneLineOverTwoChunks", {"[MSG:Cau", "tion]\n"}, {"[MSG:Caution]"}, false},
        CutCase{"CrLfRemoved", {"ok\r\n"}, {"ok"}, false}, CutCase{"CrAloneIsAnEmptyLine", {"\r\n"}, {""}, false},
        CutCase{"NothingBeforeTheLineFeed", {"ok", "\r"}, {}, false},
        CutCase{"WhitespaceAndSeparatorsTrimmed", {" \t\x1c ok \x1f\x0b\x0c\r\n"}, {"ok"}, false},
        CutCase{"JunkDropsOnlyItsLine", {"ok\nbad\xe9 byte\nerror:1\n"}, {"ok", "error:1"}, true},
        CutCase{
            "JunkDropsTheStartOfItsLineFromAnEarlierChunk", {"ok\n<Idle|MP", "os:\xff\n", "ok\n"}, {"ok", "ok"}, true},
        CutCase{"JunkAfterTheLastLineFeedDropsTheNextLine", {"ok\n\x80", "tail\nok\n"}, {"ok", "ok"}, true}),
    [](const testing::TestParamInfo<CutCase>& info) { return std::string(info.param.name); });

TEST(LineCutting, AnOverlongLineIsDroppedAndTheNextComesThrough)
{
    LineCutter cutter;
    // Ten characters over the limit and no line feed yet: the flag is raised before the line has
    // ended.
    const auto first = cutter.feed(std::string(LineCutter::kMaxLine + 10, 'x'));
    EXPECT_TRUE(first.overlong);
    EXPECT_TRUE(first.lines.empty());
    // The line feed after "yyy" ends the dropped line, so these characters vanish with it.
    const auto next = cutter.feed("yyy\nok\n");
    EXPECT_EQ(next.lines, (std::vector<std::string>{"ok"}));
    // Exactly at the limit a line still passes.
    const auto atLimit = cutter.feed(std::string(LineCutter::kMaxLine, 'z') + "\n");
    ASSERT_EQ(atLimit.lines.size(), 1u);
    EXPECT_EQ(atLimit.lines[0].size(), LineCutter::kMaxLine);
}

} // namespace
} // namespace plumex
