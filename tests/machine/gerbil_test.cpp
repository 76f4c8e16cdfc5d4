/*
 * Runs the Gerbil engine against an emulated controller on a pseudo-terminal and checks both the
 * bytes that reach the port and the events raised. Tests on the Engine fixture mostly start with
 * connect(), which leaves the recorder empty while the emulator still holds the reset byte of
 * connecting. Events arrive on the engine's own threads, so a test waits for one before it
 * compares, often for a marker message sent behind the lines under test. The last tests build
 * their own objects, to disconnect from inside callbacks, to probe the emulator's buffer limit and
 * to exit with an open connection.
 */
#include "machine/gerbil.hpp"

#include "event_recorder.hpp"
#include "grbl_emulator.hpp"
#include "machine/exit_hook.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <sys/wait.h>

namespace plumex {
namespace {

using namespace std::chrono_literals;
using Numbers = std::vector<double>;

class Engine : public testing::Test {
protected:
    void SetUp() override { makeEngine(); }

    void makeEngine(test::EventRecorder::Reaction react = {})
    {
        // Assigning alone would build the new engine while the old one still lives, with both
        // reporting to the same recorder; the reset ends the old one first.
        engine_.reset();
        engine_ = std::make_unique<Gerbil>(recorder_.callback(std::move(react)));
        engine_->setup_logging();
    }

    // Connected, the controller's banner received and handled. The engine
    // raises the banner's event before its boot handling, which discards the
    // line then pending: an empty line takes that place, and the message
    // behind it shows that the handling is over. Without it a line a test
    // sends at once may be the one discarded.
    void connect()
    {
        engine_->cnect(emulator_.port());
        ASSERT_TRUE(recorder_.waitForEvent("on_msg", "Grbl 1.1f"));
        emulator_.send("\r\n[MSG:connected]\r\n");
        ASSERT_TRUE(recorder_.waitForEvent("on_msg", "[MSG:connected]"));
        ASSERT_TRUE(engine_->is_connected());
        // From here on the recorder holds only what the test itself causes, so tests can compare
        // whole event lists and exact counts.
        recorder_.clear();
    }

    std::vector<std::string> names() const
    {
        std::vector<std::string> out;
        for (auto& e : recorder_.events())
            out.push_back(e.name);
        return out;
    }

