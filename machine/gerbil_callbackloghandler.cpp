/*
 * Hands each log record to a replaceable callback, or to the base handler while none is set.
 */
#include "machine/gerbil_callbackloghandler.hpp"

namespace plumex {

CallbackLogHandler::CallbackLogHandler(EventCallback cb) : callback_(std::move(cb)) {}

void CallbackLogHandler::setCallback(EventCallback cb)
{
    std::lock_guard lock(mutex_);
    callback_ = std::move(cb);
}

void CallbackLogHandler::emit(const LogRecord& record)
{
    // Called on a copy outside the lock, so a callback may log or call setCallback without
    // deadlocking.
    EventCallback cb;
    {
        std::lock_guard lock(mutex_);
        cb = callback_;
    }
    if (cb)
        cb("on_log", EventValues{record});
    else
        StreamLogHandler::emit(record);
}

} // namespace plumex
