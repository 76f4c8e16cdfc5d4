// The serial ports present, listed once a second on a thread of its own.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace plumex {

// Lists the device names of the serial ports present, in the order the
// system gives them. Called from the watcher's thread.
class PortLister {
public:
    virtual ~PortLister() = default;
    virtual std::vector<std::string> list() = 0;
};

// The ports the system knows (QSerialPortInfo): their device paths.
std::unique_ptr<PortLister> systemPortLister();

// Starts at once: lists the ports, hands the list to `deliver` (on the
// watcher's thread), waits `period`, and again, until stopped. A failure of
// one listing goes to the error log and the watcher goes on. Destroying the
// watcher stops it and waits for its thread.
class PortWatcher {
public:
    using Deliver = std::function<void(std::vector<std::string>)>;

    PortWatcher(std::shared_ptr<PortLister> lister, Deliver deliver,
                std::chrono::milliseconds period = std::chrono::seconds(1));
    ~PortWatcher();
    PortWatcher(const PortWatcher&) = delete;
    PortWatcher& operator=(const PortWatcher&) = delete;

    // Asks the thread to end and waits for it; later calls do nothing.
    void stop();

private:
    void run(std::stop_token stop);

    std::shared_ptr<PortLister> lister_;
    Deliver deliver_;
    std::chrono::milliseconds period_;
    std::jthread thread_;
};

// Writes one line to standard error as a single write, from any thread.
void logErrorLine(const std::string& line);

} // namespace plumex