    test::GrblEmulator emulator_;
    test::EventRecorder recorder_;
    // Declared last and so destroyed first: the engine's threads may still call into recorder_ and
    // use the emulator's port until its destructor is through.
    std::unique_ptr<Gerbil> engine_;
};

TEST_F(Engine, ConnectWithoutAPortNameDoesNothing)
{
    // No path, an empty one and one of blanks only count alike as no port name.
    for (const std::optional<std::string>& path :
         {std::optional<std::string>(), std::optional<std::string>(""), std::optional<std::string>("  \t")}) {
        engine_->cnect(path);
        EXPECT_FALSE(engine_->is_connected());
    }
    EXPECT_FALSE(engine_->ifacePath());
    // Not even a log record is raised, unlike for a named port that fails to open.
    EXPECT_TRUE(recorder_.events().empty());
    EXPECT_EQ(emulator_.received(), "");
}

TEST_F(Engine, ConnectToAMissingPort)
{
    engine_->cnect("/dev/ttyPlumexMissing");
    EXPECT_FALSE(engine_->is_connected());
    // The path is kept although opening failed.
    EXPECT_EQ(engine_->ifacePath(), "/dev/ttyPlumexMissing");
    EXPECT_EQ(recorder_.logs(),
              (std::vector<std::string>{"iface_mygrbl: connecting to /dev/ttyPlumexMissing with baudrate 115200",
                                        "Error 1 Serial /dev/ttyPlumexMissing not open"}));
    engine_->poll_start(); // these do nothing while disconnected
    engine_->poll_stop();
    engine_->disconnect();
    // Still the two log records from the failed connect: the three calls above added none.
    EXPECT_EQ(recorder_.events().size(), 2u);
}

TEST_F(Engine, ConnectResetsTheControllerAndASecondConnectOnlyResetsAgain)
{
    connect();
    // Connecting writes a single soft reset byte. connect() clears the recorder but not the
    // emulator, so the byte still counts here.
    EXPECT_EQ(emulator_.received(), "\x18");
    engine_->cnect("/dev/ttyOther");
    ASSERT_TRUE(recorder_.waitForEvent("on_msg", "Grbl 1.1f"));
    EXPECT_EQ(emulator_.received(), "\x18\x18"); // through the open port
    // The path is replaced although the link stays on the first port, which is why the log message
    // below names emulator_.port().
    EXPECT_EQ(engine_->ifacePath(), "/dev/ttyOther");
    EXPECT_EQ(recorder_.countLogsContaining(
                  "mygrbl: Cannot start another interface. There is already an interface iface_mygrbl on "
                  + emulator_.port() + "."),
              1);
    EXPECT_TRUE(engine_->is_connected());
}

TEST_F(Engine, CommandsRefusedWhileDisconnected)
{
    testing::internal::CaptureStdout();
    engine_->abort();
    engine_->hold();
    engine_->resume();
    engine_->killalarm();
    engine_->homing();
    engine_->send_immediately("G28");
    // The one line comes from abort, which stops here before the "write x18" it prints when
    // connected.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "is connected= False\n");
    EXPECT_EQ(recorder_.logs(),
              (std::vector<std::string>{
                  "Grbl is not connected. Can not make a soft reset.",
                  "Grbl is not connected. Can not put in hold.",
                  "Grbl is not connected. Can not resume.",
                  "Grbl is not connected. Can not kill alarm.",
                  "Grbl is not connected. Can not make a Homing.",
                  "Grbl is not connected. Will not send G28.",
              }));
    for (auto& e : recorder_.named("on_log"))
        EXPECT_EQ(std::get<LogRecord>(e.values[0]).level, loglevel::error);
    // The queries have no guard: the event comes, nothing is written.
    recorder_.clear();
    engine_->request_settings();
    engine_->get_gcode_parser_state();
    engine_->get_hash_state();
    engine_->get_hash_state();
    const auto writes = recorder_.named("on_write");
    // Four calls but three writes: the second get_hash_state raises nothing, as the hash state is
    // asked for only once.
    ASSERT_EQ(writes.size(), 3u);
    EXPECT_EQ(writes[0].text, "$$\n");
    EXPECT_EQ(writes[1].text, "$G\n");
    EXPECT_EQ(writes[2].text, "$#\n");
    // on_write thus reports the attempt, not that a byte went out.
    EXPECT_EQ(emulator_.received(), "");
}

TEST_F(Engine, ImmediateCommandsWhileConnected)
{
    connect();
    engine_->hold();
    engine_->resume();
    engine_->killalarm();
    engine_->homing();
    engine_->send_immediately("G28");
    engine_->send_immediately("G28.1\n");
    engine_->send_immediately("G10 L2 $#");
    // The five lines are $X, $H, G28, G28.1 and an empty one: send_immediately adds a newline even
    // to text that ends in one. The emulator takes "!" and "~" as single bytes, so they form no
    // line.
    ASSERT_TRUE(emulator_.waitFor([&] { return emulator_.lines().size() == 5; }));
    std::vector<std::string> written;
    for (auto& e : recorder_.named("on_write"))
        written.push_back(e.text);
    // The G10 line holding "$#" is missing from both lists: it is dropped without an event, and
    // the check for empty logs shows that no refusal is logged either.
    EXPECT_EQ(written, (std::vector<std::string>{"!", "~", "$X\n", "$H\n", "G28\n", "G28.1\n\n"}));
    EXPECT_EQ(emulator_.received(), "\x18!~$X\n$H\nG28\nG28.1\n\n");
    EXPECT_FALSE(emulator_.overflowed());
    EXPECT_TRUE(recorder_.logs().empty());
    testing::internal::CaptureStdout();
    engine_->abort();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "is connected= True\nwrite x18\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_msg", "Grbl 1.1f"));
    // One reset from connecting and one from abort.
    EXPECT_EQ(emulator_.count('\x18'), 2);
    EXPECT_EQ(recorder_.named("on_write").size(), 6u); // the soft reset raises none
}

