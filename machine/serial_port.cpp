/*
 * Drives a serial device through a non-blocking descriptor, paired with an eventfd that breaks
 * waits. open() sets up raw mode with 8 data bits, no parity and one stop bit, then publishes both
 * descriptors; until it succeeds, read() and writeAll() fail at once. Both poll the device
 * together with the eventfd, so wake() from another thread ends their wait. The eventfd is not
 * read back, so a wake-up stays pending until the port is closed.
 */
#include "machine/serial_port.hpp"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace plumex {

namespace {

struct RateEntry {
    unsigned long rate;
    speed_t speed;
};

// termios takes the B constants, which need not equal the rates, so a rate missing from this table
// cannot be set.
constexpr RateEntry kRates[] = {
    {50, B50},           {75, B75},           {110, B110},         {134, B134},         {150, B150},
    {200, B200},         {300, B300},         {600, B600},         {1200, B1200},       {1800, B1800},
    {2400, B2400},       {4800, B4800},       {9600, B9600},       {19200, B19200},     {38400, B38400},
    {57600, B57600},     {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
    {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000}, {1500000, B1500000},
    {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000}, {3500000, B3500000}, {4000000, B4000000},
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

} // namespace

std::optional<speed_t> baudRateFromText(std::string_view text)
{
    while (!text.empty() && isBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back()))
        text.remove_suffix(1);
    if (text.empty() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    unsigned long rate = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), rate);
    // The whole text must be a number in range: " 9600 " is accepted after trimming, "9600x" is
    // not.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    for (const RateEntry& e : kRates)
        if (e.rate == rate)
            return e.speed;
    return std::nullopt;
}

SerialPort::~SerialPort() { close(); }

bool SerialPort::open(const std::string& path, std::string_view baudText)
{
    // The previous port is closed even if the new one then fails to open.
    close();
    const auto speed = baudRateFromText(baudText);
    if (!speed)
        return false;
    // O_NOCTTY keeps the device from becoming the controlling terminal. O_NONBLOCK avoids waiting
    // for a carrier here and lets a full output buffer return EAGAIN, which writeAll() relies on.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st {};
    termios tio{};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISCHR(st.st_mode) && ::isatty(fd) && ::ioctl(fd, TIOCEXCL) == 0
        && ::tcgetattr(fd, &tio) == 0;
    if (!ok) {
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    // cfmakeraw() leaves stop bits and hardware flow control as they were, so they are cleared
    // here. CLOCAL ignores the modem lines and CREAD enables the receiver.
    tio.c_cflag &= ~(CSIZE | PARENB | CSTOPB | CRTSCTS);
    tio.c_cflag |= CS8 | CLOCAL | CREAD;
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    tio.c_cc[VMIN] = 0;
    tio.c_cc[VTIME] = 0;
    const int wfd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (::cfsetispeed(&tio, *speed) != 0 || ::cfsetospeed(&tio, *speed) != 0 || ::tcsetattr(fd, TCSANOW, &tio) != 0
        || wfd < 0) {
        if (wfd >= 0)
            ::close(wfd);
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
        return false;
    }
    // The wake descriptor is stored first, so a thread that sees the new fd_ can also be woken.
    wakeFd_ = wfd;
    fd_ = fd;
    return true;
}

SerialPort::ReadStatus SerialPort::read(std::string& out, std::chrono::milliseconds timeout)
{
    const int fd = fd_.load();
    if (fd < 0)
        return ReadStatus::failed;
    pollfd fds[2] = {{fd, POLLIN, 0}, {wakeFd_.load(), POLLIN, 0}};
    int n;
    do
        n = ::poll(fds, 2, static_cast<int>(timeout.count()));
    while (n < 0 && errno == EINTR);
    if (n < 0)
        return ReadStatus::failed;
    // A wake-up wins over waiting input, which stays unread in the driver.
    if (fds[1].revents & POLLIN)
        return ReadStatus::woken;
    if (n == 0)
        return ReadStatus::timeout;
    if (fds[0].revents & (POLLERR | POLLNVAL))
        return ReadStatus::failed;
    // A hang-up may come with the last bytes still readable: take them first.
    char buf[4096];
    // Bytes gathered before a failure are reported as data; a lasting failure shows on the next
    // call.
    bool got = false;
    for (;;) {
        const ssize_t r = ::read(fd, buf, sizeof buf);
        if (r > 0) {
            out.append(buf, static_cast<std::size_t>(r));
            got = true;
            continue;
        }
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            break;
        // End of file (the device is gone) or a read error.
        return got ? ReadStatus::data : ReadStatus::failed;
    }
    if (got)
        return ReadStatus::data;
    return (fds[0].revents & POLLHUP) ? ReadStatus::failed : ReadStatus::timeout;
}

// Success means the driver took all the bytes, not that they were transmitted. After a failure,
// some of them may already have gone out. The deadline is checked when a write makes no progress.
bool SerialPort::writeAll(std::string_view bytes, std::chrono::milliseconds deadline)
{
    const int fd = fd_.load();
    if (fd < 0)
        return false;
    const auto until = std::chrono::steady_clock::now() + deadline;
    while (!bytes.empty()) {
        const ssize_t w = ::write(fd, bytes.data(), bytes.size());
        if (w > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(w));
            continue;
        }
        if (w < 0 && errno == EINTR)
            continue;
        if (w < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
            return false;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd fds[2] = {{fd, POLLOUT, 0}, {wakeFd_.load(), POLLIN, 0}};
        // The cast above rounds down, so one millisecond is added: with 5.7 ms left, the wait is
        // up to 6 ms rather than 5.
        const int n = ::poll(fds, 2, static_cast<int>(left.count()) + 1);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0 || (fds[1].revents & POLLIN) || (fds[0].revents & (POLLERR | POLLHUP | POLLNVAL)))
            return false;
    }
    return true;
}

void SerialPort::wake()
{
    const int wfd = wakeFd_.load();
    if (wfd >= 0) {
        // An eventfd takes 8-byte writes. One fails when the counter is full, but the descriptor
        // is then readable anyway, so the result is ignored.
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto r = ::write(wfd, &one, sizeof one);
    }
}

void SerialPort::discardInput()
{
    const int fd = fd_.load();
    if (fd >= 0)
        ::tcflush(fd, TCIFLUSH);
}

void SerialPort::discardOutput()
{
    // TCOFLUSH drops bytes that were written but not yet transmitted.
    const int fd = fd_.load();
    if (fd >= 0)
        ::tcflush(fd, TCOFLUSH);
}

void SerialPort::close()
{
    // Swapping in -1 makes a repeated close() do nothing, so open() and the destructor can call it
    // freely.
    const int fd = fd_.exchange(-1);
    if (fd >= 0) {
        ::ioctl(fd, TIOCNXCL);
        ::close(fd);
    }
    const int wfd = wakeFd_.exchange(-1);
    if (wfd >= 0)
        ::close(wfd);
}

} // namespace plumex
