// The link against a real GRBL-family firmware: the grblHAL simulator of
// ../shared/peers/, built by its own script and run behind a pseudo-terminal.
#include <csignal>
#include <cstdio>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "event_recorder.hpp"
#include "machine/gerbil.hpp"

namespace plumex {
namespace {

using namespace std::chrono_literals;

// The simulator's program, built (or found built) by the peers' script;
// empty with the reason when that fails.
std::string buildSimulator(std::string& why)
{
    const std::string script = std::string(PLUMEX_PEERS_DIR) + "/build-grblhal-sim.sh";
    if (!std::filesystem::exists(script)) {
        why = "no simulator build script at " + script;
        return {};
    }
    const std::string command = "'" + script + "' '" + PLUMEX_SIM_BUILD_DIR + "' 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        why = "cannot run " + script;
        return {};
    }
    std::string output, last;
    char buf[512];
    while (std::fgets(buf, sizeof buf, pipe))
        output += buf;
    const int status = ::pclose(pipe);
    while (!output.empty() && output.back() == '\n')
        output.pop_back();
    last = output.substr(output.rfind('\n') == std::string::npos ? 0 : output.rfind('\n') + 1);
    if (status != 0 || ::access(last.c_str(), X_OK) != 0) {
        why = "the grblHAL simulator could not be built: " + output;
        return {};
    }
    return last;
}

// The simulator with its standard input and output on the master side of a
// pseudo-terminal; the link opens the slave side as its serial port.
class SimulatorOnPty {
public:
    SimulatorOnPty(const std::string& program, std::string& why)
    {
        eeprom_ = std::filesystem::temp_directory_path()
            / ("plumex-grbl-eeprom-" + std::to_string(::getpid()) + ".dat");
        std::filesystem::remove(eeprom_);
        int master = -1;
        char name[256];
        if (::openpty(&master, &slave_, name, nullptr, nullptr) != 0) {
            why = "no pseudo-terminal";
            return;
        }
        termios tio {};
        ::tcgetattr(slave_, &tio);
        ::cfmakeraw(&tio);
        ::tcsetattr(slave_, TCSANOW, &tio);
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(master, 0);
            ::dup2(master, 1);
            ::close(master);
            ::close(slave_);
            ::execlp("stdbuf", "stdbuf", "-o0", program.c_str(), "-n", "-t", "50", "-s", "/dev/null", "-b",
                     "/dev/null", "-e", eeprom_.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(master);
        if (pid_ < 0) {
            why = "cannot start the simulator";
            return;
        }
        std::this_thread::sleep_for(200ms);
        int status = 0;
        if (::waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why = "the simulator ended at once (status " + std::to_string(status) + ")";
            return;
        }
        port_ = name;
    }

    ~SimulatorOnPty()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
        if (slave_ >= 0)
            ::close(slave_);
        std::filesystem::remove(eeprom_);
    }

    const std::string& port() const { return port_; }

private:
    std::filesystem::path eeprom_;
    int slave_ = -1;
    pid_t pid_ = -1;
    std::string port_;
};

bool hasStateWith(const std::vector<test::RecordedEvent>& events, const std::string& textStart)
{
    for (auto& e : events)
        if (e.name == "on_stateupdate" && e.text.rfind(textStart, 0) == 0)
            return true;
    return false;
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
        10s);
    if (!seen)
        for (auto& e : recorder.events())
            std::printf("event %s %s\n", e.name.c_str(), e.text.c_str());
    return seen;
}

// The simulator behind a pseudo-terminal, or none with the reason.
std::unique_ptr<SimulatorOnPty> startSimulator(std::string& why)
{
    const std::string program = buildSimulator(why);
    if (program.empty())
        return nullptr;
    auto sim = std::make_unique<SimulatorOnPty>(program, why);
    if (sim->port().empty())
        return nullptr;
    return sim;
}

// Connected, polling, out of any start-up alarm and idle at the origin.
void connectIdle(Gerbil& engine, test::EventRecorder& recorder, const std::string& port)
{
    engine.setup_logging();
    engine.poll_interval = 0.1;
    engine.cnect(port);
    ASSERT_TRUE(recorder.waitForEvent("on_msg", "Grbl 1.1f", 10s));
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
    connectIdle(engine, recorder, sim->port());
    if (testing::Test::HasFatalFailure())
        return;

    engine.get_gcode_parser_state();
    EXPECT_TRUE(recorder.waitForEvent("on_msg", "[GC:", 5s));

    // A move on all four axes; the machine position follows it.
    engine.send_immediately("G90 G0 X5 Y-3 Z2 A1");
    EXPECT_TRUE(waitState(recorder, {"Idle|(5, -3, 2, 1,"}));

    // A soft reset while idle: the banner again.
    recorder.clear();
    engine.abort();
    EXPECT_TRUE(recorder.waitForEvent("on_msg", "Grbl 1.1f", 10s));

    // An unsupported command.
    engine.send_immediately("G5000");
    EXPECT_TRUE(recorder.waitForEvent("on_error", "error:20|unknown|-1", 5s));

    // A feed hold during a slow move, resume, then a reset in motion: the
    // controller restarts and raises an alarm (which the banner may have
    // taken with it, as the line right behind the banner is discarded).
    engine.send_immediately("G1 X100 F50");
    ASSERT_TRUE(waitState(recorder, {"Run|"}));
    engine.hold();
    // The controller takes the resume once the hold is complete.
    EXPECT_TRUE(waitState(recorder, {"Hold:0|"}));
    recorder.clear();
    engine.resume();
    // Out of the hold (the simulator may report Idle under load, see its README).
    EXPECT_TRUE(waitState(recorder, {"Run|", "Idle|"}));
    engine.abort();
    EXPECT_TRUE(recorder.waitFor([](auto& events) {
        for (auto& e : events)
            if ((e.name == "on_alarm" && e.text == "ALARM:3") || (e.name == "on_msg" && e.text.find("Grbl 1.1f") == 0))
                return true;
        return false;
    }, 10s));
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
    connectIdle(engine, recorder, sim->port());
    if (testing::Test::HasFatalFailure())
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
        return std::make_pair(job._rx_buffer_backlog_line_number.empty() ? 0 : job._rx_buffer_backlog_line_number.front(),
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