TEST_F(Engine, SendImmediatelyRefusesOnlyTheExactAlarmAndHoldStates)
{
    connect();
    // The state must match "Alarm" or "Hold" to the letter: "Hold:0" and "alarm" let the line
    // through. Neighbouring cases need different states, because a report that repeats the last
    // one raises no on_stateupdate and the wait below would time out.
    const struct {
        const char* report;
        bool sent;
        const char* refusal;
    } cases[] = {
        {"<Alarm|MPos:0,0,0,0|FS:0,0>", false, "Grbl is in ALARM state. Will not send G0 X1."},
        {"<Hold|MPos:0,0,0,0|FS:0,0>", false, "Grbl is in HOLD state. Will not send G0 X1."},
        {"<Hold:0|MPos:0,0,0,0|FS:0,0>", true, nullptr},
        {"<alarm|MPos:0,0,0,0|FS:0,0>", true, nullptr},
        {"<Idle|MPos:0,0,0,0|FS:0,0>", true, nullptr},
    };
    for (const auto& c : cases) {
        // Without this the wait would be satisfied at once by the previous case's state update,
        // and the line could be sent before the new report is handled.
        recorder_.clear();
        emulator_.send(std::string(c.report) + "\r\n");
        ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "")) << c.report;
        engine_->send_immediately("G0 X1");
        EXPECT_EQ(recorder_.named("on_write").size(), c.sent ? 1u : 0u) << c.report;
        if (c.refusal) {
            EXPECT_EQ(recorder_.logs(), std::vector<std::string>{c.refusal});
        }
    }
}

TEST_F(Engine, HashStateOnceAndNeverInHold)
{
    connect();
    emulator_.send("<Hold|MPos:0,0,0,0|FS:0,0>\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "Hold"));
    // Refused with a log record only, and the refusal does not use up the single query: the first
    // call in Idle below still writes.
    engine_->get_hash_state();
    EXPECT_EQ(recorder_.logs(), std::vector<std::string>{"mygrbl: $# command not supported in Hold mode."});
    emulator_.send("<Idle|MPos:0,0,0,0|FS:0,0>\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "Idle"));
    engine_->get_hash_state();
    engine_->get_hash_state();
    // One write from three calls: refused in Hold, written in Idle, skipped as a repeat.
    EXPECT_EQ(recorder_.named("on_write").size(), 1u);
}

TEST_F(Engine, ReceivedLinesRaiseTheirEvents)
{
    connect();
    // Seven lines in one go, of which "OK", the empty line and "$0=10" raise no event. The error
    // line raises two, a log record and then on_error, so waiting for on_error means that the
    // whole batch has been handled.
    emulator_.send(
        "[MSG:Caution: Unlocked]\r\nOK\r\n\r\n$0=10\r\nALARM:1\r\n<Alarm|MPos:0,0,0,0|FS:0,0>\r\nerror:20\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_error", ""));
    EXPECT_EQ(names(), (std::vector<std::string>{"on_msg", "on_alarm", "on_stateupdate", "on_log", "on_error"}));
    const auto events = recorder_.events();
    EXPECT_EQ(events[0].text, "[MSG:Caution: Unlocked]");
    EXPECT_EQ(events[1].text, "ALARM:1");
    // The mode before the alarm was Idle's first report: the alarm report is news.
    EXPECT_EQ(events[2].text, "Alarm|(0, 0, 0, 0, 0, 0)");
    EXPECT_EQ(events[3].text, "ERROR");
    EXPECT_EQ(std::get<LogRecord>(events[3].values[0]).level, loglevel::debug);
    // An error event carries three values, the line first; valuesText joins them with "|".
    EXPECT_EQ(events[4].text, "error:20|unknown|-1");
    EXPECT_EQ(engine_->cmode(), "Alarm");
}

TEST_F(Engine, AlarmSetsTheModeWithoutAStateUpdate)
{
    connect();
    emulator_.send("<Idle|MPos:0,0,0,0|FS:0,0>\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "Idle"));
    emulator_.send("ALARM:2\r\n<Idle|MPos:0,0,0,0|FS:0,0>\r\n");
    // The report after the alarm repeats the mode from before it: no news.
    ASSERT_TRUE(recorder_.waitForEvent("on_alarm", "ALARM:2"));
    // Lines are handled in order, so once this message shows up the report before it has been
    // dealt with and the count of state updates is final.
    emulator_.send("[MSG:sync]\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_msg", "sync"));
    EXPECT_EQ(recorder_.named("on_stateupdate").size(), 1u);
    // The mode still follows the report although no event announced it: "Alarm" from the alarm
    // line is overwritten.
    EXPECT_EQ(engine_->cmode(), "Idle");
}

TEST_F(Engine, TheBannerDiscardsTheNextPendingLine)
{
    connect();
    emulator_.send("\r\nGrbl 1.1f ['$' for help]\r\n<Run|MPos:7,7,7,7|FS:0,0>\r\n[MSG:after]\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_msg", "after"));
    // The two messages are the banner and "[MSG:after]". The Run report between them is the
    // discarded line: it raises no state update, and its position of 7,7,7,7 does not reach cmpos.
    EXPECT_EQ(names(), (std::vector<std::string>{"on_msg", "on_msg"}));
    EXPECT_EQ(engine_->cmpos(), (Numbers{0, 0, 0, 0}));
}

