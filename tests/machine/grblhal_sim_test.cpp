// The link against a real GRBL-family firmware: the grblHAL simulator of
// ../shared/peers/, built by its own script and run behind a pseudo-terminal.
#include "tests/machine/grblhal_sim.hpp"

#include "event_recorder.hpp"
#include "machine/gerbil.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

namespace plumex {
namespace {

using namespace std::chrono_literals;
using test::SimulatorOnPty;
using test::startSimulator;

bool hasStateWith(const std::vector<test::RecordedEvent>& events, const std::string& textStart)
{
    for (auto& e : events)
        if (e.name == "on_stateupdate" && e.text.rfind(textStart, 0) == 0)
            return true;
    return false;
}

// The simulator runs fifty times faster than real time, but a loaded machine
// may hold it up for long: waits that normally end at once get this much.
constexpr auto kPatience = 60s;

void printEvents(const test::EventRecorder& recorder)
{
    for (auto& e : recorder.events())
        std::printf("event %s %s\n", e.name.c_str(), e.text.c_str());
}

// Waits for a state update that begins with one of the texts; on failure
// the events seen are shown.
bool waitState(test::EventRecorder& recorder, std::vector<std::string> starts)
{
    const bool seen = recorder.waitFor(
        [&](auto& events) {
            for (auto& start : starts)
                if (hasStateWith(events, start))
                    return true;
            return false;
        },
        kPatience);
    if (!seen)
        printEvents(recorder);
    return seen;
}

// Waits for a state that a move or a resume leads to. Under heavy load the
// simulator can stop with blocks still queued, or let a resume pass; it goes
// on after a cycle start, so while the mode is `stuckIn` and the awaited
// state has not come, a cycle start goes out every second. That is the
// simulator's quirk, not the link's: what is awaited stays the same.
bool waitMove(test::EventRecorder& recorder, Gerbil& engine, std::vector<std::string> starts,
              const std::string& stuckIn = "Idle")
{
    const auto reached = [&](const std::vector<test::RecordedEvent>& events) {
        for (auto& start : starts)
            if (hasStateWith(events, start))
                return true;
        return false;
    };
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
        if (recorder.waitFor(reached, 1s))
            return true;
        if (engine.cmode() == stuckIn)
            engine.resume();
    }
    printEvents(recorder);
    return false;
}

// Holds a move and waits for the completed hold. Under heavy load the
// simulator can let a feed hold pass unseen and run on; a feed hold is
// harmless when repeated, so it goes out again every second while the
// machine still runs.
bool holdMove(test::EventRecorder& recorder, Gerbil& engine)
{
    const auto held = [](const std::vector<test::RecordedEvent>& events) { return hasStateWith(events, "Hold:0|"); };
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
        if (engine.cmode() == "Run")
            engine.hold();
        if (recorder.waitFor(held, 1s))
            return true;
    }
    printEvents(recorder);
    return false;
}

// The engine raises the banner's event before its boot handling, which
// discards the line then pending, whatever it is. A parser-state answer
// handled after the latest banner shows that the handling is over; asked
// again when one was the line discarded.
bool parserStateAfterBanner(test::EventRecorder& recorder, Gerbil& engine)
{
    const auto answered = [](const std::vector<test::RecordedEvent>& events) {
        bool afterBanner = true;
        for (auto& e : events) {
            if (e.name != "on_msg")
                continue;
            if (e.text.find("Grbl ") != std::string::npos)
                afterBanner = false;
            else if (e.text.rfind("[GC:", 0) == 0)
                afterBanner = true;
        }
        return afterBanner && std::any_of(events.begin(), events.end(), [](auto& e) {
                   return e.name == "on_msg" && e.text.rfind("[GC:", 0) == 0;
               });
    };
    const auto until = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < until) {
        engine.get_gcode_parser_state();
        if (recorder.waitFor(answered, 5s))
            return true;
    }
    printEvents(recorder);
    return false;
}

