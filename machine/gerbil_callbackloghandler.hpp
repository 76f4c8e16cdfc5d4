// Turns the machine link's log records into "on_log" events of its callback.
#pragma once

#include "machine/events.hpp"
#include "machine/log.hpp"

#include <mutex>

namespace plumex {

class CallbackLogHandler : public StreamLogHandler {
public:
    explicit CallbackLogHandler(EventCallback cb = {});

    // Where records go from now on; without a callback they are written to
    // standard error as their message and a line feed.
    void setCallback(EventCallback cb);

    // Calls the callback with "on_log" and the record, on the logging thread;
    // whatever the callback throws reaches the code that logged.
    void emit(const LogRecord& record) override;

private:
    std::mutex mutex_;
    EventCallback callback_;
};

} // namespace plumex