TEST_F(Engine, ComPortReceiveErrorEndsTheReading)
{
    connect();
    emulator_.send("[MSG:before]\r\nCom port receive error\r\n[MSG:behind]\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_msg", "before"));
    // An event that must not come cannot be waited for; the pause gives "[MSG:behind]" time to
    // show up if reading went on.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(recorder_.named("on_msg").size(), 1u);
    // Disconnecting must still work once the reading has ended by itself.
    engine_->disconnect();
    EXPECT_FALSE(engine_->is_connected());
}

// At most the queries one polling thread can have written since `start`:
// one at once, then one after each full pause.
int mostQueriesSince(std::chrono::steady_clock::time_point start, double interval)
{
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // After 1.2 s at an interval of 0.5 s: 1.2 / 0.5 is cut to 2 full pauses, so at most 3
    // queries.
    return 1 + static_cast<int>(elapsed.count() / interval);
}

TEST_F(Engine, PollingQueriesWithoutEventsAndFollowsTheInterval)
{
    connect();
    // Taken before the thread starts, so the elapsed time can only be too long and the limit
    // derived from it never too strict.
    const auto started = std::chrono::steady_clock::now();
    engine_->poll_start();
    ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "Idle"));
    // At 0.5 s: the queries come, never faster than the interval allows.
    ASSERT_TRUE(emulator_.waitFor([&] { return emulator_.count('?') >= 3; }));
    // Queries may still sit in the terminal's buffer; after the sync those written before it are
    // counted. The limit is worked out after the count, so later queries cannot break it.
    ASSERT_TRUE(emulator_.sync());
    const int atHalfSecond = emulator_.count('?');
    EXPECT_LE(atHalfSecond, mostQueriesSince(started, 0.5));
    // At 0.05 s after one more pause of 0.5 s: twenty queries come sooner
    // than the old interval could ever bring them (at most two of them were
    // under way at the change, each other one needs a pause of 0.5 s).
    const auto faster = std::chrono::steady_clock::now();
    engine_->poll_interval = 0.05;
    ASSERT_TRUE(emulator_.waitFor([&] { return emulator_.count('?') - atHalfSecond >= 20; }));
    // Two of the twenty may have been under way, which leaves 18 pauses of 0.5 s: 9 s at the old
    // interval.
    EXPECT_LT(std::chrono::steady_clock::now() - faster, 9000ms);
    EXPECT_TRUE(recorder_.named("on_write").empty());
    EXPECT_EQ(recorder_.named("on_stateupdate").size(), 1u); // nothing changed
    engine_->poll_stop();
    ASSERT_TRUE(emulator_.sync()); // every query written before the stop has arrived
    const int stopped = emulator_.count('?');
    // Four intervals of 0.05 s, enough for a thread that is still polling to show itself.
    std::this_thread::sleep_for(200ms);
    EXPECT_EQ(emulator_.count('?'), stopped);
}

