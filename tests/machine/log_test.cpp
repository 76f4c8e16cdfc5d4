/*
 * Checks how records travel from a Logger to its handlers and what text they carry. The fixture
 * puts a CallbackLogHandler on "gerbil" with an EventRecorder behind it, so a record logged there
 * or on the child "gerbil.interface" comes back as an on_log event holding a LogRecord. Stream
 * handlers show which loggers a record does not reach and which threshold a descendant obeys.
 * Loggers are shared by name, so a handler added for a test has to be removed again.
 */
#include "machine/log.hpp"

#include "event_recorder.hpp"
#include "machine/gerbil_callbackloghandler.hpp"

#include <gtest/gtest.h>

#include <sstream>

namespace plumex {
namespace {

// The logger "gerbil" as the engine sets it up: threshold 5, no propagation.
class LinkLogging : public testing::Test {
protected:
    void SetUp() override
    {
        Logger::get("gerbil").setLevel(5);
        Logger::get("gerbil").setPropagate(false);
        handler_ = std::make_shared<CallbackLogHandler>();
        handler_->setCallback(recorder_.callback());
        Logger::get("gerbil").addHandler(handler_);
    }
    // The logger outlives the test: a handler left on it would also take the records of the next
    // one.
    void TearDown() override { Logger::get("gerbil").removeHandler(handler_); }

    test::EventRecorder recorder_;
    std::shared_ptr<CallbackLogHandler> handler_;
};

TEST_F(LinkLogging, EveryLevelReachesTheCallbackOnceAsOnLog)
{
    // Level 10 passes the threshold of 5. The text is in upper case, so the case-sensitive search
    // for "Error" below must miss it.
    Logger::get("gerbil").debug("ERROR");
    Logger::get("gerbil.interface").info("Error 2 Not possible to write to UART");
    const auto events = recorder_.events();
    // The child's record climbs to the handler on "gerbil" and is delivered there once.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "on_log");
    ASSERT_EQ(events[0].values.size(), 1u);
    const auto& debug = std::get<LogRecord>(events[0].values[0]);
    const auto& iface = std::get<LogRecord>(events[1].values[0]);
    EXPECT_EQ(debug.level, 10);
    EXPECT_EQ(iface.loggerName, "gerbil.interface");
    EXPECT_EQ(iface.level, 20);
    // Only the interface's failure text brings "Error" into the text form.
    EXPECT_EQ(debug.text().find("Error"), std::string::npos) << debug.text();
    EXPECT_NE(iface.text().find("Error"), std::string::npos);
}

TEST_F(LinkLogging, TextFormOfARecord)
{
    const LogRecord r{"gerbil.interface", 20, "machine/gerbil_interface.cpp", 42, "Error 1 Serial COM5 not open"};
    EXPECT_EQ(r.text(),
              "<LogRecord: gerbil.interface, 20, machine/gerbil_interface.cpp, 42, \"Error 1 Serial COM5 not open\">");
    Logger::get("gerbil").info("hello");
    const auto logged = std::get<LogRecord>(recorder_.events().at(0).values.at(0));
    // The location is a path from the project's folders on, whatever the build's.
    EXPECT_EQ(logged.file, "machine/log_test.cpp");
    EXPECT_GT(logged.line, 0);
}

TEST_F(LinkLogging, NoRecordReachesAHandlerOfAnotherLogger)
{
    std::ostringstream rootOut, appOut;
    auto rootHandler = std::make_shared<StreamLogHandler>(&rootOut);
    auto appHandler = std::make_shared<StreamLogHandler>(&appOut);
    // Propagation stops at "gerbil", so neither the root nor an unrelated logger sees the two
    // records, while the recorder still gets both.
    Logger::get("").addHandler(rootHandler);
    Logger::get("app").addHandler(appHandler);
    Logger::get("gerbil.interface").info("Error 3 Unable to read UART");
    Logger::get("gerbil").critical("HALTED");
    Logger::get("").removeHandler(rootHandler);
    Logger::get("app").removeHandler(appHandler);
    EXPECT_EQ(rootOut.str(), "");
    EXPECT_EQ(appOut.str(), "");
    EXPECT_EQ(recorder_.events().size(), 2u);
}

TEST_F(LinkLogging, WithoutACallbackTheMessageGoesToStandardError)
{
    // An empty callback sends the handler to its fallback: the bare message and a line feed.
    handler_->setCallback({});
    testing::internal::CaptureStderr();
    Logger::get("gerbil.interface").info("Error 1 Serial /dev/ttyX not open");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error 1 Serial /dev/ttyX not open\n");
    EXPECT_TRUE(recorder_.events().empty());
}

TEST(LoggerHierarchy, ThresholdFromTheNearestAncestor)
{
    Logger::get("plumextest").setLevel(loglevel::warning);
    std::ostringstream out;
    auto handler = std::make_shared<StreamLogHandler>(&out);
    Logger::get("plumextest").addHandler(handler);
    // No level is set on the grandchild, so the one set two steps up decides: info lies below
    // warning and is dropped.
    Logger::get("plumextest.child.grandchild").info("dropped");
    Logger::get("plumextest.child.grandchild").warning("kept");
    Logger::get("plumextest").removeHandler(handler);
    EXPECT_EQ(out.str(), "kept\n");
}

} // namespace
} // namespace plumex
