/*
 * Works through queued commands one at a time on its own thread until a stop is requested, and
 * carries on after a command that fails.
 */
#include "app/command_thread.hpp"

#include "app/port_watcher.hpp"
#include "app/stop_join.hpp"

#include <exception>

namespace plumex {

// The thread starts inside the initializer list; thread_ is declared last, so the queue and the
// callback are ready before run uses them.
CommandThread::CommandThread(MessageQueue& queue, std::function<void(const std::string&)> execute)
    : queue_(queue), execute_(std::move(execute)), thread_([this](std::stop_token stop) { run(stop); })
{
}

CommandThread::~CommandThread() { stop(); }

void CommandThread::stop() { stopAndJoin(thread_); }

void CommandThread::run(std::stop_token stop)
{
    while (auto command = queue_.take(stop)) {
        if (*command != "Connect" && *command != "Disconnect")
            continue;
        try {
            if (execute_)
                execute_(*command);
        } catch (const std::exception& e) {
            logErrorLine("Command " + *command + ": " + e.what());
        } catch (...) {
            logErrorLine("Command " + *command + ": unknown failure");
        }
    }
}

} // namespace plumex