TEST_F(Engine, SecondPollStartKeepsOneThreadAndAnnouncesTheNextReport)
{
    connect();
    engine_->poll_interval = 0.2;
    engine_->poll_start();
    ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "Idle"));
    // Starts no second thread but makes the next report count as news: the emulator's status has
    // not changed, yet a second on_stateupdate follows.
    engine_->poll_start();
    EXPECT_EQ(recorder_.countLogsContaining("mygrbl: Polling thread already running..."), 1);
    ASSERT_TRUE(recorder_.waitFor([](auto& events) {
        int n = 0;
        for (auto& e : events)
            n += e.name == "on_stateupdate";
        return n == 2;
    }));
    ASSERT_TRUE(emulator_.sync());
    // Counted before the clock is read, so a query may fall between the two; the extra 1 in the
    // limit below allows for it.
    const int before = emulator_.count('?');
    const auto from = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(1000ms);
    // One thread at 0.2 s, not two (one query of the window may have been
    // under way at its start).
    EXPECT_LE(emulator_.count('?') - before, 1 + mostQueriesSince(from, 0.2));
}

TEST_F(Engine, StandstillAfterElevenUnchangedReports)
{
    connect();
    std::string reports = "<Run|MPos:1,0,0,0|FS:100,0>\r\n";
    // The first report sets the values and raises the only state update; the eleven copies after
    // it change nothing, and that many make a standstill.
    for (int i = 0; i < 11; ++i)
        reports += "<Run|MPos:1,0,0,0|FS:100,0>\r\n";
    emulator_.send(reports + "[MSG:done]\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_msg", "done"));
    EXPECT_TRUE(engine_->is_standstill());
    EXPECT_EQ(recorder_.named("on_stateupdate").size(), 1u);
}

TEST_F(Engine, DisconnectEndsEveryThreadPromptly)
{
    connect();
    engine_->poll_start();
    ASSERT_TRUE(recorder_.waitForEvent("on_stateupdate", "Idle"));
    const auto before = std::chrono::steady_clock::now();
    engine_->disconnect();
    // A polling thread in the middle of its pause must not hold up the disconnect.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1000ms);
    EXPECT_FALSE(engine_->is_connected());
    ASSERT_TRUE(emulator_.sync()); // every query written before the disconnect has arrived
    const int queries = emulator_.count('?');
    // Sent with the link down: it must raise no on_msg, and the pause below gives it and any late
    // query time to appear.
    emulator_.send("[MSG:late]\r\n");
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(emulator_.count('?'), queries);
    EXPECT_EQ(recorder_.countLogsContaining("Error"), 0);
    EXPECT_TRUE(recorder_.named("on_msg").empty());
    engine_->disconnect(); // not connected: nothing
    // A new connection starts clean and works as the first did.
    connect();
    engine_->send_immediately("G0 X1");
    // This is the emulator's first line over both connections: resets and status queries are
    // single bytes that form no line.
    EXPECT_TRUE(emulator_.waitFor([&] { return emulator_.lines().size() == 1; }));
}

// disconnect called from inside the callback, on each of the link's threads.
struct DisconnectFromCase {
    // Becomes the last part of the test's name, where googletest takes only letters, digits and
    // underscores.
    const char* name;
    const char* event;    // the event whose handling disconnects
    const char* textPart; // part of its text
    // A plain function pointer, so the lambdas in the table cannot capture; what they need comes
    // as arguments.
    void (*trigger)(test::GrblEmulator&, Gerbil&);
};

// Carries only the case: the test builds its own engine, as it needs a callback that disconnects
// and has to time the engine's destruction.
class DisconnectFrom : public testing::TestWithParam<DisconnectFromCase> {};

