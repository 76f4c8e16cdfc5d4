/*
 * Redirects the standard streams into log files and stamps what the C++ streams write.
 * setup_std_files opens everything first, then swaps the descriptors and gives std::cout,
 * std::cerr and std::clog a buffer that forwards each piece to a LogStream. LogStream::write
 * stamps the text into the log, falls back to the descriptor saved before the swap, and as a last
 * resort sets the silence flag that both streams share. Each stream has its own lock and remembers
 * whether its last text ended a line, which decides if the next one begins with a stamp.
 */
#include "app/console_log.hpp"

#include <cxxabi.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <iostream>
#include <streambuf>
#include <sys/stat.h>
#include <system_error>
#include <typeinfo>

namespace plumex {

std::string get_timestamp_prefix()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // The re-entrant form fills a local struct; the two streams have separate locks and may stamp
    // at the same moment.
    localtime_r(&now, &local);
    char text[32];
    const std::size_t n = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S : ", &local);
    return std::string(text, n);
}

void writeAll(int fd, std::string_view text)
{
    while (!text.empty()) {
        const ssize_t n = ::write(fd, text.data(), text.size());
        // An interrupted call has written nothing, so the same bytes are tried again; after a
        // short write only the rest remains in the view.
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw std::system_error(errno, std::generic_category(), "write");
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
}

LogStream::LogStream(LogSink origWrite, LogSink origFile, std::shared_ptr<ConsoleSilence> silence,
                     std::function<std::string()> prefix)
    : origWrite_(std::move(origWrite)), origFile_(std::move(origFile)), silence_(std::move(silence)),
      prefix_(std::move(prefix))
{
}

bool LogStream::lastWriteEndedWithNewline() const
{
    std::lock_guard lock(mutex_);
    return lastWriteEndedWithNewline_;
}

// The caller must hold mutex_. At a line start "a\nb\n" goes out as prefix, "a\n" + prefix + "b",
// then "\n", and the next call is stamped again. After "x" without a newline, a following "y\n"
// continues that line and gets no stamp.
void LogStream::stamped(std::string_view text)
{
    // One prefix for the whole call: every line it begins carries one time.
    const std::string prefix = prefix_();
    if (lastWriteEndedWithNewline_)
        origWrite_(prefix);
    const bool endsWithNewline = !text.empty() && text.back() == '\n';
    lastWriteEndedWithNewline_ = endsWithNewline;
    // The final newline is set aside so that the loop does not put a prefix after it, on a line
    // that has no text yet.
    if (endsWithNewline)
        text.remove_suffix(1);
    std::string body;
    body.reserve(text.size());
    for (char c : text) {
        body += c;
        if (c == '\n')
            body += prefix;
    }
    origWrite_(body);
    if (endsWithNewline)
        origWrite_("\n");
}

void LogStream::stdwriter(std::string_view text)
{
    std::lock_guard lock(mutex_);
    stamped(text);
}

namespace {

std::string describe(const std::exception& e)
{
    int status = 0;
    // The demangled name is allocated with malloc and must be freed; on failure it is null, which
    // free accepts, and the raw name is used.
    char* name = abi::__cxa_demangle(typeid(e).name(), nullptr, nullptr, &status);
    std::string kind = status == 0 && name ? name : typeid(e).name();
    std::free(name);
    return kind + ": " + e.what();
}

} // namespace

void LogStream::write(std::string_view text) noexcept
{
    if (silence_->silenced.load())
        return;
    // The outer block also catches a failing lock or a failed allocation of the notice, since an
    // exception leaving a noexcept function would end the program.
    try {
        std::lock_guard lock(mutex_);
        std::string failure;
        try {
            stamped(text);
            return;
        } catch (const std::exception& e) {
            failure = describe(e);
        } catch (...) {
            failure = "unknown failure";
        }
        try {
            // The lock is still held, so the text and its notice stay together. The whole text is
            // repeated here even if part of it had reached the log.
            origFile_(text);
            origFile_("\nFAILED WRITING WITH TIMESTAMP: " + failure + "\n");
        } catch (...) {
            silence_->silenced.store(true);
        }
    } catch (...) {
        silence_->silenced.store(true);
    }
}

namespace {

// An unbuffered stream buffer: every piece the stream is given is one write.
class LogStreamBuf : public std::streambuf {
public:
    explicit LogStreamBuf(LogStream& log) : log_(log) {}

protected:
    // No put area is ever set, so single characters arrive here and become one-byte writes.
    int_type overflow(int_type c) override
    {
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            const char ch = traits_type::to_char_type(c);
            log_.write(std::string_view(&ch, 1));
        }
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override
    {
        log_.write(std::string_view(s, static_cast<std::size_t>(n)));
        // Full success is reported even when the text was dropped, so a failing log does not put
        // the C++ stream into an error state.
        return n;
    }
    int sync() override { return 0; }

private:
    LogStream& log_;
};

LogStream* g_stdout = nullptr;
LogStream* g_stderr = nullptr;

// A process started with a standard descriptor closed would hand that number
// to the first file it opens; /dev/null keeps 0, 1 and 2 taken.
void keepStandardDescriptorsTaken()
{
    // Going upwards matters: open returns the lowest free number, which is then the closed
    // descriptor itself, and dup2 is needed only if it is not.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            const int null = ::open("/dev/null", O_RDWR);
            if (null >= 0 && null != fd) {
                dup2(null, fd);
                ::close(null);
            }
        }
    }
}

