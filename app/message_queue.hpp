// An unbounded first-in, first-out queue of texts that any number of threads
// may fill and empty. A waiting taker can be stopped.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>

namespace plumex {

class MessageQueue {
public:
    void put(std::string item)
    {
        {
            std::lock_guard lock(mutex_);
            items_.push_back(std::move(item));
        }
        ready_.notify_one();
    }

    // The next item, or nothing at once when the queue is empty.
    std::optional<std::string> tryTake()
    {
        std::lock_guard lock(mutex_);
        if (items_.empty())
            return std::nullopt;
        std::string item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    // Waits for the next item without time-out; nothing once `stop` is
    // requested.
    std::optional<std::string> take(std::stop_token stop)
    {
        std::unique_lock lock(mutex_);
        if (!ready_.wait(lock, stop, [this] { return !items_.empty(); }))
            return std::nullopt;
        std::string item = std::move(items_.front());
        items_.pop_front();
        return item;
    }

    std::size_t size() const
    {
        std::lock_guard lock(mutex_);
        return items_.size();
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable_any ready_;
    std::deque<std::string> items_;
};

} // namespace plumex