TEST_P(DisconnectFrom, AnyThreadOfTheLink)
{
    const auto& c = GetParam();
    test::GrblEmulator emulator;
    test::EventRecorder recorder;
    // Null until the test arms it, so events of the connecting phase disconnect nothing. The
    // exchange lets a single callback through, even if several threads raise a matching event or
    // disconnect raises one itself.
    std::atomic<Gerbil*> target{nullptr};
    auto engine = std::make_unique<Gerbil>(recorder.callback([&](const test::RecordedEvent& e) {
        if (e.name == c.event && e.text.find(c.textPart) != std::string::npos)
            if (Gerbil* g = target.exchange(nullptr))
                g->disconnect();
    }));
    engine->setup_logging();
    engine->poll_interval = 0.1;
    engine->cnect(emulator.port());
    ASSERT_TRUE(recorder.waitForEvent("on_msg", "Grbl"));
    engine->poll_start();
    ASSERT_TRUE(recorder.waitForEvent("on_stateupdate", "Idle"));
    // Armed only after the first state update, when the reading and polling threads are known to
    // be at work.
    target = engine.get();
    c.trigger(emulator, *engine);
    ASSERT_TRUE(recorder.waitForEvent(c.event, c.textPart));
    // The recorder stores an event before it runs the reaction, so the wait above can return while
    // disconnect is still under way; hence this loop instead of a check at once.
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (engine->is_connected() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(engine->is_connected());
    const auto before = std::chrono::steady_clock::now();
    engine.reset(); // joins whatever is left
    // Destruction must also be quick after a thread of the link has disconnected from within
    // itself and so could not join itself.
    EXPECT_LT(std::chrono::steady_clock::now() - before, 1500ms);
}

// Each case picks the thread by the event it waits for. The same unplugging serves two of them:
// "Error 3" comes from the interface's reader, "Error 2" from a failing write, here the next
// status query. The last case gets its "Error 2" on the test's own thread, as send_immediately is
// given a character outside ASCII.
INSTANTIATE_TEST_SUITE_P(
    Threads, DisconnectFrom,
    testing::Values(DisconnectFromCase{"EngineReader", "on_msg", "[MSG:bye]",
                                       [](test::GrblEmulator& emu, Gerbil&) { emu.send("[MSG:bye]\r\n"); }},
                    DisconnectFromCase{"InterfaceReader", "on_log", "Error 3",
                                       [](test::GrblEmulator& emu, Gerbil&) { emu.unplug(); }},
                    // Unplugged: the next status query fails on the polling thread.
                    DisconnectFromCase{"PollingThread", "on_log", "Error 2",
                                       [](test::GrblEmulator& emu, Gerbil&) { emu.unplug(); }},
                    DisconnectFromCase{"WritingThread", "on_log", "Error 2",
                                       [](test::GrblEmulator&, Gerbil& g) { g.send_immediately("G0 X\xc3\xa9"); }}),
    [](const testing::TestParamInfo<DisconnectFromCase>& info) { return std::string(info.param.name); });

// Checks the limit from both sides: 127 characters and a newline make 128 bytes and fit. That
// finished line empties the buffer, so the 129 bytes that follow are counted from zero, and
// without a newline nothing frees them before the last one overflows.
TEST(Emulator, ItsReceiveBufferOverflowsPast128Bytes)
{
    test::GrblEmulator emulator;
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
    const int fd = ::open(emulator.port().c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(fd, 0);
    const std::string fits(127, 'x');
    ASSERT_EQ(::write(fd, (fits + "\n").data(), 128), 128);
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() == 1; }));
    EXPECT_FALSE(emulator.overflowed());
    const std::string tooLong(129, 'y');
    ASSERT_EQ(::write(fd, tooLong.data(), tooLong.size()), 129);
    EXPECT_TRUE(emulator.waitFor([&] { return emulator.overflowed(); }));
    ::close(fd);
}

TEST(EngineAtExit, AnOpenConnectionIsClosed)
{
    // The "threadsafe" style runs the test binary anew for the child instead of going on from a
    // bare fork, which matters once a process has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, where std::exit runs the hooks but leaves the heap
    // objects alone. The check rests on the text that the hook prints to stderr, not on the exit
    // code.
    EXPECT_EXIT(
        {
            static Gerbil* engine = nullptr;
            // Hooks run in the reverse order of adding: this one after the engine's.
            addExitHook([] { std::fprintf(stderr, "connected at exit: %d\n", engine->is_connected()); });
            auto* emulator = new test::GrblEmulator;
            auto* recorder = new test::EventRecorder;
            engine = new Gerbil(recorder->callback()); // never destroyed: only the exit hook runs
            engine->setup_logging();
            engine->cnect(emulator->port());
            engine->poll_start();
            recorder->waitForEvent("on_stateupdate", "Idle");
            std::exit(engine->is_connected() ? 0 : 3);
        },
        // Any normal exit: the leak checker of a sanitizer build may change the code.
        [](int status) { return WIFEXITED(status); }, "connected at exit: 0");
}

} // namespace
} // namespace plumex
