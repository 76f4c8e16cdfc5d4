// Streaming by character counting, against the controller emulator on a
// pseudo-terminal. Most tests keep the emulator silent and answer each line
// by hand, so the pending list can be looked at between the answers.
#include "event_recorder.hpp"
#include "grbl_emulator.hpp"
#include "machine/gerbil.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

namespace plumex {
namespace {

using namespace std::chrono_literals;
using Lines = std::vector<std::string>;
using Counts = std::deque<int>;

// Joins an engine, the recorder that takes its events and an emulated controller. Members are
// destroyed in reverse order, so the engine goes first, while the recorder behind its callback
// still exists.
class Stream : public testing::Test {
protected:
    // One test calls this again to get a fresh engine, so it must not rely on being run once.
    void SetUp() override
    {
        engine_ = std::make_unique<Gerbil>(recorder_.callback());
        engine_->setup_logging();
    }

    // Connected, and the banner's boot handling over: the banner's event
    // comes before it, so a marker message is waited for (behind one line
    // that the boot handling may discard).
    void connect(test::GrblEmulator& emulator)
    {
        engine_->cnect(emulator.port());
        ASSERT_TRUE(recorder_.waitForEvent("on_msg", "Grbl 1.1f", 10s));
        emulator.send("\r\n[MSG:booted]\r\n");
        ASSERT_TRUE(recorder_.waitForEvent("on_msg", "[MSG:booted]", 10s));
        // Tests compare whole lists of events, so those of connecting are removed.
        recorder_.clear();
    }

    // Connected, the emulator answering nothing.
    void connectSilent()
    {
        // Silence has to come before connecting, so that no line is answered by the emulator
        // itself. The banner that connect() waits for still arrives.
        emulator_.setSilent(true);
        connect(emulator_);
    }

