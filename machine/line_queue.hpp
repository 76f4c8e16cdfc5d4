// A thread-safe, unbounded first-in, first-out queue of texts that any number
// of threads may fill and empty: the received lines between the serial
// interface's reading thread and the engine's reading thread, and the
// application's queues of messages and commands. A waiting taker can be
// stopped.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

namespace plumex {

class LineQueue {
public:
    void put(std::string line)
    {
        {
            std::lock_guard lock(mutex_);
            lines_.push_back(std::move(line));
        }
        ready_.notify_one();
    }

    // The lines of one received chunk, all at once and in order.
    void putAll(std::vector<std::string> lines)
    {
        if (lines.empty())
            return;
        {
            std::lock_guard lock(mutex_);
            for (std::string& line : lines)
                lines_.push_back(std::move(line));
        }
        ready_.notify_one();
    }

    // Waits as long as it takes.
    std::string take()
    {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !lines_.empty(); });
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    // Waits for the next line without time-out; nothing once `stop` is
    // requested.
    std::optional<std::string> take(std::stop_token stop)
    {
        std::unique_lock lock(mutex_);
        if (!ready_.wait(lock, stop, [this] { return !lines_.empty(); }))
            return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    std::optional<std::string> tryTake()
    {
        std::lock_guard lock(mutex_);
        if (lines_.empty())
            return std::nullopt;
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }

    void clear()
    {
        std::lock_guard lock(mutex_);
        lines_.clear();
    }

    std::size_t size() const
    {
        std::lock_guard lock(mutex_);
        return lines_.size();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<std::string> lines_;
};

} // namespace plumex
