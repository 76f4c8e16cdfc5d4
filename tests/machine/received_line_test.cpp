/*
 * Checks which kind classifyReceivedLine gives to a line from the controller, one table row for
 * each line. The first rule that matches decides, so rows that fit two rules pin down the order in
 * which they are tried.
 */
#include "machine/received_line.hpp"

#include <gtest/gtest.h>

namespace plumex {
namespace {

TEST(ReceivedLineKinds, FirstMatchingRuleInOrder)
{
    // "<error>" fits both the bracket and the error rule and must stay a status report. Matching
    // minds case and spaces: "OK", "ok " and "Grbl1.1f" all fall through to other.
    const struct {
        const char* line;
        ReceivedLine kind;
    } cases[] = {
        {"", ReceivedLine::empty},
        {"<Idle|MPos:0,0,0,0|FS:0,0>", ReceivedLine::statusReport},
        {"<error>", ReceivedLine::statusReport},
        {"ok", ReceivedLine::ok},
        {"OK", ReceivedLine::other},
        {"ok ", ReceivedLine::other},
        {"Com port receive error", ReceivedLine::receiveError},
        {"[MSG:Caution: Unlocked]", ReceivedLine::message},
        {"[ALARM error Grbl ]", ReceivedLine::message}, // brackets win
        {"[VER:1.1f.20170801:]", ReceivedLine::message},
        {"ALARM:1", ReceivedLine::alarm},
        {"ALARM and error", ReceivedLine::alarm},
        {"alarm:1", ReceivedLine::other},
        {"error:20", ReceivedLine::error},
        {"Error:20", ReceivedLine::other},
        {"Grbl 1.1f ['$' for help]", ReceivedLine::banner},
        {"Grbl1.1f", ReceivedLine::other},
        {"$0=10", ReceivedLine::other},
        {"dummy_msg_for_joining_thread", ReceivedLine::other},
    };
    for (const auto& c : cases)
        EXPECT_EQ(classifyReceivedLine(c.line), c.kind) << c.line;
}

} // namespace
} // namespace plumex
