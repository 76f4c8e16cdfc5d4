/*
 * Lists the serial ports on a jthread and hands each list to the callback there, pausing for the
 * period between rounds; a throw from either costs only that round and is logged.
 */
#include "app/port_watcher.hpp"

#include "app/stop_join.hpp"

#include <QSerialPortInfo>

#include <condition_variable>
#include <exception>
#include <iostream>
#include <mutex>

namespace plumex {

namespace {

class SystemPortLister : public PortLister {
public:
    std::vector<std::string> list() override
    {
        std::vector<std::string> names;
        for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
            names.push_back(info.systemLocation().toStdString());
        return names;
    }
};

} // namespace

std::unique_ptr<PortLister> systemPortLister() { return std::make_unique<SystemPortLister>(); }

void logErrorLine(const std::string& line)
{
    const std::string text = line + '\n';
    // Unformatted: one piece, and no shared formatting state touched.
    std::cerr.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// The thread starts inside the initialiser list and reads the other three members at once, so
// thread_ has to stay the last one declared.
PortWatcher::PortWatcher(std::shared_ptr<PortLister> lister, Deliver deliver, std::chrono::milliseconds period)
    : lister_(std::move(lister)), deliver_(std::move(deliver)), period_(period),
      thread_([this](std::stop_token stop) { run(stop); })
{
}

PortWatcher::~PortWatcher() { stop(); }

void PortWatcher::stop() { stopAndJoin(thread_); }

void PortWatcher::run(std::stop_token stop)
{
    std::mutex mutex;
    std::condition_variable_any wake;
    while (!stop.stop_requested()) {
        try {
            deliver_(lister_->list());
        } catch (const std::exception& e) {
            logErrorLine(std::string("Port watcher: ") + e.what());
        } catch (...) {
            logErrorLine("Port watcher: unknown failure");
        }
        std::unique_lock lock(mutex);
        // The predicate is never true and nothing notifies, so only the period or a stop request
        // ends the wait; stop() need not sit out the pause.
        wake.wait_for(lock, stop, period_, [] { return false; });
    }
}

} // namespace plumex
