// The command thread: waits on its queue for "Connect" and "Disconnect" and
// hands each to the machine link; any other item is dropped.
#pragma once

#include "app/message_queue.hpp"

#include <functional>
#include <string>
#include <thread>

namespace plumex {

class CommandThread {
public:
    // `execute` runs on the command thread with "Connect" or "Disconnect".
    CommandThread(MessageQueue& queue, std::function<void(const std::string&)> execute);
    ~CommandThread();
    CommandThread(const CommandThread&) = delete;
    CommandThread& operator=(const CommandThread&) = delete;

    // Ends the wait and waits for the thread; later calls do nothing.
    void stop();

private:
    void run(std::stop_token stop);

    MessageQueue& queue_;
    std::function<void(const std::string&)> execute_;
    std::jthread thread_;
};

} // namespace plumex
