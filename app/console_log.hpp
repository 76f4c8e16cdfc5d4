// The console log: standard output and standard error go into "stdout.log"
// and "stderr.log" in the current folder, appended, every line behind the
// local time of the write that began it ("2026-01-31 23:59:59 : ").
//
// Descriptors 1 and 2 are pointed at the files, so whatever a library writes
// to them lands there too (unstamped); what goes through std::cout, std::cerr,
// std::clog or Qt's message handler is stamped by the stream's LogStream.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace plumex {

// "%Y-%m-%d %H:%M:%S : " for the current local time: 22 characters.
std::string get_timestamp_prefix();

// Writes bytes somewhere; throws std::system_error (or anything else) when it
// cannot.
using LogSink = std::function<void(std::string_view)>;

// Both console streams together: once a stream's write and its fall-back have
// both failed, both streams drop what they are given for the rest of the run.
struct ConsoleSilence {
    std::atomic<bool> silenced{false};
};

// One console stream. write() is the stream's only way in; it is safe to call
// from any thread, and one call is written as a whole before another begins.
class LogStream {
public:
    // `origWrite` writes into the log file, `origFile` to where the stream
    // wrote before it was redirected; `prefix` gives the time stamp.
    LogStream(LogSink origWrite, LogSink origFile, std::shared_ptr<ConsoleSilence> silence,
              std::function<std::string()> prefix = get_timestamp_prefix);

    // The stamping write: a prefix before every line that this call begins.
    // Throws what the sink throws; the line flag already tells about `text`.
    void stdwriter(std::string_view text);

    // The fail-safe write: stdwriter, else the text unstamped to the previous
    // destination with a "FAILED WRITING WITH TIMESTAMP: " notice, else
    // silence. Nothing escapes.
    void write(std::string_view text) noexcept;

    bool lastWriteEndedWithNewline() const;

private:
    void stamped(std::string_view text);

    LogSink origWrite_;
    LogSink origFile_;
    std::shared_ptr<ConsoleSilence> silence_;
    std::function<std::string()> prefix_;
    mutable std::mutex mutex_;
    bool lastWriteEndedWithNewline_ = true;
};

// What setup_std_files did.
enum class LogSetup { Logging, Unchanged };

// Opens "stdout.log" and "stderr.log" in the current folder (appending,
// created 0644 when missing, regular files only, never through a symbolic
// link), points descriptors 1 and 2 at them and routes std::cout, std::cerr
// and std::clog through a LogStream each. If either file cannot be opened
// nothing is redirected: the program goes on with the normal streams and one
// line on standard error says why. Call once, before any other thread exists.
LogSetup setup_std_files();

// The stream of standard output or standard error after setup_std_files, or
// null when the set-up did not redirect them.
LogStream* stdoutLog();
LogStream* stderrLog();

// Writes the whole text to a descriptor, retrying short writes and
// interruptions; throws std::system_error on failure.
void writeAll(int fd, std::string_view text);

} // namespace plumex