    // Waits until the job state satisfies the predicate.
    bool waitJob(const std::function<bool(const JobState&)>& pred, std::chrono::milliseconds timeout = 10s)
    {
        // The state is polled every 2 ms. Running out of time gives false instead of a failure, so
        // the caller has to assert on the result.
        const auto until = std::chrono::steady_clock::now() + timeout;
        while (!pred(engine_->jobState())) {
            if (std::chrono::steady_clock::now() > until)
                return false;
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    // One "ok" from the controller, handled by the engine.
    void ok()
    {
        // Everything to compare with is taken before the answer goes out, since the engine may
        // handle it at any moment after that.
        const auto before = engine_->jobState();
        const auto pendingBefore = before._rx_buffer_fill.size();
        // An "ok" can remove one entry and let the next line out in the same step, which leaves
        // the pending size as it was. Only the number of writes shows then that the answer was
        // handled.
        const int writesBefore = static_cast<int>(recorder_.named("on_write").size());
        emulator_.send("ok\r\n");
        // Handled once the oldest entry went, or the state moved on.
        ASSERT_TRUE(waitJob([&](const JobState& j) {
            return j._rx_buffer_fill.size() != pendingBefore || j.streaming_complete != before.streaming_complete
                || j.job_finished != before.job_finished
                || static_cast<int>(recorder_.named("on_write").size()) != writesBefore;
        })) << "the ok was not handled; pending "
            << engine_->jobState()._rx_buffer_fill.size() << " state " << state();
    }

    // What the engine reported as written, in order and with the line feeds. This also fills
    // without a connection, so it does not prove that anything arrived; the emulator's received()
    // does that.
    Lines written() const
    {
        Lines out;
        for (auto& e : recorder_.named("on_write"))
            out.push_back(e.text);
        return out;
    }

    // Folds three flags into one name. Ready has all of them set and Sending none. Draining means
    // that the last line is out but answers are due, and Finishing that the job is done but the
    // stream is not yet closed.
    static std::string state(const JobState& j)
    {
        if (j.streaming_complete && j.job_finished && j._streaming_src_end_reached)
            return "Ready";
        if (!j.streaming_complete && !j.job_finished && !j._streaming_src_end_reached)
            return "Sending";
        if (!j.streaming_complete && !j.job_finished && j._streaming_src_end_reached)
            return "Draining";
        if (!j.streaming_complete && j.job_finished && j._streaming_src_end_reached)
            return "Finishing";
        return "other";
    }

    std::string state() const { return state(engine_->jobState()); }

    test::GrblEmulator emulator_;
    test::EventRecorder recorder_;
    std::unique_ptr<Gerbil> engine_;
};

// N lines "G1 X<i>" padded to `length` characters with a comment.
std::string program(int count, int length = 9, int first = 1)
{
    // The space and the two brackets take 3 characters: "G1 X1" at length 9 becomes "G1 X1 (c)",
    // and "G1 X10" becomes "G1 X10 ()". With a gap of only 1 or 2 the line would come out longer
    // than asked. No line feed follows the last line.
    std::string text;
    for (int i = first; i < first + count; ++i) {
        std::string line = "G1 X" + std::to_string(i);
        if (static_cast<int>(line.size()) < length)
            line += " ("
                + std::string(static_cast<std::size_t>(std::max(0, length - static_cast<int>(line.size()) - 3)), 'c')
                + ")";
        if (!text.empty())
            text += '\n';
        text += line;
    }
    return text;
}

TEST_F(Stream, CountsEachLineWithItsLineFeedUntilTheLastOk)
{
    connectSilent();
    // The piece after the last line feed counts as a line too, so this text gives three. The
    // carriage return stays in the buffer but is stripped before sending, so the first line costs
    // 7 characters and a line feed, 8 in all.
    engine_->stream("G90 G21\r\nG93\n");
    EXPECT_EQ(written(), (Lines{"G90 G21\n", "G93\n", "\n"}));
    auto job = engine_->jobState();
    EXPECT_EQ(job._rx_buffer_fill, (Counts{8, 4, 1}));
    EXPECT_EQ(job._rx_buffer_backlog, (std::deque<std::string>{"G90 G21", "G93", ""}));
    EXPECT_EQ(job._rx_buffer_backlog_line_number, (std::deque<int>{1, 2, 3}));
    EXPECT_EQ(job.buffer, (Lines{"G90 G21\r", "G93", ""}));
    EXPECT_EQ(state(job), "Draining");
    ASSERT_TRUE(emulator_.waitFor([&] { return emulator_.lines().size() == 3; }));
    // The byte 0x18 in front is Grbl's soft reset, sent before the program.
    EXPECT_EQ(emulator_.received(), "\x18G90 G21\nG93\n\n");

    // Each answer removes the oldest entry. The job is Ready only once the empty last line, which
    // counts 1, has been answered as well.
    ok();
    ok();
    EXPECT_EQ(engine_->jobState()._rx_buffer_fill, (Counts{1}));
    EXPECT_EQ(state(), "Draining");
    ok();
    EXPECT_EQ(state(), "Ready");
    EXPECT_TRUE(engine_->jobState()._rx_buffer_fill.empty());
}

TEST_F(Stream, ALineGoesOnlyWhenItFitsTheReceiveBuffer)
{
    // The limit is 128 bytes and each line costs one more than its length. Behind 99 + 1 = 100
    // pending bytes, 27 + 1 = 28 fill the buffer exactly, while 28 + 1 = 29 have to wait.
    const struct {
        const char* name;
        int pendingLine; // length of a first line left unanswered (0: none)
        int length;
        bool goesAtOnce;
    } cases[] = {
        {"127 characters fit an empty buffer", 0, 127, true},
        {"27 fit behind 100 pending", 99, 27, true},
        {"28 wait behind 100 pending", 99, 28, false},
    };
    connectSilent();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        recorder_.clear();
        std::string text = c.pendingLine > 0 ? program(1, c.pendingLine) + "\n" : std::string();
        // Starting at 7 makes this line differ from the first one, so the written texts tell them
        // apart.
        const std::string line = program(1, c.length, 7);
        ASSERT_EQ(static_cast<int>(line.size()), c.length);
        engine_->stream(text + line);
        const Lines expectFirst = c.pendingLine > 0 ? Lines{program(1, c.pendingLine) + "\n"} : Lines{};
        Lines expect = expectFirst;
        if (c.goesAtOnce)
            expect.push_back(line + "\n");
        EXPECT_EQ(written(), expect);
        if (!c.goesAtOnce) {
            EXPECT_EQ(state(), "Sending");
            ok(); // the first line's answer makes room
            expect.push_back(line + "\n");
            EXPECT_EQ(written(), expect);
        }
        EXPECT_LE(engine_->jobState().pendingBytes(), 128);
        // The next round uses the same engine and assumes an empty pending list, so every answer
        // is given first.
        while (!engine_->jobState()._rx_buffer_fill.empty())
            ok();
        EXPECT_EQ(state(), "Ready");
    }
    EXPECT_FALSE(emulator_.overflowed());
}

TEST_F(Stream, ALineLongerThanTheReceiveBufferStopsTheStream)
{
    connectSilent();
    // With its line feed this line needs 129 bytes. It would not fit even an empty buffer, so
    // waiting for room would never end.
    const std::string tooLong = program(1, 128, 2);
    engine_->stream("G1 X1\n" + tooLong + "\nG1 X3");
    EXPECT_EQ(written(), (Lines{"G1 X1\n"}));
    EXPECT_EQ(recorder_.countLogsContaining(
                  "mygrbl: Line 2 has 128 characters, more than the controller can take (127). Stream stopped."),
              1);
    EXPECT_EQ(state(), "Draining"); // the first line's answer is still due
    ok();
    EXPECT_EQ(state(), "Ready");
    // The rest of that program is dropped; the next stream starts afresh.
    recorder_.clear();
    engine_->stream("G1 X4");
    EXPECT_EQ(written(), (Lines{"G1 X4\n"}));

    // Alone, it never leaves the job running.
    ok();
    recorder_.clear();
    engine_->stream(tooLong);
    EXPECT_TRUE(written().empty());
    EXPECT_EQ(state(), "Ready");
}

TEST_F(Stream, RefusedWhileNotConnectedAndWithNothingToRun)
{
    // The refusal is an event of its own, with the message as its name and no values, and nothing
    // enters the buffer.
    engine_->stream("G1 X1");
    const auto events = recorder_.events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "Not possible to stream when not connected");
    EXPECT_TRUE(events[0].values.empty());
    EXPECT_EQ(engine_->jobState().buffer_size, 0);