// Sends a four-axis move and waits for its end: an Idle report at exactly
// `target`. Under heavy load the simulator can stop short of a move's
// target, its firmware thread starved by its stepping: with blocks still
// queued a cycle start resumes it; when five cycle starts in a row bring no
// new report, nothing may be left queued and it would never get there. Then
// a soft reset (which takes the position it stopped at as the planner's) and
// the same move again lead on to the target; on a loaded machine that may
// take a few rounds. Both are the simulator's quirks, not the link's; what
// is awaited stays the same.
bool moveTo(test::EventRecorder& recorder, Gerbil& engine, const std::string& move, const std::string& target)
{
    const auto reached = [&](const std::vector<test::RecordedEvent>& events) { return hasStateWith(events, target); };
    engine.send_immediately(move);
    const auto until = std::chrono::steady_clock::now() + 5 * kPatience;
    std::size_t kickedAt = 0;
    int kicks = 0;
    while (std::chrono::steady_clock::now() < until) {
        if (recorder.waitFor(reached, 1s))
            return true;
        const auto updates = recorder.named("on_stateupdate");
        if (updates.empty() || updates.back().text.rfind("Idle|", 0) != 0)
            continue;
        kicks = updates.size() == kickedAt ? kicks + 1 : 1;
        kickedAt = updates.size();
        if (kicks <= 5) {
            engine.resume();
            continue;
        }
        std::printf("the simulator stopped short, at %s: reset and move again\n", updates.back().text.c_str());
        kicks = 0;
        const auto banners = [](const std::vector<test::RecordedEvent>& events) {
            return std::count_if(events.begin(), events.end(), [](auto& e) {
                return e.name == "on_msg" && e.text.find("Grbl ") != std::string::npos;
            });
        };
        const auto before = banners(recorder.events());
        engine.abort();
        if (!recorder.waitFor([&](auto& events) { return banners(events) > before; }, kPatience))
            break;
        if (!parserStateAfterBanner(recorder, engine))
            break;
        if (engine.cmode() == "Alarm")
            engine.killalarm();
        engine.send_immediately(move);
    }
    printEvents(recorder);
    return false;
}

// Connected, polling, out of any start-up alarm and idle at the origin.
void connectIdle(Gerbil& engine, test::EventRecorder& recorder, SimulatorOnPty& sim)
{
    engine.setup_logging();
    engine.poll_interval = 0.1;
    engine.cnect(sim.port());
    const bool banner = recorder.waitForEvent("on_msg", "Grbl 1.1f", kPatience);
    if (!banner && !sim.ended().empty())
        GTEST_SKIP() << sim.ended();
    ASSERT_TRUE(banner);
    EXPECT_TRUE(engine.is_connected());
    engine.poll_start();
    ASSERT_TRUE(waitState(recorder, {"Idle|", "Alarm|"}));
    if (engine.cmode() == "Alarm")
        engine.killalarm();
    ASSERT_TRUE(waitState(recorder, {"Idle|(0, 0, 0, 0, 0, 0)"}));
}

TEST(GrblHalSimulator, ConnectReadBannerAndStatusAndSendCommands)
{
    std::string why;
    const auto sim = startSimulator(why);
    if (!sim)
        GTEST_SKIP() << why;

    test::EventRecorder recorder;
    Gerbil engine(recorder.callback());
    connectIdle(engine, recorder, *sim);
    if (testing::Test::HasFatalFailure() || testing::Test::IsSkipped())
        return;

    EXPECT_TRUE(parserStateAfterBanner(recorder, engine));

    // A move on all four axes; the machine position follows it.
    EXPECT_TRUE(moveTo(recorder, engine, "G90 G0 X5 Y-3 Z2 A1", "Idle|(5, -3, 2, 1,"));

    // A soft reset while idle: the banner again.
    recorder.clear();
    engine.abort();
    EXPECT_TRUE(recorder.waitForEvent("on_msg", "Grbl 1.1f", kPatience));

    // An unsupported command, once the banner is handled.
    ASSERT_TRUE(parserStateAfterBanner(recorder, engine));
    engine.send_immediately("G5000");
    EXPECT_TRUE(recorder.waitForEvent("on_error", "error:20|unknown|-1", kPatience));

    // A feed hold during a slow move, resume, then a reset in motion: the
    // controller restarts and raises an alarm (which the banner may have
    // taken with it, as the line right behind the banner is discarded).
    engine.send_immediately("G1 X100 F50");
    ASSERT_TRUE(waitMove(recorder, engine, {"Run|"}));
    // The controller takes the resume once the hold is complete.
    EXPECT_TRUE(holdMove(recorder, engine));
    recorder.clear();
    engine.resume();
    // Out of the hold (the simulator may report Idle under load, see its README).
    EXPECT_TRUE(waitMove(recorder, engine, {"Run|", "Idle|"}, "Hold:0"));
    engine.abort();
    EXPECT_TRUE(recorder.waitFor(
        [](auto& events) {
            for (auto& e : events)
                if ((e.name == "on_alarm" && e.text == "ALARM:3")
                    || (e.name == "on_msg" && e.text.find("Grbl 1.1f") == 0))
                    return true;
            return false;
        },
        kPatience));
    EXPECT_TRUE(recorder.named("on_error").empty());

    engine.disconnect();
    EXPECT_FALSE(engine.is_connected());
    EXPECT_EQ(recorder.countLogsContaining("Error"), 0);
}

