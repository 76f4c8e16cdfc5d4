/*
 * Checks the serial Interface alone, with the emulator's pseudo-terminal as its far end. The
 * fixture routes the "gerbil" logger into an event recorder, so a false or zero return can be
 * matched with the exact error text logged for it. Text from the emulator is expected in the
 * fixture's queue, and text written by the Interface is read back from the emulator. Where a test
 * compares the whole log, it clears the recorder first, or the connect message would be in it.
 */
#include "event_recorder.hpp"
#include "grbl_emulator.hpp"
#include "machine/gerbil_callbackloghandler.hpp"
#include "machine/gerbil_interface.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace plumex {
namespace {

using namespace std::chrono_literals;

class SerialInterface : public testing::Test {
protected:
    void SetUp() override
    {
        Logger::get("gerbil").setLevel(5);
        Logger::get("gerbil").setPropagate(false);
        handler_ = std::make_shared<CallbackLogHandler>(recorder_.callback());
        Logger::get("gerbil").addHandler(handler_);
    }
    // The logger is shared by name, so a handler left on it would outlast the recorder it reports
    // to.
    void TearDown() override { Logger::get("gerbil").removeHandler(handler_); }

    // As fixture members, the recorder and queue outlive the Interface that each test makes in its
    // body.
    test::EventRecorder recorder_;
    std::shared_ptr<CallbackLogHandler> handler_;
    LineQueue queue_;
};

TEST_F(SerialInterface, PortsThatDoNotOpen)
{
    const auto dir = std::filesystem::temp_directory_path() / ("plumex_iface_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string regular = (dir / "notes.txt").string();
    std::ofstream(regular) << "x";
    test::GrblEmulator emulator;
    // One failure each: a path that does not exist, a real port with a baud rate that is not a
    // number, and a file that is no terminal.
    const struct {
        std::string path, baud;
    } cases[] = {{"/dev/ttyPlumexMissing", "115200"}, {emulator.port(), "11520a"}, {regular, "115200"}};
    for (const auto& c : cases) {
        recorder_.clear();
        Interface iface("iface_mygrbl", c.path, c.baud);
        EXPECT_FALSE(iface.start(queue_)) << c.path;
        EXPECT_EQ(recorder_.logs(),
                  (std::vector<std::string>{"iface_mygrbl: connecting to " + c.path + " with baudrate " + c.baud,
                                            "Error 1 Serial " + c.path + " not open"}));
        EXPECT_EQ(iface.write("?"), 0u);
        EXPECT_EQ(recorder_.logs().back(), "Error 2 Not possible to write to UART");
    }
    // Still the single "x": neither the failed start nor the write of "?" reached the file.
    EXPECT_EQ(std::filesystem::file_size(regular), 1u);
    std::filesystem::remove_all(dir);
}

TEST_F(SerialInterface, WritesAsciiWholeAndRefusesTheRest)
{
    test::GrblEmulator emulator;
    Interface iface("iface_mygrbl", emulator.port());
    ASSERT_TRUE(iface.start(queue_));
    recorder_.clear();
    // Zero is also the result for empty text, so only the log tells it from a refusal.
    EXPECT_EQ(iface.write(""), 0u);
    EXPECT_TRUE(recorder_.logs().empty());
    // Refused whole: the result is 0, not 4 for the ASCII "G0 X" ahead of the first bad byte.
    EXPECT_EQ(iface.write("G0 X\xc3\xa9\n"), 0u); // "é"
    EXPECT_EQ(recorder_.logs(), (std::vector<std::string>{"Error 2 Not possible to write to UART"}));
    EXPECT_EQ(iface.write("G0 X1\n"), 6u);
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() == 1; }));
    EXPECT_EQ(emulator.received(), "G0 X1\n"); // nothing of the refused text
    iface.stop();
    recorder_.clear();
    EXPECT_EQ(iface.write("?"), 0u);
    EXPECT_EQ(recorder_.logs(), (std::vector<std::string>{"Error 2 Not possible to write to UART"}));
}

TEST_F(SerialInterface, ReceivedLinesReachTheQueueAndJunkIsReported)
{
    test::GrblEmulator emulator;
    Interface iface("iface_mygrbl", emulator.port());
    ASSERT_TRUE(iface.start(queue_));
    // The second line is cut in the middle, so the reader has to join the pieces across two sends.
    emulator.send("ok\r\n[MSG:");
    emulator.send("Hi]\r\n\xfe\xff\r\nerror:9\r\n");
    for (const char* expected : {"ok", "[MSG:Hi]", "error:9"})
        EXPECT_EQ(queue_.take(), expected);
    // "error:9" was sent behind the junk, so once it is taken the junk has been dealt with. Two
    // bad bytes on one line give one report.
    EXPECT_EQ(recorder_.countLogsContaining("iface_mygrbl: Received a non-ascii byte. Probably junk. Dropping it."), 1);
    EXPECT_EQ(recorder_.countLogsContaining("Error"), 0);
    iface.stop();
}

TEST_F(SerialInterface, UnpluggingGivesOneReadFailureAndAStopThatDoesNotWait)
{
    test::GrblEmulator emulator;
    Interface iface("iface_mygrbl", emulator.port());
    ASSERT_TRUE(iface.start(queue_));
    emulator.unplug();
    ASSERT_TRUE(recorder_.waitFor(
        [](auto& events) { return !events.empty() && events.back().text.find("Error 3") != std::string::npos; }));
    std::this_thread::sleep_for(1200ms); // more than a read time-out: still only one record
    EXPECT_EQ(recorder_.countLogsContaining("Error 3 Unable to read UART"), 1);
    const auto before = std::chrono::steady_clock::now();
    iface.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 500ms);
    EXPECT_EQ(recorder_.countLogsContaining("Error"), 1);
}

TEST_F(SerialInterface, StopEndsAnIdleReaderWithoutItsReadTimeOut)
{
    test::GrblEmulator emulator;
    Interface iface("iface_mygrbl", emulator.port());
    ASSERT_TRUE(iface.start(queue_));
    // Lets the reader settle into its wait, so that stop() has a read to cut short.
    std::this_thread::sleep_for(50ms);
    const auto before = std::chrono::steady_clock::now();
    iface.stop();
    EXPECT_LT(std::chrono::steady_clock::now() - before, Interface::kReadTimeout / 2);
    EXPECT_EQ(recorder_.countLogsContaining("Error"), 0);
}

TEST_F(SerialInterface, WritesFromSeveralThreadsNeverInterleave)
{
    test::GrblEmulator emulator;
    Interface iface("iface_mygrbl", emulator.port());
    ASSERT_TRUE(iface.start(queue_));
    const std::string a = "G1 X" + std::string(60, '1') + "\n";
    const std::string b = "G1 Y" + std::string(60, '2') + "\n";
    std::thread ta([&] {
        for (int i = 0; i < 100; ++i)
            iface.write(a);
    });
    std::thread tb([&] {
        for (int i = 0; i < 100; ++i)
            iface.write(b);
    });
    ta.join();
    tb.join();
    // Two threads with 100 lines each. Mixed writes could still add up to 200 line ends, so the
    // count only shows that all arrived; the whole-line comparison below finds the mixing.
    ASSERT_TRUE(emulator.waitFor([&] { return emulator.lines().size() == 200; }, 5000ms));
    for (const auto& line : emulator.lines())
        EXPECT_TRUE(line + "\n" == a || line + "\n" == b) << line;
    iface.stop();
}

} // namespace
} // namespace plumex