    recorder_.clear();
    // Running an empty buffer only logs a warning; the state stays Ready and streaming stays
    // enabled.
    engine_->job_run();
    EXPECT_EQ(recorder_.logs(), Lines{"mygrbl: Cannot run job. Nothing in the buffer!"});
    EXPECT_EQ(std::get<LogRecord>(recorder_.named("on_log")[0].values[0]).level, loglevel::warning);
    EXPECT_EQ(state(), "Ready");
    EXPECT_TRUE(engine_->jobState()._streaming_enabled);
}

TEST_F(Stream, ASecondStreamWhileDrainingGoesBehindTheFirst)
{
    connectSilent();
    engine_->stream("G1 X1\nG1 X2");
    // The first two lines are out but unanswered, so the new ones join the same pending list. Both
    // programs together take 4 * 6 = 24 bytes, and only the fourth answer makes the job Ready.
    engine_->stream("G1 X3\nG1 X4");
    EXPECT_EQ(written(), (Lines{"G1 X1\n", "G1 X2\n", "G1 X3\n", "G1 X4\n"}));
    for (int i = 0; i < 3; ++i) {
        ok();
        EXPECT_EQ(state(), "Draining");
    }
    ok();
    EXPECT_EQ(state(), "Ready");
    EXPECT_EQ(engine_->jobState()._rx_buffer_backlog_line_number.size(), 0u);
}

TEST_F(Stream, AControllerErrorHaltsAndTheCancelledProgramIsDropped)
{
    // 20 lines of 10 bytes: 12 fit, 8 wait.
    const struct {
        const char* name;
        bool byError;
    } cases[] = {{"controller error, then a reset", true}, {"soft reset in the middle", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old engine is destroyed before the recorder is cleared, so that none of its late
        // events can land among those of the new case.
        engine_.reset();
        recorder_.clear();
        SetUp();
        test::GrblEmulator emulator;
        emulator.setSilent(true);
        connect(emulator);
        engine_->stream(program(20));
        EXPECT_EQ(written().size(), 12u);
        if (c.byError) {
            // Line 1 answered (line 13 goes), line 2 refused.
            emulator.send("ok\r\nerror:20\r\n");
            ASSERT_TRUE(recorder_.waitForEvent("on_error", "error:20|G1 X2 (c)|2", 10s));
            EXPECT_TRUE(engine_->jobState()._error);
            EXPECT_EQ(written().size(), 13u);
            // Halted: answers are not counted, nothing more goes out.
            emulator.send("ok\r\n[MSG:after]\r\n");
            ASSERT_TRUE(recorder_.waitForEvent("on_msg", "[MSG:after]", 10s));
            EXPECT_EQ(engine_->jobState()._rx_buffer_fill.size(), 12u);
            // A new stream: its line waits for room behind the stale entries,
            // then is refused instead of written.
            recorder_.clear();
            engine_->stream("G1 Y1");
            EXPECT_TRUE(written().empty());
            EXPECT_TRUE(recorder_.logs().empty());
            emulator.send("ok\r\n");
            ASSERT_TRUE(recorder_.waitFor([](auto& events) { return !events.empty(); }, 10s));
            EXPECT_EQ(recorder_.logs(), Lines{"Firmware reported error. Halting."});
            EXPECT_EQ(std::get<LogRecord>(recorder_.named("on_log")[0].values[0]).level, loglevel::error);
            EXPECT_TRUE(written().empty());
            engine_->abort();
        } else {
            engine_->abort();
        }
        ASSERT_TRUE(recorder_.waitForEvent("on_msg", "Grbl 1.1f", 10s));
        // The banner's event comes before its boot handling is over, so the cleared state has to
        // be waited for separately.
        ASSERT_TRUE(waitJob([&](const JobState& j) { return state(j) == "Ready" && !j._error; }));
        EXPECT_FALSE(engine_->jobState()._error);
        EXPECT_TRUE(engine_->jobState()._rx_buffer_fill.empty());
        // The next stream writes only its own lines.
        recorder_.clear();
        engine_->stream("G0 X0");
        EXPECT_EQ(written(), (Lines{"G0 X0\n"}));
        // This round's emulator goes away at the end of the block, so the engine lets go of its
        // port first.
        engine_->disconnect();
    }
}

TEST_F(Stream, IncrementalModeSwitchedOnDuringACountingStream)
{
    connectSilent();
    engine_->stream(program(14)); // 12 fit
    ASSERT_EQ(written().size(), 12u);
    engine_->set_incremental_streaming(true);
    EXPECT_EQ(recorder_.countLogsContaining("mygrbl: Incremental streaming set to True"), 1);
    for (int i = 0; i < 11; ++i)
        ok();
    EXPECT_EQ(written().size(), 12u); // waits for every pending line
    ok();
    EXPECT_EQ(written().size(), 13u); // then one line per "ok"
    EXPECT_EQ(engine_->jobState()._rx_buffer_fill.size(), 1u);
    ok();
    EXPECT_EQ(written().size(), 14u);
    EXPECT_EQ(written().back(), "G1 X14 ()\n");
    ok(); // no line left
    // In this mode the end is noticed only when an answer asks for a further line. That answer
    // leads to Finishing, and one more is needed for Ready.
    EXPECT_EQ(state(), "Finishing");
    ok();
    EXPECT_EQ(state(), "Ready");

    // A run writes its first line at once, then one per "ok".
    recorder_.clear();
    engine_->stream("G0 X1\nG0 X2");
    EXPECT_EQ(written(), (Lines{"G0 X1\n"}));
    ok();
    EXPECT_EQ(written(), (Lines{"G0 X1\n", "G0 X2\n"}));
    engine_->set_incremental_streaming(false);
    EXPECT_EQ(recorder_.countLogsContaining("mygrbl: Incremental streaming set to False"), 1);
}

TEST_F(Stream, TheSimulatorTargetCollectsTheStrippedLines)
{
    connectSilent();
    engine_->set_target("simulator");
    // For this target the lines are stripped and handed over together in one event instead of
    // being written, so nothing is pending.
    engine_->stream("G1 X1\n  G1 Y2 \t\nG1 Z3");
    const auto finished = recorder_.named("on_simulation_finished");
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(std::get<Lines>(finished[0].values[0]), (Lines{"G1 X1", "G1 Y2", "G1 Z3"}));
    EXPECT_TRUE(written().empty());
    // No answer is due for these lines, so the job rests here until an "ok" sent by hand closes
    // it.
    EXPECT_EQ(state(), "Finishing");
    EXPECT_TRUE(engine_->jobState()._rx_buffer_fill.empty());
    // Back on the controller, no collected line is written to it.
    ok();
    EXPECT_EQ(state(), "Ready");
    engine_->set_target("firmware");
    recorder_.clear();
    engine_->stream("G0 X0");
    EXPECT_EQ(written(), (Lines{"G0 X0\n"}));
}

TEST_F(Stream, StashAndUnstashBringBackLinesSizeAndPosition)
{
    // write() fills the buffer without sending anything, so no connection is needed here.
    engine_->write(Lines{"G1 X1", "G1 X2", "G1 X3"});
    engine_->set_current_line_number(2);
    engine_->do_buffer_stash();
    EXPECT_EQ(engine_->jobState().buffer_size, 0);
    EXPECT_EQ(engine_->current_line_number(), 0);
    // A line added after the stash is replaced by the stashed ones, not joined to them.
    engine_->write("M5");
    recorder_.clear();
    engine_->do_buffer_unstash();
    auto job = engine_->jobState();
    EXPECT_EQ(job.buffer, (Lines{"G1 X1", "G1 X2", "G1 X3"}));
    EXPECT_EQ(job.buffer_size, 3);
    EXPECT_EQ(engine_->current_line_number(), 2);
    Lines names;
    for (auto& e : recorder_.events())
        names.push_back(e.name + " " + e.text);
    // The position is announced before the size.
    EXPECT_EQ(names, (Lines{"on_line_number_change 2", "on_bufsize_change 3"}));

    // A stashed position at the end is not restored.
    engine_->set_current_line_number(1);
    engine_->job_run(); // takes every line while not connected
    EXPECT_EQ(engine_->current_line_number(), 3);
    engine_->do_buffer_stash();
    engine_->write("M5\nM5\nM5\nM5");
    // Position 1 differs both from the stashed 3 and from a reset to 0, so the check below shows
    // that it was left alone.
    engine_->set_current_line_number(1);
    engine_->do_buffer_unstash();
    EXPECT_EQ(engine_->current_line_number(), 1);
}

TEST_F(Stream, LineNumbersOfARun)
{
    const struct {
        int given;
        bool accepted;
        int position; // afterwards, before the run
    } cases[] = {{0, true, 0}, {2, true, 2}, {3, false, 0}, {-1, false, 0}};
    for (const auto& c : cases) {
        // Drops the lines and the unfinished run of the round before.
        engine_->job_new();
        engine_->write("G1 X1\nG1 X2\nG1 X3");
        recorder_.clear();
        engine_->set_current_line_number(c.given);
        EXPECT_EQ(engine_->current_line_number(), c.position) << c.given;
        EXPECT_EQ(recorder_.named("on_line_number_change").size(), c.accepted ? 1u : 0u) << c.given;
        // Not connected: the lines raise "on_write" and go nowhere.
        engine_->set_current_line_number(0);
        recorder_.clear();
        // The run applies the same rule to its argument: 2 starts with "G1 X3", while a refused
        // value does not stop the run, which then begins at "G1 X1".
        engine_->job_run(c.given);
        const auto writes = recorder_.named("on_write");
        ASSERT_FALSE(writes.empty()) << c.given;
        EXPECT_EQ(writes[0].text, "G1 X" + std::to_string(c.position + 1) + "\n") << c.given;
    }
    // Everything taken: a run writes nothing and counts as running.
    recorder_.clear();
    engine_->job_run();
    EXPECT_TRUE(recorder_.named("on_write").empty());
    EXPECT_FALSE(engine_->jobState().job_finished);
}

TEST_F(Stream, CommandAnswersAreNotTakenForProgramLines)
{
    connectSilent();
    engine_->killalarm(); // its "ok" is still due when the program starts
    engine_->stream("G1 X1\nG1 X2\nG1 X3");
    EXPECT_EQ(engine_->jobState()._rx_buffer_fill, (Counts{3, 6, 6, 6}));
    for (int i = 0; i < 3; ++i)
        ok();
    EXPECT_EQ(state(), "Draining"); // the last line is still unanswered
    EXPECT_EQ(engine_->jobState()._rx_buffer_backlog, (std::deque<std::string>{"G1 X3"}));
    ok();
    EXPECT_EQ(state(), "Ready");

    // Outside a program, an "ok" answers the command.
    engine_->homing();
    engine_->request_settings();
    EXPECT_EQ(engine_->jobState()._rx_buffer_fill.size(), 2u);
    ok();
    ok();
    EXPECT_TRUE(engine_->jobState()._rx_buffer_fill.empty());

    // An error to a command names no program line and leaves nothing pending.
    engine_->send_immediately("G5000");
    // The event has "unknown" in place of the program line and -1 in place of its number.
    emulator_.send("error:20\r\n");
    ASSERT_TRUE(recorder_.waitForEvent("on_error", "error:20|unknown|-1", 10s));
    EXPECT_TRUE(engine_->jobState()._rx_buffer_fill.empty());
    // While a program line is pending, single lines are refused as before.
    engine_->abort();
    // A stream started while the engine is halted would be refused, so the error has to be cleared
    // first.
    ASSERT_TRUE(waitJob([](const JobState& j) { return !j._error; }));
    engine_->stream("G1 X1");
    recorder_.clear();
    // The pending line weighs 6 bytes. The command is refused with a log entry instead of being
    // queued behind it.
    engine_->send_immediately("G28");
    EXPECT_EQ(recorder_.logs(), Lines{"Firmware buffer has 6 unprocessed bytes in it. Will not send G28"});
}

TEST_F(Stream, LoadFile)
{
    const auto dir = std::filesystem::temp_directory_path() / ("plumex-stream-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const auto path = dir / "job.nc";
    // The endings CR LF, CR alone and LF each close one line, and the last one leaves an empty
    // fourth line. Binary mode keeps the bytes as given.
    std::ofstream(path, std::ios::binary) << "G1 X1\r\nG1 X2\rG1 X3\n";
    EXPECT_TRUE(engine_->load_file(path.string()));
    EXPECT_EQ(engine_->jobState().buffer, (Lines{"G1 X1", "G1 X2", "G1 X3", ""}));

    EXPECT_FALSE(engine_->load_file((dir / "missing.nc").string()));
    // A failed load still drops the lines loaded before it.
    EXPECT_EQ(engine_->jobState().buffer_size, 0);

    // Refused while a job runs.
    engine_->write("G1 X1");
    // Without a connection no answer comes, so the job stays unfinished, and the refused load must
    // leave its buffer alone.
    engine_->job_run();
    recorder_.clear();
    EXPECT_FALSE(engine_->load_file(path.string()));
    EXPECT_EQ(recorder_.logs(), Lines{"mygrbl: Job must be finished before you can load a file"});
    EXPECT_EQ(engine_->jobState().buffer, Lines{"G1 X1"});
    std::filesystem::remove_all(dir);
}

TEST_F(Stream, AnUndefinedVariableHaltsTheJob)
{
    // This event becomes a log entry and switches streaming off; the other one below is passed on
    // to the callback under its own name.
    engine_->_preprocessor_callback("on_preprocessor_var_undefined", {std::string("#5")});
    EXPECT_EQ(recorder_.logs(), Lines{"HALTED JOB BECAUSE UNDEFINED VAR #5"});
    EXPECT_FALSE(engine_->jobState()._streaming_enabled);
    recorder_.clear();
    engine_->_preprocessor_callback("on_other", {std::string("x")});
    ASSERT_EQ(recorder_.events().size(), 1u);
    EXPECT_EQ(recorder_.events()[0].name, "on_other");
}

// A long program of mixed lengths, the sample wing program among them.
std::string longProgram(int count)
{
    std::string wing;
    {
        std::ifstream in(PLUMEX_TEST_DATA_DIR "/gcode/wing_program.nc", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        wing = s.str();
    }
    // A fixed seed gives the same program on each run, so a failure can be repeated.
    std::mt19937 random(28);
    // 127 characters and a line feed are the most the controller can take; a longer line would
    // stop the stream.
    std::uniform_int_distribution<int> length(0, 127);
    std::string text = wing;
    int lines = static_cast<int>(std::count(wing.begin(), wing.end(), '\n')) + 1;
    for (int i = 0; lines < count; ++i, ++lines) {
        std::string line = "G1 X" + std::to_string(i % 1000) + "." + std::to_string(i % 7);
        const int want = length(random);
        // The brackets take 2 characters, so a fill is added only when at least one more is left:
        // a wanted 20 on "G1 X5.5" gives 20 - 7 - 2 = 11 letters. A wanted 0 gives an empty line,
        // and other short lengths leave the line as it is.
        if (want > static_cast<int>(line.size()) + 2) {
            const std::size_t fill = static_cast<std::size_t>(want) - line.size() - 2;
            line += '(';
            line.append(fill, static_cast<char>('a' + i % 26));
            line += ')';
        } else if (want == 0)
            line.clear();
        text += "\n" + line;
    }
    return text;
}

// Builds what the controller should receive: each line passed through strip and closed by a line
// feed, the last one included.
std::string expectedBytes(const std::string& text, const std::function<std::string(const std::string&)>& strip)
{
    std::string out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t lf = text.find('\n', start);
        out += strip(text.substr(start, lf == std::string::npos ? std::string::npos : lf - start)) + "\n";
        // The check comes after the append, because the piece behind the last line feed is a line
        // as well, even when it is empty.
        if (lf == std::string::npos)
            return out;
        start = lf + 1;
    }
}

std::string stripped(const std::string& line)
{
    // A line of nothing but whitespace becomes empty, yet it is still sent as a bare line feed and
    // answered.
    const auto first = line.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string::npos)
        return {};
    return line.substr(first, line.find_last_not_of(" \t\r\n\v\f") - first + 1);
}

TEST_F(Stream, TenThousandLinesArriveExactlyWithoutOverflow)
{
    // A busy controller: a fast wire, 50 µs of planner time per line.
    emulator_.setPace(50us, 10'000'000);
    connect(emulator_);
    const std::string text = longProgram(10'000);
    // 10,000 lines have 9,999 line feeds between them; this confirms the length before the long
    // wait.
    ASSERT_EQ(std::count(text.begin(), text.end(), '\n'), 9'999);
    engine_->stream(text);
    // Both flags are needed: together they hold only when the last answer is in. The long limit is
    // there just to end a stream that hangs.
    ASSERT_TRUE(waitJob([](const JobState& j) { return j.job_finished && j.streaming_complete; }, 300s))
        << engine_->jobState()._rx_buffer_fill.size() << " pending";
    const std::string expected = std::string(1, '\x18').append(expectedBytes(text, stripped));
    EXPECT_EQ(emulator_.received(), expected);
    const auto fill = emulator_.fill();
    EXPECT_FALSE(emulator_.overflowed());
    EXPECT_LE(fill.most, 128);
    EXPECT_GT(fill.most, 100);          // the buffer was really filled
    EXPECT_EQ(fill.linesTaken, 10'000); // every line answered
    EXPECT_TRUE(engine_->jobState()._rx_buffer_fill.empty());
    EXPECT_TRUE(recorder_.named("on_error").empty());
}

} // namespace
} // namespace plumex