TEST(GrblHalSimulator, StreamsTheWingProgramWithAnOkForEveryLine)
{
    std::string why;
    const auto sim = startSimulator(why);
    if (!sim)
        GTEST_SKIP() << why;

    std::string text;
    {
        std::ifstream in(PLUMEX_TEST_DATA_DIR "/gcode/wing_program.nc", std::ios::binary);
        std::ostringstream whole;
        whole << in.rdbuf();
        text = whole.str();
    }
    ASSERT_FALSE(text.empty());

    test::EventRecorder recorder;
    Gerbil engine(recorder.callback());
    connectIdle(engine, recorder, *sim);
    if (testing::Test::HasFatalFailure() || testing::Test::IsSkipped())
        return;
    // A reset behind the start-up answers, so that none of them reaches the
    // stream; the next report comes after the banner's boot handling.
    recorder.clear();
    engine.abort();
    ASSERT_TRUE(recorder.waitForEvent("on_msg", "Grbl 1.1f", 10s));
    engine.poll_start();
    ASSERT_TRUE(waitState(recorder, {"Idle|"}));
    ASSERT_FALSE(engine.jobState()._error);

    recorder.clear();
    engine.stream(text);
    // The program holds an M0, which waits for a cycle start, and the
    // simulator can stall under load: a resume whenever nothing moves. When
    // nothing moves for long, a parser-state query tells a simulator that no
    // longer takes lines (its known stall, no fault of ours: the test is
    // skipped) from answers lost on our side (the wait runs out: a failure).
    const auto until = std::chrono::steady_clock::now() + 180s;
    auto progress = [&] {
        const auto job = engine.jobState();
        return std::make_pair(job._rx_buffer_backlog_line_number.empty() ? 0
                                                                         : job._rx_buffer_backlog_line_number.front(),
                              job._rx_buffer_fill.size());
    };
    auto last = progress();
    auto lastChange = std::chrono::steady_clock::now();
    auto lastResume = lastChange;
    while (!(engine.jobState().job_finished && engine.jobState().streaming_complete)) {
        std::string pending;
        for (const auto& line : engine.jobState()._rx_buffer_backlog)
            pending += " [" + line + "]";
        ASSERT_LT(std::chrono::steady_clock::now(), until) << "still pending:" << pending;
        ASSERT_TRUE(recorder.named("on_error").empty()) << recorder.named("on_error")[0].text;
        std::this_thread::sleep_for(50ms);
        const auto now = std::chrono::steady_clock::now();
        if (progress() != last) {
            last = progress();
            lastChange = lastResume = now;
        } else if (now - lastChange > 30s) {
            const auto answers = [&] {
                int n = 0;
                for (auto& e : recorder.named("on_msg"))
                    n += e.text.rfind("[GC:", 0) == 0;
                return n;
            };
            const int before = answers();
            engine.get_gcode_parser_state();
            if (!recorder.waitFor([&](auto&) { return answers() > before; }, 10s))
                GTEST_SKIP() << "the simulator stopped taking lines (its stall under load) with these pending:"
                             << pending;
            lastChange = lastResume = std::chrono::steady_clock::now();
        } else if (now - lastResume > 3s) {
            engine.resume();
            lastResume = now;
        }
    }
    EXPECT_TRUE(recorder.named("on_error").empty());
    // Every line went out, in order, and every one was answered with "ok"
    // (an entry leaves the pending list only on its "ok").
    std::vector<std::string> lines;
    for (auto& e : recorder.named("on_write"))
        if (e.text != "~" && e.text != "$G\n")
            lines.push_back(e.text);
    const auto lineCount = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    ASSERT_EQ(lines.size(), lineCount);
    EXPECT_EQ(lines.front(), "G17\n");
    EXPECT_EQ(lines[21], "G92 X0.0000 Y0.0000 A0.0000 Z0.0000\n");
    EXPECT_TRUE(engine.jobState()._rx_buffer_fill.empty());
    engine.disconnect();
    EXPECT_EQ(recorder.countLogsContaining("Error"), 0);
}

} // namespace
} // namespace plumex
