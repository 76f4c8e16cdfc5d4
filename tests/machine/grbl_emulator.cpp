/*
 * Plays a Grbl controller on the master side of a pseudo-terminal, whose slave name the engine
 * opens as its port. A reader thread passes incoming bytes one by one to handle(), which keeps a
 * record, counts the bytes in the receive buffer and picks an answer. Without a pace a line is
 * answered at once; after setPace it is queued, and a planner thread answers it when its time has
 * come. mutex_ guards the shared state and writeMutex_ the master descriptor, so no write happens
 * under mutex_.
 */
#include "grbl_emulator.hpp"

#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <sys/eventfd.h>

namespace plumex::test {

GrblEmulator::GrblEmulator()
{
    char name[256];
    if (::openpty(&master_, &slave_, name, nullptr, nullptr) != 0)
        throw std::runtime_error("openpty failed");
    port_ = name;
    // Without raw mode the terminal layer would echo the emulator's own text back to it and
    // translate line ends, and received_ would not hold the exact bytes.
    termios tio{};
    ::tcgetattr(slave_, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(slave_, TCSANOW, &tio);
    // Lets unplug() wake the reader, which otherwise waits in poll without a time limit.
    stopFd_ = ::eventfd(0, EFD_CLOEXEC);
    thread_ = std::thread([this] { run(); });
}

GrblEmulator::~GrblEmulator()
{
    // Joins the threads first: the reader polls stopFd_ until then.
    unplug();
    ::close(slave_);
    ::close(stopFd_);
}

// A pace above zero switches handle() to the planner's queue. At 115200 baud a byte takes
// 10,000,000,000 / 115200 = 86805 ns; baud must not be 0.
void GrblEmulator::setPace(std::chrono::microseconds perLine, int baud)
{
    {
        std::lock_guard lock(mutex_);
        pace_ = perLine;
        // Ten bits a byte on the wire.
        byteTime_ = std::chrono::nanoseconds(10'000'000'000LL / baud);
    }
    if (!planner_.joinable())
        planner_ = std::thread([this] { plan(); });
}

void GrblEmulator::setSilent(bool silent)
{
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

// Takes no lock itself: the callers hold mutex_, which guards replies_. A line without a set reply
// gets "ok".
std::string GrblEmulator::answerFor(const std::string& line) const
{
    const auto it = replies_.find(line);
    return (it != replies_.end() ? it->second : std::string("ok")) + "\r\n";
}

void GrblEmulator::setQuietReset(bool quiet)
{
    std::lock_guard lock(mutex_);
    quietReset_ = quiet;
}

GrblEmulator::Fill GrblEmulator::fill() const
{
    std::lock_guard lock(mutex_);
    Fill f = fill_;
    f.meanHeld = f.linesTaken > 0 ? heldSum_ / f.linesTaken : 0.0;
    return f;
}

void GrblEmulator::plan()
{
    using Clock = std::chrono::steady_clock;
    std::optional<Clock::time_point> readySince;
    std::unique_lock lock(mutex_);
    for (;;) {
        lineReady_.wait(lock, [this] { return stopPlanner_ || !planned_.empty(); });
        if (stopPlanner_)
            return;
        const auto arrives = planned_.front().arrives;
        if (arrives > Clock::now()) {
            // The line is known but still on the wire; only a stop ends this wait early.
            lineReady_.wait_until(lock, arrives, [this] { return stopPlanner_; });
            if (stopPlanner_)
                return;
            if (planned_.empty())
                continue; // a reset emptied the buffer meanwhile
        }
        const Held taken = std::move(planned_.front());
        planned_.pop_front();
        // Idle time runs from the end of the last line's pace to the taking of the next, so the
        // first line adds none.
        const auto now = Clock::now();
        if (readySince && now > *readySince)
            fill_.idle += now - *readySince;
        // Added before the line's own bytes are taken off, so the mean shows how full the buffer
        // was when a line was taken.
        heldSum_ += held_;
        ++fill_.linesTaken;
        held_ -= taken.bytes;
        const std::string answer = answerFor(taken.line);
        // The write may block when nobody reads the port, and the reader thread needs mutex_ to go
        // on.
        lock.unlock();
        reply(answer);
        lock.lock();
        lineReady_.wait_for(lock, pace_, [this] { return stopPlanner_; });
        readySince = Clock::now();
    }
}

void GrblEmulator::unplug()
{
    // Both threads must have ended before master_ is closed, as they use it. A second call, such
    // as the destructor's, finds nothing left to do.
    if (planner_.joinable()) {
        {
            std::lock_guard lock(mutex_);
            stopPlanner_ = true;
        }
        lineReady_.notify_all();
        planner_.join();
    }
    if (thread_.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] auto r = ::write(stopFd_, &one, sizeof one);
        thread_.join();
    }
    std::lock_guard lock(writeMutex_);
    if (master_ >= 0) {
        ::close(master_);
        // Makes later replies return without writing to a closed descriptor.
        master_ = -1;
    }
}

void GrblEmulator::send(std::string_view text) { reply(text); }

void GrblEmulator::reply(std::string_view text)
{
    std::lock_guard lock(writeMutex_);
    while (master_ >= 0 && !text.empty()) {
        const ssize_t w = ::write(master_, text.data(), text.size());
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return;
        // A write may take only part of the text; the loop sends the rest.
        text.remove_prefix(static_cast<std::size_t>(w));
    }
}

bool GrblEmulator::sync(std::chrono::milliseconds timeout)
{
    int target;
    {
        std::lock_guard lock(mutex_);
        target = ++sentSyncs_;
    }
    const char marker = kSyncMarker;
    // Goes through the slave side like the engine's own bytes, so whatever was written earlier is
    // read first. handle() leaves the marker out of received_, and counts stay undisturbed.
    if (::write(slave_, &marker, 1) != 1)
        return false;
    return waitFor(
        [&] {
            std::lock_guard lock(mutex_);
            return syncs_ >= target;
        },
        timeout);
}

void GrblEmulator::setStatus(std::string report)
{
    std::lock_guard lock(mutex_);
    status_ = std::move(report);
}

void GrblEmulator::setReply(std::string line, std::string reply)
{
    std::lock_guard lock(mutex_);
    replies_[std::move(line)] = std::move(reply);
}

void GrblEmulator::run()
{
    for (;;) {
        pollfd fds[2] = {{master_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0 && errno != EINTR)
            return;
        if (fds[1].revents & POLLIN)
            return;
        if (!(fds[0].revents & POLLIN)) {
            // Nobody holds the port open: wait a little rather than spin.
            ::poll(&fds[1], 1, 10);
            continue;
        }
        char buf[512];
        const ssize_t n = ::read(master_, buf, sizeof buf);
        if (n <= 0)
            continue;
        for (ssize_t i = 0; i < n; ++i)
            handle(buf[i]);
        // Once per block read, after its bytes are recorded.
        changed_.notify_all();
    }
}

void GrblEmulator::handle(char c)
{
    std::string answer;
    {
        std::lock_guard lock(mutex_);
        if (c == kSyncMarker) {
            ++syncs_;
            return;
        }
        received_.push_back(c);
        if (c == '\x18') {
            // A reset empties the buffer and drops queued lines unanswered, but received_ and
            // lines_ keep their history.
            partial_.clear();
            held_ = 0;
            partialBytes_ = 0;
            planned_.clear();
            if (!quietReset_)
                answer = std::string("\r\n") + kBanner + "\r\n";
        } else if (c == '?') {
            answer = status_ + "\r\n";
        } else if (c == '!' || c == '~') {
            // real-time commands take no room in the receive buffer
        } else {
            // The newline counts too: the 128th byte still fits, the 129th overflows.
            if (++held_ > 128)
                overflowed_ = true;
            fill_.most = std::max(fill_.most, held_);
            ++partialBytes_;
            if (c == '\n') {
                std::string line = partial_;
                if (!line.empty() && line.back() == '\r')
                    line.pop_back();
                lines_.push_back(line);
                if (pace_.count() > 0) {
                    // On the wire until the last byte is through, then the planner's.
                    const auto now = std::chrono::steady_clock::now();
                    // Lines follow one another on the wire: at 86805 ns a byte, two lines of 10
                    // bytes read together arrive after about 0.87 and 1.74 ms. Their bytes stay in
                    // held_ until the planner takes them.
                    wireFree_ = std::max(wireFree_, now) + byteTime_ * partialBytes_;
                    planned_.push_back({line, partialBytes_, wireFree_});
                    partialBytes_ = 0;
                    partial_.clear();
                    lineReady_.notify_all();
                    return;
                }
                partialBytes_ = 0;
                if (!silent_)
                    answer = answerFor(line);
                partial_.clear();
                held_ = 0;
            } else {
                partial_.push_back(c);
            }
        }
    }
    if (!answer.empty())
        reply(answer);
}

std::string GrblEmulator::received() const
{
    std::lock_guard lock(mutex_);
    return received_;
}

std::vector<std::string> GrblEmulator::lines() const
{
    std::lock_guard lock(mutex_);
    return lines_;
}

int GrblEmulator::count(char byte) const
{
    std::lock_guard lock(mutex_);
    int n = 0;
    for (const char c : received_)
        n += c == byte;
    return n;
}

bool GrblEmulator::overflowed() const
{
    std::lock_guard lock(mutex_);
    return overflowed_;
}

bool GrblEmulator::waitFor(const std::function<bool()>& pred, std::chrono::milliseconds timeout)
{
    const auto until = std::chrono::steady_clock::now() + timeout;
    std::unique_lock lock(mutex_);
    while (true) {
        // Predicates call methods such as lines() and count(), which lock mutex_ themselves.
        lock.unlock();
        if (pred())
            return true;
        lock.lock();
        // A notification may fall between the check and this wait; waiting at most 20 ms at a time
        // keeps that from costing the whole time-out.
        if (changed_.wait_until(lock, std::min(until, std::chrono::steady_clock::now() + std::chrono::milliseconds(20)))
                == std::cv_status::timeout
            && std::chrono::steady_clock::now() >= until) {
            lock.unlock();
            return pred();
        }
    }
}

} // namespace plumex::test
