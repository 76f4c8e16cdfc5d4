// The machine link's serial interface: opens the controller's port, cuts
// what it receives into lines for the engine's line queue on a reading
// thread of its own, and writes text to the port. It never reports a
// problem to its caller: every failure is a record on the logger
// "gerbil.interface".
#pragma once

#include "machine/line_cutter.hpp"
#include "machine/line_queue.hpp"
#include "machine/log.hpp"
#include "machine/serial_port.hpp"

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace plumex {

class Interface {
public:
    static constexpr std::chrono::milliseconds kReadTimeout{1000};
    // How long a write may take to hand over all its bytes.
    static constexpr std::chrono::milliseconds kWriteDeadline{1000};

    Interface(std::string name, std::string path, std::string baud = "115200");
    Interface(const Interface&) = delete;
    Interface& operator=(const Interface&) = delete;
    // Stops; the reading thread is joined unless this runs on it.
    ~Interface();

    // Opens the port and starts the reading thread; false (with "Error 1
    // Serial <path> not open" logged) when either fails.
    bool start(LineQueue& queue);
    // Ends the reading thread (without waiting when called on it, or when it
    // has ended by itself), discards both port buffers and closes the port.
    void stop();
    // Every byte of an ASCII text, or 0 with "Error 2 Not possible to write
    // to UART" logged. Writes from several threads never interleave.
    std::size_t write(std::string_view data);

    // True on the interface's own reading thread.
    bool onReadingThread() const { return serialThread_.get_id() == std::this_thread::get_id(); }

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    const std::string& baud() const { return baud_; }

private:
    void receiving();
    void handleData(std::string_view data);

    std::string name_;
    std::string path_;
    std::string baud_;
    LineQueue* queue_ = nullptr;
    Logger& logger_;
    LineCutter cutter_; // the part of a line received so far
    std::atomic<bool> doReceive_{false};
    SerialPort serialport_;
    std::thread serialThread_;
    std::mutex writeTurn_;
};

} // namespace plumex
