// A serial port on a POSIX terminal device: raw 8 data bits, no parity,
// one stop bit, no flow control, at a standard rate.
//
// Only a character device that is a terminal is opened, never created, and
// it is taken for exclusive use, so a port name can never make the link
// write into a regular file. Reads wait through poll() and can be woken from
// another thread; writes hand over every byte or fail by a deadline.
#pragma once

#include <termios.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace plumex {

// The termios rate for a baud text that is a whole number (blanks around it
// allowed) of a rate the system knows; nothing otherwise.
std::optional<speed_t> baudRateFromText(std::string_view text);

class SerialPort {
public:
    SerialPort() = default;
    SerialPort(const SerialPort&) = delete;
    SerialPort& operator=(const SerialPort&) = delete;
    ~SerialPort();

    // False, with the port closed, when the device is missing, not a
    // terminal, in exclusive use, or the rate is refused.
    bool open(const std::string& path, std::string_view baudText);
    bool isOpen() const { return fd_.load() >= 0; }

    enum class ReadStatus { data, timeout, woken, failed };
    // Waits up to `timeout` for bytes and appends every byte waiting to `out`.
    // `failed` on a hang-up, a device error or a closed port.
    ReadStatus read(std::string& out, std::chrono::milliseconds timeout);

    // Writes every byte by the deadline; false on a closed port, a device
    // error, a wake-up or the deadline passing with bytes left.
    bool writeAll(std::string_view bytes, std::chrono::milliseconds deadline);

    // Ends a read under way (and every later one) with `woken`.
    void wake();

    void discardInput();
    void discardOutput();
    void close();

private:
    std::atomic<int> fd_{-1};
    std::atomic<int> wakeFd_{-1};
};

} // namespace plumex