// A regular file opened for appending, never through a symbolic link and never
// a device or a pipe that could block the start. -1 with errno on failure.
int openLogFile(const char* name)
{
    const int fd = ::open(name, O_RDWR | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        // Set after the close, which could change errno; setup_std_files reads it for its message.
        errno = EINVAL;
        return -1;
    }
    // Non-blocking mode was wanted only for the opening, so later writes use the ordinary mode.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

void closeAll(std::initializer_list<int> fds)
{
    for (int fd : fds)
        if (fd >= 0)
            ::close(fd);
}

} // namespace

LogSetup setup_std_files()
{
    keepStandardDescriptorsTaken();
    const char* failedFile = nullptr;
    int failure = 0;
    const int out = openLogFile("stdout.log");
    if (out < 0) {
        failedFile = "stdout.log";
        failure = errno;
    }
    // Once a step has failed, the later ones are skipped with -1, so the message names the first
    // failure.
    const int err = out < 0 ? -1 : openLogFile("stderr.log");
    if (out >= 0 && err < 0) {
        failedFile = "stderr.log";
        failure = errno;
    }
    // The previous destinations, kept for the fall-back of each stream.
    const int savedOut = err < 0 ? -1 : fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    // Duplicates are numbered from 3 up, clear of the standard descriptors, and are not passed on
    // to programs that this one executes.
    const int savedErr = savedOut < 0 ? -1 : fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
    if (err >= 0 && savedErr < 0) {
        failedFile = "the standard streams";
        failure = errno;
    }
    if (failedFile) {
        closeAll({out, err, savedOut, savedErr});
        std::cerr << "Console log not set up (" << failedFile << ": " << std::strerror(failure)
                  << "); writing to the standard streams instead.\n";
        return LogSetup::Unchanged;
    }

    // Text still buffered belongs to the old destinations and must leave before the descriptors
    // change.
    std::cout.flush();
    std::cerr.flush();
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    closeAll({out, err});

    // Kept until the process ends: output may come until the very last moment.
    auto silence = std::make_shared<ConsoleSilence>();
    g_stdout = new LogStream([](std::string_view t) { writeAll(STDOUT_FILENO, t); },
                             [savedOut](std::string_view t) { writeAll(savedOut, t); }, silence);
    g_stderr = new LogStream([](std::string_view t) { writeAll(STDERR_FILENO, t); },
                             [savedErr](std::string_view t) { writeAll(savedErr, t); }, silence);
    std::cout.rdbuf(new LogStreamBuf(*g_stdout));
    // std::cerr and std::clog share one buffer and so one line state: a line begun by one and
    // continued by the other gets a single stamp.
    auto* errBuf = new LogStreamBuf(*g_stderr);
    std::cerr.rdbuf(errBuf);
    std::clog.rdbuf(errBuf);
    return LogSetup::Logging;
}

LogStream* stdoutLog() { return g_stdout; }

LogStream* stderrLog() { return g_stderr; }

} // namespace plumex
